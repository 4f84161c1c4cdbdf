// The board digest both devices take, its checksum bytes on the wire, and the guest's comparison.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/match/GameplaySnapshot.h"
#include "online/match/MultiplayerManager.h"
#include "rules/battle/GameBoard.h"
#include "tests/online/TwoDevices.h"
#include "tests/support/BoardWorld.h"

namespace {

// Sets up a board whose two sides differ in filled slot, hand size and card values, so that mixing
// up sides or reading entries in the wrong order changes the result. Take receives only an id, so
// the board has to stand before a test calls it.
class GameplaySnapshotTest : public ::testing::Test {
protected:
    BoardWorld world;
    GameBoard* board = nullptr;
    GameObject* playerCard = nullptr;

    void SetUp() override
    {
        board = world.scene().CreateObject("GameBoard")->AddComponent<GameBoard>();
        board->Player = std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, "A", false, DeckType::Secret_Agent_Alfie);
        board->Enemy = std::make_shared<Player>(Characters::Major_Mittens, 2, "B", true, DeckType::Major_Mittens);
        playerCard = world.PutBattleCard(Tag::PlayerCard1, 5);
        world.PutBattleCard(Tag::EnemyCard3, 7);
        // Hand values rise with the index, 2, 3, 4 here and 8, 9 for the enemy, which lets a
        // single value show which card was read.
        for (int i = 0; i < 3; ++i) world.PutHandCard(false, i, 2 + i);
        for (int i = 0; i < 2; ++i) world.PutHandCard(true, i, 8 + i);
    }
    // Reads four bytes as a little-endian signed integer. The top byte is widened to unsigned
    // before its shift so that a set high bit does not overflow an int. There is no bounds check:
    // at + 3 must lie inside the vector.
    static int32_t IntAt(const std::vector<uint8_t>& b, size_t at)
    {
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
    }
};

