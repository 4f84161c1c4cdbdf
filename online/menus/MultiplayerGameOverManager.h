#pragma once
// The online game-over screen: who won and why, with the rematch and quit buttons.
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/TextRenderer.h"
#include "flow/BoardManager.h"

class MultiplayerGameOverManager : public SingleInstance<MultiplayerGameOverManager> {
public:
    Ref<TextRenderer> ResultLabel; // "You win!" / "You lose!"
    Ref<TextRenderer> ReasonLabel; // why the match ended

    void Awake() override;
    void Enable(bool enable);
    [[nodiscard]] bool IsShown() const { return shown; }
    // What the screen says for an end of match, seen from this device.
    void ShowResult(BoardManager::GameOverReason reason, bool localWon);
    // Both sides ran out of cards in the same attack.
    void ShowDraw();
    static constexpr const char* DrawText = "It's a draw!";
    static constexpr const char* DrawReasonText = "Neither side has cards left.";

    [[nodiscard]] static std::string ResultText(bool localWon);
    [[nodiscard]] static std::string ReasonText(BoardManager::GameOverReason reason, bool localWon);

private:
    bool shown = false;
};
