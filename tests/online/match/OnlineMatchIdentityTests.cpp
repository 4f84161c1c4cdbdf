// The match identity between two whole devices: repeated, stale and early messages are sorted the
// same way at any pair of frame rates, and a rematch starts once on each device, from nothing.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tests/online/TwoDevices.h"

namespace {

struct Rates {
    int A, B;
};
constexpr Rates FrameRates[] = {{60, 60}, {4, 144}, {144, 20}};

std::string Label(const Rates& r)
{
    return std::to_string(r.A) + "/" + std::to_string(r.B) + " fps";
}

BattleMove::Wire WithIdentity(BattleMove move, int32_t match, int32_t sequence)
{
    move.Id = {match, sequence};
    return move.Encode();
}

// Only this device's frames, as if the other one stood still, until done() holds.
template <class F>
bool RunAlone(TwoDevices& t, OnlineDevice& d, F&& done, double maxSeconds)
{
    const double until = d.runner->Now() + maxSeconds;
    while (!done()) {
        if (d.runner->Now() > until) return false;
        t.Enter(d);
        t.relay->Now = std::max(t.relay->Now, d.runner->Now());
        d.runner->Frame();
    }
    return true;
}

bool BothEnded(TwoDevices& t, int matches)
{
    return t.A.watcher->Ended >= matches && t.B.watcher->Ended >= matches;
}

// The guest found every snapshot of the room equal to the host's, and each side's hand followed
// the sender's own after every placement.
void ExpectIdentical(TwoDevices& t, const std::string& label)
{
    EXPECT_EQ(t.B.online->SnapshotResults.Mismatched, 0) << label;
    EXPECT_GT(t.B.online->SnapshotResults.Matched, 0) << label;
    for (const auto& [sender, receiver] : {std::pair{&t.A, &t.B}, std::pair{&t.B, &t.A}}) {
        ASSERT_EQ(sender->OwnHandAfterDeploy.size(), receiver->OpponentHandAfterDeploy.size()) << label;
        for (size_t i = 0; i < sender->OwnHandAfterDeploy.size(); ++i) {
            const HandCards& a = sender->OwnHandAfterDeploy[i];
            const HandCards& b = receiver->OpponentHandAfterDeploy[i];
            ASSERT_EQ(a.size(), b.size()) << label << " placement " << i;
            for (size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].ToString(), b[k].ToString()) << label << " placement " << i;
        }
    }
}

} // namespace

TEST(OnlineMatchIdentity, ARepeatedOrStaleMoveIsDroppedOnceAndNeverBlocksTheNextLegalOne)
{
    for (const Rates& r : FrameRates) {
        const std::string label = Label(r);
        TwoDevices t(r.A, r.B);
        t.A.autoplayer->SetEnabled(false);
        t.B.autoplayer->SetEnabled(false);
        ASSERT_TRUE(t.MeetInPublicRoom(61, 62)) << label;
        Log::ClearCapture();
        t.With(t.A, [&](MultiplayerManager& m) {
            const BattleMove::Wire first = WithIdentity(BattleMove::Deploy(0, Tag::PlayerCard1), 0, 0);
            m.SendMove(first, false);
            m.SendMove(first, false); // the relay, or a faulty peer, delivers it twice
            m.SendMove(WithIdentity(BattleMove::Deploy(0, Tag::PlayerCard2), 0, 2), false);
            m.SendMove(WithIdentity(BattleMove::Deploy(0, Tag::PlayerCard3), 0, 1), false); // after a later one
            m.SendMove(WithIdentity(BattleMove::Deploy(0, Tag::PlayerCard3), 0, 3), false);
        });
        ASSERT_TRUE(t.RunUntil([&] { return t.B.online->MovesApplied() == 3; }, 10.0)) << label;
        t.With(t.B, [&](MultiplayerManager& m) {
            EXPECT_EQ(Log::Count("Move dropped: number 0 of match 0 repeats or comes after number 0"), 1) << label;
            EXPECT_EQ(Log::Count("Move dropped: number 1 of match 0 repeats or comes after number 2"), 1) << label;
            EXPECT_EQ(m.MovesWaiting(), 0u) << label;
            EXPECT_TRUE(GameBoard::instance->AreEnemyBattleCardsPlaced()) << label;
            EXPECT_EQ(HandOf(true).size(), 2u) << label;
        });
    }
}

