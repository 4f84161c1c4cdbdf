/*
 * Checks that a dropped member stays in the room as inactive until 60 seconds have passed on the
 * relay's clock.
 */
#include <gtest/gtest.h>

#include "tests/online/OnlineFixture.h"

namespace {

TEST(FakeRelayTimeToLive, ADroppedMemberLeavesOnlyWhenItsTimeToLiveRunsOut)
{
    TwoClients net;
    net.MeetIn(9);
    net.b->DropConnection();
    net.Service();
    const Room* room = net.a->CurrentRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->GetMember(2), nullptr);
    EXPECT_TRUE(room->GetMember(2)->IsInactive);
    // At 59 seconds both members still count; one more second makes 60 and removes the dropped
    // one.
    net.relay->Now += 59.0;
    net.relay->ExpireInactive();
    net.Service();
    EXPECT_EQ(net.a->CurrentRoom()->PlayerCount(), 2);
    net.relay->Now += 1.0;
    net.relay->ExpireInactive();
    net.Service();
    EXPECT_EQ(net.a->CurrentRoom()->PlayerCount(), 1);
    EXPECT_TRUE(net.a->IsMasterClient());
}

} // namespace
