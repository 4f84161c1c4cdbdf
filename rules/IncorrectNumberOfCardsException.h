#pragma once
// Raised when a list of cards has the wrong size for the operation (an empty list to add).

#include <stdexcept>
#include <string>

class IncorrectNumberOfCardsException : public std::runtime_error {
public:
    explicit IncorrectNumberOfCardsException(const std::string& param) : std::runtime_error(param), Param(param) { }

    std::string Param; // the offending parameter's name
};
