// A side's decision meets settled rules: a gesture made while the queue still plays takes effect
// only once it is idle and the phase machine is still in the gesture's phase.
#include "board/CardFrontExtension.h"
#include "board/HandCardDrag.h"
#include "engine/Log.h"
#include "flow/AnimationHelper.h"
#include "flow/BoardManager.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "scene/MatchScene.h"
#include "tests/flow/MatchBoardFixture.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DecisionTiming : public MatchBoardTest {
protected:
    static glm::vec3 At(GameObject* o) { return o->transform()->position(); }

    static bool Carries(GameObject* card, CardSuit effect)
    {
        const auto& on = BoardWorld::View(card)->Card()->ActiveAbilities();
        return std::find(on.begin(), on.end(), effect) != on.end();
    }

    bool Settle(double seconds = 10.0)
    {
        return world.RunUntil([this] { return world.queue().IsEmpty() && !world.queue().IsFrozen() && !phases->HoldsDecision(); },
                              seconds);
    }
};

TEST_F(DecisionTiming, AFastAttackOnTheFirstTurnMeetsTheEnemysEffects)
{
    GameObject* attacker = world.PutBattleCard(Tag::PlayerCard1, 5);
    world.PutBattleCard(Tag::PlayerCard2, 2);
    world.PutBattleCard(Tag::PlayerCard3, 2);
    GameObject* victim = world.PutBattleCard(Tag::EnemyCard1, 4);
    world.PutBattleCard(Tag::EnemyCard2, std::make_shared<Card>(6, 5, CardSuit::WaterGun, DeckType::Major_Mittens));
    world.PutBattleCard(Tag::EnemyCard3, 1);
    phases->ProgressGamePhases(1); // InitialSetup with both sides placed: the next step reveals
    ASSERT_TRUE(world.RunUntil([&] { return phases->CurrentGamePhase() == GamePhases::Player_AttackOpponent; }, 1.0));

    // at once, while the reveal's flips and its ability pass still wait in the queue
    world.PressAt(At(attacker));
    world.DragTo(At(victim), 3);
    ASSERT_FALSE(Carries(attacker, CardSuit::WaterGun)) << "the gesture came after the ability pass";
    world.ReleaseAt(At(victim));
    EXPECT_TRUE(phases->HoldsDecision());
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_AttackOpponent);

    ASSERT_TRUE(Settle());
    // the Water Gun took 2 from the attacker first: 3 against 4 only puts the victim to sleep
    EXPECT_TRUE(Log::Contains("AttackerResult: ForcesSleepVictimResponse: DealDamage"));
    ASSERT_EQ(world.ui().GetBattleCardInstance(Tag::EnemyCard1), victim);
    EXPECT_EQ(BoardWorld::View(victim)->Card()->CurrHealth(), 4);
    EXPECT_EQ(BoardWorld::View(attacker)->Card()->CurrHealth(), 1);
    EXPECT_NE(phases->CurrentGamePhase(), GamePhases::Player_AttackOpponent);
}

TEST_F(DecisionTiming, APlacementDroppedWhileTheQueuePlaysWaitsAndASecondDropOnItsSlotGoesHome)
{
    world.PutBattleCard(Tag::EnemyCard1, 3);
    GameObject* first = world.PutHandCard(false, 0, 4);
    GameObject* second = world.PutHandCard(false, 1, 6);
    for (GameObject* card : {first, second}) {
        card->GetComponent<CardExtensions>()->CardFront->gameObject()->AddComponent<HandCardDrag>()->EventEnableHandCardDrag();
    }
    world.Frame();
    phases->ProgressGamePhases(1);
    // the queue is busy: a synchronous slide elsewhere on the board holds it
    AnimationHelper::QueueCardSlide(world.ui().GetBattleCardInstance(Tag::EnemyCard1), world.ui().EnemyDeck());
    world.Frame();
    ASSERT_TRUE(world.queue().IsFrozen());

    const glm::vec3 drop = world.ui().PlayerCardSlot1()->position() - glm::vec3(0.0f, 0.8f, 0.0f);
    for (GameObject* card : {first, second}) {
        world.PressAt(At(card));
        world.DragTo(drop, 4);
        world.ReleaseAt(drop);
    }
    EXPECT_EQ(first->tag, "PlayerHandInstance"); // not yet in battle
    EXPECT_EQ(world.ui().GetBattleCardInstance(Tag::PlayerCard1), nullptr);

    ASSERT_TRUE(Settle());
    EXPECT_EQ(world.ui().GetBattleCardInstance(Tag::PlayerCard1), first);
    EXPECT_EQ(second->tag, "PlayerHandInstance");
    EXPECT_EQ(second->name, "Hand1"); // repacked into the first hand slot
    EXPECT_TRUE(Log::Contains("=> ProcessAbilityCards"));
}

TEST_F(DecisionTiming, AHeldDecisionWhosePhaseIsLeftIsDropped)
{
    phases->ProgressGamePhases(4);
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, GlobalMessage(GlobalMessageType::AnimationRequest, false));
    int ran = 0;
    int dropped = 0;
    BoardManager::Decide(
        GamePhases::Player_AttackOpponent, [&] { ++ran; }, [&] { ++dropped; });
    EXPECT_TRUE(phases->HoldsDecision());
    phases->ProgressGamePhases(0);
    ASSERT_TRUE(Settle(1.0));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(dropped, 1);
    // settled and in its phase, a decision takes effect at once
    phases->ProgressGamePhases(4);
    BoardManager::Decide(GamePhases::Player_AttackOpponent, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

} // namespace
