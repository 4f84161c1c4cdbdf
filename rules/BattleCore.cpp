/*
 * Plays out a battle on the table. Cards change at once, while flips, sounds and moves are handed
 * to `requests`, so the rules run ahead of what is shown. Decisions enter through Place and
 * Attack, which test, announce and then carry out a move. An attack goes on through hidden card
 * reveals, the round, the landing of damage and the fate of both cards. Deaths, falling asleep and
 * placements not made by the computer lead to ProcessAbilityCards, which sets both rows' effects
 * afresh. Several steps draw from one shared random source, so the order and number of draws
 * matter.
 */
#include "rules/BattleCore.h"

#include <array>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "rules/AbilityRules.h"
#include "rules/ArgumentExceptions.h"
#include "rules/BoardSlots.h"
#include "rules/CardGenerator.h"
#include "rules/HiddenCardRules.h"
#include "rules/MatchRandom.h"
#include "rules/MyExtensions.h"
#include "rules/Round.h"
#include "rules/RulesLog.h"

namespace {

using BoardSlots::EnemyBattleTags;
using BoardSlots::PlayerBattleTags;

constexpr float DealStagger = 0.2f;      // seconds between two cards of one deal
constexpr float FaceDownStagger = 0.2f;  // seconds between two face-down placements
constexpr float SleepingVictimDelay = 1.0f; // a sleeping victim goes down after the attacker

// A rule line, built only when somebody reads the rules' log.
template <typename... A>
void Note(fmt::format_string<A...> text, A&&... args)
{
    // This saves the formatting only. The arguments are evaluated by the caller either way, which
    // is why callers that pass ToString() results test Listening() themselves.
    if (RulesLog::Listening()) {
        RulesLog::Info(fmt::format(text, std::forward<A>(args)...));
    }
}

// The presentation's draws from the shared source, made when their request is: a flip's slide sound.
int32_t DrawSlideSound()
{
    return MyExtensions::Random()->Next(0, 2);
}

// ... and the numbers a slot machine spins through before it stops at the drawn values.
BattleRequests::SlotMachineDigits DrawSlotMachineDigits()
{
    BattleRequests::SlotMachineDigits digits{};
    for (int32_t& d : digits) {
        d = MyExtensions::Random()->Next(1, 9);
    }
    return digits;
}

} // namespace

// ---- decisions

namespace {

// The table and BoardSlots take the side as a bool, true for the enemy.
bool IsEnemy(BattleSide side)
{
    return side == BattleSide::Enemy;
}

std::string SlotText(Tag slot)
{
    return slot == Tag::None ? std::string("no slot") : std::string(ToString(slot));
}

void Refuse(const char* what, BattleSide side, DecisionSource source, const std::string& reason)
{
    // a received move that does not fit this board means the devices have drifted or the peer is wrong
    const std::string text = fmt::format("{0} refused ({1}, {2}): {3}", what, side, source, reason);
    if (source == DecisionSource::Received) {
        RulesLog::Error(text);
    } else {
        RulesLog::Warning(text);
    }
}

} // namespace

// Gives the reason a placement cannot go ahead, or an empty string when it can, and changes
// nothing. The first broken rule is the one reported. A hand of 3 cards accepts the indexes 0 to
// 2, and the slot must be an empty one in the side's own row.
std::string BattleCore::PlaceRefusal(BattleSide side, int32_t handIndex, Tag slot) const
{
    if (table.Side(false) == nullptr || table.Side(true) == nullptr) {
        return "no match on the board";
    }
    if (!BoardSlots::IsBattleTag(slot, IsEnemy(side))) {
        return fmt::format("{0} is not a battle slot of the {1} side", SlotText(slot), side);
    }
    const int32_t handSize = table.HandCount(IsEnemy(side));
    if (handIndex < 0 || handIndex >= handSize) {
        return fmt::format("hand index {0} is outside the hand of {1} cards", handIndex, handSize);
    }
    if (table.CardIn(slot) != nullptr) {
        return fmt::format("{0} already holds a card", slot);
    }
    return {};
}

