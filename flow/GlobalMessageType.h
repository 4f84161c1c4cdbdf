#pragma once
// What a message of the global queue asks for. 10 to 12, 14 and 15 have no producer and stay
// executable for scene tools; 16 and 17 carry the turn switch's banner and camera; 18 calls back
// when the queue reaches it, so its caller sees what everything posted before it has done.

#include <cstdint>

#include "rules/EnumNames.h"

enum class GlobalMessageType : int32_t {
    FreezeQueue = 0, // hold the queue for "duration" seconds
    UpdateCardCount = 1,
    AnimationRequest = 2,
    SwitchPlayerTurn = 3,
    FillPlayerHand = 4,
    FillEnemyHand = 5,
    DestroyGameObject = 6,
    ProcessAbiiltyCards = 7, // the misspelling is the message's name
    EnemyPlaceBattleCards = 8,
    EnemyPlayBattleMove = 9,
    PlayerAIPlaceBattleCards = 10,
    PlayerAIPlayBattleMove = 11, // does nothing
    ShowPlayerHandShimmer = 12,
    HighlightPlayerHand = 13,
    ShowPlayerCardsInPlayShimmer = 14,
    ShowEnemyCardsInPlayShine = 15,
    ShowTurnSwipe = 16, // the turn banner with "text", holding the queue when "freezeQueue"
    FocusCamera = 17,   // the camera to the opponent's side when "enemy", else to the player's
    Checkpoint = 18,    // calls "then": everything posted before it has been played
};

template <>
struct EnumNames<GlobalMessageType> {
    static constexpr std::string_view TypeName = "GlobalMessageType";
    static constexpr std::array<std::string_view, 19> Names{
        "FreezeQueue",
        "UpdateCardCount",
        "AnimationRequest",
        "SwitchPlayerTurn",
        "FillPlayerHand",
        "FillEnemyHand",
        "DestroyGameObject",
        "ProcessAbiiltyCards",
        "EnemyPlaceBattleCards",
        "EnemyPlayBattleMove",
        "PlayerAIPlaceBattleCards",
        "PlayerAIPlayBattleMove",
        "ShowPlayerHandShimmer",
        "HighlightPlayerHand",
        "ShowPlayerCardsInPlayShimmer",
        "ShowEnemyCardsInPlayShine",
        "ShowTurnSwipe",
        "FocusCamera",
        "Checkpoint",
    };
};
static_assert(EnumNames<GlobalMessageType>::Names.size() == static_cast<std::size_t>(GlobalMessageType::Checkpoint) + 1);
