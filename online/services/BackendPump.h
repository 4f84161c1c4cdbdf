#pragma once
// Hands the backend's finished requests to the game once per frame: their callbacks run here,
// on the main thread, between steps.
#include "engine/Component.h"
#include "online/services/BackendClient.h"

class BackendPump : public Component {
public:
    void Update() override
    {
        if (BackendClient* client = BackendClient::Current()) client->Pump();
    }
};
