#pragma once
// The overlay while a match is being joined: "Connecting...", or "Waiting for player..." with the
// private room's code. Its texts are set once, when it is switched on.
#include <string>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/TextRenderer.h"

class ConnectingToMatchManager : public SingleInstance<ConnectingToMatchManager> {
public:
    Ref<TextRenderer> roomNameLabel;
    Ref<TextRenderer> connectingLabel;

    void Awake() override;
    void Enable(bool enable); // switched on, it shows the controller's room code
    void Show(const std::string& roomName);
    [[nodiscard]] bool IsShown() const { return shown; }

private:
    bool shown = false;
};
