// Whole online matches between two devices in one process, each playing its side through the
// real gestures: they must stay identical move for move whatever their frame rates.
#include <gtest/gtest.h>

#include <set>

#include <regex>

#include <fmt/format.h>

#include "board/MultiplayerExt.h"
#include "engine/TextRenderer.h"
#include "engine/Log.h"
#include "tests/online/TwoDevices.h"

namespace {

struct MatchRecord {
    bool Finished = false;
    int HostCards = -1, GuestCards = -1;
    std::vector<int32_t> SnapshotHashes;        // the host's, in order
    std::vector<std::string> HostSent, HostGot; // apart: the opening placements interleave by timing
};

void ExpectSameHands(const std::vector<HandCards>& sender, const std::vector<HandCards>& receiver, const std::string& label)
{
    ASSERT_EQ(sender.size(), receiver.size()) << label;
    for (size_t i = 0; i < sender.size(); ++i) {
        ASSERT_EQ(sender[i].size(), receiver[i].size()) << label << " placement " << i;
        for (size_t k = 0; k < sender[i].size(); ++k)
            EXPECT_EQ(sender[i][k].ToString(), receiver[i][k].ToString()) << label << " placement " << i << " card " << k;
    }
}

MatchRecord PlayWholeMatch(int rateA, int rateB)
{
    const std::string label = std::to_string(rateA) + "-" + std::to_string(rateB) + " fps";
    MatchRecord r;
    TwoDevices t(rateA, rateB);
    // Luna has no campaign deck of her own: only the online composition gives her cards
    EXPECT_TRUE(t.MeetInPublicRoom(11, 12, Characters::Lieutenant_Luna)) << label;
    for (OnlineDevice* d : {&t.A, &t.B}) {
        t.With(*d, [&](MultiplayerManager&) {
            const GameBoard& board = *GameBoard::instance;
            EXPECT_EQ((d == &t.A ? board.Enemy : board.Player)->CharacterEnum(), Characters::Lieutenant_Luna) << label;
            EXPECT_EQ(board.Player->TotalCardCount(), 30) << label;
            EXPECT_EQ(board.Enemy->TotalCardCount(), 30) << label;
        });
    }
    r.Finished = t.RunUntil([&] { return t.A.watcher->Ended > 0 && t.B.watcher->Ended > 0; }, 30 * 60.0);
    EXPECT_TRUE(r.Finished) << label;
    if (!r.Finished) return r;
    for (const std::string& m : t.A.Moves) (m.starts_with("sent") ? r.HostSent : r.HostGot).push_back(m);
    // A opened the room: A hosts
    EXPECT_TRUE(t.With(t.A, [](MultiplayerManager& m) { return m.IsHost(); })) << label;
    EXPECT_FALSE(t.With(t.B, [](MultiplayerManager& m) { return m.IsHost(); })) << label;

    // the same end on both, each from its own side, by the rules
    r.HostCards = t.A.watcher->PlayerCards;
    r.GuestCards = t.A.watcher->EnemyCards;
    EXPECT_EQ(t.B.watcher->PlayerCards, r.GuestCards) << label;
    EXPECT_EQ(t.B.watcher->EnemyCards, r.HostCards) << label;
    EXPECT_TRUE(r.HostCards == 0 || r.GuestCards == 0) << label;
    const auto endOn = [&](OnlineDevice& d) {
        return t.With(d, [](MultiplayerManager&) { return BoardManager::instance->LastMultiplayerGameOver; });
    };
    EXPECT_EQ(endOn(t.A).Reason, BoardManager::GameOverReason::PlayerDefeated) << label;
    EXPECT_EQ(endOn(t.A).Winner, -endOn(t.B).Winner) << label; // one winner, seen from both sides

    // the coin: the same on both devices, and exactly one of them opens
    EXPECT_EQ(t.A.online->HostGoesFirst, t.B.online->HostGoesFirst) << label;
    EXPECT_NE(t.A.watcher->FirstTurn, t.B.watcher->FirstTurn) << label;

    // the same snapshot at every point, and the guest found them so
    const auto& a = t.A.online->snapshots;
    const auto& b = t.B.online->snapshots;
    EXPECT_GT(a.size(), 4u) << label;
    EXPECT_EQ(a.size(), b.size()) << label;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        EXPECT_EQ(GameplaySnapshot::FirstDifference(a[i], Mirrored(b[i])), "") << label << " snapshot " << i;
        r.SnapshotHashes.push_back(a[i].GetHashCode());
    }
    const MultiplayerManager::SnapshotCounts& guest = t.B.online->SnapshotResults;
    EXPECT_EQ(guest.Mismatched, 0) << label;
    EXPECT_EQ(guest.Unreadable, 0) << label;
    EXPECT_EQ(guest.Behind, 0) << label; // a checksum that came first waited for its point
    EXPECT_GT(guest.Matched, 0) << label;
    EXPECT_EQ(t.A.online->SnapshotResults.Compared(), 0) << label; // the host never compares
    t.With(t.B, [&](MultiplayerManager& m) {
        m.Client->RaiseEvent(PhotonExtensions::CompareSnapshotEventCode, NetValue::binary(b.back().ToChecksum()),
                             RaiseEventOptions{}, true);
    });
    t.RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(t.A.online->SnapshotResults.Compared(), 0) << label; // not even when the guest sends one

