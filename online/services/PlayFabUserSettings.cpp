/*
 * Keeps the player logged in and polls the backend for the player's read-only data, with growing
 * pauses between polls. One coroutine repeats the login until a session exists; another waits for
 * that session, requests the data and waits for the answer. They meet only through the backend
 * client's login state. The data callbacks lower componentsToLoad, which releases the waiting load
 * and lets it schedule the next poll for Update to start.
 */
#include "online/services/PlayFabUserSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "online/services/PlayFabAuth.h"

namespace {

bool LoggedIn()
{
    const BackendClient* client = BackendClient::Current();
    return client && client->IsClientLoggedIn();
}

} // namespace

std::string PlayFabUserSettings::PlayFabUserAlias()
{
    // The stored alias stays empty; the substitute name is made up on each read.
    return playFabUserAlias.empty() ? std::string("Agent Alfie") : playFabUserAlias;
}

void PlayFabUserSettings::SetPlayFabUserAlias(const std::string& alias)
{
    playFabUserAlias = alias;
}

void PlayFabUserSettings::Awake()
{
    ClaimInstance();
}

void PlayFabUserSettings::Start()
{
    // The handle is kept so that Update can tell whether a login is still running and doesn't
    // start a second one beside it.
    loginRoutine = StartCoroutine(LoginRoutine());
    StartCoroutine(LoadUserSettings());
}

void PlayFabUserSettings::Update()
{
    if (timeTillNextPoll && *timeTillNextPoll < Time::time()) StartCoroutine(LoadUserSettings());
    // a session the service has dropped (an expired ticket) is logged in again
    if (BackendClient::Current() && !LoggedIn() && !scene()->IsRoutineRunning(loginRoutine))
        loginRoutine = StartCoroutine(LoginRoutine());
}

void PlayFabUserSettings::ForceRefresh()
{
    // The comparison in Update is strict, so the poll starts once engine time has moved past this
    // moment. With the iteration at 0, the pauses start from the shortest again.
    timeTillNextPoll = Time::time();
    pollIteration = 0;
}

void PlayFabUserSettings::AccountNotFound()
{
    Log::Info("!!! Account not found !!!");
}

Routine PlayFabUserSettings::LoginRoutine()
{
    for (;;) {
        if (LoggedIn()) co_return;
        Log::Info("PlayFabUserSettings.LoginUser()");
        PlayFabAuth::LoginWithDeviceId(true, &PlayFabUserSettings::AccountNotFound);
        if (--loginMaxPollCount <= 0) co_await NextFrame();
        // The login answers through callbacks, so the loop looks at the session again after this
        // pause and sends another request if there is still none.
        co_await WaitForSeconds{static_cast<float>(loginPollIntervalInSec)};
    }
}

Routine PlayFabUserSettings::LoadUserSettings()
{
    // No poll time is set while a load runs, which keeps Update from starting another by itself.
    timeTillNextPoll.reset();
    isReady = false;
    while (!LoggedIn()) co_await NextFrame();
    // Taken after the wait for the login, so the logged duration covers the data request alone.
    const double started = Time::realtimeSinceStartup();
    Log::Info("Loading PlayFab user settings");
    LoadUserReadOnlySettings();
    while (componentsToLoad > 0) co_await NextFrame();
    Log::Info("Loaded PlayFab user settings in {0} seconds", static_cast<float>(Time::realtimeSinceStartup() - started));
    isReady = true;
    ++pollIteration;
    // The iteration was raised just before, so the first pause is BaseTimeToWait to the power 1,
    // the next its square, up to MaxTimeToWait.
    const float wait = std::min(MaxTimeToWait, std::pow(BaseTimeToWait, static_cast<float>(pollIteration)));
    Log::Info("Polling for changes again in {0} seconds", wait);
    timeTillNextPoll = Time::time() + wait;
}

void PlayFabUserSettings::LoadUserReadOnlySettings()
{
    // Counted before the request goes out, so the loading coroutine has something to wait for.
    ++componentsToLoad;
    Ref<PlayFabUserSettings> self(this);
    // Current() is not null here: the caller has just seen LoggedIn() return true and hasn't
    // suspended since.
    BackendClient::Current()->GetUserReadOnlyData(
        [self](const std::map<std::string, BackendClient::UserDataRecord>& data) {
            if (self) self->OnUserDataLoaded(data);
        },
        // a failed read counts as done, so the polling goes on and the last penalty stands
        [self](const BackendError& e) {
            Log::Warning("Could not load PlayFab user settings: " + e.GenerateErrorReport());
            if (self) self->componentsToLoad = std::max(0, self->componentsToLoad - 1);
        });
}

void PlayFabUserSettings::OnUserDataLoaded(const std::map<std::string, BackendClient::UserDataRecord>& data)
{
    // A missing key or an unreadable value leaves the earlier punishmentEndDate in force.
    if (const auto it = data.find(TimeDisconnectedKeyName); it != data.end()) {
        if (const auto end = ParseTimeDisconnected(it->second.Value)) punishmentEndDate = end;
        else Log::Warning("Ignoring {0} = '{1}': not a number of milliseconds", TimeDisconnectedKeyName, it->second.Value);
    }
    componentsToLoad = std::max(0, componentsToLoad - 1);
}

std::optional<PlayFabUserSettings::UtcTime> PlayFabUserSettings::ParseTimeDisconnected(const std::string& value)
{
    int64_t ms = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, ms);
    // The whole text must be one number: "1500" gives 1500 ms after the epoch, while "1500x", "
    // 1500", an empty text or a number beyond 64 bits gives nothing. A minus sign is accepted.
    if (ec != std::errc() || ptr != end || value.empty()) return std::nullopt;
    return UtcTime(std::chrono::milliseconds(ms));
}
