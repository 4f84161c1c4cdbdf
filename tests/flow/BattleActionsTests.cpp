// Every decision reaches the rules through BattleActions: checked before the board changes, the
// same way whoever made it, announced (when made on this device) before anything moves.
#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/HandCardDrag.h"
#include "engine/Log.h"
#include "flow/BattleActions.h"
#include "flow/BoardManager.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "scene/MatchScene.h"
#include "tests/flow/MatchBoardFixture.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The decisions announced while it lives, each with what the board looked like at that moment.
class Announcements {
public:
    struct Seen {
        BattleDecision Decision;
        std::string Board; // the board's text when it was announced
    };
    explicit Announcements(std::function<std::string()> board)
        : id(BattleActions::OnLocalDecision.Add([this, board = std::move(board)](const BattleDecision& d) {
              seen.push_back({d, board()});
          }))
    {
    }
    ~Announcements() { BattleActions::OnLocalDecision.Remove(id); }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;
    std::vector<Seen> seen;

private:
    int id;
};

std::shared_ptr<Card> Post(int health)
{
    return std::make_shared<Card>(0, health, CardSuit::ScratchingPost, DeckType::Major_Mittens);
}

glm::vec3 At(GameObject* o)
{
    return o->transform()->position();
}

class BattleActionsTest : public MatchBoardTest {
protected:
    // What a decision changes: the six slots, both hands by name and the phase.
    std::string BoardText()
    {
        std::string text = board->ToString();
        for (const auto& side : {board->Player, board->Enemy}) {
            text += "\nhand:";
            for (GameObject* card : world.ui().GetHandInstances(*side)) text += " " + card->name;
        }
        return text + "\nphase: " + ToString(phases->CurrentGamePhase());
    }
    // What waits in the two queues.
    std::string QueueText()
    {
        return std::to_string(world.queue().PriorityQueue[0].size()) + "/" +
            std::to_string(world.queue().PriorityQueue[1].size());
    }
    std::string Everything() { return BoardText() + "\nqueued: " + QueueText(); }

    GameObject* DraggableHandCard(int index, int value)
    {
        GameObject* card = world.PutHandCard(false, index, value);
        BoardWorld::View(card)->CardFront->gameObject()->AddComponent<HandCardDrag>()->EventEnableHandCardDrag();
        return card;
    }
};

// ---- refusals

struct BadDecision {
    const char* Label;
    BattleDecision::Kind Type;
    BattleSide Side;
    DecisionSource Source;
    int32_t HandIndex;
    Tag First;  // place: the slot; attack: the attacker
    Tag Second; // attack: the defender
    const char* Reason;
};

