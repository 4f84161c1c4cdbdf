#pragma once
// Stand-in for the phase machine until it lands: only what the queue reads.
#include "engine/SingleInstance.h"

class BoardManager : public SingleInstance<BoardManager> {
public:
    bool EnemyCardsRevealed = false;
    bool IsTutorial = false;

    void Awake() override { ClaimInstance(); }
};
