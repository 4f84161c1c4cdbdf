#pragma once
// The public and private match buttons of the multiplayer menu; also the not-connected and
// penalty answers the join button shares.
#include <string>

#include "engine/Component.h"

class OnlineButton : public Component {
public:
    static constexpr const char* NotConnectedMessage = "Could not connect online.  Ensure you are connected to the internet.";
    static constexpr const char* PenaltyMessage =
        "You're not allowed to start a new multiplayer game just yet. Because you dropped from your last game you must wait "
        "five minutes before starting a new game!";

    bool IsPublicGame = true; // false on the private-match button

    void OnPointerClick() override;

    // Logs the connection's state and tells the player to check their connection.
    static void ShowNotConnected();
};
