/*
 * Plays a full match between a scripted human and the computer and checks the board's consistency
 * after each half-turn. Match owns the world and acts by posting messages to its queue, then
 * draining it until the game is at rest. The human side has no driver of its own: PlaceHumanCards
 * and HumanAttack change the board directly, between drains. The board must be drained before it
 * is checked, because card views and pending damage settle while queued messages are served.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextRenderer.h"
#include "flow/BoardManager.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "tests/support/BoardWorld.h"

namespace {

// Slot order matters here: placement fills these tags from first to last, and the attack picks the
// first usable card and the first standing victim in the same order.
constexpr std::array<Tag, 3> PlayerTags{Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3};
constexpr std::array<Tag, 3> EnemyTags{Tag::EnemyCard1, Tag::EnemyCard2, Tag::EnemyCard3};

class Match {
public:
    Match()
    {
        GameObject* o = w.scene().CreateObject("GameBoard");
        board = o->AddComponent<GameBoard>();
        phases = o->AddComponent<BoardManager>();
        board->Player = std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, "Alfie", false, DeckType::Secret_Agent_Alfie);
        board->Enemy = std::make_shared<Player>(Characters::Major_Mittens, 2, "Major_Mittens", true, DeckType::Major_Mittens);
    }

    // Goes straight into the normal-priority queue, so messages posted in a row wait there
    // together until the next Drain.
    void Post(GlobalMessageType type)
    {
        w.queue().PriorityQueue[GlobalMessageQueue::NormalPriority].push_back(GlobalMessage(type, false));
    }
    // An empty queue is not enough, since a frozen one may still be busy with the message it took
    // last. The wait gives up after 120 and fails the assertion, which leaves Drain but not the
    // calling test.
    void Drain()
    {
        ASSERT_TRUE(w.RunUntil([&] { return w.queue().IsEmpty() && !w.queue().IsFrozen(); }, 120.0));
        w.Advance(2.5); // the last non-synchronous moves come to rest
    }
    // The human's placement as the input does it: hand cards into the empty slots, in order.
    void PlaceHumanCards()
    {
        for (const Tag tag : PlayerTags) {
            if (w.ui().GetBattleCardInstance(tag) != nullptr) {
                continue;
            }
            // Asked for again at each free slot, because the previous pass has retagged and
            // reparented the card that was in front.
            const auto hand = w.ui().PlayerHandInstances();
            if (hand.empty()) {
                return;
            }
            GameObject* card = hand.front();
            card->tag = ToString(tag);
            card->name = ToString(tag);
            card->transform()->SetParent(w.ui().CardInstanceParent(), true);
            card->GetComponent<CardExtensions>()->State = CardState::Player_InBattle;
            board->ProcessAbilityCards();
        }
    }
    // Makes at most one attack per call: the first card that is not exhausted strikes the first
    // enemy present. With nobody able to attack, or no enemy standing, nothing happens.
    void HumanAttack()
    {
        for (const Tag attacker : PlayerTags) {
            const auto* c = w.ui().GetBattleCardInstanceCard(attacker).get();
            if (c == nullptr || c->Exhausted()) {
                continue;
            }
            for (const Tag victim : EnemyTags) {
                if (w.ui().GetBattleCardInstanceCard(victim) != nullptr) {
                    board->AttackBattleCard(attacker, victim);
                    return;
                }
            }
        }
    }

    BoardWorld w;
    GameBoard* board = nullptr;
    BoardManager* phases = nullptr;
};

TEST(MatchSoak, CardsLeaveAMatchOnlyThroughDeathsAndTheBoardStaysConsistent)
{
    Match m;
    m.Post(GlobalMessageType::FillPlayerHand);
    m.Post(GlobalMessageType::FillEnemyHand);
    m.Drain();
    m.board->PlaceAIBattleCards(m.board->Enemy, 1.2f, false, false);
    m.PlaceHumanCards();
    m.Drain();
    m.board->EnemyCardsRevealed = true;
    m.board->ProcessAbilityCards();

    // These totals are ceilings that check lowers as cards die. If a side falls from 18 to 17, 17
    // becomes its new limit, and a later 18 fails.
    int playerTotal = m.board->Player->TotalCardCount();
    int enemyTotal = m.board->Enemy->TotalCardCount();
    auto check = [&](int turn) {
        for (const auto& tags : {PlayerTags, EnemyTags}) {
            for (const Tag tag : tags) {
                CardExtensions* view = m.w.ui().GetBattleCardInstanceCardExtensions(tag);
                if (view == nullptr) {
                    continue;
                }
                const Card& c = *view->Card();
                // A LitterBox or CopyCat keeps its attack secret as "?" until its ability is
                // revealed; other cards show the current number.
                const bool hidden = (c.Suit == CardSuit::LitterBox || c.Suit == CardSuit::CopyCat) && !c.AbilityRevealed();
                EXPECT_EQ(view->CardFront->AttackNum->text, hidden ? "?" : std::to_string(c.CurrentAttack()))
                    << "turn " << turn << " " << ToString(tag) << " " << c.ToString();
                EXPECT_EQ(c.PendingDamage(), 0) << "turn " << turn << " " << ToString(tag);
            }
        }
        const int p = m.board->Player->TotalCardCount();
        const int e = m.board->Enemy->TotalCardCount();
        EXPECT_LE(p, playerTotal) << "turn " << turn;
        EXPECT_LE(e, enemyTotal) << "turn " << turn;
        playerTotal = p;
        enemyTotal = e;
        // False ends the match, as soon as either side has no cards left in its piles, hand or
        // battle slots.
        return p > 0 && e > 0;
    };
    int turn = 0;
    for (; turn < 80; ++turn) {
        m.Post(GlobalMessageType::SwitchPlayerTurn);
        m.Post(GlobalMessageType::FillPlayerHand);
        m.Drain();
        m.PlaceHumanCards();
        m.HumanAttack();
        m.Drain();
        if (!check(turn)) {
            break;
        }
        m.Post(GlobalMessageType::SwitchPlayerTurn);
        m.Post(GlobalMessageType::FillEnemyHand);
        m.Post(GlobalMessageType::EnemyPlaceBattleCards);
        m.Post(GlobalMessageType::EnemyPlayBattleMove);
        m.Drain();
        if (!check(turn)) {
            break;
        }
    }
    // Leaving by break keeps turn below 80; running through the whole loop leaves it at 80 and
    // fails here.
    EXPECT_LT(turn, 80) << "someone runs out of cards";
    for (const LogEntry& e : Log::Captured()) {
        EXPECT_NE(e.Level, LogLevel::Error) << e.Text;
    }
}

} // namespace
