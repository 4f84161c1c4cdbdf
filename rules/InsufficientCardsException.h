#pragma once
// Raised when a deck or a player runs out of cards. The attack input catches it and cancels the
// attack.

#include <stdexcept>
#include <string>

class PlayerState;

class InsufficientCardsException : public std::runtime_error {
public:
    InsufficientCardsException() : std::runtime_error("InsufficientCardsException") { }
    InsufficientCardsException(const std::string& message, PlayerState* player) : std::runtime_error(message), Player(player) { }

    PlayerState* Player = nullptr; // the player who ran out; absent for a plain deck; not owned
};