// Gives the reason an attack cannot go ahead, or an empty string when it can, and changes nothing.
// The slots are checked before the cards in them are read. Only the attacker has to be awake; a
// sleeping defender may be attacked.
std::string BattleCore::AttackRefusal(BattleSide side, Tag attacker, Tag defender, DecisionSource source) const
{
    if (table.Side(false) == nullptr || table.Side(true) == nullptr) {
        return "no match on the board";
    }
    if (!BoardSlots::IsBattleTag(attacker, IsEnemy(side))) {
        return fmt::format("{0} is not a battle slot of the {1} side", SlotText(attacker), side);
    }
    if (!BoardSlots::IsBattleTag(defender, !IsEnemy(side))) {
        return fmt::format("{0} is not a battle slot of the side under attack", SlotText(defender));
    }
    const Card* attacking = table.CardIn(attacker);
    if (attacking == nullptr) {
        return fmt::format("no card in {0} to attack with", attacker);
    }
    if (attacking->Exhausted()) {
        return fmt::format("the card in {0} is asleep", attacker);
    }
    if (table.CardIn(defender) == nullptr) {
        return fmt::format("no card in {0} to attack", defender);
    }
    // the computer picks its targets by its own rules, which pass over Scratching Posts
    if (source != DecisionSource::Computer) {
        // The post is looked for in the row under attack. With awake posts in two slots, the first
        // in row order is the one that must be attacked until it sleeps or leaves.
        const Tag post = ScratchingPostOf(IsEnemy(side) ? BattleSide::Player : BattleSide::Enemy);
        if (post != Tag::None && post != defender) {
            return fmt::format("the awake Scratching Post in {0} must be attacked, not {1}", post, defender);
        }
    }
    return {};
}

Tag BattleCore::ScratchingPostOf(BattleSide side) const
{
    for (const Tag t : BoardSlots::BattleTags(IsEnemy(side))) {
        const Card* card = table.CardIn(t);
        if (card != nullptr && card->Suit == CardSuit::ScratchingPost && !card->Exhausted()) {
            return t;
        }
    }
    return Tag::None;
}

// Carries out one placement and returns an empty string, or returns the refusal with nothing
// announced or changed. The order is fixed: test, announce, `checked`, then the table. A received
// move is not announced again.
std::string BattleCore::Place(BattleSide side, int32_t handIndex, Tag slot, DecisionSource source, PlacementLook look,
                              const std::function<void()>& checked)
{
    std::string refusal = PlaceRefusal(side, handIndex, slot);
    if (!refusal.empty()) {
        Refuse("Placement", side, source, refusal);
        return refusal;
    }
    if (source != DecisionSource::Received && Announce) {
        // Announced before the table changes, so handIndex still names the card in the hand as it
        // stood when the move was chosen.
        Announce({BattleDecision::Kind::Place, side, source, handIndex, slot});
    }
    if (checked) {
        // Runs when the move is certain to go ahead but the card is still in the hand.
        checked();
    }
    const bool enemy = IsEnemy(side);
    const bool noted = enemy && look.MarkInBattle && RulesLog::Listening();
    // The text is taken now because the card leaves the hand below, and handIndex may then name
    // another card or none.
    const std::string text = noted ? table.HandCard(enemy, handIndex)->ToString() : std::string();
    // a human's hand closes its gap, so both devices name the remaining cards alike
    look.CloseGap = source != DecisionSource::Computer;
    table.Place(enemy, handIndex, slot, look);
    if (noted) {
        Note("EnemyCardPlaced: {0} -> {1}", slot, text);
    }
    // A computer placement does not start the ability pass here, so its effects wait for the next
    // pass that something else starts.
    if (source != DecisionSource::Computer) {
        ProcessAbilityCards(); // abilities take account of the new card at once
    }
    return {};
}

// Carries out one attack and returns an empty string, or returns the refusal with the board
// untouched. The announcement and the highlights come before the fight, because the fight may take
// either card off the table.
std::string BattleCore::Attack(BattleSide side, Tag attacker, Tag defender, DecisionSource source)
{
    std::string refusal = AttackRefusal(side, attacker, defender, source);
    if (!refusal.empty()) {
        Refuse("Attack", side, source, refusal);
        return refusal;
    }
    if (source == DecisionSource::Local && RulesLog::Listening()) {
        Note("Attack: \tPlayer:{0} -> Enemy:{1}\n", table.CardIn(attacker)->ToString(),
                                   table.CardIn(defender)->ToString());
    }
    if (Announce) {
        if (source != DecisionSource::Received) {
            Announce({BattleDecision::Kind::Attack, side, source, -1, Tag::None, attacker, defender});
        }
    }
    // A local attack asks for a highlight on the defender alone. For the computer's and received
    // attacks the attacker is raised as well and an arrow joins the two.
    if (source == DecisionSource::Local) {
        requests.Raise(defender, CardHighlightColor::Yellow, true);
    } else {
        requests.Raise(attacker, CardHighlightColor::Red, true);
        requests.Arrow(attacker, defender);
        requests.Raise(defender, CardHighlightColor::Red, true);
    }
    // The fight queues its own scratches, value updates and moves, which therefore follow the
    // highlights above.
    AttackBattleCard(attacker, defender);
    return {};
}

