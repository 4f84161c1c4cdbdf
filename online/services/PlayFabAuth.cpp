/*
 * Logs the device in to the backend and remembers the resulting player id. The identifier is read
 * afresh for each login and decides which kind of login is sent. A successful answer stores the id
 * and then asks for the player's profile, whose display name becomes the user alias. A failed one
 * goes either to the caller's callback or, as readable text, to the log.
 */
#include "online/services/PlayFabAuth.h"

#include <fmt/format.h>
#include <random>

#include "engine/Application.h"
#include "engine/Log.h"
#include "online/services/BackendClient.h"
#include "online/services/PlayFabUserSettings.h"
#include "rules/GlobalDebugSettings.h"

namespace {

// the general random source, never the rules' shared generators
int DrawZeroToTen()
{
    // Seeded once, on the first draw. Both bounds are included, so there are eleven possible
    // values, 0 to 10.
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 10)(engine);
}

} // namespace

bool PlayFabAuth::CheckForSupportedMobilePlatform()
{
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

// False is not a failure: it means the identifier went into custom_id and a custom login is due.
bool PlayFabAuth::GetDeviceId(bool /*silent*/)
{
    if (CheckForSupportedMobilePlatform()) {
        // the platform layer has no Android settings bridge yet; the installation identifier stands in
        android_id = SystemInfo::deviceUniqueIdentifier();
        return true;
    }
    custom_id = SystemInfo::deviceUniqueIdentifier();
    return false;
}

// Returns before the outcome is known. With no backend client the identifier is still filled and
// logged, but no request goes out and errCallback never runs.
void PlayFabAuth::LoginWithDeviceId(bool createAccount, std::function<void()> errCallback)
{
    BackendClient* client = BackendClient::Current();
    auto onError = [errCallback = std::move(errCallback)](const BackendError& e) { OnLoginError(e, errCallback); };
    auto onResult = [](const BackendClient::LoginResult& r) { OnLoginResult(r.PlayFabId); };
    if (!GetDeviceId(false)) {
        if (GlobalDebugSettings::RandomizePlayFabUserIdForTesting) {
            Log::Warning("GlobalDebugSetting.ModifyPlayFabUserIdForLocalTesting = true");
            // GetDeviceId has just overwritten custom_id, so suffixes don't pile up over repeated
            // logins: "abc" becomes "abc7" or "abc10", never "abc710".
            custom_id += std::to_string(DrawZeroToTen());
        }
        Log::Info("Using custom device ID: " + custom_id);
        if (client) client->Login(BackendClient::LoginKind::Custom, custom_id, createAccount, onResult, onError);
    } else if (!android_id.empty()) {
        Log::Info("Using Android Device ID: " + android_id);
        if (client) client->Login(BackendClient::LoginKind::Android, android_id, createAccount, onResult, onError);
    } else if (!ios_id.empty()) {
        Log::Info("Using IOS Device ID: " + ios_id);
        if (client) client->Login(BackendClient::LoginKind::IOS, ios_id, createAccount, onResult, onError);
    }
}

void PlayFabAuth::OnLoginResult(const std::string& playFabId)
{
    Log::Info("OnLoginResult.PlayFabId => " + playFabId);
    // Stored before the profile request, so the id stands even if the profile can't be read.
    currentPlayFabId = playFabId;
    BackendClient* client = BackendClient::Current();
    if (!client) return;
    client->GetPlayerProfile(
        playFabId,
        [](const std::string& displayName) {
            PlayFabUserSettings::SetPlayFabUserAlias(displayName);
            Log::Info("PlayFabAuth.OnGetPlayerProfile = '{0}'", PlayFabUserSettings::PlayFabUserAlias());
        },
        [](const BackendError& e) { Log::Error(e.GenerateErrorReport()); });
}

void PlayFabAuth::OnLoginError(const BackendError& error, const std::function<void()>& errCallback)
{
    // Both conditions are needed: without a callback, a missing account is logged like any other
    // error.
    if (errCallback && error.Is(BackendErrorCode::AccountNotFound)) {
        errCallback();
        return;
    }
    Log::Error("PlayFabAuth.OnLoginError : " + LoginErrorMessage(error));
}

std::string PlayFabAuth::LoginErrorMessage(const BackendError& error)
{
    switch (static_cast<BackendErrorCode>(error.Error)) {
    case BackendErrorCode::InvalidParams:
        // Password is tested first and wins when both are present. With neither, the break leads
        // to the general text at the end.
        if (error.ErrorDetails.contains("Password")) return "Invalid Password";
        if (error.ErrorDetails.contains("Username")) return "Invalid Username";
        break;
    case BackendErrorCode::AccountNotFound:
        return "Account Not Found, you must have a linked PlayFab account. Start by registering a new account or using "
               "your device id";
    case BackendErrorCode::AccountBanned:
        return "Account Banned";
    case BackendErrorCode::InvalidUsernameOrPassword:
        return "Invalid Username or Password";
    case BackendErrorCode::InvalidUsername:
        return "Invalid Username";
    default:
        break;
    }
    // Reached by codes without a case too; status 500 with message "down" gives "Error 500: down".
    return fmt::format("Error {0}: {1}", error.HttpCode, error.ErrorMessage);
}

// Clears only what this class holds; the backend client's session and the user alias stay as they
// are.
void PlayFabAuth::ResetForTests()
{
    android_id.clear();
    ios_id.clear();
    custom_id.clear();
    currentPlayFabId.clear();
}
