#pragma once
// Calls a server function of the backend and retries a failed call, 1, 2 and 4 s apart (at most
// four calls); its scene object goes once the call has succeeded or finally failed.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "online/services/BackendClient.h"

class PlayFabCloudScriptCaller : public Component {
public:
    static constexpr const char* ForfeitGameFunctionName = "ForfeitGame";
    static constexpr int32_t MaxAttempts = 3; // retries after a failed call
    static constexpr float BaseTimeToWait = 2.0f;

    void Execute(const std::string& functionName);

    [[nodiscard]] int32_t FailedAttempts() const { return failedAttempts; }

    void Update() override;

private:
    void Send();
    void OnResult(const BackendClient::FunctionResult& result);
    void OnFailure(const BackendError* error);

    std::string request;               // the function's name; always the live revision
    int32_t failedAttempts = 0;        // retries already scheduled
    std::optional<double> timeToRetry; // engine time of the next attempt
};
