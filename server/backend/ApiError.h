#pragma once
// The errors a client sees: a code, an HTTP status, a message and details keyed by field.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

enum class ErrorCode : int32_t {
    InvalidParameters = 1000,
    NotFound = 1001,
    Banned = 1002,
    WrongUsernameOrPassword = 1003,
    InvalidUsername = 1007,
    InvalidTicket = 1100,
    MalformedRequest = 1101,
    UnknownRoute = 1102,
    RequestTooLarge = 1103,
    TooManyRequests = 1104, // the route's tries per minute are spent for this account or address
    Busy = 1105,            // the work is queued full; try again in a moment
    InvalidRelayKey = 1106, // a relay report without the relay's key
    Internal = 1200,
};

[[nodiscard]] int HttpStatusOf(ErrorCode code);

using ErrorDetails = std::map<std::string, std::vector<std::string>>;

class ApiError : public std::runtime_error {
public:
    ApiError(ErrorCode code, const std::string& message, ErrorDetails details = {})
        : std::runtime_error(message), Code(code), Details(std::move(details))
    {
    }
    ErrorCode Code;
    ErrorDetails Details;
};

} // namespace backend
