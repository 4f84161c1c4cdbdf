/*
 * Picks the local or enemy timer for a player, shows or hides it, and writes the time only when
 * shown.
 */
#include "board/PlayerExtensions.h"

#include "board/MultiplayerExt.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "rules/battle/GameBoard.h"

void PlayerExtensions::UpdateTimer(const Player& player, bool showTimer, int time)
{
    UIManager* ui = UIManager::instance;
    if (!ui) return;
    // Compares addresses, so a copy of the local player counts as the enemy.
    const bool local = GameBoard::instance && GameBoard::instance->Player.get() == &player;
    MultiplayerExt* timer = local ? ui->PlayerMultiplayer() : ui->EnemyMultiplayer();
    if (!timer) return;
    timer->gameObject()->SetActive(showTimer);
    if (showTimer) timer->UpdateTimer(time);
}