TEST_F(BattleActionsTest, EveryBadDecisionIsRefusedWithItsReasonAndChangesNothing)
{
    world.PutBattleCard(Tag::PlayerCard1, 5);
    BoardWorld::View(world.PutBattleCard(Tag::PlayerCard2, 4))->Card()->Exhaust(2);
    world.PutBattleCard(Tag::EnemyCard1, 3);
    world.PutBattleCard(Tag::EnemyCard2, Post(9));
    world.PutHandCard(false, 0, 2);
    world.PutHandCard(false, 1, 6);
    world.PutHandCard(true, 0, 7);
    phases->ProgressGamePhases(4);
    world.Frame();
    ASSERT_TRUE(world.RunUntil([&] { return world.queue().IsEmpty(); }, 5.0));

    using K = BattleDecision::Kind;
    using S = BattleSide;
    using D = DecisionSource;
    const BadDecision cases[] = {
        {"no hand card", K::Place, S::Player, D::Local, -1, Tag::PlayerCard3, Tag::None,
         "hand index -1 is outside the hand of 2 cards"},
        {"past the hand", K::Place, S::Player, D::Local, 2, Tag::PlayerCard3, Tag::None,
         "hand index 2 is outside the hand of 2 cards"},
        {"slot taken", K::Place, S::Player, D::Local, 0, Tag::PlayerCard1, Tag::None, "PlayerCard1 already holds a card"},
        {"other row", K::Place, S::Player, D::Local, 0, Tag::EnemyCard3, Tag::None,
         "EnemyCard3 is not a battle slot of the Player side"},
        {"no slot", K::Place, S::Player, D::Local, 0, Tag::None, Tag::None, "no slot is not a battle slot of the Player side"},
        {"received past the hand", K::Place, S::Enemy, D::Received, 1, Tag::EnemyCard3, Tag::None,
         "hand index 1 is outside the hand of 1 cards"},
        {"received slot taken", K::Place, S::Enemy, D::Received, 0, Tag::EnemyCard2, Tag::None,
         "EnemyCard2 already holds a card"},
        {"computer slot taken", K::Place, S::Enemy, D::Computer, 0, Tag::EnemyCard1, Tag::None,
         "EnemyCard1 already holds a card"},
        {"no attacker", K::Attack, S::Player, D::Local, -1, Tag::PlayerCard3, Tag::EnemyCard2,
         "no card in PlayerCard3 to attack with"},
        {"attacker asleep", K::Attack, S::Player, D::Local, -1, Tag::PlayerCard2, Tag::EnemyCard2,
         "the card in PlayerCard2 is asleep"},
        {"no defender", K::Attack, S::Player, D::Local, -1, Tag::PlayerCard1, Tag::EnemyCard3, "no card in EnemyCard3 to attack"},
        {"own row", K::Attack, S::Player, D::Local, -1, Tag::PlayerCard1, Tag::PlayerCard2,
         "PlayerCard2 is not a battle slot of the side under attack"},
        {"attacker of the other row", K::Attack, S::Player, D::Local, -1, Tag::EnemyCard1, Tag::EnemyCard2,
         "EnemyCard1 is not a battle slot of the Player side"},
        {"past the post", K::Attack, S::Player, D::Local, -1, Tag::PlayerCard1, Tag::EnemyCard1,
         "the awake Scratching Post in EnemyCard2 must be attacked, not EnemyCard1"},
        {"received, no attacker", K::Attack, S::Enemy, D::Received, -1, Tag::EnemyCard3, Tag::PlayerCard1,
         "no card in EnemyCard3 to attack with"},
        {"received, no defender", K::Attack, S::Enemy, D::Received, -1, Tag::EnemyCard1, Tag::PlayerCard3,
         "no card in PlayerCard3 to attack"},
    };
    Announcements announced([this] { return Everything(); });
    for (const BadDecision& c : cases) {
        Log::ClearCapture();
        const std::string before = Everything();
        const bool done = c.Type == K::Place ? BattleActions::Place(c.Side, c.HandIndex, c.First, c.Source)
                                             : BattleActions::Attack(c.Side, c.First, c.Second, c.Source);
        EXPECT_FALSE(done) << c.Label;
        const std::string line =
            fmt::format("{0} refused ({1}, {2}): {3}", c.Type == K::Place ? "Placement" : "Attack", c.Side, c.Source, c.Reason);
        // a received move that does not fit the board is an error; a local or computer one a warning
        EXPECT_TRUE(Log::Contains(line, c.Source == D::Received ? LogLevel::Error : LogLevel::Warning))
            << c.Label << ": " << line;
        EXPECT_EQ(Everything(), before) << c.Label;
        world.Frame();
        EXPECT_EQ(Everything(), before) << c.Label << ", a frame later";
    }
    EXPECT_TRUE(announced.seen.empty());
}