    // the opponent's hand on each device followed the sender's own, card for card, in order
    EXPECT_GT(t.A.MovesSent, 3) << label;
    ExpectSameHands(t.A.OwnHandAfterDeploy, t.B.OpponentHandAfterDeploy, label + " A's hand");
    ExpectSameHands(t.B.OwnHandAfterDeploy, t.A.OpponentHandAfterDeploy, label + " B's hand");

    // the opening placements arrive face down, every later one face up
    for (OnlineDevice* d : {&t.A, &t.B}) {
        const std::vector<bool>& faceUp = d->OpponentDeployFaceUp;
        EXPECT_GT(faceUp.size(), 3u) << label;
        for (size_t i = 0; i < faceUp.size(); ++i) EXPECT_EQ(faceUp[i], i >= 3) << label << " " << d->Name << " placement " << i;
    }
    return r;
}

} // namespace

TEST(OnlineMatch, TwoDevicesPlayTheSameMatchAtAnyPairOfFrameRates)
{
    const MatchRecord reference = PlayWholeMatch(60, 60);
    ASSERT_TRUE(reference.Finished);
    for (const auto& [a, b] : {std::pair{20, 144}, std::pair{144, 23}}) {
        const MatchRecord other = PlayWholeMatch(a, b);
        ASSERT_TRUE(other.Finished);
        // the result is the rules' alone: the same seed gives the same match at any frame rates
        EXPECT_EQ(other.HostCards, reference.HostCards);
        EXPECT_EQ(other.GuestCards, reference.GuestCards);
        EXPECT_EQ(other.SnapshotHashes, reference.SnapshotHashes);
        EXPECT_EQ(other.HostSent, reference.HostSent);
        EXPECT_EQ(other.HostGot, reference.HostGot);
    }
}

TEST(OnlineMatch, ATurnTimerEndsTheMatchOnceOnBothDevicesNamingTheSameWinner)
{
    struct Case {
        const char* what;
        bool aPlays, bPlays; // which devices' players act
        bool idleAfterSetup; // B stops only once the opening placements are done
        int32_t winnerOnA;   // 1: A's player, -1: its opponent, 0: nobody
    };
    const Case cases[] = {
        {"B never places", true, false, false, 1},
        {"nobody places", false, false, false, 0},
        {"B stops after the setup", true, true, true, 1},
    };
    for (const auto& [rateA, rateB] : {std::pair{60, 60}, std::pair{4, 144}, std::pair{144, 20}})
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{0}/{1} fps", rateA, rateB));
        TwoDevices t(rateA, rateB);
        for (OnlineDevice* d : {&t.A, &t.B}) {
            d->online->SecondsUntilPlayerTimeOutDuringIntialSetup = 15;
            d->online->SecondsUntilPlayerTimeOut = 10;
        }
        t.A.autoplayer->SetEnabled(c.aPlays);
        t.B.autoplayer->SetEnabled(c.bPlays);
        ASSERT_TRUE(t.MeetInPublicRoom(21, 22)) << c.what;
        Log::ClearCapture();
        if (c.idleAfterSetup) {
            ASSERT_TRUE(t.RunUntil([&] { return t.B.watcher->FirstTurn != GamePhases::EmptyBoard; }, 60.0)) << c.what;
            t.B.autoplayer->SetEnabled(false);
        }
        bool shownOnBoth = false; // the idle side's timer counts on both devices at once
        ASSERT_TRUE(t.RunUntil(
            [&] {
                if (c.winnerOnA != 0) {
                    MultiplayerExt* onA =
                        t.With(t.A, [](MultiplayerManager&) { return UIManager::instance->EnemyMultiplayer(); });
                    MultiplayerExt* onB =
                        t.With(t.B, [](MultiplayerManager&) { return UIManager::instance->PlayerMultiplayer(); });
                    shownOnBoth = shownOnBoth ||
                        (onA->gameObject()->activeSelf() && onB->gameObject()->activeSelf() && onA->lastRecordedTime >= 0 &&
                         onB->lastRecordedTime >= 0);
                }
                return t.A.watcher->Ended > 0 && t.B.watcher->Ended > 0;
            },
            120.0))
            << c.what;
        t.RunUntil([] { return false; }, 10.0); // nothing more happens afterwards
        EXPECT_EQ(Log::Count("Player did not move in time"), 2) << c.what;
        for (OnlineDevice* d : {&t.A, &t.B}) {
            EXPECT_EQ(d->watcher->Ended, 1) << c.what << " " << d->Name;
            const BoardManager::MultiplayerGameOver end =
                t.With(*d, [](MultiplayerManager&) { return BoardManager::instance->LastMultiplayerGameOver; });
            EXPECT_EQ(end.Reason, BoardManager::GameOverReason::PlayerOutOfTime) << c.what;
            EXPECT_EQ(end.Winner, d == &t.A ? c.winnerOnA : -c.winnerOnA) << c.what << " " << d->Name;
        }
        if (c.winnerOnA != 0) {
            EXPECT_TRUE(shownOnBoth) << c.what;
        }
    }
}

