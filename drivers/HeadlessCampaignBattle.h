#pragma once
// One campaign battle played headless in virtual time, from BoardManager::StartCampaign to game
// over (StartTutorial for Lieutenant_Luna, whose battle is the tutorial), with the local side
// played by the Autoplayer through pointer gestures. The whole Game scene is built fresh for
// each battle.
#include <cstdint>
#include <functional>

#include "rules/Characters.h"

class Scene;

struct BattleOutcome {
    Characters Opponent = Characters::None;
    bool Finished = false; // false: still running when the time limit came (stuck)
    bool PlayerWon = false;
    int32_t Attacks = 0;     // by both sides
    int32_t Turns = 0;       // attack phases entered, both sides
    int32_t PlayerCards = 0; // each side's TotalCardCount when the match ended
    int32_t EnemyCards = 0;
    double VirtualSeconds = 0.0;
    int64_t Frames = 0;
};

class HeadlessCampaignBattle {
public:
    static constexpr double StuckAfterSeconds = 30.0 * 60.0; // virtual
    static constexpr int DefaultFrameRate = 60;
    static constexpr int MinFrameRate = 1, MaxFrameRate = 1000;

    int FrameRate = DefaultFrameRate; // frames per virtual second; two devices of a match may differ

    // Called after every frame while the battle runs, with the battle's scene (for tests); not
    // after the frame that ends it, whose closing conversation may already have cleared the board.
    std::function<void(Scene&)> AfterFrame;
    // Keep running frames up to the time limit after the battle has ended, AfterFrame included,
    // so what follows the end (the result panel) can be watched.
    bool PlayOnAfterEnd = false;

    BattleOutcome Play(Characters opponent, double maxVirtualSeconds = StuckAfterSeconds);
};