// A Scratching Post that is awake takes every human attack on its row, on this device and from
// the other one; the computer chooses by its own rules and passes over it.
TEST_F(BattleActionsTest, TheFirstAwakeScratchingPostBindsEveryHumanAttackButNotTheComputers)
{
    world.PutBattleCard(Tag::PlayerCard1, 5);
    world.PutBattleCard(Tag::PlayerCard3, Post(9));
    world.PutBattleCard(Tag::EnemyCard1, 5);
    GameObject* laterPost = world.PutBattleCard(Tag::EnemyCard3, Post(9));
    struct Case {
        BattleSide Side;
        DecisionSource Source;
        Tag Attacker, Defender;
        bool Allowed;
    };
    const Case cases[] = {
        {BattleSide::Player, DecisionSource::Local, Tag::PlayerCard1, Tag::EnemyCard1, false},
        {BattleSide::Player, DecisionSource::Local, Tag::PlayerCard1, Tag::EnemyCard3, true},
        {BattleSide::Enemy, DecisionSource::Received, Tag::EnemyCard1, Tag::PlayerCard1, false},
        {BattleSide::Enemy, DecisionSource::Received, Tag::EnemyCard1, Tag::PlayerCard3, true},
        {BattleSide::Enemy, DecisionSource::Computer, Tag::EnemyCard1, Tag::PlayerCard1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleActions::AttackRefusal(c.Side, c.Attacker, c.Defender, c.Source).empty(), c.Allowed)
            << ToString(c.Side) << " " << ToString(c.Source) << " -> " << ToString(c.Defender);
    }
    // two awake posts: the first in slot order takes the attack
    world.PutBattleCard(Tag::EnemyCard2, Post(4));
    EXPECT_EQ(BattleActions::ScratchingPostOf(BattleSide::Enemy), Tag::EnemyCard2);
    EXPECT_FALSE(
        BattleActions::AttackRefusal(BattleSide::Player, Tag::PlayerCard1, Tag::EnemyCard3, DecisionSource::Local).empty());
    // asleep, posts bind nothing
    BoardWorld::View(world.ui().GetBattleCardInstance(Tag::EnemyCard2))->Card()->Exhaust(1);
    BoardWorld::View(laterPost)->Card()->Exhaust(2);
    EXPECT_EQ(BattleActions::ScratchingPostOf(BattleSide::Enemy), Tag::None);
    EXPECT_EQ(BattleActions::AttackRefusal(BattleSide::Player, Tag::PlayerCard1, Tag::EnemyCard1, DecisionSource::Local), "");
}

// ---- the announcement

TEST_F(BattleActionsTest, ADroppedCardIsAnnouncedWithItsSettledHandIndexBeforeTheBoardChanges)
{
    world.PutBattleCard(Tag::EnemyCard1, 3);
    DraggableHandCard(0, 2);
    DraggableHandCard(1, 4);
    GameObject* card = DraggableHandCard(2, 6);
    world.Frame();
    phases->ProgressGamePhases(1);
    ASSERT_TRUE(world.RunUntil([&] { return world.queue().IsEmpty(); }, 5.0));
    Announcements announced([this] { return Everything(); });
    world.PressAt(At(card));
    const std::string pressed = BoardText();
    const glm::vec3 drop = world.ui().PlayerCardSlot1()->position() - glm::vec3(0.0f, 0.8f, 0.0f);
    world.DragTo(drop, 4);
    world.ReleaseAt(drop);

    ASSERT_EQ(announced.seen.size(), 1u);
    const BattleDecision& d = announced.seen[0].Decision;
    EXPECT_EQ(d.Type, BattleDecision::Kind::Place);
    EXPECT_EQ(d.Side, BattleSide::Player);
    EXPECT_EQ(d.Source, DecisionSource::Local);
    EXPECT_EQ(d.HandIndex, 2);
    EXPECT_EQ(d.Slot, Tag::PlayerCard1);
    // announced before anything of the placement happened, not even a request of it
    EXPECT_EQ(announced.seen[0].Board, pressed + "\nqueued: 0/0");
    // and then it happened
    EXPECT_EQ(world.ui().GetBattleCardInstance(Tag::PlayerCard1), card);
    EXPECT_NE(BoardText(), pressed);
}

