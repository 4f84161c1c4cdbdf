#include "online/match/MultiplayerManager.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "flow/BoardManager.h"
#include "online/match/PhotonExtensions.h"
#include "online/menus/ConnectingToMatchManager.h"
#include "online/menus/MultiplayerGameOverManager.h"
#include "online/services/ConnectToPhoton.h"
#include "online/services/Networking.h"
#include "online/services/TurnManager.h"
#include "shell/MainMenu.h"

void MultiplayerManager::Awake()
{
    if (!ClaimInstance()) return;
    turnManager = gameObject()->GetComponent<TurnManager>();
    if (!turnManager) turnManager = gameObject()->AddComponent<TurnManager>();
}

void MultiplayerManager::Start()
{
    if (!Client) Client = Networking::Client();
    if (!Client) return;
    if (turnManager) turnManager->Attach(Client);
    Client->AddCallbackTarget(this);
    subscribedTo = Client.get();
    eventSubscription = Client->AddEventCallback([this](const EventData& e) { OnPhotonEvent(e.Code, e.Content, e.Sender); });
    if (!Client->IsConnected()) StartConnecting();
}

void MultiplayerManager::OnDestroy()
{
    if (Client && subscribedTo == Client.get()) {
        Client->RemoveCallbackTarget(this);
        Client->RemoveEventCallback(eventSubscription);
    }
    subscribedTo = nullptr;
    SingleInstance::OnDestroy();
}

void MultiplayerManager::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus || !Client || Client->IsConnected()) return;
    Log::Info("Reconnecting to Photon");
    StartConnecting();
}

void MultiplayerManager::StartConnecting()
{
    auto routine = std::make_shared<ConnectToPhoton>(Networking::Backend(), Client);
    StartCoroutine(routine->Connect());
}

bool MultiplayerManager::IsReady() const
{
    return Client && Client->IsConnectedAndReady(); // in a room too: the end-of-match buttons act there
}

std::vector<MultiplayerManager::Participant> MultiplayerManager::ParticipantsFromLocal() const
{
    std::vector<Participant> out;
    const Room* room = Client ? Client->CurrentRoom() : nullptr;
    if (!room) return out;
    const RoomMember* m = room->GetMember(Client->LocalPlayer().ActorNumber);
    for (size_t i = 0; m && i < room->Members.size(); ++i) {
        out.push_back(Participant{PhotonExtensions::GetCharacterType(*m), m->ActorNumber, m->NickName, m->IsLocal});
        m = room->GetNext(m->ActorNumber);
        if (m && m->IsLocal) break;
    }
    return out;
}

void MultiplayerManager::SendMove(const std::map<std::string, int32_t>& move, bool isTurnComplete)
{
    if (!IsPlayingMultiplayer() || !turnManager) return;
    turnManager->SendMove(NetValue(move), isTurnComplete);
}

void MultiplayerManager::FindMatch()
{
    Log::Info("Connecting to game");
}

void MultiplayerManager::CreateMatch()
{
    Log::Info("Creating game");
}

void MultiplayerManager::JoinMatch(const std::string& roomName)
{
    Log::Info("Joining private game: {0}", roomName);
}

std::string MultiplayerManager::RoomName() const
{
    const Room* room = Client ? Client->CurrentRoom() : nullptr;
    return room && !room->IsVisible ? room->Name : std::string();
}

void MultiplayerManager::ResetState()
{
    timeoutTime = 0.0;
    hasPlayerTimedOut = false;
    quickmatchTimeout = 0.0f;
    rematchStatus = RematchRequestStatus::None;
}

void MultiplayerManager::NavigateToGameplay()
{
    if (!IsPlayingMultiplayer()) return; // the match was left while the curtain came across
    if (ConnectingToMatchManager::instance) ConnectingToMatchManager::instance->Enable(false);
    if (BoardManager* board = BoardManager::instance) {
        board->GameType = GameStartEnum::Multiplayer;
        board->StartMultiplayer();
        board->SetupGame();
    }
}

void MultiplayerManager::ReturnToMainMenu()
{
    if (ConnectingToMatchManager::instance) ConnectingToMatchManager::instance->Enable(false);
    if (MultiplayerGameOverManager::instance) MultiplayerGameOverManager::instance->Enable(false);
    if (MainMenu::instance) MainMenu::instance->ReturnToMainMenu();
}

void MultiplayerManager::OnConnectedToMaster()
{
    Log::Info("Connected to Photon successfully");
}

void MultiplayerManager::OnFailedToConnect(DisconnectCause cause)
{
    Log::Error("Failed to connect to Photon: {0}", ToString(cause));
}

void MultiplayerManager::OnDisconnected(DisconnectCause cause)
{
    Log::Error("Disconnected from Photon: {0}", ToString(cause));
}

void MultiplayerManager::OnPhotonEvent(uint8_t eventCode, const NetValue& /*content*/, int32_t /*senderId*/)
{
    Log::Info("Event hit: {0}", eventCode);
    if (eventCode > PhotonExtensions::CompareSnapshotEventCode) return; // the turn manager's moves, and codes not ours
    // the rematch and snapshot answers come with the rest of the controller
    switch (eventCode) {
    case PhotonExtensions::PromptForRematchEventCode:
        PromptForRematch();
        break;
    case PhotonExtensions::AcceptRematchEventCode:
        OnRematchAnswer(true);
        break;
    case PhotonExtensions::DeclineRematchEventCode:
        OnRematchAnswer(false);
        break;
    default:
        break;
    }
}
