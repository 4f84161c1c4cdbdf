#pragma once
// Where the game finds its networking client and the backend that admits it to the relay: the
// ones the app made at start, or the fakes a test put in. None until set; online play then
// stays idle.
#include <memory>

#include "online/services/NetworkingClient.h"
#include "online/services/RelayTokenBackend.h"

class Networking {
public:
    [[nodiscard]] static const std::shared_ptr<NetworkingClient>& Client();
    static void Use(std::shared_ptr<NetworkingClient> client);
    [[nodiscard]] static const std::shared_ptr<RelayTokenBackend>& Backend();
    static void UseBackend(std::shared_ptr<RelayTokenBackend> backend);
};