TEST(OnlineMatchIdentity, EveryMessageSentCarriesTheMatchAndTheNextNumber)
{
    TwoDevices t(60, 60);
    t.A.autoplayer->SetEnabled(false);
    t.B.autoplayer->SetEnabled(false);
    ASSERT_TRUE(t.MeetInPublicRoom(63, 64));
    std::vector<BattleMove::Identity> seen;
    t.A.online->OnMove = [&](const BattleMove& move, bool remote) {
        if (!remote) seen.push_back(move.Id);
    };
    t.With(t.A, [&](MultiplayerManager& m) {
        EXPECT_EQ(m.Identity().Match(), 0);
        m.SendMove(BattleMove::Deploy(0, Tag::PlayerCard1).Encode(), false);
        m.SendMove({{"Phase", 7}}, false); // not a decision: numbered all the same
        m.SendMove(BattleMove::Deploy(0, Tag::PlayerCard2).Encode(), false);
    });
    ASSERT_TRUE(t.RunUntil([&] { return t.B.online->MovesApplied() == 2; }, 5.0));
    EXPECT_EQ(seen, (std::vector<BattleMove::Identity>{{0, 0}, {0, 2}}));
    EXPECT_EQ(t.B.online->Identity().LastTaken(), 2);
}

TEST(OnlineMatchIdentity, ARematchStartsOnceOnEachDeviceAndEarlyOrStaleEventsFindTheirMatch)
{
    for (const Rates& r : FrameRates) {
        const std::string label = Label(r);
        TwoDevices t(r.A, r.B);
        ASSERT_TRUE(t.MeetInPublicRoom(71, 72)) << label;
        // a request (and an acceptance nobody asked for) made while the other's match still runs
        ASSERT_TRUE(t.RunUntil([&] { return t.B.watcher->FirstTurn != GamePhases::EmptyBoard; }, 120.0)) << label;
        Log::ClearCapture();
        t.With(t.A, [](MultiplayerManager& m) {
            m.RespondToRematchRequest(true);
            m.AskForRematch();
        });
        ASSERT_TRUE(t.RunUntil([&] { return t.B.online->EventsHeld() == 2 || BothEnded(t, 1); }, 10.0)) << label;
        EXPECT_FALSE(Log::Contains("Rematch requested")) << label;
        EXPECT_FALSE(Log::Contains("Restarting game")) << label;
        ASSERT_TRUE(t.RunUntil([&] { return BothEnded(t, 1); }, 30 * 60.0)) << label;
        t.RunUntil([] { return false; }, 2.0);
        // the acceptance answered nothing; the request opened the prompt once the match was over
        EXPECT_EQ(Log::Count("Rematch acceptance ignored: this device asked for none (None)"), 1) << label;
        EXPECT_EQ(Log::Count("Rematch requested"), 1) << label;
        EXPECT_EQ(Log::Count("Restarting game"), 0) << label;
        EXPECT_EQ(t.B.online->EventsHeld(), 0u) << label;

        // B asks back, which answers A's request: one restart on each device
        const size_t firstMatchPlacementsA = t.A.OwnHandAfterDeploy.size();
        t.With(t.B, [](MultiplayerManager& m) { m.AskForRematch(); });
        ASSERT_TRUE(t.RunUntil([&] { return t.A.online->Identity().Match() == 1 && t.B.online->Identity().Match() == 1; }, 10.0))
            << label;
        // a placement of the old match sent just after the restart lands nowhere
        t.With(t.A, [](MultiplayerManager& m) { m.SendMove(WithIdentity(BattleMove::Deploy(0, Tag::PlayerCard1), 0, 50), false); });
        t.A.OwnHandAfterDeploy.pop_back(); // never placed on A's own board
        ASSERT_TRUE(t.RunUntil([&] { return BothEnded(t, 2); }, 30 * 60.0)) << label;
        EXPECT_EQ(Log::Count("Restarting game"), 2) << label;
        EXPECT_EQ(Log::Count("Move dropped: it is of match 0, and this device plays match 1"), 1) << label;
        EXPECT_EQ(t.A.watcher->Ended, 2) << label;
        EXPECT_EQ(t.B.watcher->Ended, 2) << label;
        EXPECT_GT(t.A.OwnHandAfterDeploy.size(), firstMatchPlacementsA + 3) << label;
        ExpectIdentical(t, label);
        EXPECT_FALSE(Log::Contains("refused")) << label;
    }
}

