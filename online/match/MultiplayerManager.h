#pragma once
// The online match controller, as far as it is built: the relay connection (started on the
// first frame and again when focus returns while not connected), its connection callbacks, the
// event callback, the room's members for the match and the moves sent through the turn manager.
// Matchmaking and the turn protocol come with the rest of the controller; until then no online
// match plays unless a test sets the state below, so the phase machine takes its campaign branches.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/SingleInstance.h"
#include "online/services/NetworkingCallbacks.h"
#include "online/services/NetworkingClient.h"
#include "rules/Characters.h"

class TurnManager;

class MultiplayerManager : public SingleInstance<MultiplayerManager>, public NetworkingCallbacks {
public:
    // One member of the room, as the match is built from it.
    struct Participant {
        Characters Character = Characters::None;
        int32_t Number = 0; // the member's number in the room
        std::string NickName;
        bool IsLocal = false;
    };

    // lifecycle
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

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
    // connected to the relay's master server and not in a transition
    [[nodiscard]] bool IsReady() const;
    // The room's members starting with the local one, in the room's order; none outside a room.
    [[nodiscard]] std::vector<Participant> ParticipantsFromLocal() const;
    // A decision of the local player for the other device; outside an online match nothing is sent.
    void SendMove(const std::map<std::string, int32_t>& move, bool isTurnComplete);
    // matchmaking (the stand-in until the controller's rewrite: it only says what was asked)
    void FindMatch();
    void CreateMatch();
    void JoinMatch(const std::string& roomName);
    // the private room's code while in one; empty otherwise
    [[nodiscard]] std::string RoomName() const;

    // the match's timers and flags, as far as the end of a match clears them
    double timeoutTime = 0.0;       // relay-clock time the running turn timer ends; 0 = none
    bool hasPlayerTimedOut = false; // this match already ended by a time-out or a departure
    float quickmatchTimeout = 0.0f; // engine time a new public room stops waiting; 0 = none
    void ResetState();
    void NavigateToGameplay();
    void ReturnToMainMenu();

    // ==== end of a match (MultiplayerManagerEnd.cpp) =============================================
    // rematch, leaving, forfeit, the opponent leaving and the early-leaving penalty
    enum class RematchRequestStatus : int32_t {
        None = 0,            // no request: the only state in which one can be made
        RequestSent = 1,     // this device asked and waits
        RequestAccepted = 2, // accepted, by either side
        RequestDeclined = 3,
        NotPossible = 4, // the opponent has left
    };
    [[nodiscard]] RematchRequestStatus RematchStatus() const { return rematchStatus; }
    void AskForRematch();                        // event 0 to the other device
    void RespondToRematchRequest(bool isAccept); // event 1 or 2
    void PromptForRematch();                     // event 0 arrived: the rematch menu opens
    void OnRematchAnswer(bool accepted);         // event 1 (true) or 2 arrived
    void RestartMatch();                         // a new match in the same room, the generators continuing
    void QuitMatch();                            // leave for the title behind the curtain
    void QuitMatchInternal();                    // leave the room for good and forget the match
    void ForfeitMatch();                         // the penalty is the backend's; then QuitMatch
    void OnPlayerLeftRoom(const RoomMember& member) override;
    // False during the penalty, and while the penalty cannot be read (user data not loaded).
    [[nodiscard]] bool CanStartNewMatch() const;
    // ==== end of the end-of-match block ===========================================================

    // relay callbacks
    void OnConnectedToMaster() override;
    void OnFailedToConnect(DisconnectCause cause) override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnPhotonEvent(uint8_t eventCode, const NetValue& content, int32_t senderId);

    // The client this controller works with (the one Networking holds unless a test gives another).
    std::shared_ptr<NetworkingClient> Client;

private:
    void StartConnecting();

    RematchRequestStatus rematchStatus = RematchRequestStatus::None;
    TurnManager* turnManager = nullptr;
    NetworkingClient::Subscription eventSubscription = 0;
    NetworkingClient* subscribedTo = nullptr;
};
