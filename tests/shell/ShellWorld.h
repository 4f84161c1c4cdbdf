#pragma once
// The whole "Game" scene in a headless world, with helpers that click interface elements by
// name and press keys, as a player would.
#include "drivers/ScreenOpener.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/UIRect.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "scene/MenuScene.h"
#include "story/DialogueManager.h"
#include "tests/support/HeadlessWorld.h"

#include <functional>
#include <gtest/gtest.h>

struct ShellWorld {
    HeadlessWorld w;

    ShellWorld()
    {
        Screen::SetSize(1280, 720);
        {
            Scene::BuildScope scope(w.scene());
            for (const auto& step : MenuScene::GameSteps()) step(w.scene());
        }
        w.Frame(); // every Start has run: the title is up
    }

    // a click on the named element and one frame for it to land
    void Click(const std::string& name)
    {
        ASSERT_TRUE(ScreenOpener::Click(w.scene(), name)) << name << " is not shown";
        w.Frame();
    }
    void Key(KeyCode key)
    {
        w.scene().Pointer().KeyDown(key);
        w.Frame();
    }
    [[nodiscard]] bool Shown(const std::string& name) { return w.scene().Find(name) != nullptr; }
    // Frames until done() holds, tapping through every conversation on the way as a reader
    // would (a tap every tenth of a second); false after maxSeconds.
    bool ReadUntil(const std::function<bool()>& done, double maxSeconds)
    {
        int frame = 0;
        return w.RunUntil(
            [&] {
                if (done()) return true;
                if (++frame % 6 == 0) (void)ScreenOpener::Click(w.scene(), DialogueManager::TapAreaName);
                return false;
            },
            maxSeconds);
    }
    void Read(double seconds)
    {
        const double end = w.Now() + seconds;
        (void)ReadUntil([&] { return w.Now() >= end; }, seconds + 1.0);
    }
    [[nodiscard]] int ActivePips(const std::string& what)
    {
        int n = 0;
        for (int i = 0; i < 8; ++i) n += Shown(what + "Volume_Indicator" + std::to_string(i)) ? 1 : 0;
        return n;
    }
};
