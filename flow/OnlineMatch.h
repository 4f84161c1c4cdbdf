#pragma once
// What the phase machine needs to know of an online match: whether one is on, who hosts, who
// opens, the room's players. The online controller (online/match, above the phase machine) is
// one, and answers as the current device's controller.
#include <cstdint>
#include <string>
#include <vector>

#include "rules/Characters.h"

class OnlineMatch {
public:
    // One member of the room, as the match is built from it.
    struct Participant {
        Characters Character = Characters::None;
        int32_t Number = 0; // the member's number in the room
        std::string NickName;
        bool IsLocal = false;
    };

    OnlineMatch() = default;
    OnlineMatch(const OnlineMatch&) = delete;
    OnlineMatch& operator=(const OnlineMatch&) = delete;
    virtual ~OnlineMatch() = default;

    [[nodiscard]] virtual bool IsPlayingMultiplayer() const = 0;
    [[nodiscard]] virtual bool IsHost() const = 0;         // true outside a match; else the room's master client
    [[nodiscard]] virtual bool HasFlippedCoin() const = 0; // the coin animation has ended
    [[nodiscard]] virtual bool HostOpens() const = 0;      // the coin's result
    // The room's members starting with the local one, in the room's order; none outside a room.
    [[nodiscard]] virtual std::vector<Participant> ParticipantsFromLocal() const = 0;

    // The current device's controller, or null; set by the controller when it wakes.
    static inline OnlineMatch* (*Current)() = nullptr;
};
