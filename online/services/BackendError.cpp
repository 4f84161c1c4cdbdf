/*
 * Names error codes, formats errors as readable text and builds the errors the client raises
 * itself. The report relies on the name lookup, which has an answer for every code.
 */
#include "online/services/BackendError.h"

#include <fmt/format.h>
#include <utility>

std::string BackendErrorName(int32_t code)
{
    switch (static_cast<BackendErrorCode>(code)) {
    case BackendErrorCode::ConnectionError:
        return "ConnectionError";
    case BackendErrorCode::BadResponse:
        return "BadResponse";
    case BackendErrorCode::NotLoggedIn:
        return "NotLoggedIn";
    case BackendErrorCode::Timeout:
        return "Timeout";
    case BackendErrorCode::InvalidParams:
        return "InvalidParams";
    case BackendErrorCode::AccountNotFound:
        return "AccountNotFound";
    case BackendErrorCode::AccountBanned:
        return "AccountBanned";
    case BackendErrorCode::InvalidUsernameOrPassword:
        return "InvalidUsernameOrPassword";
    case BackendErrorCode::InvalidUsername:
        return "InvalidUsername";
    case BackendErrorCode::NotAuthenticated:
        return "NotAuthenticated";
    case BackendErrorCode::MalformedRequest:
        return "MalformedRequest";
    case BackendErrorCode::UnknownRoute:
        return "UnknownRoute";
    case BackendErrorCode::RequestTooLarge:
        return "RequestTooLarge";
    case BackendErrorCode::InternalError:
        return "InternalError";
    }
    // Codes from the service are stored unchecked, so one without a case above is named by its
    // number.
    return std::to_string(code);
}

std::string BackendError::GenerateErrorReport() const
{
    // An unlisted code thus appears twice, as name and as number. The first line is complete
    // without details; each detail message adds a line of its own.
    std::string report = fmt::format("{0} {1} ({2}), HTTP {3}: {4}", ApiEndpoint.empty() ? "backend" : ApiEndpoint,
                                     BackendErrorName(Error), Error, HttpCode, ErrorMessage);
    for (const auto& [field, messages] : ErrorDetails)
        for (const std::string& message : messages) report += fmt::format("\n{0}: {1}", field, message);
    return report;
}

BackendError BackendError::Client(BackendErrorCode code, std::string message, std::string endpoint)
{
    // HttpCode and ErrorDetails keep their defaults, even for a BadResponse found in an answer
    // that came with status 200.
    BackendError e;
    e.Error = static_cast<int32_t>(code);
    e.ErrorMessage = std::move(message);
    e.ApiEndpoint = std::move(endpoint);
    return e;
}
