/*
 * Gives argument errors one base that composes the text, while the derived types only supply a
 * message and pass the name on. A handler for std::invalid_argument catches them too.
 */
#pragma once
// The argument errors: a caller passed a missing or invalid argument. Each names the parameter.

#include <stdexcept>
#include <string>
#include <utility>

class ArgumentException : public std::invalid_argument {
public:
    // The base is initialised before the member, so the text is built before paramName is moved
    // from. "Value cannot be null." with "card" reads "Value cannot be null. (Parameter 'card')".
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
          paramName(std::move(paramName))
    {
    }

    [[nodiscard]] const std::string& ParamName() const { return paramName; }

private:
    std::string paramName;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName) : ArgumentException("Value cannot be null.", std::move(paramName)) { }
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    // The name comes first here but second in the base.
    explicit ArgumentOutOfRangeException(std::string paramName,
                                         const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message, std::move(paramName))
    {
    }
};
