#pragma once
// Developer screens of the online game for --screen, posed without a relay: the connecting
// overlay with a room code, and a board dressed as an online match (both turn timers and the coin).
#include <string>

class Scene;

class OnlineScreens {
public:
    static bool ShowConnecting(const std::string& roomCode);
    static bool StartOnlineBoard(Scene& scene);
};
