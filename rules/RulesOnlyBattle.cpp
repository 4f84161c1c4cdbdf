/*
 * Plays a whole battle in one call, with the battle core acting on cards held in arrays. Play
 * deals and sets up, then repeats the local attack, the computer's turn, and the local side's
 * refill and placement, until Over records a result or the turn limit is reached. Cards move
 * through the core, while the table is read directly to offer hand cards, open slots and awake
 * attackers to AutoplayPolicy. The order of the steps matters, because it fixes the order of
 * random draws and log lines.
 */
#include "rules/RulesOnlyBattle.h"

#include <optional>

#include "rules/AutoplayPolicy.h"
#include "rules/BoardSlots.h"
#include "rules/DeckType.h"

namespace {

constexpr float EnemyPlaceDelay = 1.2f; // seconds before the computer's first cards go down (shown nowhere)

// 0-2 for the local side's slots, 3-5 for the opponent's; -1 for any other tag.
int32_t SlotIndex(Tag slot)
{
    if (const int32_t i = BoardSlots::BattleIndex(slot, false); i >= 0) {
        return i;
    }
    if (const int32_t i = BoardSlots::BattleIndex(slot, true); i >= 0) {
        return 3 + i;
    }
    return -1;
}

} // namespace

// ---- table

Card* RulesOnlyTable::CardIn(Tag slot) const
{
    const int32_t i = SlotIndex(slot);
    return i >= 0 ? slots[static_cast<std::size_t>(i)].get() : nullptr;
}

int32_t RulesOnlyTable::HandCount(bool enemy) const
{
    int32_t count = 0;
    for (const std::shared_ptr<Card>& c : hands[enemy ? 1 : 0]) {
        count += c != nullptr ? 1 : 0;
    }
    return count;
}

// Turns an index that counts cards into an array position that counts gaps too. In a hand of A,
// gap, B, index 1 uses up A, skips the gap without counting it and gives position 2; an index past
// the last card gives -1.
int32_t RulesOnlyTable::HandSlotOf(bool enemy, int32_t index) const
{
    if (index < 0) {
        return -1;
    }
    const Hand& hand = hands[enemy ? 1 : 0];
    for (std::size_t s = 0; s < hand.size(); ++s) {
        if (hand[s] != nullptr && index-- == 0) {
            return static_cast<int32_t>(s);
        }
    }
    return -1;
}

Card* RulesOnlyTable::HandCard(bool enemy, int32_t index) const
{
    const int32_t s = HandSlotOf(enemy, index);
    return s >= 0 ? hands[enemy ? 1 : 0][static_cast<std::size_t>(s)].get() : nullptr;
}

void RulesOnlyTable::Deal(bool enemy, const std::shared_ptr<Card>& card, float /*delay*/, int32_t /*slideSound*/)
{
    // the first free hand slot, as on the board, where the computer's placements leave gaps
    for (std::shared_ptr<Card>& s : hands[enemy ? 1 : 0]) {
        if (s == nullptr) {
            s = card;
            return;
        }
    }
}

void RulesOnlyTable::Place(bool enemy, int32_t handIndex, Tag slot, const PlacementLook& look)
{
    const int32_t from = HandSlotOf(enemy, handIndex);
    const int32_t to = SlotIndex(slot);
    if (from < 0 || to < 0) {
        return;
    }
    Hand& hand = hands[enemy ? 1 : 0];
    slots[static_cast<std::size_t>(to)] = std::move(hand[static_cast<std::size_t>(from)]);
    hand[static_cast<std::size_t>(from)] = nullptr;
    // With A, B, gap, C, D and A placed, closing gives B, gap, C, D, gap; otherwise A's own slot
    // stays empty and is the first that Deal fills.
    if (look.CloseGap) {
        // every later hand slot moves down one, a gap further on included, as the board's hand does
        for (std::size_t k = static_cast<std::size_t>(from) + 1; k < hand.size(); ++k) {
            hand[k - 1] = std::move(hand[k]);
            hand[k] = nullptr;
        }
    }
}

void RulesOnlyTable::Remove(Tag slot)
{
    const int32_t i = SlotIndex(slot);
    if (i < 0 || slots[static_cast<std::size_t>(i)] == nullptr) {
        return;
    }
    // CardIn gives out bare pointers, so destroying the card here could leave the core holding a
    // dead one.
    gone.push_back(std::move(slots[static_cast<std::size_t>(i)]));
    slots[static_cast<std::size_t>(i)] = nullptr;
}

// ---- battle

