#pragma once
// The game-over screen's rematch button: its label follows the rematch's status, and it asks
// only while nothing has been asked or answered yet.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/TextRenderer.h"
#include "online/match/MultiplayerManager.h"

class RematchGameButton : public Component {
public:
    Ref<TextRenderer> label;

    void OnEnable() override;
    void Update() override;
    void OnPointerClick() override;

    // The label for a status; empty for NotPossible (the button then hides).
    [[nodiscard]] static std::string LabelFor(MultiplayerManager::RematchRequestStatus status);

private:
    void UpdateLabel(MultiplayerManager::RematchRequestStatus status);
    MultiplayerManager::RematchRequestStatus currentStatus = MultiplayerManager::RematchRequestStatus::None;
};
