#pragma once
// Board operations about one player.
class Player;

class PlayerExtensions {
public:
    // Shows or hides the player's turn timer (the local player's when player is GameBoard's own
    // Player object, else the enemy's) and, when shown, writes the time.
    static void UpdateTimer(const Player& player, bool showTimer, int time);
};
