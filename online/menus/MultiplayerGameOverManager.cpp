/*
 * Puts the end of an online match on screen in response to BoardManager's event and hides it again
 * when MultiplayerManager closes the result. The texts are written first and the children switched
 * on afterwards. The shown flag also answers MultiplayerManager's question whether a result is on
 * display.
 */
#include "online/menus/MultiplayerGameOverManager.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "figures/CharacterManager.h"
#include "online/match/MultiplayerManager.h"
#include "online/menus/RematchGameButton.h"

void MultiplayerGameOverManager::Awake()
{
    if (!ClaimInstance()) return;
    MultiplayerManager::ResultClosed.Subscribe(this, [this] { Enable(false); });
    // The answer travels back through the reference; the "or" keeps a yes already given by another
    // subscriber.
    MultiplayerManager::ResultShown.Subscribe(this, [this](bool& shown) { shown = shown || IsShown(); });
    BoardManager::MultiplayerGameOverShown.Subscribe(this, [this](BoardManager::GameOverReason reason, bool localWon) {
        // The event carries only a reason and a winner, so a draw is read from the board's record
        // of the last game over, which must be filled in before the event is raised. Without a
        // board the result counts as won or lost.
        const BoardManager* phases = BoardManager::instance;
        if (phases && phases->LastMultiplayerGameOver.Draw) ShowDraw();
        else ShowResult(reason, localWon);
        Enable(true);
    });
    Enable(false);
}

void MultiplayerGameOverManager::Enable(bool enable)
{
    shown = enable;
    for (Transform* child : transform()->Children()) child->gameObject()->SetActive(enable);
    // a rematch button hidden when an earlier opponent left is shown again; it hides itself anew
    // if this match's opponent has gone too
    if (enable)
        for (RematchGameButton* button : gameObject()->GetComponentsInChildren<RematchGameButton>(true))
            button->gameObject()->SetActive(true);
    if (enable && CharacterManager::instance) CharacterManager::instance->ShowLunaMain(false);
}

std::string MultiplayerGameOverManager::ResultText(bool localWon)
{
    return localWon ? "You win!" : "You lose!";
}

std::string MultiplayerGameOverManager::ReasonText(BoardManager::GameOverReason reason, bool localWon)
{
    // The reason names what happened and localWon tells to whom: PlayerOutOfTime with localWon
    // true means the opponent ran out of time, with false that this player did.
    switch (reason) {
    case BoardManager::GameOverReason::PlayerDefeated:
        return localWon ? "Your opponent has no cards left." : "You have no cards left.";
    case BoardManager::GameOverReason::PlayerOutOfTime:
        return localWon ? "Your opponent did not move in time." : "You did not move in time.";
    case BoardManager::GameOverReason::PlayerDisconnected:
        return localWon ? "Your opponent left the match." : "You left the match.";
    }
    // Reached only by a value outside the cases above; the reason line then stays blank.
    return {};
}

void MultiplayerGameOverManager::ShowResult(BoardManager::GameOverReason reason, bool localWon)
{
    if (TextRenderer* t = ResultLabel.Get()) t->text = ResultText(localWon);
    if (TextRenderer* t = ReasonLabel.Get()) t->text = ReasonText(reason, localWon);
}

void MultiplayerGameOverManager::ShowDraw()
{
    if (TextRenderer* t = ResultLabel.Get()) t->text = DrawText;
    if (TextRenderer* t = ReasonLabel.Get()) t->text = DrawReasonText;
}