RulesOnlyOutcome RulesOnlyBattle::Play(Characters opponent)
{
    outcome = RulesOnlyOutcome{};
    outcome.Opponent = opponent;
    DealAndSetUp(opponent);
    InitialSetup();
    // Turns is 1 after the setup and grows by 2 a pass, so a battle that never ends runs its last
    // pass from 1999 and stops at 2001 with Finished false.
    while (outcome.Turns < MaxTurns) {
        PlayerTurn();
        // Tested after either side's attack, so a decided battle stops before the next side moves.
        if (Over()) {
            break;
        }
        EnemyTurn();
        if (Over()) {
            break;
        }
        // Player_FillHand, Player_DeployToBattle
        current = core.SwitchPlayerTurn(current);
        core.FillHand(*table.Player, 5);
        PlayerPlaces();
        ++outcome.Turns; // Player_AttackOpponent
    }
    outcome.Attacks = table.Player->RoundsPlayed + table.Enemy->RoundsPlayed;
    return outcome;
}

void RulesOnlyBattle::DealAndSetUp(Characters opponent)
{
    table.Player = std::make_shared<PlayerState>(Characters::Secret_Agent_Alfie, 1, std::string(PlayerName), false,
                                                 DeckType::Secret_Agent_Alfie);
    const DeckType d = GetDecktype(opponent);
    table.Enemy = std::make_shared<PlayerState>(opponent, 2, std::string(ToString(d)), true, d);
    core.IsTutorial = false;
    // The core outlives a call of Play, so the flag InitialSetup raised in an earlier battle has
    // to be lowered before the deal.
    core.EnemyCardsRevealed = false;
    core.FillHand(*table.Player, 5);
    core.FillHand(*table.Enemy, 5);
    current = table.Player.get();
    core.PlaceAIBattleCards(*table.Enemy, EnemyPlaceDelay, false, false);
    core.ProcessAbilityCards();
}

void RulesOnlyBattle::InitialSetup()
{
    PlayerPlaces();
    // both sides have placed: the opponent's cards turn up and lend their abilities
    core.RevealEnemyCards();
    // The ability pass in DealAndSetUp ran with this false; the pass below runs with it true.
    core.EnemyCardsRevealed = true;
    core.ProcessAbilityCards();
    ++outcome.Turns; // Player_AttackOpponent
}

void RulesOnlyBattle::PlayerPlaces()
{
    while (!core.ArePlayerBattleCardsPlaced()) {
        // Rebuilt for each placement, since the last one changed both the hand indices and the
        // open slots.
        std::vector<const Card*> hand;
        const int32_t count = table.HandCount(false);
        hand.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            hand.push_back(table.HandCard(false, i));
        }
        std::array<bool, 3> open{};
        for (std::size_t i = 0; i < 3; ++i) {
            open[i] = table.CardIn(BoardSlots::PlayerBattleTags[i]) == nullptr;
        }
        const std::optional<AutoplayPolicy::Placement> p = AutoplayPolicy::ChoosePlacement(hand, open);
        if (!p || !core.Place(BattleSide::Player, p->HandIndex, p->Slot, DecisionSource::Local, PlacementLook{}).empty()) {
            // Without a choice, or with a non-empty answer from Place, the loop must end here or
            // it could repeat the same choice for ever.
            return;
        }
    }
}

void RulesOnlyBattle::PlayerTurn()
{
    // nothing to attack, or nothing awake to attack with: the turn passes
    if (!core.AreAnyBattleCardsPlaced(true) || !core.AreAnyBattleCardsAwake(false)) {
        return;
    }
    std::array<bool, 3> canAttack{};
    for (std::size_t i = 0; i < 3; ++i) {
        const Card* c = table.CardIn(BoardSlots::PlayerBattleTags[i]);
        canAttack[i] = c != nullptr && !c->Exhausted();
    }
    if (const std::optional<AutoplayPolicy::Attack> a = AutoplayPolicy::ChooseAttack(core.BattleSlotCards(), canAttack)) {
        (void)core.Attack(BattleSide::Player, a->Attacker, a->Victim, DecisionSource::Local);
    }
}

void RulesOnlyBattle::EnemyTurn()
{
    // Enemy_FillHand, Enemy_DeployToBattle and Enemy_AttackOpponent post these, in this order
    current = core.SwitchPlayerTurn(current);
    core.FillHand(*table.Enemy, 5);
    core.PlaceAIBattleCards(*table.Enemy, 0.0f, true, true);
    core.ProcessAbilityCards();
    ++outcome.Turns;
    core.PlayBattleMove();
}

bool RulesOnlyBattle::Over()
{
    const BattleCore::Outcome o = core.BattleOutcome();
    if (o == BattleCore::Outcome::None) {
        return false;
    }
    // A battle cut off by MaxTurns does not reach this point, so its card counts stay 0.
    outcome.Finished = true;
    outcome.PlayerWon = o == BattleCore::Outcome::PlayerWon;
    outcome.PlayerCards = core.TotalCardCount(*table.Player);
    outcome.EnemyCards = core.TotalCardCount(*table.Enemy);
    return true;
}
