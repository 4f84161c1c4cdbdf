// The full digest of a snapshot point: its bytes, the guest's reading of them, and whole matches
// in which it must agree, or must catch the one field that does not.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "online/match/MatchDigest.h"
#include "rules/Card.h"
#include "tests/online/TwoDevices.h"

namespace {

MatchDigest::CardState CardOf(int32_t suit, int32_t health, int32_t attack, int32_t sleep = 0, std::vector<int32_t> effects = {})
{
    MatchDigest::CardState c;
    c.Present = 1;
    c.Suit = suit;
    c.DefaultHealth = c.Health = health;
    c.DefaultAttack = c.Attack = attack;
    c.Sleep = sleep;
    c.Effects = std::move(effects);
    return c;
}

// a small digest in the host's view: its own side has a sleeping card and a hand, the guest's a pile
MatchDigest HostDigest()
{
    MatchDigest d;
    d.At = {2, 2048 + 3, 1, 5, 4};
    d.HostGoesFirst = 1;
    d.RoomDraws = 2;
    d.Player.Id = 1;
    d.Player.CardCount = 27;
    d.Player.GeneratorSeed = 77;
    d.Player.GeneratorDraws = 40;
    d.Player.Slots[1] = CardOf(7, 5, 3, 2, {1});
    d.Player.Hand = {CardOf(1, 9, 0), CardOf(7, 4, 4)};
    d.Enemy.Id = 2;
    d.Enemy.CardCount = 25;
    d.Enemy.DrawPile = {CardOf(7, 6, 6), CardOf(5, 9, 0)};
    return d;
}

struct Rates {
    int A, B;
};
constexpr Rates FrameRates[] = {{60, 60}, {4, 144}, {144, 20}};

std::vector<CardSuit> OpeningSuits()
{
    std::vector<CardSuit> out;
    for (Tag tag : {Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3, Tag::EnemyCard1, Tag::EnemyCard2, Tag::EnemyCard3})
        if (const std::shared_ptr<Card> c = UIManager::instance->GetBattleCardInstanceCard(tag)) out.push_back(c->Suit);
    return out;
}

bool Has(const std::vector<CardSuit>& suits, CardSuit s)
{
    return std::find(suits.begin(), suits.end(), s) != suits.end();
}

} // namespace

TEST(MatchDigest, TheGuestReadsTheHostsBytesInItsOwnViewAndNamesTheFirstDifference)
{
    const MatchDigest host = HostDigest();
    const std::optional<MatchDigest> read = MatchDigest::FromBytesMirrored(host.ToBytes());
    ASSERT_TRUE(read.has_value());
    // the host's side is the guest's enemy, its turn the guest's opponent's
    EXPECT_EQ(read->At.Turn, -1);
    EXPECT_EQ(read->At.PlayerMoves, 4);
    EXPECT_EQ(read->At.EnemyMoves, 5);
    EXPECT_EQ(read->Enemy.Slots[1].Sleep, 2);
    EXPECT_EQ(read->Player.DrawPile.size(), 2u);

    // the guest's own digest of the same point is the host's seen from the other side
    const MatchDigest& guest = *read;
    EXPECT_EQ(MatchDigest::FirstDifference(guest, *read), "");
    struct Case {
        const char* What;
        void (*Change)(MatchDigest&);
        const char* Difference;
    };
    const Case cases[] = {
        {"a card asleep on one device only", [](MatchDigest& d) { d.Enemy.Slots[1].Sleep = 0; }, "Enemy.Slots[1].Sleep: 0 vs 2"},
        {"pending damage", [](MatchDigest& d) { d.Enemy.Hand[0].PendingDamage = 3; }, "Enemy.Hand[0].PendingDamage: 3 vs 0"},
        {"a pile in another order", [](MatchDigest& d) { std::swap(d.Player.DrawPile[0], d.Player.DrawPile[1]); },
         "Player.DrawPile[0].Suit: 5 vs 7"},
        {"a generator further on", [](MatchDigest& d) { d.Enemy.GeneratorDraws = 41; }, "Enemy.GeneratorDraws: 41 vs 40"},
        {"another coin", [](MatchDigest& d) { d.HostGoesFirst = 0; }, "HostGoesFirst: 0 vs 1"},
        {"an effect more", [](MatchDigest& d) { d.Enemy.Slots[1].Effects.push_back(3); }, "Enemy.Slots[1].Effects.Count: 2 vs 1"},
        {"another match", [](MatchDigest& d) { d.At.Match = 1; }, "Match: 1 vs 2"},
    };
    for (const Case& c : cases) {
        MatchDigest changed = guest;
        c.Change(changed);
        EXPECT_EQ(MatchDigest::FirstDifference(changed, *read), c.Difference) << c.What;
    }

    // bytes that end early, or whose count promises more than follows, are not read
    std::vector<uint8_t> bytes = host.ToBytes();
    std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(MatchDigest::FromBytesMirrored(shorter).has_value());
    std::vector<uint8_t> hugeCount = bytes;
    hugeCount[7 * 4 + 4 * 4 + 3 * 40 + 3] = 0x7f; // the host's hand count, far past the end
    EXPECT_FALSE(MatchDigest::FromBytesMirrored(hugeCount).has_value());
    bytes.push_back(0);
    EXPECT_FALSE(MatchDigest::FromBytesMirrored(bytes).has_value());
}

