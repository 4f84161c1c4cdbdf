#pragma once
// Stand-in for the online controller until it lands: no online match plays unless a test sets
// the state below, so the phase machine takes its campaign branches.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/SingleInstance.h"
#include "rules/Characters.h"

class MultiplayerManager : public SingleInstance<MultiplayerManager> {
public:
    // One member of the room, as the match is built from it.
    struct Participant {
        Characters Character = Characters::None;
        int32_t Number = 0; // the member's number in the room
        std::string NickName;
        bool IsLocal = false;
    };

    void Awake() override { ClaimInstance(); }

    // the room's state as the stand-in holds it
    bool PlayingMultiplayer = false;
    bool Host = false;
    bool PublicRoom = false;
    bool HostFirst = false;
    bool CoinFlipped = false;

    [[nodiscard]] bool IsPlayingMultiplayer() const { return PlayingMultiplayer; }
    [[nodiscard]] bool IsHost() const { return Host; }
    [[nodiscard]] bool IsPublicRoom() const { return PublicRoom; }
    [[nodiscard]] bool HostGoesFirst() const { return HostFirst; }
    [[nodiscard]] bool HasFlippedCoin() const { return CoinFlipped; }
    // The room's members starting with the local one, in the room's order.
    [[nodiscard]] std::vector<Participant> ParticipantsFromLocal() const { return {}; }
    // A decision of the local player for the other device; outside an online match nothing is sent.
    void SendMove(const std::map<std::string, int32_t>& /*move*/, bool /*isTurnComplete*/) { }
};