TEST_F(GameplaySnapshotTest, TheChecksumOfAKnownBoardHasItsBytesInPlace)
{
    const GameplaySnapshot s = GameplaySnapshot::Take(7);
    const std::vector<uint8_t> b = s.ToChecksum();
    // An entry is 13 bytes, a flag and three integers. The fixed 98 are five integers (the id, two
    // card totals, two hand counts) and six slot entries: 20 + 78. Five hand cards add 65.
    ASSERT_EQ(b.size(), 163u); // 98 + 13 x (3 + 2)
    EXPECT_EQ(IntAt(b, 0), 7);
    EXPECT_EQ(IntAt(b, 4), board->Player->TotalCardCount());
    // player slot 1: a 5/5 Health card
    EXPECT_EQ(b[8], 0);
    // The entry begins with its flag at 8, where 0 means a card is present, so its integers follow
    // unaligned at 9, 13 and 17.
    EXPECT_EQ(IntAt(b, 9), 5);
    EXPECT_EQ(IntAt(b, 13), 5);
    EXPECT_EQ(IntAt(b, 17), static_cast<int32_t>(CardSuit::Health));
    // player slot 2, empty: 1 and twelve zeros
    const std::vector<uint8_t> empty(b.begin() + 21, b.begin() + 34);
    EXPECT_EQ(empty, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Three slot entries from 8 end at 8 + 39 = 47. The hand count takes four bytes, so the first
    // hand card starts at 51.
    EXPECT_EQ(IntAt(b, 47), 3); // the player's hand count, then its cards in order
    EXPECT_EQ(IntAt(b, 51 + 1), 2);
    EXPECT_EQ(IntAt(b, 51 + 2 * 13 + 1), 4);
    // The enemy half starts at 90, after three hand cards, and repeats the player's layout. This
    // offset moves with the size of the player's hand.
    const size_t enemy = 51 + 3 * 13;
    EXPECT_EQ(IntAt(b, enemy), board->Enemy->TotalCardCount());
    EXPECT_EQ(b[enemy + 4 + 26], 0); // enemy slot 3 (two entries on) holds the 7
    EXPECT_EQ(IntAt(b, enemy + 4 + 39), 2);

    // the digest records default values only, not damage the animations have yet to show
    BoardWorld::View(playerCard)->Card()->SetHealth(1);
    EXPECT_EQ(GameplaySnapshot::Take(7).GetHashCode(), s.GetHashCode());
    EXPECT_EQ(s.ToString(), "Snapshot(7," + std::to_string(s.PlayerCardCount) + "," + std::to_string(s.EnemyCardCount) + ",3,2)");
    EXPECT_EQ(s.PlayerCardsInPlay[0].ToString(), "Card(Health,5,5)");
    EXPECT_EQ(s.PlayerCardsInPlay[1].ToString(), "Null");
}

TEST_F(GameplaySnapshotTest, TheGuestComparesTheHostsChecksumInItsOwnView)
{
    auto* online = world.scene().CreateObject("MultiplayerManager")->AddComponent<MultiplayerManager>();
    std::vector<std::string> events;
    online->WritePlayerEvent = [&](const std::string& name) { events.push_back(name); };
    world.Frame();
    // Leaves id 0 as the sole local snapshot, which makes id 1 a point not yet reached and -1 one
    // that cannot exist.
    online->snapshots = {GameplaySnapshot::Take(0)};
    const GameplaySnapshot host = Mirrored(online->snapshots[0]); // the same board seen from the other device

    // Each change is made to a new copy of the host's snapshot, so the cases do not build on one
    // another.
    const auto with = [&](auto change) {
        GameplaySnapshot s = host;
        change(s);
        return s.ToChecksum();
    };
    std::vector<uint8_t> truncated = host.ToChecksum();
    truncated.pop_back();
    std::vector<uint8_t> hugeCount = host.ToChecksum();
    // The lowest byte of the player's hand count goes from 3 to 255, which promises 3315 bytes of
    // cards in a message of 163.
    hugeCount[47] = 0xff; // a hand count far beyond the bytes that follow

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
        const char* event; // none: nullptr
    };
    // Unreadable bytes are logged and counted but raise no player event, unlike the three cases
    // where a readable snapshot fails to match.
    const Case cases[] = {
        {"equal", host.ToChecksum(), "Snapshots match. All quiet", nullptr},
        {"ahead", with([](GameplaySnapshot& s) { s.Id = 1; }), "No corresponding snapshot found", "client_behind_master"},
        {"no such id", with([](GameplaySnapshot& s) { s.Id = -1; }), "Snapshot missing", "client_missing_snapshot"},
        {"drifted", with([](GameplaySnapshot& s) { s.PlayerCardsInHand[0].Attack = 9; }),
         "Remote and local snapshots do not match. Clients are out of sync.", "client_master_disagree"},
        {"truncated", truncated, "Unreadable snapshot checksum: 162 bytes", nullptr},
        {"count past the end", hugeCount, "Unreadable snapshot checksum", nullptr},
    };
    for (const Case& c : cases) {
        // Both records are emptied before each message. Otherwise the line logged for the
        // truncated bytes would also satisfy the case after it, which looks for the start of the
        // same text.
        Log::ClearCapture();
        events.clear();
        online->OnPhotonEvent(PhotonExtensions::CompareSnapshotEventCode, NetValue::binary(c.bytes), 1);
        EXPECT_TRUE(Log::Contains(c.line)) << c.what;
        EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{}) << c.what;
        if (std::string(c.what) == "drifted") {
            // a drift names where it is: the host's hand, on this device the enemy's, first card
            EXPECT_TRUE(
                Log::Contains("First difference (local vs remote): EnemyCardsInHand[0]: Card(Health,8,8) vs Card(Health,8,9)"));
        }
    }
    // The counters run on across all six messages, and the two malformed ones share Unreadable: 1
    // + 1 + 1 + 1 + 2.
    const MultiplayerManager::SnapshotCounts& n = online->SnapshotResults;
    EXPECT_EQ(n.Matched, 1);
    EXPECT_EQ(n.Behind, 1);
    EXPECT_EQ(n.Missing, 1);
    EXPECT_EQ(n.Mismatched, 1);
    EXPECT_EQ(n.Unreadable, 2);
}

} // namespace
