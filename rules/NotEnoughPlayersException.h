#pragma once
// Raised when a match is started on a board that has fewer than two players.

#include <exception>

class NotEnoughPlayersException : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "NotEnoughPlayersException"; }
};
