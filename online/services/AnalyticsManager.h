#pragma once
// Usage events for the backend's analytics: first interactions, campaign levels and online
// matches. Every call queues one event and returns at once; the queue is sent in the
// background whenever the backend is reachable, and nothing is read back.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "rules/GameOverReason.h"
#include "online/services/AnalyticsQueue.h"
#include "rules/Characters.h"
#include "rules/Stage.h"

class AnalyticsManager : public Component {
public:
    // the texts the service sees
    static constexpr const char* MultiplayerGameStartedEventName = "multiplayer_game_started";
    static constexpr const char* MultiplayerGameEndedEventName = "multiplayer_game_ended";
    static constexpr const char* IsPublicPropertyName = "is_public";
    static constexpr const char* HostCharacterPropertyName = "host_character";
    static constexpr const char* HostStagePropertyName = "host_stage";
    static constexpr const char* GuestCharacterPropertyName = "guest_character";
    static constexpr const char* GuestStagePropertyName = "guest_stage";
    static constexpr const char* GameEndReasonPropertyName = "reason";
    static constexpr const char* NthGamePropertyName = "nth_game";
    static constexpr const char* IsRematchPropertyName = "is_rematch";
    static constexpr const char* InteractionTypeStoryValue = "story";
    static constexpr const char* InteractionTypeMultiplayerValue = "multiplayer";
    static constexpr const char* InteractionTypeSettingsValue = "settings";
    static constexpr const char* GameOverReasonPlayerDefeatedValue = "player_defeated";
    static constexpr const char* GameOverReasonPlayerOutOfTimeValue = "player_did_not_move";
    static constexpr const char* GameOverReasonPlayerDisconnectedValue = "player_disconnected";
    // the standard events
    static constexpr const char* FirstInteractionEventName = "first_interaction";
    static constexpr const char* ActionIdPropertyName = "action_id";
    static constexpr const char* LevelStartEventName = "level_start";
    static constexpr const char* LevelCompleteEventName = "level_complete";
    static constexpr const char* LevelFailEventName = "level_fail";
    static constexpr const char* LevelIndexPropertyName = "level_index";

    enum class InteractionType : int32_t { Story, Multiplayer, Settings };

    static inline AnalyticsManager* instance = nullptr; // the last one created
    static inline int32_t gameCount = 0;                // online matches started in this run

    // events
    void FirstInteraction(InteractionType id);
    void LevelStart(int32_t levelId);
    void LevelComplete(int32_t levelId);
    void LevelFail(int32_t levelId);
    void MultiplayerGameStarted(bool isPublic, Characters hostCharacter, Stage hostStage, Characters guestCharacter,
                                Stage guestStage, bool isRematch);
    void MultiplayerGameEnded(bool isPublic, GameOverReason reason);

    // the queue
    static constexpr size_t BatchSize = 50;
    static constexpr double MaxRetrySeconds = 60.0;
    [[nodiscard]] const AnalyticsQueue& Queue() const { return queue; }
    void SetQueueBound(size_t bound) { queue = AnalyticsQueue(bound); }
    [[nodiscard]] int64_t Delivered() const { return delivered; } // events the backend accepted

    // lifecycle
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    using Props = std::vector<std::pair<std::string, nlohmann::json>>; // in the order they are sent
    void Send(const char* name, const Props& props);
    void Flush();
    void OnBatchDone(std::vector<nlohmann::json> batch, bool ok, bool keep);

    AnalyticsQueue queue;
    bool sending = false;
    double nextAttempt = 0.0; // engine time; after a failure the queue waits
    int32_t failures = 0;
    int64_t delivered = 0;
};
