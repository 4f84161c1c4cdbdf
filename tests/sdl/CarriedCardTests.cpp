// A hand card carried across the board is drawn over everything on it, the opponent's
// face-down cards included.
#include "board/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "flow/BoardManager.h"
#include "rules/MyExtensions.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "shell/SettingsManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fmt/format.h>
#include <vector>

namespace {

// Adds up the red, green and blue differences, so the result runs from 0 to 765; alpha is left
// out.
int Distance(SDL_Color a, SDL_Color b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Switches the renderers off instead of removing the card, so the second sample differs from the
// first by the card's picture alone.
void Hide(GameObject* card)
{
    for (auto* r : card->GetComponentsInChildren<SpriteRenderer>(true)) r->SetEnabled(false);
    for (auto* t : card->GetComponentsInChildren<TextRenderer>(true)) t->SetEnabled(false);
}

} // namespace

class CarriedCard : public ::testing::TestWithParam<glm::ivec2> { };

TEST_P(CarriedCard, DrawsOverTheOpponentsFaceDownCards)
{
    const glm::ivec2 size = GetParam();
    Screen::SetSize(size.x, size.y);
    // A fixed seed deals the same cards on each run, so the colours compared below do not vary.
    MyExtensions::SeedRandom(7);
    HeadlessWorld w;
    {
        Scene::BuildScope scope(w.scene());
        GameScene::Build(w.scene());
        MatchScene::Build(w.scene());
    }
    w.Frame();
    SettingsManager::instance->SetCampaignSelectedCharacter(Characters::Major_Mittens);
    BoardManager::instance->GameType = GameStartEnum::Story;
    BoardManager::instance->StartCampaign();
    UIManager& ui = *UIManager::instance;
    // the hand dealt and the opponent's three cards lying face down in their slots
    ASSERT_TRUE(w.RunUntil(
        [&] {
            // Cards still flying would make the positions read below stale, so the wait also needs
            // every object's tween to have ended.
            if (!ui.GetBattleCardInstance(Tag::EnemyCard2) || ui.PlayerHandInstances().size() < 5) return false;
            for (GameObject* o : w.scene().Objects())
                if (w.scene().Tweens().IsTweening(o)) return false;
            return true;
        },
        20.0));
    GameObject* enemy = ui.GetBattleCardInstance(Tag::EnemyCard2);
    GameObject* carried = ui.PlayerHandInstances().front();
    const glm::vec3 target = enemy->transform()->position();
    w.PressAt(carried->transform()->position());
    w.DragTo(target - glm::vec3(0.0f, 0.8f, 0.0f), 8); // the card rides 0.8 above the finger
    // Depth is left out, since a carried card may lie nearer the camera than its target.
    ASSERT_LT(glm::distance(glm::vec2(carried->transform()->position()), glm::vec2(target)), 0.01f);

    SoftwareCanvas canvas(size.x, size.y);
    ASSERT_TRUE(canvas.Ok());
    const glm::vec3 at = Camera::main()->WorldToScreenPoint(target);
    std::vector<SDL_Color> withCard, without;
    // Reads a 3 by 3 grid of pixels, 6 apart, around the middle of the face-down card. World and
    // canvas rows both count from the bottom, so y needs no flip.
    const auto sample = [&](std::vector<SDL_Color>& out) {
        canvas.Draw(w.scene());
        canvas.Draw(w.scene());
        for (int dx : {-6, 0, 6})
            for (int dy : {-6, 0, 6}) out.push_back(canvas.PixelAt(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy));
    };
    sample(withCard);
    // The picture is saved before the card is hidden. An empty variable counts as unset.
    if (const char* shots = std::getenv("CLAWBROOK_TEST_SHOTS"); shots && *shots)
        canvas.SavePng(fmt::format("{0}/carried_{1}x{2}.png", shots, size.x, size.y));
    Hide(carried);
    sample(without); // the face-down card alone
    int differing = 0;
    // Each comparison adds 0 or 1, so the total runs from 0 to 9. A summed difference of 60 does
    // not count, 61 does.
    for (size_t i = 0; i < withCard.size(); ++i) differing += Distance(withCard[i], without[i]) > 60;
    // Two of the nine points may match by chance, where both cards happen to have similar colours.
    EXPECT_GE(differing, 7) << "the face-down card shows where the carried card lies over it";
    // The screen size is static and outlasts this test, so it is put back for the next one.
    Screen::SetSize(1280, 720);
}

INSTANTIATE_TEST_SUITE_P(Screens, CarriedCard, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1024, 768)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });
