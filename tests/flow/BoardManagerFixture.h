#pragma once
// The battle board of the rules tests with a component that records which phase lists ran.
#include "tests/rules/battle/BattleBoardFixture.h"

#include <string>
#include <vector>

#include "engine/Component.h"
#include "flow/BoardManager.h"

class PhaseRecorder : public Component {
public:
    std::vector<std::string> calls;
    void EnterResolve() { calls.push_back("enter Board_ResolveRound"); }
    void ExitResolve() { calls.push_back("exit Board_ResolveRound"); }
    void EnterFillHand() { calls.push_back("enter Player_FillHand"); }
    void ExitEnemyAttack() { calls.push_back("exit Enemy_AttackOpponent"); }
    void ExitPlayerAttack() { calls.push_back("exit Player_AttackOpponent"); }
    void EnterInitialSetup() { calls.push_back("enter InitialSetup"); }
    void EnterEmptyBoard() { calls.push_back("enter EmptyBoard"); }
};

class BoardManagerTest : public BattleBoardTest {
protected:
    PhaseRecorder* recorder = nullptr;

    void SetUp() override
    {
        BattleBoardTest::SetUp();
        // Luna's campaign deck is empty (the tutorial deals by hand); an opponent with cards
        board->Enemy = std::make_shared<Player>(Characters::Major_Mittens, 2, "Major_Mittens", true, DeckType::Major_Mittens);
        recorder = world.scene().CreateObject("recorder")->AddComponent<PhaseRecorder>();
        world.Frame(); // the machine's first frame: board hidden, phases reset
        Log::ClearCapture();
    }

    void Subscribe()
    {
        phases->OnGamePhaseEnter_Board_ResolveRound.Subscribe(recorder, &PhaseRecorder::EnterResolve);
        phases->OnGamePhaseExit_Board_ResolveRound.Subscribe(recorder, &PhaseRecorder::ExitResolve);
        phases->OnGamePhaseEnter_Player_FillHand.Subscribe(recorder, &PhaseRecorder::EnterFillHand);
        phases->OnGamePhaseExit_Enemy_AttackOpponent.Subscribe(recorder, &PhaseRecorder::ExitEnemyAttack);
        phases->OnGamePhaseExit_Player_AttackOpponent.Subscribe(recorder, &PhaseRecorder::ExitPlayerAttack);
        phases->OnGamePhaseEnter_InitialSetup.Subscribe(recorder, &PhaseRecorder::EnterInitialSetup);
        phases->OnGamePhaseEnter_EmptyBoard.Subscribe(recorder, &PhaseRecorder::EnterEmptyBoard);
    }

    // Both sides with three cards in their battle slots.
    void FillBothSides()
    {
        for (Tag t : {Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3}) Put(t, Plain(3, 3));
        for (Tag t : {Tag::EnemyCard1, Tag::EnemyCard2, Tag::EnemyCard3}) Put(t, Plain(3, 3));
    }
};
