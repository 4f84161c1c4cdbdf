#pragma once
// Hands the networking client's news to the game once per frame, before the other components'
// frame work reads it (the scene runs it first because it is created first).
#include <memory>

#include "engine/Component.h"
#include "online/services/NetworkingClient.h"

class NetworkingService : public Component {
public:
    std::shared_ptr<NetworkingClient> Client; // none: the one Networking holds

    void Update() override;
};
