#pragma once
// A decision sent to the other device of an online match, in the one format both devices speak:
// a map of string keys to 32-bit integers. "Phase" 0 places a hand card ("CardInHandIndex",
// "CardOnBoardIndex"), "Phase" 1 attacks ("AttackerIndex", "DefenderIndex"). Indices are in the
// sender's view: its own row is PlayerCard1-3 (0, 1, 2), the row it attacks EnemyCard1-3. The
// drag code encodes the local player's decisions; the online receiver decodes the opponent's
// and maps them to this device's tags, the sender's own cards being this device's enemy cards.
//
// A turn also ends by its player's own time-out, sent like a move: "Phase" 2 with
// "TimedOutPhase" (0 the opening placements, 1 a deploy turn, 2 an attack turn). In the opening
// placements, where both act at once, "Phase" 3 says the sender's three cards are down. Peers
// that know only placements and attacks do nothing with either.
//
// Every message also names its place in the room: "Match", the sender's match number within the
// room (0 for the first), and "Sequence", the sender's message number within that match (0 for
// the first), so a receiver can drop a repeated or stale message instead of replaying it. Peers
// that only know the decision keys pass these two over.
//
// Sections: kinds · building · identity · wire form · the receiver's view

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "rules/EnumNames.h"
#include "rules/Tag.h"

class BattleMove {
public:
    // kinds
    enum class Kind : int32_t {
        Deploy = 0, // a hand card into a battle slot
        Attack = 1, // a battle card attacks an opposing one
        TimedOut = 2, // the sender's own clock for its turn ran out
        Placed = 3,   // the sender's opening placements are all down
    };
    // Which turn a time-out ended.
    enum class Turn : int32_t {
        Setup = 0,  // the opening placements
        Deploy = 1, // a deploy phase
        Attack = 2, // an attack phase
    };

    Kind Phase = Kind::Deploy;
    int32_t CardInHandIndex = -1;  // deploy: the card's place among the sender's hand cards in name order
    int32_t CardOnBoardIndex = -1; // deploy: the sender's battle slot, 0 to 2
    int32_t AttackerIndex = -1;    // attack: the sender's attacking slot, 0 to 2
    int32_t DefenderIndex = -1;    // attack: the attacked slot in the sender's view, 0 to 2
    Turn TimedOutIn = Turn::Setup; // time-out: the turn it ended

    // identity: -1 until the controller stamps the move as it sends it
    struct Identity {
        int32_t Match = -1;
        int32_t Sequence = -1;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    Identity Id;
    // The identity of a message, or nothing with the reason in `error`: a key missing or negative.
    [[nodiscard]] static std::optional<Identity> ReadIdentity(const std::map<std::string, int32_t>& wire,
                                                              std::string* error = nullptr);

    // building, from the sender's board; a tag outside the row it names gives -1
    [[nodiscard]] static BattleMove Deploy(int32_t cardInHandIndex, Tag battleSlot);
    [[nodiscard]] static BattleMove Attack(Tag attacker, Tag defender);
    [[nodiscard]] static BattleMove TimeOut(Turn turn);
    [[nodiscard]] static BattleMove SetupPlaced();
    // A time-out or a "placed": the end of a turn rather than a decision on the board.
    [[nodiscard]] bool EndsTurn() const { return Phase == Kind::TimedOut || Phase == Kind::Placed; }

    // wire form
    using Wire = std::map<std::string, int32_t>;
    [[nodiscard]] Wire Encode() const;
    // The identity keys are written only when set.
    // The move, or nothing with the reason in `error`: a missing or unknown "Phase", a key the
    // kind needs that is missing, or an index outside its range (a hand index outside 0 to 4 or a
    // slot outside 0 to 2, -1 included: a real drag never sends one). The identity is read when
    // both its keys are there (ReadIdentity judges it); other keys are ignored.
    [[nodiscard]] static std::optional<BattleMove> Decode(const Wire& wire, std::string* error = nullptr);

    // the receiver's view: the sender's row is this device's enemy row and the other way round
    [[nodiscard]] Tag AttackerOnReceiver() const; // EnemyCard1-3
    [[nodiscard]] Tag DefenderOnReceiver() const; // PlayerCard1-3

    friend bool operator==(const BattleMove&, const BattleMove&) = default;
};

template <>
struct EnumNames<BattleMove::Kind> {
    static constexpr std::string_view TypeName = "BattleMove.Kind";
    static constexpr std::array<std::string_view, 4> Names{"Deploy", "Attack", "TimedOut", "Placed"};
};

template <>
struct EnumNames<BattleMove::Turn> {
    static constexpr std::string_view TypeName = "BattleMove.Turn";
    static constexpr std::array<std::string_view, 3> Names{"Setup", "Deploy", "Attack"};
};
