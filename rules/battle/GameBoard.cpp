/*
 * Keeps the one battle core that the board's rules run on and lends it the board's flags and
 * players. The core starts over an empty table, so it can be asked for before InstallSeams
 * supplies the real table and requests. Board methods reach it through Core(), which copies the
 * board's flags in first, and SwitchPlayerTurn translates between its plain PlayerState pointers
 * and the board's shared ones.
 */
#include "rules/battle/GameBoard.h"

#include <optional>

#include "rules/NotEnoughPlayersException.h"
#include "rules/RulesLog.h"

namespace {

// The seams before the board installs its own: the two players, no card anywhere, nothing shown.
class EmptyTable : public BattleTable {
public:
    [[nodiscard]] PlayerState* Side(bool enemy) const override
    {
        const GameBoard* board = GameBoard::instance;
        if (board == nullptr) {
            return nullptr;
        }
        return enemy ? board->Enemy.get() : board->Player.get();
    }
    [[nodiscard]] Card* CardIn(Tag) const override { return nullptr; }
    [[nodiscard]] int32_t HandCount(bool) const override { return 0; }
    [[nodiscard]] Card* HandCard(bool, int32_t) const override { return nullptr; }
    void Deal(bool, const std::shared_ptr<Card>&, float, int32_t) override { }
    void Place(bool, int32_t, Tag, const PlacementLook&) override { }
    void Remove(Tag) override { }
};

struct Seams {
    BattleTable* table = nullptr;
    BattleRequests* requests = nullptr;
    std::function<void(const BattleDecision&)> announce;
    // Optional so that InstallSeams can build a new core in place over another table.
    std::optional<BattleCore> core;
};

Seams& Installed()
{
    // These two statics stand before seams because its initializer takes their addresses; they are
    // also destroyed after it.
    static EmptyTable emptyTable;
    static NoBattleRequests noRequests;
    static Seams seams = [] {
        Seams s;
        s.table = &emptyTable;
        s.requests = &noRequests;
        s.core.emplace(*s.table, *s.requests);
        return s;
    }();
    return seams;
}

} // namespace

void GameBoard::Awake()
{
    if (!ClaimInstance()) {
        return;
    }
}

void GameBoard::InstallSeams(BattleTable* table, BattleRequests* requests, std::function<void(const BattleDecision&)> announce)
{
    Seams& s = Installed();
    // A null table or requests changes nothing, announce included.
    if (table == nullptr || requests == nullptr) {
        return;
    }
    // The same pair keeps its core and the state in it; announce is set below in either case,
    // since a rebuilt core has not been given it.
    if (s.table != table || s.requests != requests) {
        s.table = table;
        s.requests = requests;
        s.core.emplace(*table, *requests);
    }
    s.announce = std::move(announce);
    s.core->Announce = s.announce;
}

BattleCore& GameBoard::Core()
{
    BattleCore& core = *Installed().core;
    // Refreshed on every call: a flag changed on the board reaches the core at the next Core(),
    // and without a board both are false.
    core.IsTutorial = instance != nullptr && instance->IsTutorial;
    core.EnemyCardsRevealed = instance != nullptr && instance->EnemyCardsRevealed;
    return core;
}

// players

void GameBoard::NewCampaign() const
{
    if (Players().size() < 2) {
        throw NotEnoughPlayersException();
    }
}

bool GameBoard::IsGameOver() const
{
    const auto players = Players();
    if (players.size() < 2) {
        return true;
    }
    for (const auto& p : players) {
        if (p == nullptr || !p->CanPlay()) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Player> GameBoard::CurrentlylWinningPlayer() const
{
    if (Player == nullptr || Enemy == nullptr) {
        return nullptr;
    }
    if (Player->DeckCardCount() > Enemy->DeckCardCount()) {
        return Player;
    }
    if (Enemy->DeckCardCount() > Player->DeckCardCount()) {
        return Enemy;
    }
    return nullptr;
}

// turn

void GameBoard::SwitchPlayerTurn()
{
    PlayerState* next = Core().SwitchPlayerTurn(CurrentPlayer.get());
    // Matched by address to find the owning pointer. Anything but the enemy gives Player; the null
    // test stops an absent Enemy from matching a null next.
    CurrentPlayer = next == Enemy.get() && Enemy != nullptr ? Enemy : Player;
}

// computer opponent

void GameBoard::PlaceAIBattleCards(const std::shared_ptr<::Player>& p, float delay, bool faceUp, bool synchronous)
{
    if (p == nullptr) {
        RulesLog::Info("PlaceAIBattleCards: No cards in hand, skip.");
        return;
    }
    Core().PlaceAIBattleCards(*p, delay, faceUp, synchronous);
}