TEST_F(BattleActionsTest, AnAttackIsAnnouncedBeforeItsRoundIsPlayedOrShown)
{
    GameObject* attacker = world.PutBattleCard(Tag::PlayerCard1, 5);
    GameObject* victim = world.PutBattleCard(Tag::EnemyCard1, 3);
    world.Frame(); // the cards' gestures listen to the phases from their first frame on
    phases->ProgressGamePhases(4);
    ASSERT_TRUE(world.RunUntil([&] { return world.queue().IsEmpty(); }, 5.0));
    bool roundPlayed = true;
    Announcements announced([&] {
        roundPlayed = Log::Contains("ATTACKER: ") || BoardWorld::View(victim)->Card()->PendingDamage() != 0;
        return Everything();
    });
    world.PressAt(At(attacker));
    world.DragTo(At(victim), 3);
    const std::string released = BoardText();
    world.ReleaseAt(At(victim));
    world.RunUntil([&] { return !phases->HoldsDecision(); }, 2.0);

    ASSERT_EQ(announced.seen.size(), 1u);
    const BattleDecision& d = announced.seen[0].Decision;
    EXPECT_EQ(d.Type, BattleDecision::Kind::Attack);
    EXPECT_EQ(d.Attacker, Tag::PlayerCard1);
    EXPECT_EQ(d.Defender, Tag::EnemyCard1);
    EXPECT_FALSE(roundPlayed);
    EXPECT_EQ(announced.seen[0].Board, released + "\nqueued: 0/0"); // not even the target's raise yet
    EXPECT_TRUE(Log::Contains("AttackerResult: DealDamageVictimResponse: NoAction"));
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Board_ResolveRound);
}

// ---- one road

// Whoever places a card, the same rule change follows: the card becomes the slot's battle card and
// leaves the hand; a decision made here is announced, a received one is not; a slot taken is
// refused on every road that can name it.
TEST(BattleActionsRoads, EveryRoadToAPlacementEndsInTheSameRuleChangeAndTheSameCheck)
{
    enum class Road { Drag, Received, Computer, Tutorial };
    struct Case {
        const char* Label;
        Road Way;
        Tag Slot;
        bool MarkedInBattle; // the tutorial's opponent keeps its hand state
    };
    const Case cases[] = {
        {"drag", Road::Drag, Tag::PlayerCard2, true},
        {"received", Road::Received, Tag::EnemyCard2, true},
        {"computer", Road::Computer, Tag::EnemyCard2, true},
        {"tutorial", Road::Tutorial, Tag::EnemyCard2, false},
    };
    for (const Case& c : cases) {
        for (const bool taken : {false, true}) {
            SCOPED_TRACE(std::string(c.Label) + (taken ? ", slot taken" : ""));
            BoardWorld w;
            MatchScene::BuildMatch(w.scene());
            w.Frame();
            GameBoard* b = GameBoard::instance;
            b->Player = std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, std::string("A"), false,
                                                 DeckType::Secret_Agent_Alfie);
            b->Enemy = std::make_shared<Player>(Characters::Major_Mittens, 2, std::string("M"), true, DeckType::Major_Mittens);
            const bool enemy = c.Slot != Tag::PlayerCard2;
            // the computer fills the one empty slot of its row
            if (c.Way == Road::Computer) {
                w.PutBattleCard(Tag::EnemyCard1, 1);
                w.PutBattleCard(Tag::EnemyCard3, 1);
            }
            GameObject* occupant = taken ? w.PutBattleCard(c.Slot, 8) : nullptr;
            GameObject* card = w.PutHandCard(enemy, 0, 7);
            w.Frame();
            BoardManager::instance->ProgressGamePhases(1);
            Log::ClearCapture();
            Announcements announced([] { return std::string(); });
            switch (c.Way) {
            case Road::Drag:
                BoardWorld::View(card)->CardFront->gameObject()->AddComponent<HandCardDrag>()->CardDroppedInEmptySlot(c.Slot);
                break;
            case Road::Received:
                b->Enemy->PlayMultiplayerMove(0, 1, true);
                break;
            case Road::Computer:
                b->PlaceAIBattleCards(b->Enemy, 0.0f, true, true);
                break;
            case Road::Tutorial:
                b->PlaceAIFirstHandBattleCards(0.0f, false, true);
                break;
            }
            if (taken) {
                EXPECT_EQ(w.ui().GetBattleCardInstance(c.Slot), occupant);
                EXPECT_EQ(w.ui().GetHandInstances(enemy ? *b->Enemy : *b->Player).size(), 1u);
                // the computer leaves a full row alone by its own rules, before any decision
                EXPECT_EQ(Log::Contains(ToString(c.Slot) + " already holds a card"), c.Way != Road::Computer);
                EXPECT_TRUE(announced.seen.empty());
                continue;
            }
            EXPECT_EQ(w.ui().GetBattleCardInstance(c.Slot), card);
            EXPECT_EQ(card->name, ToString(c.Slot));
            EXPECT_EQ(card->transform()->parent(), w.ui().CardInstanceParent());
            EXPECT_TRUE(w.ui().GetHandInstances(enemy ? *b->Enemy : *b->Player).empty());
            const CardState inBattle = enemy ? CardState::Enemy_InBattle : CardState::Player_InBattle;
            EXPECT_EQ(BoardWorld::View(card)->State == inBattle, c.MarkedInBattle);
            ASSERT_EQ(announced.seen.size(), c.Way == Road::Received ? 0u : 1u);
            if (!announced.seen.empty()) {
                const BattleDecision& d = announced.seen[0].Decision;
                EXPECT_EQ(d.Source, c.Way == Road::Drag ? DecisionSource::Local : DecisionSource::Computer);
                EXPECT_EQ(d.Side, enemy ? BattleSide::Enemy : BattleSide::Player);
                EXPECT_EQ(d.HandIndex, 0);
                EXPECT_EQ(d.Slot, c.Slot);
            }
        }
    }
}

