// The player's hand as it rests while the sides attack: every card lowered alike, whole and
// with its numbers inside the picture, whatever the screen's aspect.
#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "drivers/HeadlessCampaignBattle.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "flow/BoardManager.h"
#include "rules/MyExtensions.h"
#include "scene/BoardLayout.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Opponent and seed choose the battle, width and height the picture it is seen in.
struct HandCase {
    Characters Opponent;
    int32_t Seed;
    int Width, Height;
};

// False also while no BoardManager exists, so it can be asked in any frame.
bool AttackPhase()
{
    const BoardManager* phases = BoardManager::instance;
    return phases &&
        (phases->CurrentGamePhase() == GamePhases::Player_AttackOpponent ||
         phases->CurrentGamePhase() == GamePhases::Enemy_AttackOpponent);
}

} // namespace

class LoweredHand : public ::testing::TestWithParam<HandCase> { };

// The checks run inside the battle, after a frame, and apply only to frames where the hand is at
// rest: an attack phase, no hand card tweening and at least one card lowered. Other frames are
// passed over.
TEST_P(LoweredHand, RestsInStepAndInsideThePictureWhileTheSidesAttack)
{
    const HandCase c = GetParam();
    HeadlessWorld w;
    // Screen's size is shared beyond this test, so it is kept here and put back after the battle.
    const int oldWidth = Screen::width, oldHeight = Screen::height;
    Screen::SetSize(c.Width, c.Height);
    MyExtensions::SeedRandom(c.Seed);
    int checked = 0;
    HeadlessCampaignBattle battle;
    // The lambda refers to locals of the test, which outlive the call to Play that uses it.
    battle.AfterFrame = [&](Scene& scene) {
        UIManager* ui = UIManager::instance;
        const Camera* camera = Camera::main();
        if (!ui || !camera || !AttackPhase()) return;
        const auto cards = ui->PlayerHandInstances();
        // One lowered card is enough to demand it of the whole hand: a single card left up then
        // fails below, where the frame would otherwise be skipped.
        bool anyLowered = false;
        for (GameObject* card : cards) {
            if (scene.Tweens().IsTweening(card)) return; // still on its way
            anyLowered = anyLowered || card->GetComponent<CardExtensions>()->HandLowered;
        }
        if (!anyLowered) return; // the lowering has not been asked for yet
        ++checked;
        const auto slots = ui->PlayerHandSlots();
        for (GameObject* card : cards) {
            const CardExtensions* view = card->GetComponent<CardExtensions>();
            const std::string where = card->name + " at " + std::to_string(scene.time()) + " s";
            EXPECT_TRUE(view->HandLowered) << where;
            EXPECT_TRUE(view->Mod_Highlight && view->Mod_Highlight->enabled()) << where << ": not dimmed";
            const glm::vec3 p = card->transform()->position();
            for (GameObject* slot : slots) {
                // Card and slot share a name, so a card is measured against its own slot even when
                // the hand has gaps.
                if (slot->name != card->name) continue;
                EXPECT_NEAR(p.y, slot->transform()->position().y - CardExtensions::HandLowerDistance, 0.01f) << where;
            }
            // the card's lower corners, where its numbers sit, are in the picture
            const float bottom = p.y - BoardLayout::CardSize.y * 0.5f;
            // Viewport height starts at 0 on the bottom edge; a negative value means the corner
            // lies below the picture.
            for (float dx : {-0.5f, 0.5f}) {
                const glm::vec3 v = camera->WorldToViewportPoint({p.x + dx, bottom, p.z});
                EXPECT_GE(v.y, 0.0f) << where << " is cut by the bottom edge at " << c.Width << "x" << c.Height;
            }
        }
    };
    const BattleOutcome o = battle.Play(c.Opponent, 120.0);
    Screen::SetSize(oldWidth, oldHeight);
    // Without this the test would pass when no frame ever reached the checks.
    EXPECT_GT(checked, 0) << "the hand never rested lowered";
    (void)o;
}

// The first two cases play the same opponent and seed at 16:9 and 4:3, so they differ in the
// picture alone. The third adds 16:10.
INSTANTIATE_TEST_SUITE_P(Battles, LoweredHand,
                         ::testing::Values(HandCase{Characters::Commander_Catrat, 1, 1280, 720},
                                           HandCase{Characters::Commander_Catrat, 1, 1024, 768},
                                           HandCase{Characters::Major_Mittens, 7, 1280, 800},
                                           HandCase{Characters::Special_Ops_Oscar, 2, 1024, 768}),
                         [](const ::testing::TestParamInfo<HandCase>& info) {
                             // Gives names such as Commander_Catrat_1_1280x720; the size is needed
                             // to tell the first two apart.
                             return std::string(ToString(info.param.Opponent)) + "_" + std::to_string(info.param.Seed) + "_" +
                                 std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });
