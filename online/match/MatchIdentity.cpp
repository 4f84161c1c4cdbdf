#include "online/match/MatchIdentity.h"

void MatchIdentity::NewRoom()
{
    match = -1;
    nextSequence = 0;
    lastTaken = -1;
}

void MatchIdentity::StartMatch()
{
    ++match;
    nextSequence = 0;
    lastTaken = -1;
}

MatchIdentity::Verdict MatchIdentity::OfEvent(int32_t eventMatch) const
{
    if (eventMatch < match) return Verdict::Earlier;
    if (eventMatch > match) return Verdict::Later;
    return Verdict::Current;
}

MatchIdentity::Verdict MatchIdentity::TakeMove(int32_t moveMatch, int32_t sequence)
{
    const Verdict v = OfEvent(moveMatch);
    if (v != Verdict::Current) return v;
    // the relay keeps one sender's order: a number not above the last is a repeat or a straggler
    if (sequence <= lastTaken) return Verdict::Stale;
    lastTaken = sequence;
    return Verdict::Current;
}
