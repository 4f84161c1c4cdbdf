/*
 * Runs the token request as a resumable loop that meets its callbacks in two fields:
 * isRequestPending holds the loop while a request is out, and status says how it ended. Connect
 * drives the loop, ConnectInternal sends one request, and OnPhotonTokenReady or OnPlayFabError
 * writes both fields. The answer may come inside the request call or frames later; the loop
 * handles both alike.
 */
#include "online/services/ConnectToPhoton.h"

#include <chrono>
#include <cmath>
#include <random>

#include "engine/Application.h"
#include "engine/Log.h"
#include "online/services/Constants.h"

ConnectToPhoton::ConnectToPhoton(std::shared_ptr<RelayTokenBackend> b, std::shared_ptr<NetworkingClient> c)
    : backend(std::move(b)), client(std::move(c))
{
}

std::string ConnectToPhoton::RandomNickName()
{
    // not the rules' shared source: a name must not move the campaign's draws
    static std::minstd_rand engine{std::random_device{}()};
    return "PLAYERNAME" + std::to_string(std::uniform_int_distribution<int>(0, 99)(engine));
}

Routine ConnectToPhoton::Connect()
{
    // Kept in the coroutine's frame, so the object survives each suspension even when its owner
    // lets go of it.
    const std::shared_ptr<ConnectToPhoton> keep = shared_from_this();
    while (!backend || !backend->IsClientLoggedIn()) co_await NextFrame();
    Log::Info("Requesting Photon token from PlayFab");
    const auto started = std::chrono::steady_clock::now();
    status = ConnectionStatus::Connecting;
    while (status == ConnectionStatus::Connecting) {
        ConnectInternal();
        while (isRequestPending) co_await NextFrame();
        if (status != ConnectionStatus::FailedToConnect) continue;
        // failedAttempts counts the retries made, not the failures: the first request fails at 0,
        // the retries at 1, 2 and 3, and the last of these ends the loop.
        if (failedAttempts >= MaxAttempts) {
            Log::Error("Failed to connect to Photon after {0} attempts. Aborting", MaxAttempts);
            break;
        }
        // The wait uses the count before it is raised: 2 to the power 0, 1 and 2 gives 1, 2 and 4
        // seconds.
        co_await WaitForSeconds{std::pow(BaseTimeToWait, static_cast<float>(failedAttempts))};
        ++failedAttempts;
        status = ConnectionStatus::Connecting;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (status == ConnectionStatus::Connected) Log::Info("Connected to Photon in {0} seconds", elapsed);
    else Log::Info("Failed to connect to Photon in {0} seconds", elapsed);
}

void ConnectToPhoton::ConnectInternal()
{
    Log::Info("Attempting to get token for Photon");
    // Set before the request because the backend may call back inside it; set afterwards, it would
    // overwrite the callback's false and the loop would wait for ever.
    isRequestPending = true;
    // The callbacks hold only a weak reference, so a late answer to a destroyed object is dropped
    // instead of reaching freed memory.
    const std::weak_ptr<ConnectToPhoton> self = weak_from_this();
    backend->GetPhotonAuthenticationToken(
        client ? client->AppId() : std::string(),
        [self](const std::string& token) {
            if (auto s = self.lock()) s->OnPhotonTokenReady(token);
        },
        [self](const std::string& message) {
            if (auto s = self.lock()) s->OnPlayFabError(message);
        });
}

void ConnectToPhoton::OnPlayFabError(const std::string& errorMessage)
{
    Log::Error("Failed to get PlayFab token for Photon: {0}", errorMessage);
    isRequestPending = false;
    status = ConnectionStatus::FailedToConnect;
}

void ConnectToPhoton::OnPhotonTokenReady(const std::string& token)
{
    AuthenticationValues values;
    values.AuthType = CustomAuthenticationType::Custom;
    values.AddAuthParameter(Constants::PlayFabAuthUsernameParameterName, backend->CurrentPlayFabId());
    values.AddAuthParameter(Constants::PlayFabAuthTokenParameterName, token);
    Log::Info("Retrieved the Photon token from PlayFab"); // the token itself admits this device: never logged
    const std::string version = Application::version();
    if (client) {
        // The auth values must be in place before ConnectUsingSettings: FakeNetworkingClient, for
        // one, decides on admission inside that call.
        client->SetAuthValues(std::move(values));
        Log::Info("Connecting to Photon using settings: {0}", version);
        client->SetNickName(RandomNickName());
        client->SetKeepAliveInBackground(60.0f);
        client->ConnectUsingSettings(version);
    }
    isRequestPending = false;
    // Connected means here that the token arrived and was handed over; it is set without waiting
    // for the relay.
    status = ConnectionStatus::Connected;
}
