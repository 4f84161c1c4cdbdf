#pragma once
// Raised for impossible card values: a plain card with neither value in 1-9, or a full health
// outside 1-9.

#include <exception>

class InvalidCardException : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "InvalidCardException"; }
};