TEST(OnlineMatchIdentity, MovesOfAMatchTheOtherDeviceBeganFirstWaitForItHere)
{
    TwoDevices t(60, 45);
    ASSERT_TRUE(t.RunUntil([&] { return t.A.online->IsReady() && t.B.online->IsReady(); }, 10.0));
    t.With(t.A, [](MultiplayerManager& m) {
        m.SeedGeneralRandom(83); // the room's seed, so the match is the same every run
        m.FindMatch();
    });
    ASSERT_TRUE(t.RunUntil([&] { return t.A.client->InRoom(); }, 10.0));
    t.With(t.B, [](MultiplayerManager& m) { m.FindMatch(); });
    ASSERT_TRUE(t.RunUntil([&] { return t.A.online->timeToStart != 0.0f && t.B.online->timeToStart != 0.0f; }, 10.0));
    // A builds its board and plays its opening placements while B has not begun the match
    ASSERT_TRUE(RunAlone(t, t.A, [&] { return t.A.OwnHandAfterDeploy.size() == 3; }, 60.0));
    EXPECT_EQ(t.B.online->Identity().Match(), -1);
    ASSERT_TRUE(t.RunUntil([&] { return t.B.online->Identity().Match() == 0; }, 10.0));
    // its three placements and its "placed" word
    EXPECT_EQ(Log::Count("Move of match 0 held: this device has not begun that match"), 4);
    ASSERT_TRUE(t.RunUntil([&] { return BothEnded(t, 1); }, 30 * 60.0));
    EXPECT_EQ(t.B.online->EventsHeld(), 0u);
    ExpectIdentical(t, "B began second");
}