TEST(MatchDigest, TwoDevicesAgreeAtEveryPointOnceTheQueueHasPlayedItsAbilityPass)
{
    for (const Rates& r : FrameRates) {
        const std::string label = std::to_string(r.A) + "/" + std::to_string(r.B) + " fps";
        TwoDevices t(r.A, r.B);
        ASSERT_TRUE(t.MeetInPublicRoom(176, 177)) << label;
        // the reveal's ability pass gives effects; the first digest must wait for it on both devices
        ASSERT_TRUE(t.RunUntil([&] { return t.B.online->digests.size() == 1; }, 120.0)) << label;
        const std::vector<CardSuit> opening = t.With(t.B, [](MultiplayerManager&) { return OpeningSuits(); });
        ASSERT_TRUE(Has(opening, CardSuit::Catnip) && Has(opening, CardSuit::Cheese)) << label;
        ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended > 0 && t.B.watcher->Ended > 0; }, 30 * 60.0)) << label;
        t.RunUntil([] { return false; }, 1.0);
        const MultiplayerManager::DigestCounts& n = t.B.online->DigestResults;
        EXPECT_GT(n.Matched, 4) << label;
        EXPECT_EQ(n.Matched + n.Uncompared, static_cast<int>(t.A.online->digests.size())) << label;
        EXPECT_LE(n.Uncompared, 1) << label; // at most the last, when the match ended before its queue got there
        EXPECT_EQ(n.Mismatched, 0) << label;
        EXPECT_EQ(n.Unreadable, 0) << label;
        EXPECT_EQ(t.A.online->DigestResults.Matched, 0) << label; // the host never compares
    }
}

TEST(MatchDigest, OneCardAsleepOnOneDeviceOnlyIsCaughtAtTheNextSnapshot)
{
    TwoDevices t(60, 37);
    ASSERT_TRUE(t.MeetInPublicRoom(176, 177));
    ASSERT_TRUE(t.RunUntil([&] { return t.B.online->DigestResults.Matched == 2; }, 300.0));
    Log::ClearCapture();
    const int32_t next = t.B.online->digests.back().At.Snapshot + 1;
    // the guest's own first battle card falls asleep there, and nowhere else
    t.With(t.B, [](MultiplayerManager&) {
        for (Tag tag : {Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3}) {
            if (const std::shared_ptr<Card> c = UIManager::instance->GetBattleCardInstanceCard(tag); c && !c->Exhausted()) {
                c->Exhaust(2);
                return;
            }
        }
        FAIL() << "no awake card";
    });
    ASSERT_TRUE(t.RunUntil([&] { return t.B.online->DigestResults.Mismatched > 0 || t.B.watcher->Ended > 0; }, 300.0));
    EXPECT_EQ(t.B.online->DigestResults.Mismatched, 1);
    EXPECT_TRUE(Log::Contains(fmt::format("Full digests differ at snapshot {0}, first at Player.", next), LogLevel::Error));
    EXPECT_TRUE(Log::Contains(".Sleep: ", LogLevel::Error));
    // the described checksum does not see it
    EXPECT_EQ(t.B.online->SnapshotResults.Mismatched, 0);
}

TEST(MatchDigest, ChecksumsOfAnEarlierMatchAndAFloodOfJunkCostABoundedNumberOfReports)
{
    TwoDevices t(60, 60);
    int reports = 0;
    t.B.online->WritePlayerEvent = [&](const std::string&) { ++reports; };
    ASSERT_TRUE(t.MeetInPublicRoom(176, 177));
    ASSERT_TRUE(t.RunUntil([&] { return t.B.online->DigestResults.Matched == 1; }, 120.0));
    Log::ClearCapture();
    t.With(t.A, [](MultiplayerManager& m) {
        GameplaySnapshot junk = m.snapshots.back();
        for (int i = 0; i < 120; ++i) {
            junk.Id = (i % 2 == 0) ? 3 + i : -1; // points never reached, and no point at all
            m.Client->RaiseEvent(PhotonExtensions::CompareSnapshotEventCode, NetValue::binary(junk.ToChecksum()), RaiseEventOptions{},
                                 true);
            m.Client->RaiseEvent(PhotonExtensions::FullDigestEventCode, NetValue::binary({1, 2, 3}), RaiseEventOptions{}, true);
        }
    });
    ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended > 0 && t.B.watcher->Ended > 0; }, 30 * 60.0));
    EXPECT_EQ(t.B.online->DigestResults.Unreadable, 120);
    EXPECT_LE(reports, MultiplayerManager::MaxReportsPerMatch);
    EXPECT_TRUE(Log::Contains("not sent: 8 already sent in this match", LogLevel::Warning));
}
