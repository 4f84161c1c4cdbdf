#pragma once
// Joins the backend login to the relay: waits for the login, asks the backend for a relay
// token (retrying after 1, 2 and 4 s), hands the token and the player id to the networking
// client as its auth values and tells it to connect. Whether the relay then answers is the
// networking client's callbacks' business.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "online/services/NetworkingClient.h"
#include "online/services/RelayTokenBackend.h"

class ConnectToPhoton : public std::enable_shared_from_this<ConnectToPhoton> {
public:
    enum class ConnectionStatus : int32_t { None = 0, Connecting = 1, Connected = 2, FailedToConnect = 3 };

    static constexpr int MaxAttempts = 3;         // retries after a failed token request
    static constexpr float BaseTimeToWait = 2.0f; // a retry waits this to the power of the retries made, seconds

    // Make it with std::make_shared: the routine keeps it alive while it runs.
    ConnectToPhoton(std::shared_ptr<RelayTokenBackend> backend, std::shared_ptr<NetworkingClient> client);

    // The resumable routine; the caller runs it on its own scene object.
    [[nodiscard]] Routine Connect();
    void ConnectInternal();
    void OnPlayFabError(const std::string& errorMessage);
    void OnPhotonTokenReady(const std::string& token);

    [[nodiscard]] ConnectionStatus Status() const { return status; }
    [[nodiscard]] int FailedAttempts() const { return failedAttempts; }

    // "PLAYERNAME" and a number from 0 to 99
    [[nodiscard]] static std::string RandomNickName();

private:
    std::shared_ptr<RelayTokenBackend> backend;
    std::shared_ptr<NetworkingClient> client;
    int failedAttempts = 0;
    bool isRequestPending = false;
    ConnectionStatus status = ConnectionStatus::None;
};