TEST(OnlineMatch, AMoveThatNamesNoCardIsLoggedAndIgnoredAlike)
{
    TwoDevices t(60, 60);
    t.A.autoplayer->SetEnabled(false);
    t.B.autoplayer->SetEnabled(false);
    ASSERT_TRUE(t.MeetInPublicRoom(31, 32));
    const BattleMove::Wire bad[] = {
        {{"Phase", 0}, {"CardInHandIndex", -1}, {"CardOnBoardIndex", 0}},
        {{"Phase", 0}, {"CardInHandIndex", 0}, {"CardOnBoardIndex", 3}},
        {{"Phase", 1}, {"AttackerIndex", 5}, {"DefenderIndex", 0}},
        {{"Phase", 7}},
        {{"CardInHandIndex", 0}},
    };
    for (const BattleMove::Wire& wire : bad) {
        Log::ClearCapture();
        t.With(t.A, [&](MultiplayerManager& m) { m.SendMove(wire, false); });
        t.RunUntil([] { return false; }, 0.5);
        t.With(t.B, [&](MultiplayerManager& m) {
            EXPECT_TRUE(Log::Contains("Invalid move ignored", LogLevel::Error));
            EXPECT_EQ(m.MovesWaiting(), 0u);
            EXPECT_EQ(m.MovesApplied(), 0);
            EXPECT_EQ(HandOf(true).size(), 5u);
            EXPECT_FALSE(GameBoard::instance->AreAnyEnemyBattleCardsPlaced());
        });
    }
    // the sender's own echo changes nothing on the sender
    t.With(t.A, [&](MultiplayerManager& m) {
        m.SendMove(BattleMove::Deploy(0, Tag::PlayerCard1).Encode(), false);
        EXPECT_EQ(m.MovesApplied(), 0);
        EXPECT_EQ(HandOf(false).size(), 5u);
    });
}

TEST(OnlineMatch, AMoveThatDoesNotFitTheReceiversBoardIsRefusedWithItsReasonAndChangesNothing)
{
    TwoDevices t(60, 60);
    t.A.autoplayer->SetEnabled(false);
    t.B.autoplayer->SetEnabled(false);
    ASSERT_TRUE(t.MeetInPublicRoom(33, 34));
    // a second placement into a slot the first one took: a drag never sends it, a faulty peer may
    const BattleMove::Wire twice = BattleMove::Deploy(0, Tag::PlayerCard1).Encode();
    t.With(t.A, [&](MultiplayerManager& m) {
        m.SendMove(twice, false);
        m.SendMove(twice, false);
    });
    t.RunUntil([] { return false; }, 0.5);
    t.With(t.B, [&](MultiplayerManager& m) {
        EXPECT_TRUE(Log::Contains("Placement refused (Enemy, Received): EnemyCard1 already holds a card", LogLevel::Error));
        EXPECT_EQ(m.MovesApplied(), 1);
        EXPECT_EQ(HandOf(true).size(), 4u);
        EXPECT_FALSE(GameBoard::instance->AreEnemyBattleCardsPlaced());
    });
}

