/*
 * Captures the cards on the board as plain values and carries them between two devices as bytes.
 * Take fills a snapshot from GameBoard and UIManager, ToChecksum flattens it with the Put helpers,
 * and FromChecksum rebuilds it on the other device through Reader, swapping the two sides. Both
 * hash functions feed the equality operators, while the text functions explain a mismatch once one
 * is found. The writer, the reader and the hash go through the fields in matching order, so a
 * change to one layout has to be made in the others too.
 */
#include "online/match/GameplaySnapshot.h"

#include <fmt/format.h>

#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "rules/BoardSlots.h"
#include "rules/Card.h"
#include "rules/battle/GameBoard.h"

namespace {

// 32-bit arithmetic that wraps, as both devices must compute it alike
struct Hash {
    // Unsigned on purpose: overflow wraps for uint32_t but is undefined for a signed integer. From
    // the start value, mixing 1 gives 23 * 31 + 1 = 714. Each step multiplies what came before, so
    // the order of the values matters as well as the values.
    uint32_t h = 23;
    void Mix(int32_t x) { h = h * 31u + static_cast<uint32_t>(x); }
    [[nodiscard]] int32_t Value() const { return static_cast<int32_t>(h); }
};

void PutInt(std::vector<uint8_t>& out, int32_t v)
{
    // Goes through unsigned so that the right shift brings in zeros for negative values too. The
    // lowest byte leaves first whatever the machine's own byte order: 258 becomes 2, 1, 0, 0.
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// Must write exactly CardBytes bytes, one for the flag and three times four for the numbers, since
// Reader::Card and Reader::Count both calculate with that size.
void PutCard(std::vector<uint8_t>& out, const GameplaySnapshot::CardDefinition& c)
{
    out.push_back(c.IsNull ? 1 : 0);
    PutInt(out, c.Health);
    PutInt(out, c.Attack);
    PutInt(out, static_cast<int32_t>(c.Suit));
}

// Reads forward through the bytes; every read past the end fails and is remembered.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : bytes(b) { }
    bool Int(int32_t& v)
    {
        // The subtraction cannot wrap below zero, because at moves forward only after this kind of
        // check has passed. On failure neither v nor the position changes.
        if (bytes.size() - at < 4) return Fail();
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
        at += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool Card(GameplaySnapshot::CardDefinition& c)
    {
        // Checks the whole 13-byte entry at once, which is why the results of the three Int calls
        // below can be ignored.
        if (bytes.size() - at < GameplaySnapshot::CardBytes) return Fail();
        c.IsNull = bytes[at++] != 0;
        int32_t suit = 0;
        Int(c.Health);
        Int(c.Attack);
        Int(suit);
        c.Suit = static_cast<CardSuit>(suit);
        return true;
    }
    // a count the rest of the bytes can hold (a negative or oversized one cannot)
    bool Count(int32_t& n)
    {
        if (!Int(n)) return false;
        // Divides the remaining bytes instead of multiplying n, so a huge count cannot overflow
        // the test. With 30 bytes left, 30 / 13 allows 2 cards and a count of 3 is refused. This
        // happens before Side resizes the hand, so a false count never leads to a large
        // allocation.
        if (n < 0 || static_cast<size_t>(n) > (bytes.size() - at) / GameplaySnapshot::CardBytes) return Fail();
        return true;
    }
    // Reads one side in the order ToChecksum writes it: card count, three slots, hand size, hand.
    // A false return can leave the arguments partly filled, so the caller has to discard them.
    bool Side(int32_t& count, std::array<GameplaySnapshot::CardDefinition, 3>& inPlay,
              std::vector<GameplaySnapshot::CardDefinition>& hand)
    {
        if (!Int(count)) return false;
        for (auto& c : inPlay)
            if (!Card(c)) return false;
        int32_t n = 0;
        if (!Count(n)) return false;
        hand.resize(static_cast<size_t>(n));
        for (auto& c : hand)
            if (!Card(c)) return false;
        return true;
    }

private:
    bool Fail() { return false; }
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

std::string Cards(const std::vector<GameplaySnapshot::CardDefinition>& cards)
{
    std::string text;
    for (const auto& c : cards) text += (text.empty() ? "" : " ") + c.ToString();
    return "[" + text + "]";
}

std::string Cards(const std::array<GameplaySnapshot::CardDefinition, 3>& cards)
{
    return Cards(std::vector<GameplaySnapshot::CardDefinition>(cards.begin(), cards.end()));
}

} // namespace

// Takes the default values rather than the current ones. A null card yields the default entry,
// whose IsNull is true, so an empty slot still occupies its place.
GameplaySnapshot::CardDefinition GameplaySnapshot::CardDefinition::Of(const Card* card)
{
    if (!card) return {};
    return {card->DefaultHealth(), card->DefaultAttack(), card->Suit, false};
}

// Equality of two entries is equality of this number, so a field added to CardDefinition goes
// unnoticed in comparisons until it is mixed in here.
int32_t GameplaySnapshot::CardDefinition::GetHashCode() const
{
    Hash h;
    h.Mix(IsNull ? 1 : 0);
    h.Mix(Health);
    h.Mix(Attack);
    h.Mix(static_cast<int32_t>(Suit));
    return h.Value();
}

std::string GameplaySnapshot::CardDefinition::ToString() const
{
    if (IsNull) return "Null";
    return fmt::format("Card({0},{1},{2})", ::ToString(Suit), Health, Attack);
}

GameplaySnapshot GameplaySnapshot::Take(int32_t id)
{
    GameplaySnapshot s;
    s.Id = id;
    const GameBoard* board = GameBoard::instance;
    const UIManager* ui = UIManager::instance;
    // Fills one side in two independent steps: the count needs just the player, the slots need the
    // UI, and the hand needs both. Whatever is missing leaves its fields at their defaults.
    const auto side = [&](const std::shared_ptr<Player>& p, bool enemy, int32_t& count, std::array<CardDefinition, 3>& inPlay,
                          std::vector<CardDefinition>& hand) {
        if (p) count = p->TotalCardCount();
        if (!ui) return;
        for (size_t i = 0; i < 3; ++i) {
            const std::shared_ptr<Card> c = ui->GetBattleCardInstanceCard(BoardSlots::BattleTags(enemy)[i]);
            inPlay[i] = CardDefinition::Of(c.get());
        }
        if (!p) return;
        for (GameObject* o : ui->GetHandInstances(*p)) {
            const CardExtensions* view = o->GetComponent<CardExtensions>();
            // A hand object without a card view is still recorded, as a null entry, so the cards
            // after it keep their index.
            hand.push_back(CardDefinition::Of(view ? view->Card().get() : nullptr));
        }
    };
    if (board) {
        side(board->Player, false, s.PlayerCardCount, s.PlayerCardsInPlay, s.PlayerCardsInHand);
        side(board->Enemy, true, s.EnemyCardCount, s.EnemyCardsInPlay, s.EnemyCardsInHand);
    }
    Log::Info("Taking snapshot: {0}-{1}-{2}", s.Id, s.PlayerCardCount, s.EnemyCardCount);
    return s;
}

std::optional<GameplaySnapshot> GameplaySnapshot::FromChecksum(std::span<const uint8_t> bytes)
{
    GameplaySnapshot s;
    Reader r(bytes);
    // the sender's own side is this device's enemy side
    if (!r.Int(s.Id) || !r.Side(s.EnemyCardCount, s.EnemyCardsInPlay, s.EnemyCardsInHand) ||
        !r.Side(s.PlayerCardCount, s.PlayerCardsInPlay, s.PlayerCardsInHand)) {
        return std::nullopt;
    }
    Log::Info("Restored snapshot: {0}-{1}-{2}", s.Id, s.PlayerCardCount, s.EnemyCardCount);
    return s;
}

std::vector<uint8_t> GameplaySnapshot::ToChecksum() const
{
    std::vector<uint8_t> out;
    // Reserves the exact final size. With hands of 5 and 4 cards that is 98 + 13 * 9 = 215 bytes.
    out.reserve(FixedBytes + CardBytes * (PlayerCardsInHand.size() + EnemyCardsInHand.size()));
    PutInt(out, Id);
    PutInt(out, PlayerCardCount);
    for (const auto& c : PlayerCardsInPlay) PutCard(out, c);
    PutInt(out, static_cast<int32_t>(PlayerCardsInHand.size()));
    for (const auto& c : PlayerCardsInHand) PutCard(out, c);
    PutInt(out, EnemyCardCount);
    for (const auto& c : EnemyCardsInPlay) PutCard(out, c);
    PutInt(out, static_cast<int32_t>(EnemyCardsInHand.size()));
    for (const auto& c : EnemyCardsInHand) PutCard(out, c);
    return out;
}

int32_t GameplaySnapshot::GetHashCode() const
{
    Hash h;
    h.Mix(Id);
    h.Mix(PlayerCardCount);
    for (const auto& c : PlayerCardsInPlay) h.Mix(c.GetHashCode());
    // The hand size goes into the hash as well, marking where the hand ends and the enemy's values
    // begin.
    h.Mix(static_cast<int32_t>(PlayerCardsInHand.size()));
    for (const auto& c : PlayerCardsInHand) h.Mix(c.GetHashCode());
    h.Mix(EnemyCardCount);
    for (const auto& c : EnemyCardsInPlay) h.Mix(c.GetHashCode());
    h.Mix(static_cast<int32_t>(EnemyCardsInHand.size()));
    for (const auto& c : EnemyCardsInHand) h.Mix(c.GetHashCode());
    return h.Value();
}

std::string GameplaySnapshot::ToString() const
{
    return fmt::format("Snapshot({0},{1},{2},{3},{4})", Id, PlayerCardCount, EnemyCardCount, PlayerCardsInHand.size(),
                       EnemyCardsInHand.size());
}

std::string GameplaySnapshot::Describe() const
{
    return fmt::format("{0} PlayerCardsInPlay={1} PlayerCardsInHand={2} EnemyCardsInPlay={3} EnemyCardsInHand={4}", ToString(),
                       Cards(PlayerCardsInPlay), Cards(PlayerCardsInHand), Cards(EnemyCardsInPlay), Cards(EnemyCardsInHand));
}

std::string GameplaySnapshot::FirstDifference(const GameplaySnapshot& local, const GameplaySnapshot& remote)
{
    const auto number = [](const char* field, int32_t a, int32_t b) {
        return a == b ? std::string() : fmt::format("{0}: {1} vs {2}", field, a, b);
    };
    // Runs to the longer of the two lists, so hands of different length are reported too: three
    // local cards against two remote ones give index 2 as a card vs absent. Entries are compared
    // by their text.
    const auto cards = [](const char* field, std::span<const CardDefinition> a, std::span<const CardDefinition> b) {
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string x = i < a.size() ? a[i].ToString() : "absent";
            const std::string y = i < b.size() ? b[i].ToString() : "absent";
            if (x != y) return fmt::format("{0}[{1}]: {2} vs {3}", field, i, x, y);
        }
        return std::string();
    };
    // The texts for all the fields are built before the loop starts, and the first non-empty one
    // wins. Their order is that of the checksum, so the reported field is the earliest one that
    // differs.
    for (std::string d :
         {number("Id", local.Id, remote.Id), number("PlayerCardCount", local.PlayerCardCount, remote.PlayerCardCount),
          cards("PlayerCardsInPlay", local.PlayerCardsInPlay, remote.PlayerCardsInPlay),
          cards("PlayerCardsInHand", local.PlayerCardsInHand, remote.PlayerCardsInHand),
          number("EnemyCardCount", local.EnemyCardCount, remote.EnemyCardCount),
          cards("EnemyCardsInPlay", local.EnemyCardsInPlay, remote.EnemyCardsInPlay),
          cards("EnemyCardsInHand", local.EnemyCardsInHand, remote.EnemyCardsInHand)}) {
        if (!d.empty()) return d;
    }
    return {};
}
