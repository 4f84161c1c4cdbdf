/*
 * Checks an address, fills one client's options with that URL or with a resolver, and installs the
 * client as the current one. Installing comes last, so a refused address leaves the previous
 * client in place. Shutdown clears both clients through the same calls, passing null.
 */
#include "online/services/OnlineServices.h"

#include <memory>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "online/services/BackendClient.h"
#include "online/services/BackendRelayTokens.h"
#include "online/services/LocalServices.h"
#include "online/services/Networking.h"
#include "online/services/RelayNetworkingClient.h"

bool OnlineServices::UseBackend(const std::string& given)
{
    const std::string url = given.empty() ? PlayerPrefs::GetString(PREF_BACKEND_URL) : given;
    BackendClient::Options options;
    if (url.empty()) {
        // Only stored here, not run: the setup itself neither looks for a local server nor starts
        // one.
        options.ResolveUrl = [](std::vector<LogEntry>& notes) {
            return LocalServices::FindOrStart(LocalServices::Backend(), notes);
        };
    } else if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
        options.Url = url;
        while (options.Url.size() > 8 && options.Url.back() == '/') options.Url.pop_back();
        Log::Info("Using the backend at {0}", options.Url);
        const bool loopback =
            url.rfind("http://127.0.0.1", 0) == 0 || url.rfind("http://localhost", 0) == 0 || url.rfind("http://[::1]", 0) == 0;
        // Plain http is accepted everywhere, but only a loopback address, whose traffic stays on
        // this machine, goes without the warning.
        if (url.rfind("http://", 0) == 0 && !loopback)
            Log::Warning("The backend at {0} is reached without encryption: use https:// for a server on another machine",
                         options.Url);
    } else {
        Log::Error("The backend address {0} is not an http:// or https:// address; online play is off", url);
        return false;
    }
    BackendClient::SetCurrent(std::make_shared<BackendClient>(std::move(options)));
    return true;
}

bool OnlineServices::UseRelay(const std::string& given)
{
    const std::string url = given.empty() ? PlayerPrefs::GetString(PREF_RELAY_URL) : given;
    RelayNetworkingClient::Options options;
    if (url.empty()) {
        options.ResolveUrl = [](std::vector<LogEntry>& notes) {
            return LocalServices::FindOrStart(LocalServices::Relay(), notes);
        };
    } else if (url.rfind("ws://", 0) == 0 && url.size() > 5) {
        options.Url = url;
        Log::Info("Using the relay at {0}", url);
    } else {
        Log::Error("The relay address {0} is not a ws:// address; online play is off", url);
        return false;
    }
    Networking::Use(std::make_shared<RelayNetworkingClient>(std::move(options)));
    Networking::UseBackend(std::make_shared<BackendRelayTokens>());
    return true;
}

void OnlineServices::Shutdown()
{
    Networking::Use(nullptr);
    Networking::UseBackend(nullptr);
    BackendClient::SetCurrent(nullptr);
}
