/*
 * Passes the relay connection's questions on to the current backend client or the device login and
 * keeps no state; the client is looked up again on each call that needs it, so it can be missing
 * once and present the next time.
 */
#include "online/services/BackendRelayTokens.h"

#include "online/services/BackendClient.h"
#include "online/services/PlayFabAuth.h"

bool BackendRelayTokens::IsClientLoggedIn() const
{
    const BackendClient* client = BackendClient::Current();
    return client && client->IsClientLoggedIn();
}

std::string BackendRelayTokens::CurrentPlayFabId() const
{
    return PlayFabAuth::CurrentPlayFabId();
}

void BackendRelayTokens::GetPhotonAuthenticationToken(const std::string& appId, std::function<void(const std::string&)> onResult,
                                                      std::function<void(const std::string&)> onError)
{
    BackendClient* client = BackendClient::Current();
    // With no client, onError runs before this call returns, so a caller must be ready for the
    // answer before it asks.
    if (!client) {
        onError("no backend is set up");
        return;
    }
    client->GetRelayToken(
        appId, [onResult](const std::string& token, int64_t /*expiresAt*/) { onResult(token); },
        [onError](const BackendError& e) { onError(e.ErrorMessage); });
}
