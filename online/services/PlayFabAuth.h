#pragma once
// The device login: every installation has an account found, or made, from the device's
// identifier. The backend client keeps the session; this keeps who the device is.
#include <functional>
#include <string>

#include "online/services/BackendError.h"

class PlayFabAuth {
public:
    static inline std::string android_id;
    static inline std::string ios_id;
    static inline std::string custom_id;

    [[nodiscard]] static bool CheckForSupportedMobilePlatform();
    // Fills the identifier of this platform; true when it was a mobile one.
    static bool GetDeviceId(bool silent);
    // errCallback (may be empty) runs instead of the error log when the account is not found.
    static void LoginWithDeviceId(bool createAccount, std::function<void()> errCallback);

    [[nodiscard]] static const std::string& CurrentPlayFabId() { return currentPlayFabId; }

    // The logged text of a login error not handed to the caller's callback.
    [[nodiscard]] static std::string LoginErrorMessage(const BackendError& error);

    static void ResetForTests(); // every identifier back to empty

private:
    static void OnLoginResult(const std::string& playFabId);
    static void OnLoginError(const BackendError& error, const std::function<void()>& errCallback);
    static inline std::string currentPlayFabId;
};