// ---- queries

bool BattleCore::AllOccupied(bool enemy) const
{
    for (const Tag tag : BoardSlots::BattleTags(enemy)) {
        if (table.CardIn(tag) == nullptr) {
            return false;
        }
    }
    return true;
}

// True when the player has nothing left to place: the row is full, there is no player side, or the
// hand is empty. With an empty hand, open slots do not hold the battle up.
bool BattleCore::ArePlayerBattleCardsPlaced() const
{
    return AllOccupied(false) || table.Side(false) == nullptr || table.HandCount(false) == 0;
}

// As for the player, except that the tutorial counts the enemy row as placed whatever lies in it.
bool BattleCore::AreEnemyBattleCardsPlaced() const
{
    return IsTutorial || AllOccupied(true) || table.Side(true) == nullptr || table.HandCount(true) == 0;
}

bool BattleCore::AreAnyBattleCardsPlaced(bool enemy) const
{
    for (const Tag tag : BoardSlots::BattleTags(enemy)) {
        if (table.CardIn(tag) != nullptr) {
            return true;
        }
    }
    return false;
}

bool BattleCore::AreAnyBattleCardsAwake(bool enemy) const
{
    for (const Tag tag : BoardSlots::BattleTags(enemy)) {
        const Card* c = table.CardIn(tag);
        if (c != nullptr && c->ExhaustNum() <= 0) {
            return true;
        }
    }
    return false;
}

bool BattleCore::IsBattleCardExhausted(Tag cardTag) const
{
    const Card* c = table.CardIn(cardTag);
    return c != nullptr && c->ExhaustNum() > 0;
}

// Takes a snapshot of pointers to the table's cards. It is meant for one decision and should be
// taken anew once the table has changed.
BattleSlots BattleCore::BattleSlotCards() const
{
    BattleSlots slots;
    for (std::size_t i = 0; i < 3; ++i) {
        slots.Enemy[i] = table.CardIn(EnemyBattleTags[i]);
        slots.Player[i] = table.CardIn(PlayerBattleTags[i]);
    }
    return slots;
}

// Counts hand, battle row and deck together: 2 in hand, 3 in the row and 10 in the deck give 15. A
// card stays in the count until table.Remove takes it out of its slot.
int32_t BattleCore::TotalCardCount(const PlayerState& p) const
{
    int32_t count = table.HandCount(p.IsEnemy());
    for (const Tag tag : BoardSlots::BattleTags(p.IsEnemy())) {
        if (table.CardIn(tag) != nullptr) {
            ++count;
        }
    }
    return count + p.DeckCardCount();
}

BattleCore::Outcome BattleCore::BattleOutcome() const
{
    const PlayerState* player = table.Side(false);
    const PlayerState* enemy = table.Side(true);
    if (player == nullptr || enemy == nullptr) {
        return Outcome::None;
    }
    // A side has lost when it has no card in deck, hand or row. The enemy is tested first, so if
    // both sides run out together the player wins.
    const auto outOfCards = [this](const PlayerState& p) { return p.DeckCardCount() == 0 && TotalCardCount(p) == 0; };
    if (outOfCards(*enemy)) {
        return Outcome::PlayerWon;
    }
    if (outOfCards(*player)) {
        return Outcome::EnemyWon;
    }
    return Outcome::None;
}

// Null for a tag that is no battle slot, and also when that side has not been set, so callers test
// the result.
PlayerState* BattleCore::OwnerOf(Tag slot) const
{
    if (BoardSlots::IsBattleTag(slot, true)) {
        return table.Side(true);
    }
    if (BoardSlots::IsBattleTag(slot, false)) {
        return table.Side(false);
    }
    return nullptr;
}

