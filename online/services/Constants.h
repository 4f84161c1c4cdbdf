#pragma once
// The custom-authentication parameter names the relay reads.
class Constants {
public:
    static constexpr const char* PlayFabAuthUsernameParameterName = "username";
    static constexpr const char* PlayFabAuthTokenParameterName = "token";
};