// The same attack made by the local player's drag, received from the other device or chosen by
// the computer plays the same round; the human decisions take the phase step, the computer's
// phase has moved on already.
TEST(BattleActionsRoads, EveryRoadToAnAttackPlaysTheSameRound)
{
    enum class Road { Drag, Received, Computer };
    for (const Road way : {Road::Drag, Road::Received, Road::Computer}) {
        SCOPED_TRACE(static_cast<int>(way));
        BoardWorld w;
        MatchScene::BuildMatch(w.scene());
        w.Frame();
        GameBoard* b = GameBoard::instance;
        BoardManager* machine = BoardManager::instance;
        b->Player =
            std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, std::string("A"), false, DeckType::Secret_Agent_Alfie);
        b->Enemy = std::make_shared<Player>(Characters::Major_Mittens, 2, std::string("M"), true, DeckType::Major_Mittens);
        const bool enemyAttacks = way != Road::Drag;
        GameObject* attacker = w.PutBattleCard(enemyAttacks ? Tag::EnemyCard1 : Tag::PlayerCard1, 5);
        GameObject* victim = w.PutBattleCard(enemyAttacks ? Tag::PlayerCard1 : Tag::EnemyCard1, 3);
        w.Frame(); // the cards' gestures listen to the phases from their first frame on
        machine->ProgressGamePhases(enemyAttacks ? 8 : 4);
        machine->FreezeFixedUpdate = true; // no phase work: the computer's own turn would attack by itself
        ASSERT_TRUE(w.RunUntil([&] { return w.queue().IsEmpty(); }, 5.0));
        Log::ClearCapture();
        Announcements announced([] { return std::string(); });
        switch (way) {
        case Road::Drag:
            w.PressAt(At(attacker));
            w.DragTo(At(victim), 3);
            w.ReleaseAt(At(victim));
            w.RunUntil([&] { return !machine->HoldsDecision(); }, 2.0);
            break;
        case Road::Received:
            BattleActions::Attack(BattleSide::Enemy, Tag::EnemyCard1, Tag::PlayerCard1, DecisionSource::Received);
            break;
        case Road::Computer:
            b->Enemy->PlayBattleMove();
            break;
        }
        EXPECT_TRUE(Log::Contains("AttackerResult: DealDamageVictimResponse: NoAction"));
        // the damage lands as the round resolves, and the dead card leaves its slot at once
        EXPECT_TRUE(BoardWorld::View(victim)->Card()->IsDead());
        EXPECT_EQ(UIManager::instance->GetBattleCardInstance(enemyAttacks ? Tag::PlayerCard1 : Tag::EnemyCard1), nullptr);
        EXPECT_EQ(announced.seen.size(), way == Road::Received ? 0u : 1u);
        // a human's attack ends its phase; the computer's was posted by a phase already left
        EXPECT_EQ(Log::Contains("===> ProgressGamePhases: Board_ResolveRound"), way != Road::Computer);
    }
}

} // namespace