TEST(OnlineMatch, APublicSearchWithNobodyToMeetGivesUpAfterItsWait)
{
    TwoDevices t(60, 60);
    ASSERT_TRUE(t.RunUntil([&] { return t.A.online->IsReady(); }, 10.0));
    t.With(t.A, [](MultiplayerManager& m) { m.FindMatch(); });
    ASSERT_TRUE(t.RunUntil([&] { return t.A.client->InRoom(); }, 5.0));
    EXPECT_TRUE(Log::Contains("Failed to join random Photon room"));
    EXPECT_TRUE(t.A.client->CurrentRoom()->IsVisible);
    t.RunUntil([] { return false; }, 29.0);
    EXPECT_TRUE(t.A.client->InRoom()); // still waiting
    t.RunUntil([] { return false; }, 2.0);
    EXPECT_FALSE(t.A.client->InRoom());
    EXPECT_FALSE(t.A.online->IsPlayingMultiplayer());
    EXPECT_EQ(t.A.online->errorMessage, "Failed to find an opponent! Try again soon.");
}

TEST(OnlineMatch, APrivateRoomWaitsForItsCodeAndNoThirdDeviceGetsIn)
{
    TwoDevices t(60, 60);
    t.A.autoplayer->SetEnabled(false);
    t.B.autoplayer->SetEnabled(false);
    ASSERT_TRUE(t.RunUntil([&] { return t.A.online->IsReady() && t.B.online->IsReady(); }, 10.0));
    t.With(t.A, [](MultiplayerManager& m) { m.CreateMatch(); });
    ASSERT_TRUE(t.RunUntil([&] { return t.A.client->InRoom(); }, 5.0));
    const std::string code = t.With(t.A, [](MultiplayerManager& m) { return m.RoomName(); });
    EXPECT_TRUE(std::regex_match(code,
                                 std::regex("(alpha|bravo|charlie|omega|delta|echo|foxtrot)-"
                                            "(rat|tiger|rabbit|dragon|snake|horse|goat|monkey|rooster|dog|pig)-[1-9][0-9]")))
        << code;
    t.RunUntil([] { return false; }, 120.0);
    EXPECT_TRUE(t.A.client->InRoom()); // a private room has no time limit

    // a wrong code: the title with its error, three seconds on
    t.With(t.B, [](MultiplayerManager& m) { m.JoinMatch("omega-pig-00"); });
    t.RunUntil([] { return false; }, 1.0);
    EXPECT_TRUE(Log::Contains("Failed to join Photon room: "));
    EXPECT_EQ(t.B.online->errorMessage, "Failed to join private match. Room code didn't work!");
    EXPECT_NE(t.B.online->errorTime, 0.0f);
    t.RunUntil([] { return false; }, 3.0);
    EXPECT_EQ(t.B.online->errorTime, 0.0f);

    t.With(t.B, [&](MultiplayerManager& m) { m.JoinMatch(code); });
    ASSERT_TRUE(
        t.RunUntil([&] { return t.Phase(t.A) == GamePhases::InitialSetup && t.Phase(t.B) == GamePhases::InitialSetup; }, 10.0));
    // the room keeps its creator's seed, and it is closed to a third device
    const Room* room = t.B.client->CurrentRoom();
    ASSERT_TRUE(room);
    EXPECT_EQ(PhotonExtensions::GetSeed(*room), PhotonExtensions::GetSeed(*t.A.client->CurrentRoom()));
    EXPECT_FALSE(room->IsOpen);
    auto third = std::make_shared<FakeNetworkingClient>(t.relay);
    AuthenticationValues v;
    v.AddAuthParameter("username", "C");
    third->SetAuthValues(v);
    third->ConnectUsingSettings(t.A.client->GameVersion());
    third->Service();
    ASSERT_TRUE(third->IsConnectedAndReady());
    EXPECT_TRUE(third->JoinRoom(code));
    third->Service();
    EXPECT_FALSE(third->InRoom());
    EXPECT_EQ(room->PlayerCount(), 2);
}

