/*
 * Checks both directions between the phase events and the card gestures: invoking a BoardManager's
 * enter and exit events must switch gestures on and off, and a finished gesture must act back on
 * the manager. The manager exists before the cards do, and a frame runs before an event is invoked
 * or the pointer is pressed. Phases are entered by invoking their events directly, not by playing
 * up to them.
 */
#include "board/ArrowInteract.h"
#include "flow/BoardManager.h"
#include "tests/board/CardBoardFixture.h"

#include "engine/Log.h"

class CardInputPhases : public CardBoardTest {
protected:
    BoardManager* phases = nullptr;
    void SetUp() override
    {
        CardBoardTest::SetUp();
        phases = world.scene().CreateObject("Phases")->AddComponent<BoardManager>();
        world.Frame();
    }
    static ArrowInteract* Arrow(GameObject* card) { return Face(card)->gameObject()->GetComponent<ArrowInteract>(); }
};

TEST_F(CardInputPhases, TheAttackPhaseSwitchesTheAttackGesturesOfBattleCardsOnAndOff)
{
    GameObject* fighter = BattleCard(Tag::PlayerCard2, Plain(4));
    GameObject* enemy = BattleCard(Tag::EnemyCard1, Plain(4));
    GameObject* inHand = HandCard(1, Plain(3));
    world.Frame();
    phases->OnGamePhaseEnter_Player_AttackOpponent.Invoke();
    EXPECT_TRUE(AttackDrag(fighter)->enablePlayCardDrag());
    EXPECT_TRUE(Arrow(fighter)->enableArrowInteract());
    // The same event must leave these two alone: an enemy card in battle, and a card still in the
    // hand.
    EXPECT_FALSE(AttackDrag(enemy)->enablePlayCardDrag());
    EXPECT_FALSE(Arrow(inHand)->enableArrowInteract());
    phases->OnGamePhaseExit_Player_AttackOpponent.Invoke();
    EXPECT_FALSE(AttackDrag(fighter)->enablePlayCardDrag());
    EXPECT_FALSE(Arrow(fighter)->enableArrowInteract());
}

TEST_F(CardInputPhases, SetupAndDeployPhasesSwitchTheHandDrag)
{
    GameObject* card = HandCard(1, Plain(3));
    world.Frame();
    // Exit comes first: in the second round the drag is still on from the first, so that exit has
    // to switch it off, not merely find it off.
    for (auto [enter, exit] :
         {std::pair{&BoardManager::OnGamePhaseEnter_InitialSetup, &BoardManager::OnGamePhaseExit_InitialSetup},
          std::pair{&BoardManager::OnGamePhaseEnter_Player_DeployToBattle,
                    &BoardManager::OnGamePhaseExit_Player_DeployToBattle}}) {
        (phases->*exit).Invoke();
        EXPECT_FALSE(HandDrag(card)->enableHandCardDrag());
        (phases->*enter).Invoke();
        EXPECT_TRUE(HandDrag(card)->enableHandCardDrag());
    }
}

TEST_F(CardInputPhases, PlacingACardLetsThePhaseMachineLookAgain)
{
    GameObject* card = HandCard(1, Plain(3));
    world.Frame();
    // Set by hand, so finding it false after the release shows that the drop cleared it.
    phases->FreezeFixedUpdate = true;
    const glm::vec3 drop = At(playerSlots[0]) - glm::vec3(0.0f, 0.8f, 0.0f);
    world.PressAt(At(card));
    world.DragTo(drop, 4);
    world.ReleaseAt(drop);
    EXPECT_EQ(card->tag, "PlayerCard1");
    EXPECT_FALSE(phases->FreezeFixedUpdate);
    EXPECT_EQ(phases->OnGamePhaseEnter_InitialSetup.Count(), 0); // the placed card's drag is gone with its subscriptions
}

TEST_F(CardInputPhases, AnAttackMovesThePhaseMachineOn)
{
    GameObject* fighter = BattleCard(Tag::PlayerCard1, Plain(5));
    GameObject* victim = BattleCard(Tag::EnemyCard1, Plain(2));
    world.Frame();
    phases->OnGamePhaseEnter_Player_AttackOpponent.Invoke();
    world.PressAt(At(fighter));
    world.DragTo(At(victim), 5);
    world.ReleaseAt(At(victim));
    // The log line is the evidence here; which phase follows is not checked.
    EXPECT_TRUE(Log::Contains("===> ProgressGamePhases:"));
}
