#pragma once
// A failed backend call as the game sees it: the service's own error code (or one of the
// client's, when the service could not be reached or answered nonsense), the HTTP status,
// the message and the per-field details.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class BackendErrorCode : int32_t {
    // the client's own
    ConnectionError = 2, // nothing answered at the address
    BadResponse = 3,     // the answer was not the JSON the call expects
    NotLoggedIn = 4,     // a call that needs a session was made before a login
    Timeout = 5,         // connected, but no answer in time
    // the service's
    InvalidParams = 1000,
    AccountNotFound = 1001,
    AccountBanned = 1002,
    InvalidUsernameOrPassword = 1003,
    InvalidUsername = 1007,
    NotAuthenticated = 1100, // missing, forged or expired session ticket
    MalformedRequest = 1101,
    UnknownRoute = 1102,
    RequestTooLarge = 1103,
    InternalError = 1200,
};

// The code's name, or its digits for a code this build does not know.
[[nodiscard]] std::string BackendErrorName(int32_t code);

struct BackendError {
    int32_t Error = 0;    // a BackendErrorCode value; the service may send codes this build does not know
    int32_t HttpCode = 0; // 0 when no HTTP answer came
    std::string ErrorMessage;
    std::map<std::string, std::vector<std::string>> ErrorDetails;
    std::string ApiEndpoint; // the route called, for the report

    [[nodiscard]] bool Is(BackendErrorCode code) const { return Error == static_cast<int32_t>(code); }
    // Everything above on a few lines, for the log.
    [[nodiscard]] std::string GenerateErrorReport() const;

    static BackendError Client(BackendErrorCode code, std::string message, std::string endpoint = {});
};