// ---- deal

void BattleCore::FillHand(PlayerState& p, int32_t amount)
{
    const bool enemy = p.IsEnemy();
    float delay = 0.0f;
    std::string dealt;
    // Stops at a full hand, after `amount` cards or at an empty deck, whichever comes first. Three
    // cards dealt leave at 0, 0.2 and 0.4 seconds.
    while (table.HandCount(enemy) < PlayerState::HAND_MAX_COUNT && amount > 0 && p.DeckCardCount() > 0) {
        // A player's card costs one draw from the shared source for its sound; an enemy card costs
        // none.
        const std::shared_ptr<Card> card = p.GetCardFromDeck(false);
        // the local side's cards turn face up on their way into the hand
        table.Deal(enemy, card, delay, enemy ? 0 : DrawSlideSound());
        if (card->CurrHealth() == 0 && RulesLog::Listening()) {
            Note("!!! {0} should not be 0 health coming from deck !!!", card->ToString());
        }
        if (RulesLog::Listening()) {
            dealt += fmt::format("{0}, ", card->ToString());
        }
        --amount;
        delay += DealStagger;
    }
    if (!enemy) {
        requests.HandShimmer();
    }
    if (RulesLog::Listening()) {
        Note("FillHand: {0} - {1}", p.ToString(), dealt);
    }
}

// ---- placements

int32_t BattleCore::ChooseHandIndex(const PlayerState& p, int32_t index) const
{
    // An index of -1 asks for a random choice. Any other value is passed through unchecked, and
    // PlaceRefusal tests it later.
    if (index != -1) {
        return index;
    }
    return BattleChoices::ChooseHandCard(table.HandCount(p.IsEnemy()), *MyExtensions::Random());
}

// Fills the empty slots of the side's row in slot order, one random hand card each, and leaves
// occupied slots alone. Face-down cards are spaced out: a delay of 0 gives 0, 0.2 and 0.4 seconds
// for three of them. Face-up cards all use the delay passed in.
void BattleCore::PlaceAIBattleCards(const PlayerState& p, float delay, bool faceUp, bool synchronous)
{
    const bool hand = p.IsEnemy();
    if (table.HandCount(hand) == 0) {
        RulesLog::Info("PlaceAIBattleCards: No cards in hand, skip.");
        return;
    }
    // the side's own row: the opponent's normally, the local player's when the computer plays it
    const BattleSide side = hand ? BattleSide::Enemy : BattleSide::Player;
    for (std::size_t i = 0; i < 3; ++i) {
        const Tag tag = BoardSlots::BattleTags(hand)[i];
        if (table.CardIn(tag) != nullptr) {
            continue;
        }
        // Even an empty hand costs one draw and gives index 0; the null test below then passes
        // over the slot. One card and three open slots therefore still make three draws for the
        // hand.
        const int32_t index = ChooseHandIndex(p, -1);
        if (table.HandCard(hand, index) == nullptr) {
            Note("!!! EnemyCardSlot{0}: no cards in hand", i + 1);
            continue;
        }
        PlacementLook look;
        look.Flip = faceUp;
        look.FaceUp = faceUp;
        look.Delay = delay;
        look.Synchronous = synchronous;
        // Drawn after the hand card was chosen. Swapping the two would change which card comes out
        // of the shared source.
        look.SlideSound = faceUp ? DrawSlideSound() : 0;
        (void)Place(side, index, tag, DecisionSource::Computer, look);
        if (!faceUp) {
            delay += FaceDownStagger;
        }
    }
}

// Puts hand card 0 into the middle enemy slot, with no random choice of card. If that slot is
// taken, Place refuses and the board stays as it is.
void BattleCore::PlaceAIFirstHandBattleCards(float delay, bool synchronous)
{
    if (table.Side(true) == nullptr || table.HandCount(true) == 0) {
        return;
    }
    // the tutorial's opening card keeps its face-up turn and its hand state
    PlacementLook look;
    look.Flip = true;
    look.FaceUp = true;
    look.Delay = delay;
    look.Synchronous = synchronous;
    // This also keeps Place from writing its EnemyCardPlaced line.
    look.MarkInBattle = false;
    look.SlideSound = DrawSlideSound();
    (void)Place(BattleSide::Enemy, 0, Tag::EnemyCard2, DecisionSource::Computer, look);
}

