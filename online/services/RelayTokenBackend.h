#pragma once
// What the relay connection needs from the backend: whether the device is logged in, who it is,
// and a relay token. One callback of the request runs later, on the main thread.
#include <functional>
#include <string>

class RelayTokenBackend {
public:
    virtual ~RelayTokenBackend() = default;
    [[nodiscard]] virtual bool IsClientLoggedIn() const = 0;
    [[nodiscard]] virtual std::string CurrentPlayFabId() const = 0;
    virtual void GetPhotonAuthenticationToken(const std::string& appId, std::function<void(const std::string& token)> onResult,
                                              std::function<void(const std::string& errorMessage)> onError) = 0;
};
