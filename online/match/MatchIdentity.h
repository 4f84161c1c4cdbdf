#pragma once
// Where this device stands in its room: the number of the match it plays (0 for the room's first,
// counting every start, rematches included), the number of the next message it sends in that
// match, and the last message number it took from the opponent in it. Both devices count alike,
// because each starts every match of the room exactly once; so an event names its match, and a
// move its place in the match, and every receiver sorts them the same way:
//
//   an event of an earlier match ........ dropped: that match is over on both devices
//   an event of a later match ........... held: the other device started it first
//   a move that repeats or comes late ... dropped: its number is not above the last taken
//
// Sections: the room's matches · sending · receiving
#include <cstdint>

class MatchIdentity {
public:
    enum class Verdict {
        Current, // of the match this device plays (or has just ended)
        Earlier, // of a match before it
        Later,   // of a match this device has not started yet
        Stale,   // a move of the current match whose number is not above the last one taken
    };

    // the room's matches
    void NewRoom();    // no match started in it yet
    void StartMatch(); // the next match of the room begins; message numbers start anew
    [[nodiscard]] int32_t Match() const { return match; } // -1 before the room's first match

    // sending
    [[nodiscard]] int32_t NextSequence() { return nextSequence++; }
    [[nodiscard]] int32_t Sent() const { return nextSequence; } // messages sent in this match

    // receiving
    [[nodiscard]] Verdict OfEvent(int32_t eventMatch) const;
    // A move's place: Current takes it (its number becomes the last taken), anything else leaves
    // the count as it was.
    [[nodiscard]] Verdict TakeMove(int32_t moveMatch, int32_t sequence);
    [[nodiscard]] int32_t LastTaken() const { return lastTaken; } // -1 before the first

private:
    int32_t match = -1;
    int32_t nextSequence = 0;
    int32_t lastTaken = -1;
};