// ---- reveal

void BattleCore::RevealEnemyCards()
{
    // Only the flips are asked for here. EnemyCardsRevealed, which lets these cards lend their
    // effects, is not set by this method.
    struct Flip {
        Tag slot;
        float delay;
        bool synchronous; // the last flip holds the queue until it ends
    };
    static constexpr std::array<Flip, 3> flips{{
        {Tag::EnemyCard1, 0.0f, false},
        {Tag::EnemyCard2, 0.1f, false},
        {Tag::EnemyCard3, 0.2f, true},
    }};
    for (const Flip& f : flips) {
        if (table.CardIn(f.slot) != nullptr) {
            // The sound is drawn for occupied slots only, so two cards in the row cost two draws.
            requests.Flip(f.slot, f.delay, f.synchronous, DrawSlideSound());
        }
    }
}

// ---- attack

void BattleCore::AttackBattleCard(Tag attackerCardTag, Tag victimCardTag)
{
    // These pointers serve up to the landing of the damage. From SurvivorOrDeath on, the cards are
    // found by their tags again, because the first call may remove one.
    Card* attacker = table.CardIn(attackerCardTag);
    Card* victim = table.CardIn(victimCardTag);
    if (attacker == nullptr || victim == nullptr) {
        // A move that names an empty slot (a stale or corrupt remote move) must not reach the rules.
        RulesLog::Error(fmt::format("AttackBattleCard: no card in {0} or {1}", attackerCardTag, victimCardTag));
        return;
    }
    PlayerState* ap = OwnerOf(attackerCardTag);
    PlayerState* vp = OwnerOf(victimCardTag);

    // The order matters because each reveal is given the other card: the second one resolved meets
    // the first with its values already shown.
    if (HiddenCardRules::ResolveVictimFirst(*attacker, *victim)) {
        ResolveHiddenCard(victimCardTag, attackerCardTag);
        ResolveHiddenCard(attackerCardTag, victimCardTag);
    } else {
        ResolveHiddenCard(attackerCardTag, victimCardTag);
        ResolveHiddenCard(victimCardTag, attackerCardTag);
    }

    Round round;
    // Read before the round and before SurvivorOrDeath can put a card to sleep, so it tells how
    // the victim entered the fight.
    const bool victimWasAsleep = victim->ExhaustNum() >= 1;
    round.PlayMove(RoundMove(ap, attacker), RoundMove(vp, victim));

    // The results cross over: damage dealt by the attacker is shown on the victim's slot, and the
    // victim's response on the attacker's slot.
    if (round.AttackerResult == RoundResultStatus::DealDamage) {
        QueueAttackOutcome(victimCardTag);
    }
    if (round.VictimResponse == RoundResultStatus::DealDamage) {
        QueueAttackOutcome(attackerCardTag);
    }
    // the damage lands now, not when its value update plays: every later reading of the board sees it
    attacker->ProcessPendingDamage();
    victim->ProcessPendingDamage();
    // The attacker is settled first. If it dies or falls asleep, an ability pass runs before the
    // victim is judged, and that pass can already change the victim's effects.
    SurvivorOrDeath(attackerCardTag, 0.0f, false);
    // A victim that was awake goes down together with the attacker. One that was asleep waits a
    // second and is not put to sleep again.
    SurvivorOrDeath(victimCardTag, victimWasAsleep ? SleepingVictimDelay : 0.0f, victimWasAsleep);
    if (RulesLog::Listening()) {
        RulesLog::Info(round.ToString() + "\n");
    }
}

// Reveals the card in `source` if it is still hidden, with the card in `target` as its opponent.
// For an ordinary or already revealed card, or an empty slot, it does nothing, so the attack can
// call it for both cards.
void BattleCore::ResolveHiddenCard(Tag source, Tag target)
{
    Card* card = table.CardIn(source);
    const Card* other = table.CardIn(target);
    if (card == nullptr || other == nullptr || !HiddenCardRules::IsUnrevealed(*card)) {
        return;
    }
    RulesLog::Info(card->Suit == CardSuit::LitterBox ? "LitterBox Card Detected" : "CopyCat Card Detected");
    const PlayerState* owner = OwnerOf(source);
    // The values come from the owner's own random source, or from the shared one when the slot has
    // no owner. The spinning digits below are drawn from the shared source.
    const std::shared_ptr<RandomNumbers> ownerSource = owner != nullptr ? MatchRandom::ForPlayer(owner->Id()) : MyExtensions::Random();
    // The card is resolved here and now; the request that follows only shows the reveal.
    if (HiddenCardRules::Resolve(*card, *other, *ownerSource) == HiddenReveal::LitterBox) {
        requests.SlotMachineReveal(source, DrawSlotMachineDigits());
    } else {
        requests.FlashReveal(source);
    }
}

