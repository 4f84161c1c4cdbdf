/*
 * Drives the shell's menus and the blink component in a headless game scene and reads back what is
 * visible. The menu tests ask MenuManager for a menu or click elements by name, let half a second
 * pass, then check which panels are shown. The blink test sets its own timings and samples one
 * object's active state at chosen moments.
 */
#include "engine/Log.h"
#include "menus/MainMenu.h"
#include "menus/MenuManager.h"
#include "menus/SettingsMenu.h"
#include "shell/AnimateBlink.h"
#include "shell/ErrorMenu.h"
#include "tests/shell/ShellWorld.h"

TEST(MenuManager, OnlyStoryCharacterSheetAndOptionsHavePanelsAndNoneSlidesTheTitleOut)
{
    struct Case {
        MenusEnum menu;
        bool settingsShown;
        bool titleShown;
    };
    for (const Case c : {Case{MenusEnum::Main, false, true}, Case{MenusEnum::Quickplay, false, true},
                         Case{MenusEnum::LunaIntroduction, false, true}, Case{MenusEnum::Multiplayer, false, true},
                         Case{MenusEnum::Options, true, true}, Case{MenusEnum::None, false, false}}) {
        // A new world for each menu keeps panels opened by one case out of the next.
        ShellWorld s;
        MenuManager::instance->DisplayMenu(std::string(ToString(c.menu)));
        s.w.Advance(0.5);
        EXPECT_EQ(s.Shown("SettingsPanel"), c.settingsShown) << ToString(c.menu);
        EXPECT_EQ(MainMenu::instance->IsActive(), c.titleShown) << ToString(c.menu);
    }
}

TEST(ErrorMenu, WithoutTheRelayEveryMatchButtonSaysSoAndTheCloseButtonLogsAndHidesIt)
{
    ShellWorld s;
    s.Click("MultiplayerButton");
    for (const char* button : {"PublicMatchButton", "PrivateMatchButton", "JoinMatchButton"}) {
        // Emptied for each button, so the warning found below must come from this click.
        Log::ClearCapture();
        s.Click(button);
        s.w.Advance(0.5);
        ASSERT_TRUE(s.Shown("ErrorPanel")) << button;
        EXPECT_EQ(ErrorMenu::instance->errorLabel->text, "Could not connect online.  Ensure you are connected to the internet.")
            << button;
        EXPECT_TRUE(Log::Contains("MulitplayerManager.IsReady = false, ConnectionState = ", LogLevel::Warning)) << button;
        EXPECT_FALSE(s.Shown("JoinGamePanel")) << button;
        // The panel has to be gone before the next button is tried, or a leftover would pass as
        // newly opened.
        s.Click("CloseButton");
        s.w.Advance(0.5);
        EXPECT_TRUE(Log::Contains("Closing error menu"));
        EXPECT_FALSE(s.Shown("ErrorPanel"));
    }
}

TEST(AnimateBlink, ShowsAfterTheDelayHidesAfterTheDisplayTimeAndLoopsAfterTheHideTime)
{
    for (bool loop : {true, false}) {
        ShellWorld s;
        GameObject* lamp = s.w.scene().CreateObject("Lamp");
        lamp->SetActive(false);
        auto* blink = s.w.scene().CreateObject("Blink")->AddComponent<AnimateBlink>();
        blink->Objects = {lamp};
        blink->InitialDelay = 0.5f;
        blink->DisplayTime = 1.0f;
        blink->HideTime = 0.25f;
        blink->Loop = loop;
        const double t0 = s.w.Now();
        // Advances only by what is missing since t0, so samples must be asked for in rising order.
        const auto at = [&](double t) {
            s.w.Advance(t - (s.w.Now() - t0));
            return lamp->activeSelf();
        };
        // The lamp goes on at 0.5, off at 1.5 and, when looping, on again at 1.75. Each sample
        // lies 0.1 s from a change.
        EXPECT_FALSE(at(0.4));
        EXPECT_TRUE(at(0.6));
        EXPECT_TRUE(at(1.4));
        EXPECT_FALSE(at(1.6));
        EXPECT_EQ(at(1.85), loop) << "loop " << loop;
    }
}
