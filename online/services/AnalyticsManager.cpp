/*
 * Turns game events into JSON records and delivers them to the backend in batches. The event
 * methods end in Send, which fills the queue; Update runs Flush, which hands one batch to the
 * client, and either callback leads to OnBatchDone. The sending flag keeps a single batch in
 * flight, and nextAttempt holds the queue back after a failure.
 */
#include "online/services/AnalyticsManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Time.h"
#include "online/services/BackendClient.h"
#include "rules/ArgumentExceptions.h"
#include "rules/EnumNames.h"

namespace {

std::string UtcNowIso()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    // The remainder keeps the part below a second: 1234567 ms gives 567, printed as .567.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec, ms);
}

// worth sending again later: the service was away, busy or did not know the session yet
bool Transient(const BackendError& e)
{
    // A 503 or a missing session gives true; a 400 with InvalidParams gives false, and Flush then
    // drops the batch.
    return e.HttpCode == 0 || e.HttpCode >= 500 || e.Is(BackendErrorCode::NotAuthenticated) ||
        e.Is(BackendErrorCode::NotLoggedIn);
}

} // namespace

void AnalyticsManager::Awake()
{
    instance = this;
}

void AnalyticsManager::OnDestroy()
{
    // A newer manager may have replaced this one in Awake; its pointer must survive the older
    // one's end.
    if (instance == this) instance = nullptr;
}

void AnalyticsManager::FirstInteraction(InteractionType id)
{
    const char* action = nullptr;
    switch (id) {
    case InteractionType::Story:
        action = InteractionTypeStoryValue;
        break;
    case InteractionType::Multiplayer:
        action = InteractionTypeMultiplayerValue;
        break;
    case InteractionType::Settings:
        action = InteractionTypeSettingsValue;
        break;
    }
    // Still null when id is outside the enumeration; throwing here queues nothing.
    if (!action) throw ArgumentException(fmt::format("Unknown interaction type: {0}", static_cast<int32_t>(id)), "id");
    Send(FirstInteractionEventName, {{ActionIdPropertyName, action}});
}

void AnalyticsManager::LevelStart(int32_t levelId)
{
    Send(LevelStartEventName, {{LevelIndexPropertyName, levelId}});
}

void AnalyticsManager::LevelComplete(int32_t levelId)
{
    Send(LevelCompleteEventName, {{LevelIndexPropertyName, levelId}});
}

void AnalyticsManager::LevelFail(int32_t levelId)
{
    Send(LevelFailEventName, {{LevelIndexPropertyName, levelId}});
}

void AnalyticsManager::MultiplayerGameStarted(bool isPublic, Characters hostCharacter, Stage hostStage, Characters guestCharacter,
                                              Stage guestStage, bool isRematch)
{
    // Raised before sending, so the first match goes out as 1; rematches count too.
    ++gameCount;
    Send(MultiplayerGameStartedEventName,
         {{IsPublicPropertyName, isPublic},
          {HostCharacterPropertyName, ToString(hostCharacter)},
          {HostStagePropertyName, ToString(hostStage)},
          {GuestCharacterPropertyName, ToString(guestCharacter)},
          {GuestStagePropertyName, ToString(guestStage)},
          {NthGamePropertyName, gameCount},
          {IsRematchPropertyName, isRematch}});
}

void AnalyticsManager::MultiplayerGameEnded(bool isPublic, GameOverReason reason)
{
    const char* text = nullptr;
    switch (reason) {
    case GameOverReason::PlayerDefeated:
        text = GameOverReasonPlayerDefeatedValue;
        break;
    case GameOverReason::PlayerOutOfTime:
        text = GameOverReasonPlayerOutOfTimeValue;
        break;
    case GameOverReason::PlayerDisconnected:
        text = GameOverReasonPlayerDisconnectedValue;
        break;
    }
    // As in FirstInteraction, an unknown value throws before anything is queued.
    if (!text) throw ArgumentException(fmt::format("Unknown GameOverReason: {0}", static_cast<int32_t>(reason)), "reason");
    Send(MultiplayerGameEndedEventName, {{IsPublicPropertyName, isPublic}, {GameEndReasonPropertyName, text}});
}

void AnalyticsManager::Send(const char* name, const Props& props)
{
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : props) values[key] = value;
    // The time is taken when the event is queued, so a late delivery still reports when it
    // happened.
    queue.Push(nlohmann::json{{"name", name}, {"time", UtcNowIso()}, {"props", std::move(values)}});
}

void AnalyticsManager::Update()
{
    Flush();
}

void AnalyticsManager::Flush()
{
    BackendClient* client = BackendClient::Current();
    if (sending || queue.Empty() || !client || !client->IsClientLoggedIn() || Time::time() < nextAttempt) return;
    // Taking a batch removes it from the queue, so this comes after every check that could return
    // early.
    std::vector<nlohmann::json> batch = queue.TakeBatch(BatchSize);
    sending = true;
    Ref<AnalyticsManager> self(this);
    // Both callbacks share the batch; since just one of them runs, it can move the events out.
    auto shared = std::make_shared<std::vector<nlohmann::json>>(std::move(batch));
    client->SendAnalytics(
        nlohmann::json(*shared),
        [self, shared](int64_t) {
            if (self) self->OnBatchDone(std::move(*shared), true, false);
        },
        [self, shared](const BackendError& e) {
            const bool keep = Transient(e);
            if (!keep) Log::Warning("Analytics events were refused and dropped: " + e.GenerateErrorReport());
            if (self) self->OnBatchDone(std::move(*shared), false, keep);
        });
}

void AnalyticsManager::OnBatchDone(std::vector<nlohmann::json> batch, bool ok, bool keep)
{
    // Cleared on success and failure alike, or Flush would never send again.
    sending = false;
    if (ok) {
        delivered += static_cast<int64_t>(batch.size());
        failures = 0;
        nextAttempt = 0.0;
        return;
    }
    if (keep) queue.PutBack(std::move(batch));
    ++failures;
    // The wait doubles with each failure in a row: 1, 2, 4 s and so on, the seventh's 64 s being
    // cut to 60. Refused batches wait too. The inner min keeps the exponent at 9 or less.
    nextAttempt = Time::time() + std::min(MaxRetrySeconds, std::pow(2.0, static_cast<double>(std::min(failures, 10)) - 1.0));
}