// `slot` is the card that was hit, not the one that struck. The scratch is queued ahead of the new
// values.
void BattleCore::QueueAttackOutcome(Tag slot)
{
    requests.Scratch(slot, OwnerOf(slot));
    requests.ValueUpdate(slot);
}

// Settles one card after the fight. A dead card leaves the table, a survivor is lowered, and one
// that was awake also falls asleep. An empty slot is passed over.
void BattleCore::SurvivorOrDeath(Tag slot, float survivorDelay, bool wasAsleep)
{
    Card* card = table.CardIn(slot);
    if (card == nullptr) {
        return;
    }
    if (card->IsDeadWithPendingDmg()) {
        PlayerState* owner = OwnerOf(slot);
        // The dying card is still in its slot and still counted, hence the -1: 1 in hand, 2 in the
        // row and 4 in the deck make 7, and 6 is passed on.
        requests.LeaveBoard(slot, owner, owner != nullptr ? TotalCardCount(*owner) - 1 : 0);
        // `card` must not be used after this. The ability pass comes after the removal, so that it
        // works on the row without the dead card.
        table.Remove(slot);
        ProcessAbilityCards();
        return;
    }
    // A card that entered the fight asleep keeps the sleep it has; Exhaust is not called on it a
    // second time.
    const bool fallsAsleep = !wasAsleep && !card->Exhausted();
    requests.Lower(slot, survivorDelay, fallsAsleep);
    if (fallsAsleep) {
        card->Exhaust(2);
        if (RulesLog::Listening()) {
            Note("!!! {0} was Exhausted !!!", card->ToString());
        }
        // A sleeping card lends nothing, so what it gave to either row has to be taken back now.
        ProcessAbilityCards();
    }
}

void BattleCore::PlayBattleMove()
{
    // The choice may draw a coin from the shared source. The attack still goes through Attack,
    // with the same tests and announcement as other moves.
    const AttackChoice choice = BattleChoices::ChooseAttack(BattleSlotCards(), *MyExtensions::Random());
    if (choice.Attacker == Tag::None) {
        RulesLog::Info("PlayBattleMove: No cards to in Enemy field, skip. [END GAME]");
        return;
    }
    // An attacker without a target means the computer lets this turn pass, which is not worth a
    // log line.
    if (choice.Target == Tag::None) {
        return;
    }
    (void)Attack(BattleSide::Enemy, choice.Attacker, choice.Target, DecisionSource::Computer);
}

// ---- turn

PlayerState* BattleCore::SwitchPlayerTurn(PlayerState* current)
{
    // Both rows are gone through at every switch, whoever's turn ends, with the player's row
    // first. That order also sets the order in which cards go back to their owners and off the
    // board.
    for (const Tag tag : PlayerBattleTags) {
        ProcessExhaustedCard(tag);
    }
    for (const Tag tag : EnemyBattleTags) {
        ProcessExhaustedCard(tag);
    }
    PlayerState* player = table.Side(false);
    PlayerState* enemy = table.Side(true);
    // the banner, the camera and the hand's highlight follow the cards home, through the queue
    PlayerState* next = player;
    // The turn goes from the player to the enemy and from anyone else to the player. A null
    // `current` also gives the player the turn, but without a banner. The result is null if the
    // side that is next has not been set.
    if (current != nullptr && current == player) {
        requests.TurnBanner(true);
        next = enemy;
    } else if (current != nullptr) {
        requests.TurnBanner(false);
    }
    if (RulesLog::Listening()) {
        Note("SwitchPlayerTurn => {0}\n", next != nullptr ? next->ToString() : std::string());
    }
    return next;
}

