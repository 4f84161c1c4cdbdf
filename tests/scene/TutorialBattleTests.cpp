#include "board/UIManager.h"
#include "drivers/HeadlessCampaignBattle.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "flow/BoardManager.h"
#include "rules/MyExtensions.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "story/TutorialHelper.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

// The whole tutorial played through gestures: what the lessons promise on every frame.
TEST(TutorialLessons, TheOpponentNeverAttacksTheHandHoldsOneCardAndThePawsShowWhereToDrag)
{
    HeadlessWorld w;
    MyExtensions::SeedRandom(12);
    int largestHand = 0, handPointerFrames = 0, attackPointerFrames = 0, waitsForAttack = 0;
    int32_t enemyAttacks = 0;
    HeadlessCampaignBattle battle;
    battle.AfterFrame = [&](Scene& scene) {
        const GameBoard* board = GameBoard::instance;
        const BoardManager* phases = BoardManager::instance;
        const TutorialHelper* helper = TutorialHelper::instance;
        if (!board || !board->Enemy || !phases || !helper) return;
        // Overwritten on each frame, so the value left after the battle is the opponent's last
        // round count.
        enemyAttacks = board->Enemy->RoundsPlayed;
        // Keeps the highest count seen, so the later check for exactly 1 means the hand did hold a
        // card and never held two.
        largestHand = std::max(largestHand, static_cast<int>(scene.FindGameObjectsWithTag("PlayerHandInstance").size()));
        const bool handPointer = helper->Hand1_to_Slot2->activeSelf();
        const bool attackPointer = helper->Slot2_to_Enemey2->activeSelf();
        handPointerFrames += handPointer ? 1 : 0;
        attackPointerFrames += attackPointer ? 1 : 0;
        EXPECT_FALSE(handPointer && attackPointer) << "one drag is shown at a time, at " << scene.time();
        // while the lesson waits for the attack, the paw shows it
        if (phases->CurrentGamePhase() == GamePhases::Player_AttackOpponent && phases->FreezeFixedUpdate) {
            // Counts the waiting frames, since the check below would pass unnoticed if the lesson
            // never waited.
            ++waitsForAttack;
            EXPECT_TRUE(attackPointer) << "at " << scene.time();
        }
    };
    const BattleOutcome o = battle.Play(Characters::Lieutenant_Luna);
    ASSERT_TRUE(o.Finished) << "stuck after " << o.VirtualSeconds << " s";
    EXPECT_TRUE(o.PlayerWon);
    EXPECT_EQ(enemyAttacks, 0);
    EXPECT_EQ(largestHand, 1);
    EXPECT_GT(handPointerFrames, 0);
    EXPECT_GT(attackPointerFrames, 0);
    // With the two counts above, proves that the pointers and the wait really occurred, so the
    // checks in the callback had something to test.
    EXPECT_GT(waitsForAttack, 0);
}