TEST(OnlineMatch, ARematchInTheSameRoomStaysIdenticalAndNoMoveOfTheFirstMatchLandsInTheSecond)
{
    TwoDevices t(60, 31);
    ASSERT_TRUE(t.MeetInPublicRoom(41, 42));
    ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended == 1 && t.B.watcher->Ended == 1; }, 30 * 60.0));
    const size_t firstMatchSnapshots = t.A.online->snapshots.size();
    const size_t firstMatchPlacements = t.A.OwnHandAfterDeploy.size();
    // a move of the first match that comes late, after the end: not kept for the next one
    t.With(t.A, [](MultiplayerManager& m) { m.SendMove(BattleMove::Deploy(0, Tag::PlayerCard1).Encode(), false); });
    t.A.OwnHandAfterDeploy.pop_back();
    ASSERT_TRUE(
        t.RunUntil([] { return Log::Contains("Move ignored: the match it belongs to is over", LogLevel::Warning); }, 2.0));
    t.With(t.A, [](MultiplayerManager& m) { m.AskForRematch(); });
    ASSERT_TRUE(t.RunUntil([] { return Log::Contains("Rematch requested"); }, 5.0));
    t.With(t.B, [](MultiplayerManager& m) {
        m.RespondToRematchRequest(true); // as the prompt's accept button does
        m.RestartMatch();
    });
    ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended == 2 && t.B.watcher->Ended == 2; }, 30 * 60.0));

    // the second match went on from the first: ids continue, and still the same on both devices
    const auto& a = t.A.online->snapshots;
    const auto& b = t.B.online->snapshots;
    EXPECT_GT(a.size(), firstMatchSnapshots + 4);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(GameplaySnapshot::FirstDifference(a[i], Mirrored(b[i])), "") << i;
    EXPECT_EQ(t.B.online->SnapshotResults.Mismatched, 0);
    EXPECT_GT(t.A.OwnHandAfterDeploy.size(), firstMatchPlacements + 3);
    ExpectSameHands(t.A.OwnHandAfterDeploy, t.B.OpponentHandAfterDeploy, "A's hand");
    ExpectSameHands(t.B.OwnHandAfterDeploy, t.A.OpponentHandAfterDeploy, "B's hand");
    EXPECT_FALSE(Log::Contains("Invalid move ignored"));
}

// Every match start takes each device's moves of the match before out of the room's cache, so
// a member coming back is replayed the current match only; the room is marked "MatchRunning"
// while a match is under way, so the relay can tell a drop out of a match from a leave after it.
TEST(OnlineMatch, EachMatchStartClearsTheCachedMovesAndTheRoomIsMarkedWhileAMatchRuns)
{
    TwoDevices t(60, 33);
    ASSERT_TRUE(t.MeetInPublicRoom(51, 52));
    auto room = [&]() -> const Room* { return t.A.client->CurrentRoom(); };
    auto running = [&] {
        const Room* r = room();
        return r && r->CustomProperties.value("MatchRunning", false);
    };
    auto matchesCached = [&] {
        std::set<int32_t> matches;
        for (const EventData& e : t.relay->CachedEvents(room() ? room()->Name : ""))
            if (e.Content.contains("move")) matches.insert(e.Content["move"].value("Match", -1));
        return matches;
    };
    ASSERT_TRUE(t.RunUntil(running, 60.0));
    ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended == 1 && t.B.watcher->Ended == 1; }, 30 * 60.0));
    ASSERT_TRUE(t.RunUntil([&] { return !running(); }, 5.0)) << "still marked after the game over";
    const auto first = matchesCached();
    ASSERT_EQ(first.size(), 1u);

    t.With(t.A, [](MultiplayerManager& m) { m.AskForRematch(); });
    ASSERT_TRUE(t.RunUntil([] { return Log::Contains("Rematch requested"); }, 5.0));
    t.With(t.B, [](MultiplayerManager& m) {
        m.RespondToRematchRequest(true);
        m.RestartMatch();
    });
    ASSERT_TRUE(t.RunUntil(running, 60.0));
    ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended == 2 && t.B.watcher->Ended == 2; }, 30 * 60.0));
    const auto second = matchesCached();
    ASSERT_EQ(second.size(), 1u) << "moves of the first match are still cached";
    EXPECT_NE(*second.begin(), *first.begin());
}

