#pragma once
// A match's board built by the real scene code, with both players of a campaign battle and the
// local player to move: the ground of the tests that make decisions on it.
#include "flow/BoardManager.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "scene/MatchScene.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MatchBoardTest : public ::testing::Test {
protected:
    BoardWorld world;
    BoardManager* phases = nullptr;
    GameBoard* board = nullptr;

    void SetUp() override
    {
        MatchScene::BuildMatch(world.scene());
        world.Frame();
        phases = BoardManager::instance;
        board = GameBoard::instance;
        ASSERT_NE(phases, nullptr);
        ASSERT_NE(board, nullptr);
        board->Player = std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, std::string("Agent Alfie"), false,
                                                 DeckType::Secret_Agent_Alfie);
        board->Enemy =
            std::make_shared<Player>(Characters::Major_Mittens, 2, std::string("Major_Mittens"), true, DeckType::Major_Mittens);
        board->CurrentPlayer = board->Player;
    }
};
