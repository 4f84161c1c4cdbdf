/*
 * Sends one named function call and keeps sending it until it succeeds or the retries run out.
 * Every kind of failure ends in OnFailure, which sets the time of the next attempt; Update waits
 * for that time and sends again. The name is kept in the component because each retry needs it.
 */
#include "online/services/PlayFabCloudScriptCaller.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

void PlayFabCloudScriptCaller::Execute(const std::string& functionName)
{
    request = functionName;
    Send();
}

void PlayFabCloudScriptCaller::Update()
{
    if (timeToRetry && *timeToRetry <= Time::time()) {
        // Cleared before sending, because without a client Send fails at once and sets a new time,
        // which a later reset would wipe out.
        timeToRetry.reset();
        Send();
    }
}

void PlayFabCloudScriptCaller::Send()
{
    BackendClient* client = BackendClient::Current();
    if (!client) {
        const BackendError none = BackendError::Client(BackendErrorCode::ConnectionError, "no backend is configured");
        OnFailure(&none);
        return;
    }
    Ref<PlayFabCloudScriptCaller> self(this);
    client->ExecuteFunction(
        request,
        [self](const BackendClient::FunctionResult& r) {
            // The answer can arrive after the component is gone, hence the test of self.
            if (self) self->OnResult(r);
        },
        [self](const BackendError& e) {
            if (self) self->OnFailure(&e);
        });
}

void PlayFabCloudScriptCaller::OnResult(const BackendClient::FunctionResult& result)
{
    // The request itself got through, but the function reported an error. That counts as a failed
    // attempt too; null tells OnFailure that it is already logged.
    if (result.Error) {
        Log::Warning("PlayFab cloud script call failed with error: {0} - {1}", result.Error->Error, result.Error->Message);
        OnFailure(nullptr);
        return;
    }
    Log::Info("Successfully invoked PlayFab cloud script: {0}", request);
    Destroy(gameObject());
}

void PlayFabCloudScriptCaller::OnFailure(const BackendError* error)
{
    if (error) Log::Warning("PlayFab cloud script call failed with error: {0} - {1}", error->Error, error->ErrorMessage);
    if (failedAttempts >= MaxAttempts) {
        Log::Error("Failed to execute PlayFab cloud script: {0}", request);
        Destroy(gameObject());
        return;
    }
    // The count is raised only afterwards, so the exponents are 0, 1 and 2: waits of 1, 2 and 4 s.
    // The fourth failure finds the count at 3 and gives up.
    const float wait = std::pow(BaseTimeToWait, static_cast<float>(failedAttempts));
    timeToRetry = Time::time() + wait;
    Log::Info("Retrying function call in: {0}", wait);
    ++failedAttempts;
}