TEST(OnlineMatch, AMoveMadeInTheLastSecondOfItsTurnCountsOnBothDevices)
{
    // B runs behind (or at 4 fps far behind): its turn, and its own clock for it, start later than A sees
    for (const auto& [rateA, rateB] : {std::pair{60, 20}, std::pair{144, 4}, std::pair{60, 60}}) {
    SCOPED_TRACE(fmt::format("{0}/{1} fps", rateA, rateB));
    TwoDevices t(rateA, rateB);
    for (OnlineDevice* d : {&t.A, &t.B}) {
        d->online->SecondsUntilPlayerTimeOutDuringIntialSetup = 15;
        d->online->SecondsUntilPlayerTimeOut = 10;
    }
    ASSERT_TRUE(t.MeetInPublicRoom(51, 52));
    ASSERT_TRUE(t.RunUntil([&] { return t.B.watcher->FirstTurn != GamePhases::EmptyBoard; }, 60.0));
    t.B.autoplayer->SetEnabled(false);
    // the last seconds of B's own clock for its turn (a gesture at 4 fps takes a few frames): then B acts
    const auto bStillInTime = [&] {
        const TurnClock& own = t.B.online->PlayerClock();
        return own.Running() && own.Remaining() > 0.0 && own.Remaining() < 4.0;
    };
    ASSERT_TRUE(t.RunUntil([&] { return bStillInTime() || t.B.watcher->Ended > 0; }, 60.0));
    ASSERT_EQ(t.B.watcher->Ended, 0);
    t.B.autoplayer->SetEnabled(true);
    const int movesBefore = t.A.online->MovesApplied();
    t.RunUntil([&] { return t.A.online->MovesApplied() > movesBefore || t.A.watcher->Ended > 0; }, 20.0);
    // B moved in its time: A took the move instead of ending the match by its own, earlier clock
    EXPECT_EQ(t.A.watcher->Ended, 0);
    EXPECT_GT(t.A.online->MovesApplied(), movesBefore);
    }
}

TEST(OnlineMatch, BothSidesOutOfCardsAtOnceIsADrawOnBothDevices)
{
    TwoDevices t(60, 60);
    ASSERT_TRUE(t.MeetInPublicRoom(61, 62));
    ASSERT_TRUE(t.RunUntil(
        [&] { return t.A.watcher->FirstTurn != GamePhases::EmptyBoard && t.B.watcher->FirstTurn != GamePhases::EmptyBoard; },
        120.0));
    // the same board on both devices: every card of both sides gone, as when the last two destroy each other
    for (OnlineDevice* d : {&t.A, &t.B}) {
        d->autoplayer->SetEnabled(false);
        t.With(*d, [](MultiplayerManager&) {
            GameBoard::instance->Player->ClearDeck();
            GameBoard::instance->Enemy->ClearDeck();
            BoardManager::instance->DestroyAllCardsInPlay();
        });
    }
    Log::ClearCapture();
    ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended > 0 && t.B.watcher->Ended > 0; }, 60.0));
    EXPECT_EQ(Log::Count("Online match over: PlayerDefeated, a draw"), 2);
    EXPECT_FALSE(Log::Contains("won by"));
    for (OnlineDevice* d : {&t.A, &t.B}) {
        t.With(*d, [&](MultiplayerManager&) {
            const BoardManager::MultiplayerGameOver end = BoardManager::instance->LastMultiplayerGameOver;
            EXPECT_TRUE(end.Draw) << d->Name;
            EXPECT_EQ(end.Winner, 0) << d->Name;
            EXPECT_EQ(end.Reason, BoardManager::GameOverReason::PlayerDefeated) << d->Name;
        });
    }
}

