#include "online/match/MatchIdentity.h"

#include <gtest/gtest.h>

namespace {

using V = MatchIdentity::Verdict;

TEST(MatchIdentity, MovesAndEventsAreSortedByTheirMatchAndNumber)
{
    MatchIdentity id;
    id.NewRoom();
    // before this device has begun the room's first match, the opponent may already play it
    EXPECT_EQ(id.TakeMove(0, 0), V::Later);
    EXPECT_EQ(id.OfEvent(0), V::Later);
    id.StartMatch();
    struct Step {
        int32_t Match, Sequence;
        V Expected;
        const char* What;
    };
    const Step firstMatch[] = {
        {0, 0, V::Current, "the first move"},
        {0, 0, V::Stale, "the same move again"},
        {0, 2, V::Current, "a gap is no reason to refuse the next one"},
        {0, 1, V::Stale, "one that comes after a later one"},
        {0, 3, V::Current, "the next legal one after a refused one"},
        {1, 0, V::Later, "the next match, begun on the other device"},
    };
    for (const Step& s : firstMatch) EXPECT_EQ(id.TakeMove(s.Match, s.Sequence), s.Expected) << s.What;
    EXPECT_EQ(id.LastTaken(), 3); // what was not taken left the count alone

    EXPECT_EQ(id.NextSequence(), 0);
    EXPECT_EQ(id.NextSequence(), 1);
    id.StartMatch();
    EXPECT_EQ(id.Match(), 1);
    EXPECT_EQ(id.NextSequence(), 0); // each match numbers its messages from 0
    EXPECT_EQ(id.TakeMove(0, 9), V::Earlier);
    EXPECT_EQ(id.OfEvent(0), V::Earlier);
    EXPECT_EQ(id.TakeMove(1, 0), V::Current);

    id.NewRoom();
    EXPECT_EQ(id.Match(), -1);
    EXPECT_EQ(id.OfEvent(0), V::Later);
}

} // namespace