// Sends home the card in `slot` if its sleep is over. Awake cards and empty slots are left alone.
void BattleCore::ProcessExhaustedCard(Tag slot)
{
    Card* card = table.CardIn(slot);
    if (card == nullptr || card->ExhaustNum() <= 0) {
        return;
    }
    if (!card->ReturnExhaustedCardToPlayer()) {
        return; // sleeps on
    }
    PlayerState* p = OwnerOf(slot);
    const std::string owner = p != nullptr ? p->Name() : std::string();
    const bool noted = RulesLog::Listening();
    // A card without health still leaves the board below, but its owner does not get it back.
    if (card->CurrHealth() <= 0) {
        if (noted) Note("{0} was not returned to {1} because it's CurrHealth == 0\n", card->ToString(), owner);
    } else {
        std::shared_ptr<Card> given;
        if (card->Suit == CardSuit::LitterBox || card->Suit == CardSuit::CopyCat) {
            // a hidden card goes home hidden again, not with the values it showed
            given = CardGenerator::Create(card->Suit, card->DeckType());
        }
        const Card& back = given != nullptr ? *given : *card;
        if (p != nullptr) {
            // Given back before table.Remove, because `back` may refer to the very card the table
            // holds.
            p->GiveCard(back, true);
        }
        if (noted) {
            Note("{0} returned to {1}\n", back.ToString(), owner);
        }
    }
    // The card was asleep and so lent nothing, which is why its leaving starts no ability pass.
    requests.GoHome(slot, BoardSlots::IsBattleTag(slot, true));
    table.Remove(slot);
}

// ---- abilities

void BattleCore::ProcessAbilityCards()
{
    // Works out both rows' effects from the cards now on the table and applies them. The lists are
    // members, so nothing called from inside this pass may start another one: it would clear the
    // lists being walked.
    RulesLog::Info("=> ProcessAbilityCards");
    // the pass runs after every placement, death and sleep: its lists are kept, not made anew
    PassLists& l = passLists;
    l.playerEffects.clear();
    l.enemyEffects.clear();
    // cards[i] and tags[i] belong together. Empty slots are left out of both lists, so an index
    // here is not a slot number.
    const auto side = [this](bool enemy, std::vector<Card*>& cards, std::vector<Tag>& tags) {
        cards.clear();
        tags.clear();
        for (const Tag tag : BoardSlots::BattleTags(enemy)) {
            if (Card* c = table.CardIn(tag)) {
                cards.push_back(c);
                tags.push_back(tag);
            }
        }
    };
    side(false, l.playerCards, l.playerTags);
    side(true, l.enemyCards, l.enemyTags);
    // face-down opposing cards lend nothing until they have been turned up
    if (EnemyCardsRevealed) {
        AbilityRules::CollectEffects(l.enemyCards, l.enemyEffects, l.playerEffects);
    }
    // The lists change places between the two calls because a water gun counts for the other row.
    // With a revealed, awake enemy water gun and an awake player Cheese, playerEffects becomes
    // WaterGun, Cheese and enemyEffects stays empty. Both lists must be complete before either is
    // applied.
    AbilityRules::CollectEffects(l.playerCards, l.playerEffects, l.enemyEffects);
    const auto apply = [this](const std::vector<CardSuit>& effects, const std::vector<Card*>& cards, const std::vector<Tag>& tags) {
        AbilityRules::ApplyEffectToAllCards(effects, cards, [&](std::size_t i) {
            // Pending damage is settled before the redraw is asked for, and only cards whose
            // effects changed are redrawn.
            cards[i]->ProcessPendingDamage();
            requests.Redraw(tags[i]);
        });
    };
    apply(l.enemyEffects, l.enemyCards, l.enemyTags);
    apply(l.playerEffects, l.playerCards, l.playerTags);
}

// ---- text

std::string BattleCore::BoardText(int32_t destroyedCards) const
{
    // An empty slot gives empty text, so the six places in the line stay put.
    const auto slotText = [this](Tag tag) {
        const Card* c = table.CardIn(tag);
        return c != nullptr ? c->ToString() : std::string();
    };
    return fmt::format("Board:\tE1:{0} \t E2:{1} \t E3:{2}\n\tP1:{3} \t P2:{4} \t P3:{5}\n\tDestroyedCards: {6}",
                       slotText(Tag::EnemyCard1), slotText(Tag::EnemyCard2), slotText(Tag::EnemyCard3),
                       slotText(Tag::PlayerCard1), slotText(Tag::PlayerCard2), slotText(Tag::PlayerCard3), destroyedCards);
}
