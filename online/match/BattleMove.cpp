/*
 * Builds online moves from board tags, turns them into a map of keys and integers and back, and
 * translates slots to the other player's side. A sender uses a builder, sets Id and calls Encode;
 * a receiver calls Decode and then asks AttackerOnReceiver and DefenderOnReceiver for its own
 * tags. Refused input comes back as an empty optional, with the reason in error if the caller
 * passed one.
 */
#include "online/match/BattleMove.h"

#include <fmt/format.h>

#include <limits>

#include "rules/BoardSlots.h"

namespace {

// These strings are the wire format: both devices must spell them alike, or Decode finds a key
// missing.
constexpr const char* PhaseKey = "Phase";
constexpr const char* CardInHandKey = "CardInHandIndex";
constexpr const char* CardOnBoardKey = "CardOnBoardIndex";
constexpr const char* AttackerKey = "AttackerIndex";
constexpr const char* DefenderKey = "DefenderIndex";
constexpr const char* MatchKey = "Match";
constexpr const char* SequenceKey = "Sequence";
constexpr const char* TimedOutPhaseKey = "TimedOutPhase";
constexpr int32_t HandSlots = BoardSlots::HandSlotCount;

// The value under key when it lies in [0, limit); otherwise nothing, with the reason.
std::optional<int32_t> Index(const BattleMove::Wire& wire, const char* key, int32_t limit, std::string* error)
{
    const auto it = wire.find(key);
    if (it == wire.end()) {
        if (error) *error = fmt::format("the move has no \"{0}\"", key);
        return std::nullopt;
    }
    // The limit is exclusive: with a limit of 3, 2 passes, while 3 and the unset value -1 are
    // refused.
    if (it->second < 0 || it->second >= limit) {
        if (error) *error = fmt::format("\"{0}\" is {1}, not 0 to {2}", key, it->second, limit - 1);
        return std::nullopt;
    }
    return it->second;
}

} // namespace

BattleMove BattleMove::Deploy(int32_t cardInHandIndex, Tag battleSlot)
{
    BattleMove m;
    m.Phase = Kind::Deploy;
    m.CardInHandIndex = cardInHandIndex;
    m.CardOnBoardIndex = BoardSlots::BattleIndex(battleSlot, false);
    return m;
}

BattleMove BattleMove::Attack(Tag attacker, Tag defender)
{
    BattleMove m;
    m.Phase = Kind::Attack;
    // The flag picks the row, false for the sender's own and true for the enemy's: PlayerCard1
    // attacking EnemyCard2 gives 0 and 1.
    m.AttackerIndex = BoardSlots::BattleIndex(attacker, false);
    m.DefenderIndex = BoardSlots::BattleIndex(defender, true);
    return m;
}

std::optional<BattleMove::Identity> BattleMove::ReadIdentity(const Wire& wire, std::string* error)
{
    constexpr int32_t any = std::numeric_limits<int32_t>::max();
    const std::optional<int32_t> match = Index(wire, MatchKey, any, error);
    // Sequence is looked up only once Match has passed, so error keeps the first reason.
    const std::optional<int32_t> sequence = match ? Index(wire, SequenceKey, any, error) : std::nullopt;
    if (!sequence) return std::nullopt;
    return Identity{*match, *sequence};
}

BattleMove BattleMove::TimeOut(Turn turn)
{
    BattleMove m;
    m.Phase = Kind::TimedOut;
    m.TimedOutIn = turn;
    return m;
}

BattleMove BattleMove::SetupPlaced()
{
    BattleMove m;
    m.Phase = Kind::Placed;
    return m;
}