TEST(OnlineMatchIdentity, TwoRequestsThatCrossAreOneAcceptanceAndEachDeviceRestartsOnce)
{
    TwoDevices t(144, 20);
    ASSERT_TRUE(t.MeetInPublicRoom(101, 102));
    ASSERT_TRUE(t.RunUntil([&] { return BothEnded(t, 1); }, 30 * 60.0));
    Log::ClearCapture();
    t.With(t.A, [](MultiplayerManager& m) { m.AskForRematch(); });
    t.With(t.B, [](MultiplayerManager& m) { m.AskForRematch(); });
    // each device begins the new match from nothing: full hands, empty slots, the setup's start
    for (OnlineDevice* d : {&t.A, &t.B}) {
        ASSERT_TRUE(t.RunUntil([&] { return d->online->Identity().Match() == 1; }, 10.0));
        t.With(*d, [&](MultiplayerManager&) {
            const GameBoard& board = *GameBoard::instance;
            EXPECT_EQ(BoardManager::instance->CurrentGamePhase(), GamePhases::InitialSetup) << d->Name;
            EXPECT_FALSE(BoardManager::instance->EnemyCardsRevealed) << d->Name;
            EXPECT_EQ(HandOf(false).size(), 5u) << d->Name;
            EXPECT_EQ(HandOf(true).size(), 5u) << d->Name;
            EXPECT_FALSE(board.AreAnyEnemyBattleCardsPlaced()) << d->Name;
            EXPECT_EQ(board.Player->TotalCardCount(), 30) << d->Name;
            EXPECT_EQ(board.Enemy->TotalCardCount(), 30) << d->Name;
        });
    }
    // a change of the room's seed in the new match is left for the next one, on both devices
    ASSERT_TRUE(t.RunUntil([&] { return t.B.online->DigestResults.Matched > 0; }, 120.0));
    const int matchedBefore = t.B.online->DigestResults.Matched;
    const int32_t roomSeed = PhotonExtensions::GetSeed(*t.A.client->CurrentRoom());
    t.With(t.A, [](MultiplayerManager& m) { m.Client->SetRoomProperties(NetValue{{"Seed", 5}}); });
    ASSERT_TRUE(t.RunUntil([&] { return BothEnded(t, 2); }, 30 * 60.0));
    EXPECT_EQ(Log::Count(fmt::format("The room's seed changed to 5 during the match; the match keeps playing from {0}", roomSeed)), 2);
    EXPECT_GT(t.B.online->DigestResults.Matched, matchedBefore + 3);
    EXPECT_EQ(t.B.online->DigestResults.Mismatched, 0);
    // the second match's snapshots are numbered from its own base
    EXPECT_EQ(t.A.online->digests.front().At.Snapshot, MultiplayerManager::SnapshotIdBase(1));
    t.RunUntil([] { return false; }, 5.0);
    EXPECT_EQ(Log::Count("Rematch requests crossed: both accepted"), 2);
    EXPECT_EQ(Log::Count("Restarting game"), 2);
    EXPECT_FALSE(Log::Contains("Rematch requested"));
    EXPECT_EQ(t.A.online->Identity().Match(), 1);
    EXPECT_EQ(t.B.online->Identity().Match(), 1);
    EXPECT_EQ(t.A.watcher->Ended, 2);
    EXPECT_EQ(t.B.watcher->Ended, 2);
    ExpectIdentical(t, "crossing");
}

TEST(OnlineMatchIdentity, APeerThatSendsOnlyRefusedMovesLosesByTheTurnRuleNotByADesync)
{
    for (const Rates& r : FrameRates) {
        const std::string label = Label(r);
        TwoDevices t(r.A, r.B);
        for (OnlineDevice* d : {&t.A, &t.B}) {
            d->online->SecondsUntilPlayerTimeOutDuringIntialSetup = 15;
            d->online->SecondsUntilPlayerTimeOut = 10;
        }
        ASSERT_TRUE(t.MeetInPublicRoom(21, 22)) << label;
        // B's player stops at the start of its own attack and its device sends what no attack phase allows
        ASSERT_TRUE(t.RunUntil([&] { return t.Phase(t.B) == GamePhases::Player_AttackOpponent; }, 120.0)) << label;
        t.B.autoplayer->SetEnabled(false);
        Log::ClearCapture();
        t.With(t.B, [](MultiplayerManager& m) {
            m.SendMove(BattleMove::Deploy(0, Tag::PlayerCard1).Encode(), false);
            m.SendMove(BattleMove::Deploy(1, Tag::PlayerCard2).Encode(), false);
        });
        ASSERT_TRUE(t.RunUntil([&] { return BothEnded(t, 1); }, 120.0)) << label;
        // refused as no move of an attack phase, or, while A still stands in B's deploy phase, by the
        // one road's check of the slot
        EXPECT_EQ(Log::Count("Opponent's move refused: a placement in the opponent's attack (Deploy)") +
                      Log::Count("Placement refused (Enemy, Received)"),
                  2)
            << label;
        for (OnlineDevice* d : {&t.A, &t.B}) {
            const BoardManager::MultiplayerGameOver end =
                t.With(*d, [](MultiplayerManager&) { return BoardManager::instance->LastMultiplayerGameOver; });
            EXPECT_EQ(end.Reason, BoardManager::GameOverReason::PlayerOutOfTime) << label << " " << d->Name;
            EXPECT_EQ(end.Winner, d == &t.A ? 1 : -1) << label << " " << d->Name;
        }
        EXPECT_EQ(t.B.online->SnapshotResults.Mismatched, 0) << label;
        EXPECT_EQ(t.B.online->DigestResults.Mismatched, 0) << label;
    }
}
