#pragma once
// The relay connection's view of the game's backend client: the login state, the player id of
// the device login and the relay-token request.
#include "online/services/RelayTokenBackend.h"

class BackendRelayTokens : public RelayTokenBackend {
public:
    [[nodiscard]] bool IsClientLoggedIn() const override;
    [[nodiscard]] std::string CurrentPlayFabId() const override;
    void GetPhotonAuthenticationToken(const std::string& appId, std::function<void(const std::string& token)> onResult,
                                      std::function<void(const std::string& errorMessage)> onError) override;
};
