#pragma once
// The game's view of its account: keeps the device logged in, reads the account's read-only
// user data at start and again at growing intervals (2, 4, ... 128 s), and turns
// "TimeDisconnected" into the end of the early-leaving penalty.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/SingleInstance.h"
#include "online/services/BackendClient.h"

class PlayFabUserSettings : public SingleInstance<PlayFabUserSettings> {
public:
    using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

    static constexpr const char* TimeDisconnectedKeyName = "TimeDisconnected";
    static constexpr float BaseTimeToWait = 2.0f;
    static constexpr float MaxTimeToWait = 128.0f; // seconds

    // state
    [[nodiscard]] bool IsReady() const { return isReady; }
    [[nodiscard]] const std::optional<UtcTime>& PunishmentEndDate() const { return punishmentEndDate; }
    [[nodiscard]] int32_t PollIteration() const { return pollIteration; }
    [[nodiscard]] std::optional<double> TimeTillNextPoll() const { return timeTillNextPoll; } // engine time of the next load

    // The display name, or "Agent Alfie" while the account has none.
    [[nodiscard]] static std::string PlayFabUserAlias();
    static void SetPlayFabUserAlias(const std::string& alias);

    // A load now, and the interval growth starts again (after a forfeit).
    void ForceRefresh();
    static void AccountNotFound();

    // "TimeDisconnected"'s text: milliseconds since 1970 UTC; none for text that is not a number.
    [[nodiscard]] static std::optional<UtcTime> ParseTimeDisconnected(const std::string& value);

    // lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine LoginRoutine();
    Routine LoadUserSettings();
    void LoadUserReadOnlySettings();
    void OnUserDataLoaded(const std::map<std::string, BackendClient::UserDataRecord>& data);

    int32_t componentsToLoad = 0;           // requests of the running loads still outstanding
    std::optional<double> timeTillNextPoll; // engine time of the next load; none scheduled when empty
    int32_t pollIteration = 0;              // loads completed since start or the last forced refresh
    bool isReady = false;
    std::optional<UtcTime> punishmentEndDate;
    int32_t loginPollIntervalInSec = 2;
    int32_t loginMaxPollCount = 60;
    RoutineId loginRoutine = 0;
    static inline std::string playFabUserAlias;
};