TEST(OnlineMatch, ASilentOpponentIsClaimedOnlyAfterTheBackstopWhateverElseItSends)
{
    for (const auto& [rateA, rateB] : {std::pair{60, 60}, std::pair{4, 144}, std::pair{144, 20}}) {
        SCOPED_TRACE(fmt::format("{0}/{1} fps", rateA, rateB));
        TwoDevices t(rateA, rateB);
        for (OnlineDevice* d : {&t.A, &t.B}) {
            d->online->SecondsUntilPlayerTimeOutDuringIntialSetup = 15;
            d->online->SecondsUntilPlayerTimeOut = 5;
        }
        ASSERT_TRUE(t.MeetInPublicRoom(71, 72));
        // B's device goes quiet in its own turn as A sees it: no move and no time-out of its judge
        ASSERT_TRUE(t.RunUntil(
            [&] {
                const GamePhases p = t.Phase(t.A);
                return p == GamePhases::Enemy_AttackOpponent || p == GamePhases::Enemy_DeployToBattle;
            },
            120.0));
        t.B.autoplayer->SetEnabled(false);
        t.B.online->SetEnabled(false);
        double waitingFrom = -1.0, endedAt = -1.0;
        bool saidWaiting = false;
        double nextJunk = t.relay->Now;
        ASSERT_TRUE(t.RunUntil(
            [&] {
                if (waitingFrom < 0 && t.A.online->WaitingForOpponent()) waitingFrom = t.relay->Now;
                if (waitingFrom >= 0 && t.A.watcher->Ended == 0) {
                    saidWaiting = saidWaiting || t.With(t.A, [](MultiplayerManager&) {
                        const MultiplayerExt* timer = UIManager::instance->EnemyMultiplayer();
                        return timer->gameObject()->activeSelf() && timer->Timer->text == "Waiting for the opponent\u2026";
                    });
                }
                // junk and checksums from the silent side: none of it is the turn's word
                if (t.relay->Now >= nextJunk) {
                    nextJunk = t.relay->Now + 1.0;
                    t.With(t.B, [](MultiplayerManager& m) {
                        m.Client->RaiseEvent(99, NetValue::binary({1, 2, 3}), RaiseEventOptions{}, true);
                        m.Client->RaiseEvent(PhotonExtensions::CompareSnapshotEventCode, NetValue::binary({0}),
                                             RaiseEventOptions{}, true);
                    });
                }
                if (t.A.watcher->Ended > 0 && endedAt < 0) endedAt = t.relay->Now;
                return t.A.watcher->Ended > 0;
            },
            120.0));
        ASSERT_GE(waitingFrom, 0.0);
        EXPECT_TRUE(saidWaiting);
        EXPECT_GE(endedAt - waitingFrom, 30.0 - 0.5); // the backstop, not extended by the junk either
        EXPECT_LE(endedAt - waitingFrom, 30.0 + 1.0);
        const BoardManager::MultiplayerGameOver end =
            t.With(t.A, [](MultiplayerManager&) { return BoardManager::instance->LastMultiplayerGameOver; });
        EXPECT_EQ(end.Reason, BoardManager::GameOverReason::PlayerOutOfTime);
        EXPECT_EQ(end.Winner, 1);
    }
}

TEST(OnlineMatch, ATurnsClockRunsOnlyWhileItsPlayerCanAct)
{
    TwoDevices t(60, 60);
    for (OnlineDevice* d : {&t.A, &t.B}) d->online->SecondsUntilPlayerTimeOut = 10;
    ASSERT_TRUE(t.MeetInPublicRoom(81, 82));
    // a deploy phase opens with its hand being dealt: that time is not the player's
    ASSERT_TRUE(t.RunUntil([&] { return t.Phase(t.A) == GamePhases::Player_DeployToBattle; }, 240.0));
    t.A.autoplayer->SetEnabled(false);
    bool sawDeal = false;
    ASSERT_TRUE(t.RunUntil(
        [&] {
            const bool settled = t.With(
                t.A, [](MultiplayerManager&) { return BoardManager::instance->IsSettledIn(GamePhases::Player_DeployToBattle); });
            if (!settled && t.Phase(t.A) == GamePhases::Player_DeployToBattle) {
                sawDeal = true;
                EXPECT_DOUBLE_EQ(t.A.online->PlayerClock().Remaining(), 10.0);
            }
            return settled;
        },
        30.0));
    EXPECT_TRUE(sawDeal);
    // then it runs, on this device's own judgement, and ends the turn on both devices alike
    ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended > 0 && t.B.watcher->Ended > 0; }, 60.0));
    for (OnlineDevice* d : {&t.A, &t.B}) {
        const BoardManager::MultiplayerGameOver end =
            t.With(*d, [](MultiplayerManager&) { return BoardManager::instance->LastMultiplayerGameOver; });
        EXPECT_EQ(end.Reason, BoardManager::GameOverReason::PlayerOutOfTime) << d->Name;
        EXPECT_EQ(end.Winner, d == &t.A ? -1 : 1) << d->Name;
    }
    EXPECT_TRUE(std::find(t.B.Moves.begin(), t.B.Moves.end(), "got TimedOut -1/-1/-1/-1") != t.B.Moves.end());
}