BattleMove::Wire BattleMove::Encode() const
{
    Wire wire;
    // Nothing is checked here: a -1 from a builder is written as it stands, and the receiver's
    // Decode refuses it.
    if (Phase == Kind::TimedOut) wire = {{PhaseKey, 2}, {TimedOutPhaseKey, static_cast<int32_t>(TimedOutIn)}};
    else if (Phase == Kind::Placed) wire = {{PhaseKey, 3}};
    else if (Phase == Kind::Attack) wire = {{PhaseKey, 1}, {AttackerKey, AttackerIndex}, {DefenderKey, DefenderIndex}};
    else wire = {{PhaseKey, 0}, {CardInHandKey, CardInHandIndex}, {CardOnBoardKey, CardOnBoardIndex}};
    // 0 is a real number, the first match, so only negative values count as unset and leave the
    // key out.
    if (Id.Match >= 0) wire[MatchKey] = Id.Match;
    if (Id.Sequence >= 0) wire[SequenceKey] = Id.Sequence;
    return wire;
}

std::optional<BattleMove> BattleMove::Decode(const Wire& wire, std::string* error)
{
    // each kind's two keys, their ranges and where they go
    struct Fields {
        Kind Phase;
        const char* FirstKey;
        int32_t FirstLimit;
        int32_t BattleMove::*First;
        const char* SecondKey;
        int32_t SecondLimit;
        int32_t BattleMove::*Second;
    };
    // Member pointers let one loop fill either kind; an attack from 2 on 0 sets those two fields
    // and leaves the deploy indices at -1.
    static constexpr Fields Kinds[] = {
        {Kind::Deploy, CardInHandKey, HandSlots, &BattleMove::CardInHandIndex, CardOnBoardKey, 3, &BattleMove::CardOnBoardIndex},
        {Kind::Attack, AttackerKey, 3, &BattleMove::AttackerIndex, DefenderKey, 3, &BattleMove::DefenderIndex},
    };
    const auto phase = wire.find(PhaseKey);
    if (phase == wire.end()) {
        if (error) *error = "the move has no \"Phase\"";
        return std::nullopt;
    }
    // A bad identity does not spoil the move: Id stays at -1 and the rest is returned.
    // ReadIdentity gets no error pointer, so a successful decode reports no reason.
    const auto withIdentity = [&wire](BattleMove m) {
        if (wire.contains(MatchKey) && wire.contains(SequenceKey))
            if (const std::optional<Identity> id = ReadIdentity(wire)) m.Id = *id;
        return m;
    };
    if (phase->second == static_cast<int32_t>(Kind::Placed)) return withIdentity(SetupPlaced());
    if (phase->second == static_cast<int32_t>(Kind::TimedOut)) {
        // The range check comes before the cast, so the result is one of the three Turn members.
        const std::optional<int32_t> turn = Index(wire, TimedOutPhaseKey, 3, error);
        if (!turn) return std::nullopt;
        return withIdentity(TimeOut(static_cast<Turn>(*turn)));
    }
    for (const Fields& f : Kinds) {
        if (phase->second != static_cast<int32_t>(f.Phase)) continue;
        const std::optional<int32_t> first = Index(wire, f.FirstKey, f.FirstLimit, error);
        const std::optional<int32_t> second = first ? Index(wire, f.SecondKey, f.SecondLimit, error) : std::nullopt;
        if (!second) return std::nullopt;
        BattleMove m;
        m.Phase = f.Phase;
        m.*f.First = *first;
        m.*f.Second = *second;
        if (wire.contains(MatchKey) && wire.contains(SequenceKey))
            if (const std::optional<Identity> id = ReadIdentity(wire)) m.Id = *id;
        return m;
    }
    // A number that fits a kind has returned by now, with a move or a refusal, so only unknown
    // ones get here.
    if (error) *error = fmt::format("\"Phase\" is {0}, not 0 (deploy), 1 (attack), 2 (timed out) or 3 (placed)", phase->second);
    return std::nullopt;
}

Tag BattleMove::AttackerOnReceiver() const
{
    // The row swaps and the index stays: the sender's slot 0, PlayerCard1 there, is EnemyCard1
    // here.
    return BoardSlots::BattleTag(true, AttackerIndex);
}

Tag BattleMove::DefenderOnReceiver() const
{
    // The attacked slot 2, EnemyCard3 to the sender, is this device's own PlayerCard3.
    return BoardSlots::BattleTag(false, DefenderIndex);
}
