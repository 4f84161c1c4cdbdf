/*
 * Turns both sides of a match into plain integers, writes them as bytes, reads the other device's
 * bytes back and names the first field where two readings differ. PointNow is called at the moment
 * to be compared, and its result is handed to Take, which may read the board later. ToBytes writes
 * the owner's side first; FromBytesMirrored puts that side into Enemy and turns the sign of Turn,
 * so the result lines up with the reader's own digest. Writing, reading and listing fields are
 * separate sequences, so a new field must go into each of them.
 */
#include "online/match/MatchDigest.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "rules/BoardSlots.h"
#include "rules/Card.h"
#include "rules/MatchRandom.h"
#include "rules/battle/GameBoard.h"

namespace {

// ---- taking

MatchDigest::Side SideOf(const std::shared_ptr<Player>& p, bool enemy)
{
    // Everything starts at zero: without a UIManager the slots and the hand stay empty, and
    // without a player nothing but the slots is filled.
    MatchDigest::Side s;
    const UIManager* ui = UIManager::instance;
    if (ui) {
        for (size_t i = 0; i < 3; ++i)
            s.Slots[i] = MatchDigest::CardState::Of(ui->GetBattleCardInstanceCard(BoardSlots::BattleTags(enemy)[i]).get());
    }
    if (!p) return s;
    s.Id = p->Id();
    s.CardCount = p->TotalCardCount();
    // Seed and draw count together give the generator's position. Equal seeds with 12 and 13 draws
    // mean that one device has taken a number the other has not.
    const std::shared_ptr<RandomNumbers> random = MatchRandom::ForPlayer(p->Id());
    s.GeneratorSeed = random->Seed();
    s.GeneratorDraws = random->NumbersGenerated();
    if (ui) {
        for (GameObject* o : ui->GetHandInstances(*p)) {
            // An instance without a CardExtensions still adds an entry, marked absent, so the
            // positions of the cards after it do not shift.
            const CardExtensions* view = o->GetComponent<CardExtensions>();
            s.Hand.push_back(MatchDigest::CardState::Of(view ? view->Card().get() : nullptr));
        }
    }
    // The piles keep their stored order, so the same cards in another order count as a difference.
    for (const auto& c : p->DrawDeck().Cards()) s.DrawPile.push_back(MatchDigest::CardState::Of(c.get()));
    for (const auto& c : p->DiscardPile().Cards()) s.DiscardPile.push_back(MatchDigest::CardState::Of(c.get()));
    return s;
}

// ---- wire form

void PutInt(std::vector<uint8_t>& out, int32_t v)
{
    // Shifting the unsigned form is well defined for negative values too: 258 becomes 02 01 00 00
    // and -1 becomes FF FF FF FF.
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// Must keep the same order as Reader::Card. An empty slot still takes 40 bytes, nine integers and
// an effect count of 0; a card with two effects takes 48.
void PutCard(std::vector<uint8_t>& out, const MatchDigest::CardState& c)
{
    for (int32_t v : {c.Present, c.Suit, c.DefaultHealth, c.DefaultAttack, c.Health, c.Attack, c.PendingDamage, c.Sleep, c.Revealed})
        PutInt(out, v);
    PutInt(out, static_cast<int32_t>(c.Effects.size()));
    for (int32_t e : c.Effects) PutInt(out, e);
}

void PutCards(std::vector<uint8_t>& out, const std::vector<MatchDigest::CardState>& cards)
{
    // An empty list still writes its count, so the reader knows where the next list begins.
    PutInt(out, static_cast<int32_t>(cards.size()));
    for (const auto& c : cards) PutCard(out, c);
}

void PutSide(std::vector<uint8_t>& out, const MatchDigest::Side& s)
{
    // With three empty slots and three empty lists a side takes 16 + 120 + 12 = 148 bytes, the
    // least it can be.
    for (int32_t v : {s.Id, s.CardCount, s.GeneratorSeed, s.GeneratorDraws}) PutInt(out, v);
    for (const auto& c : s.Slots) PutCard(out, c);
    PutCards(out, s.Hand);
    PutCards(out, s.DrawPile);
    PutCards(out, s.DiscardPile);
}

// Reads forward; a read past the end, or a count the rest cannot hold, fails.
class Reader {
public:
    // Keeps a view and no copy, so the bytes must outlive the reader.
    explicit Reader(std::span<const uint8_t> b) : bytes(b) { }
    bool Int(int32_t& v)
    {
        // The position moves on by four after this check has passed, so it cannot exceed the size
        // and the unsigned subtraction cannot wrap.
        if (bytes.size() - at < 4) return false;
        uint32_t u = 0;
        for (size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        at += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool Count(size_t& n, size_t entryBytes)
    {
        int32_t v = 0;
        // Bounds the count by what the remaining bytes could hold, before anything is resized to
        // it. With 100 bytes left and 40 per entry, 2 passes and 3 fails; a negative count fails
        // before the cast would make it huge.
        if (!Int(v) || v < 0 || static_cast<size_t>(v) > (bytes.size() - at) / entryBytes) return false;
        n = static_cast<size_t>(v);
        return true;
    }
    // On failure the card is left partly filled, so the caller has to discard it.
    bool Card(MatchDigest::CardState& c)
    {
        for (int32_t* v : {&c.Present, &c.Suit, &c.DefaultHealth, &c.DefaultAttack, &c.Health, &c.Attack, &c.PendingDamage,
                           &c.Sleep, &c.Revealed})
            if (!Int(*v)) return false;
        size_t n = 0;
        if (!Count(n, 4)) return false;
        c.Effects.resize(n);
        for (int32_t& e : c.Effects)
            if (!Int(e)) return false;
        return true;
    }
    bool Cards(std::vector<MatchDigest::CardState>& cards)
    {
        size_t n = 0;
        if (!Count(n, 40)) return false; // an entry is at least its nine numbers and its effect count
        cards.resize(n);
        // Count tested the least size of an entry; cards with effects need more, so a read in here
        // can still run out.
        for (auto& c : cards)
            if (!Card(c)) return false;
        return true;
    }
    bool Side(MatchDigest::Side& s)
    {
        for (int32_t* v : {&s.Id, &s.CardCount, &s.GeneratorSeed, &s.GeneratorDraws})
            if (!Int(*v)) return false;
        for (auto& c : s.Slots)
            if (!Card(c)) return false;
        // The && chain reads the lists in the order PutSide wrote them and stops at the first
        // failure.
        return Cards(s.Hand) && Cards(s.DrawPile) && Cards(s.DiscardPile);
    }
    [[nodiscard]] bool AtEnd() const { return at == bytes.size(); }

private:
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

// ---- comparison

using FieldList = std::vector<std::pair<std::string, int32_t>>;

// This order decides which field a report names. It differs from the wire order in PutCard, and
// changing it leaves the bytes as they are.
void AddCard(FieldList& out, const std::string& name, const MatchDigest::CardState& c)
{
    // causes before what follows from them: a sleeping card's attack reads 0, so its sleep is named
    out.emplace_back(name + ".Present", c.Present);
    out.emplace_back(name + ".Suit", c.Suit);
    out.emplace_back(name + ".DefaultHealth", c.DefaultHealth);
    out.emplace_back(name + ".DefaultAttack", c.DefaultAttack);
    out.emplace_back(name + ".Sleep", c.Sleep);
    out.emplace_back(name + ".Revealed", c.Revealed);
    out.emplace_back(name + ".Effects.Count", static_cast<int32_t>(c.Effects.size()));
    for (size_t i = 0; i < c.Effects.size(); ++i) out.emplace_back(fmt::format("{0}.Effects[{1}]", name, i), c.Effects[i]);
    out.emplace_back(name + ".PendingDamage", c.PendingDamage);
    out.emplace_back(name + ".Health", c.Health);
    out.emplace_back(name + ".Attack", c.Attack);
}

void AddCards(FieldList& out, const std::string& name, const std::vector<MatchDigest::CardState>& cards)
{
    out.emplace_back(name + ".Count", static_cast<int32_t>(cards.size()));
    for (size_t i = 0; i < cards.size(); ++i) AddCard(out, fmt::format("{0}[{1}]", name, i), cards[i]);
}

void AddSide(FieldList& out, const std::string& name, const MatchDigest::Side& s)
{
    out.emplace_back(name + ".Id", s.Id);
    out.emplace_back(name + ".CardCount", s.CardCount);
    out.emplace_back(name + ".GeneratorSeed", s.GeneratorSeed);
    out.emplace_back(name + ".GeneratorDraws", s.GeneratorDraws);
    for (size_t i = 0; i < s.Slots.size(); ++i) AddCard(out, fmt::format("{0}.Slots[{1}]", name, i), s.Slots[i]);
    AddCards(out, name + ".Hand", s.Hand);
    AddCards(out, name + ".DrawPile", s.DrawPile);
    AddCards(out, name + ".DiscardPile", s.DiscardPile);
}

} // namespace

// A null card gives an entry of zeros with no effects, so two empty slots compare equal.
MatchDigest::CardState MatchDigest::CardState::Of(const Card* card)
{
    CardState c;
    if (!card) return c;
    c.Present = 1;
    c.Suit = static_cast<int32_t>(card->Suit);
    c.DefaultHealth = card->DefaultHealth();
    c.DefaultAttack = card->DefaultAttack();
    c.Health = card->CurrHealth();
    c.Attack = card->CurrentAttack();
    c.PendingDamage = card->PendingDamage();
    c.Sleep = card->ExhaustNum();
    c.Revealed = card->AbilityRevealed() ? 1 : 0;
    for (CardSuit e : card->ActiveAbilities()) c.Effects.push_back(static_cast<int32_t>(e));
    // as a set: each device runs its own side's pass first, so the order they were added in
    // differs, and no rule reads it (the attack sums them)
    std::sort(c.Effects.begin(), c.Effects.end());
    return c;
}

MatchDigest::Point MatchDigest::PointNow(int32_t match, int32_t snapshot, int32_t playerMoves, int32_t enemyMoves)
{
    Point p{match, snapshot, 0, playerMoves, enemyMoves};
    if (const GameBoard* board = GameBoard::instance; board && board->CurrentPlayer) {
        // Compares which player object is current. Turn stays 0 when there is no board or no
        // current player.
        p.Turn = board->CurrentPlayer == board->Player ? 1 : board->CurrentPlayer == board->Enemy ? -1 : 0;
    }
    return p;
}

// Stores the point as it was given and does not read the turn again. Without a board both sides
// keep their zeros, while the room generator's position is read all the same.
MatchDigest MatchDigest::Take(const Point& at, bool hostGoesFirst)
{
    MatchDigest d;
    d.At = at;
    d.HostGoesFirst = hostGoesFirst ? 1 : 0;
    d.RoomDraws = MatchRandom::ForRoom()->NumbersGenerated();
    if (const GameBoard* board = GameBoard::instance) {
        d.Player = SideOf(board->Player, false);
        d.Enemy = SideOf(board->Enemy, true);
    }
    return d;
}

std::vector<uint8_t> MatchDigest::ToBytes() const
{
    std::vector<uint8_t> out;
    // Seven integers, 28 bytes, come before the two sides, so the shortest digest is 28 + 2 * 148
    // = 324 bytes.
    for (int32_t v : {At.Match, At.Snapshot, At.Turn, HostGoesFirst, RoomDraws, At.PlayerMoves, At.EnemyMoves}) PutInt(out, v);
    PutSide(out, Player);
    PutSide(out, Enemy);
    return out;
}

std::optional<MatchDigest> MatchDigest::FromBytesMirrored(std::span<const uint8_t> bytes)
{
    MatchDigest d;
    Reader r(bytes);
    // The two move counts change places here: a writer with PlayerMoves 3 and EnemyMoves 2 is read
    // as EnemyMoves 3 and PlayerMoves 2. HostGoesFirst speaks of the host and stays as it is.
    for (int32_t* v : {&d.At.Match, &d.At.Snapshot, &d.At.Turn, &d.HostGoesFirst, &d.RoomDraws, &d.At.EnemyMoves, &d.At.PlayerMoves})
        if (!r.Int(*v)) return std::nullopt;
    // the writer's own side is this device's enemy side
    if (!r.Side(d.Enemy) || !r.Side(d.Player) || !r.AtEnd()) return std::nullopt;
    // The writer's own turn, 1, is the opponent's turn here, -1; 0 stays 0.
    d.At.Turn = -d.At.Turn;
    return d;
}

std::vector<std::pair<std::string, int32_t>> MatchDigest::Fields() const
{
    // The point's facts lead the list, so digests of two different points are reported as, say,
    // "Snapshot: 4 vs 5" and not as a difference in some card.
    FieldList out{{"Match", At.Match},           {"Snapshot", At.Snapshot},      {"Turn", At.Turn},
                  {"HostGoesFirst", HostGoesFirst}, {"RoomDraws", RoomDraws},      {"PlayerMoves", At.PlayerMoves},
                  {"EnemyMoves", At.EnemyMoves}};
    AddSide(out, "Player", Player);
    AddSide(out, "Enemy", Enemy);
    return out;
}

// Both digests must be in the same view, so the remote one has to come from FromBytesMirrored.
std::string MatchDigest::FirstDifference(const MatchDigest& local, const MatchDigest& remote)
{
    const FieldList a = local.Fields();
    const FieldList b = remote.Fields();
    // a count comes before its entries, so the lists walk in step up to the first difference
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) return fmt::format("{0}: {1} vs {2}", a[i].first, a[i].second, b[i].second);
    }
    // Equal pairs include equal counts, so lists of unequal length do not get this far.
    return {};
}
