/*
 * Checks how PhotonExtensions derives random generators from a room's seed, and how a member's
 * character and stage reach the other device. Two clients meet in a room with a known seed,
 * Networking::Use picks which of them the static calls act for, and the draws are compared with a
 * RandomNumbers built by hand from the expected seed. That choice and the generator cache outlast
 * a single call, so the fixture flushes the cache around each test and DrawsOn flushes it again
 * for each device.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "online/match/PhotonExtensions.h"
#include "rules/MyExtensions.h"
#include "tests/online/OnlineFixture.h"

namespace {

// Drawing moves the generator on, so two sequences match only if both generators stand at the same
// point; the comparisons below therefore use generators nobody has drawn from yet.
std::vector<int32_t> Draw(const std::shared_ptr<RandomNumbers>& r, int n = 8)
{
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(r->Next(0, 1000000));
    return out;
}

class PhotonExtensionsTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    TwoClients net;
    void SetUp() override { PhotonExtensions::FlushRandomCache(); }
    void TearDown() override
    {
        Networking::Use(nullptr);
        PhotonExtensions::FlushRandomCache();
    }
    // what one device draws for these ids, starting from a fresh cache
    std::vector<std::vector<int32_t>> DrawsOn(const std::shared_ptr<NetworkingClient>& device, std::initializer_list<int32_t> ids)
    {
        Networking::Use(device);
        // Both devices share one process and one cache here. Without this flush the second device
        // would be handed the first one's generators, already eight draws along.
        PhotonExtensions::FlushRandomCache();
        std::vector<std::vector<int32_t>> out;
        for (int32_t id : ids) out.push_back(Draw(PhotonExtensions::GetRandom(id)));
        return out;
    }
};

TEST_F(PhotonExtensionsTest, TwoDevicesInOneRoomDrawTheSameForAnIdAndDifferentlyForIds1And2)
{
    net.MeetIn(123456);
    const auto onA = DrawsOn(net.a, {1, 2});
    const auto onB = DrawsOn(net.b, {1, 2});
    EXPECT_EQ(onA, onB);
    EXPECT_NE(onA[0], onA[1]);
    EXPECT_EQ(onA[0], Draw(std::make_shared<RandomNumbers>(123457))); // the creator: seed + 1
    EXPECT_EQ(onA[1], Draw(std::make_shared<RandomNumbers>(123456)));
    EXPECT_TRUE(Log::Contains("Setting seed 123457 for player 1"));
}

TEST_F(PhotonExtensionsTest, OneGeneratorPerIdUntilTheRoomSeedChangesThenEveryPlayerFollowsIt)
{
    net.MeetIn(50);
    Networking::Use(net.a);
    const auto first1 = PhotonExtensions::GetRandom(1);
    const auto first2 = PhotonExtensions::GetRandom(2);
    EXPECT_EQ(PhotonExtensions::GetRandom(1), first1);
    net.a->SetRoomProperties({{"Seed", 900}});
    // The new seed has to be delivered before GetRandom is asked again; the generators fetched
    // above belong to seed 50.
    net.Service();
    const auto after1 = PhotonExtensions::GetRandom(1);
    const auto after2 = PhotonExtensions::GetRandom(2);
    EXPECT_NE(after1, first1);
    EXPECT_NE(after2, first2); // not the old generator left over for the second id
    EXPECT_EQ(Draw(after1), Draw(std::make_shared<RandomNumbers>(901)));
    EXPECT_EQ(Draw(after2), Draw(std::make_shared<RandomNumbers>(900)));
}

TEST_F(PhotonExtensionsTest, TheRoomWideGeneratorIsTheSameOnBothDevicesAndFollowsANewRoom)
{
    net.MeetIn(77);
    Networking::Use(net.a);
    const auto coinA = Draw(PhotonExtensions::GetRoomRandom());
    EXPECT_TRUE(Log::Contains("Creating room-wide RNG: 77"));
    EXPECT_EQ(coinA, Draw(std::make_shared<RandomNumbers>(77)));
    net.a->SetRoomProperties({{"Seed", 78}});
    net.Service();
    EXPECT_EQ(Draw(PhotonExtensions::GetRoomRandom()), Draw(std::make_shared<RandomNumbers>(78)));
}

TEST_F(PhotonExtensionsTest, OutsideARoomEveryRequestIsTheSharedGenerator)
{
    Networking::Use(net.a); // connected, not in a room
    EXPECT_EQ(PhotonExtensions::GetRandom(1), MyExtensions::Random());
    EXPECT_EQ(PhotonExtensions::GetRoomRandom(), MyExtensions::Random());
    Networking::Use(nullptr);
    EXPECT_EQ(PhotonExtensions::GetRandom(2), MyExtensions::Random());
}

TEST(PhotonExtensionsSeed, PlayerSeedsAddTheIdsParityWithoutPassingTheLargest32BitNumber)
{
    struct Case {
        int32_t room, id, expected;
    };
    // An odd id shifts the seed by one and an even id leaves it, so 100 gives 101 for id 1 and 100
    // for id 2. For id -1 the remainder is -1, hence 99. At 2147483646 an odd id goes down to
    // 2147483645 instead of up.
    const Case cases[] = {
        {100, 1, 101}, {100, 2, 100}, {2147483646, 1, 2147483645}, {2147483646, 2, 2147483646}, {0, 3, 1}, {100, -1, 99},
    };
    for (const Case& c : cases) EXPECT_EQ(PhotonExtensions::PlayerSeed(c.room, c.id), c.expected) << c.room << " " << c.id;
}

TEST_F(PhotonExtensionsTest, CharacterAndStageTravelAsPlayerPropertiesToTheOtherMember)
{
    Networking::Use(net.a);
    PhotonExtensions::SetCharacterType(net.a->LocalPlayer(), Characters::Captain_Cuddles); // before joining
    net.MeetIn(5);
    PhotonExtensions::SetStageType(net.a->LocalPlayer(), static_cast<Stage>(2));
    net.Service();
    const RoomMember* aSeenByB = net.b->CurrentRoom()->GetMember(net.a->LocalPlayer().ActorNumber);
    // Stops here on null, because the next lines dereference the member.
    ASSERT_NE(aSeenByB, nullptr);
    EXPECT_EQ(PhotonExtensions::GetCharacterType(*aSeenByB), Characters::Captain_Cuddles);
    EXPECT_EQ(PhotonExtensions::GetStageType(*aSeenByB), static_cast<Stage>(2));
}

} // namespace
