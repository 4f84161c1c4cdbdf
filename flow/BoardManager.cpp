/*
 * Runs a match as a chain of phases on the fixed step. FixedUpdate first lets waiting decisions
 * take effect, then does the work of the current phase, which posts rule changes to the message
 * queue, waits for them, or moves on through ProgressGamePhases, where the exit and enter events
 * are raised. The Setup methods stage a battle, the Start methods build the players, deal and
 * enter the initial setup. CheckGameOver finds the end, and the EndCampaign methods or
 * PrepareForMultiplayerGameOver clear the board. The tutorial and reveal flags are kept here and
 * copied to the rules by ShareMatchState.
 */
#include "flow/BoardManager.h"

#include "board/CardExtensions.h"
#include "board/MultiplayerExt.h"
#include "board/PlayerTurnSwipe.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "figures/BackgroundManager.h"
#include "figures/CharacterManager.h"
#include "flow/AnimationHelper.h"
#include "flow/GlobalMessageQueue.h"
#include "flow/OnlineMatch.h"
#include "rules/CampaignOrder.h"
#include "rules/Card.h"
#include "rules/CardDeck.h"
#include "rules/MatchRandom.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "shell/CameraManager.h"
#include "shell/MusicManager.h"
#include "shell/ReturnToTitle.h"
#include "shell/SettingsManager.h"
#include "story/DialogueManager.h"
#include "story/StoryModeManager.h"
#include "story/TutorialHelper.h"

namespace {
// Back at the title the board is empty and a tutorial left midway leaves neither its flag nor its
// single slot to the next battle.
void ClearForTitle(BoardManager& board)
{
    board.HideBoard();
    board.DisableAllowPlay();
    board.DestroyAllCardsInPlay();
    // Comes before IsTutorial is cleared, so a handler of the phase change raised here can still
    // tell that a tutorial was being left.
    board.ResetGamePhases();
    board.IsTutorial = false;
    if (UIManager* ui = UIManager::instance)
        for (Transform* slot : {ui->PlayerCardSlot1(), ui->PlayerCardSlot2(), ui->PlayerCardSlot3()})
            if (slot) slot->gameObject()->SetActive(true);
}


// Positions in GamePhasesOrder, used for jumps that the plain step to the next phase cannot make.
// Reordering that table means changing these too, as well as the 2 that ProgressGamePhases wraps
// to.
constexpr int IndexInitialSetup = 1;
constexpr int IndexPlayerAttack = 4;
constexpr int IndexEnemyAttack = 8;
constexpr int IndexFlipCoin = 10;
constexpr float BoardInDelay = 1.6f;    // seconds before the opponent's introduction
constexpr float EnemyPlaceDelay = 1.2f; // seconds before the computer's first cards go down

// ---- collaborators: each is looked up here and nowhere else; any may be missing in a test scene

GlobalMessageQueue* Queue()
{
    return GlobalMessageQueue::instance;
}
GameBoard* Board()
{
    return GameBoard::instance;
}
UIManager* UI()
{
    return UIManager::instance;
}
OnlineMatch* OnlineController()
{
    // Current is itself a callable that may be unset, so it is tested before the call. Unset or
    // returning null both mean there is no online match.
    return OnlineMatch::Current ? OnlineMatch::Current() : nullptr;
}
TutorialHelper* Pointers()
{
    return TutorialHelper::instance;
}
CharacterManager* Figures()
{
    return CharacterManager::instance;
}
DialogueManager* Dialogue()
{
    return DialogueManager::instance;
}
CameraManager* Cameraman()
{
    return CameraManager::instance;
}
MusicManager* Music()
{
    return MusicManager::instance;
}
BackgroundManager* Backdrops()
{
    return BackgroundManager::instance;
}
SettingsManager* Settings()
{
    return SettingsManager::instance;
}
StoryModeManager* Story()
{
    return StoryModeManager::instance;
}
PlayerTurnSwipe* Banner()
{
    return PlayerTurnSwipe::instance;
}

// ---- what the machine asks of them

void Post(GlobalMessageType type)
{
    GlobalMessageQueue::Post(GlobalMessageQueue::NormalPriority, GlobalMessage(type, false));
}

bool QueueEmpty()
{
    // A scene without a queue counts as empty, so the phases that wait on it go on instead of
    // standing still. Unlike QueueIdle this ignores freezing: a queue that is frozen with nothing
    // left in it is empty but not idle.
    return !Queue() || Queue()->IsEmpty();
}

// Nothing waits and nothing holds: every rule change the queue makes has been made.
bool QueueIdle()
{
    return !Queue() || (Queue()->IsEmpty() && !Queue()->IsFrozen());
}

bool Online()
{
    // A controller alone is not enough; it must also report a match being played. Story battles
    // can therefore run with the controller present and still take the computer's branches below.
    return OnlineController() && OnlineController()->IsPlayingMultiplayer();
}

void HideHelpers()
{
    if (TutorialHelper* helper = Pointers()) helper->HideAllHelperIndicators();
}

SpineCharacter* FigureOf(Characters c)
{
    return Figures() ? Figures()->GetSpineCharacterObject(c) : nullptr;
}

SpineCharacter* LunaOnTheRight()
{
    return Figures() ? Figures()->Luna_Right.Get() : nullptr;
}

// The argument is the answer for a scene without a dialogue manager. StepInitialSetup passes the
// first lesson and StepEnemyFillHand passes the end, so in such a scene the tutorial finishes at
// the opponent's first hand fill.
DialogueScene TutorialProgress(DialogueScene without)
{
    return Dialogue() ? Dialogue()->TutorialProgress : without;
}

Characters SelectedCharacter()
{
    return Settings() ? Settings()->CampaignSelectedCharacter() : Characters::None;
}

std::string PlayerName()
{
    return Settings() ? Settings()->PlayerName() : "Agent Alfie";
}

// Without a conversation panel in the scene the story goes straight on, after the same delay.
void Converse(BoardManager& self, Characters c, SpineCharacter* figure, DialogueScene scene, std::function<void()> then,
              float delay, bool curtain)
{
    if (DialogueManager* dialogue = Dialogue()) {
        dialogue->StartDialogue(c, figure, scene, std::move(then), delay, curtain);
    } else {
        // The continuation has to run on this branch too, since callers hang the rest of the flow
        // on it: StageStoryBattle starts the match from it and CheckGameOver ends the campaign
        // from it. The figure, scene and curtain have no use here.
        self.Invoke("StartDialogue", delay, std::move(then));
    }
}

void FocusPlayer()
{
    if (CameraManager* camera = Cameraman()) camera->FocusPlayer();
}

void FocusEnemy()
{
    if (CameraManager* camera = Cameraman()) camera->FocusEnemy();
}

void ShowTurnSwipe(const char* text)
{
    if (PlayerTurnSwipe* banner = Banner()) banner->ShowTurnSwipe(text, false);
}

// The music, backdrop and both figures of a battle.
void StageBattle(Characters song, Characters backdrop, Characters player, Characters enemy)
{
    if (MusicManager* music = Music()) music->ChangeSong(song);
    if (BackgroundManager* backdrops = Backdrops()) backdrops->ChangeBackground(backdrop);
    if (CharacterManager* figures = Figures()) {
        figures->ChangeEnemyCharacter(enemy);
        figures->ChangePlayerCharacter(player);
    }
}

// The figures and the backdrop leave with the board.
void ClearStage()
{
    if (CharacterManager* figures = Figures()) {
        figures->HidePlayer();
        figures->ChangeEnemyCharacter(Characters::None);
    }
    if (BackgroundManager* backdrops = Backdrops()) backdrops->ChangeBackground(Characters::None);
}

void DestroyIfPresent(GameObject* o)
{
    if (o) Component::Destroy(o);
}

} // namespace

// ---- phases and events

bool BoardManager::AllowPlayerInput() const
{
    // Player is tested for null before the comparison because DisableAllowPlay sets CurrentPlayer
    // to null, and two null pointers would compare equal and let input through on a board without
    // players.
    const GameBoard* board = Board();
    return board && board->Player && board->Player == board->CurrentPlayer;
}

// Maps a phase to the event raised on entering it. The switch has no default, and a value outside
// the listed phases falls through to null, which ProgressGamePhases takes as nothing to raise.
GamePhaseEvent* BoardManager::EnterEvent(GamePhases phase)
{
    switch (phase) {
    case GamePhases::EmptyBoard:
        return &OnGamePhaseEnter_EmptyBoard;
    case GamePhases::InitialSetup:
        return &OnGamePhaseEnter_InitialSetup;
    case GamePhases::Player_FillHand:
        return &OnGamePhaseEnter_Player_FillHand;
    case GamePhases::Player_DeployToBattle:
        return &OnGamePhaseEnter_Player_DeployToBattle;
    case GamePhases::Player_AttackOpponent:
        return &OnGamePhaseEnter_Player_AttackOpponent;
    case GamePhases::Board_ResolveRound:
        return &OnGamePhaseEnter_Board_ResolveRound;
    case GamePhases::Enemy_FillHand:
        return &OnGamePhaseEnter_Enemy_FillHand;
    case GamePhases::Enemy_DeployToBattle:
        return &OnGamePhaseEnter_Enemy_DeployToBattle;
    case GamePhases::Enemy_AttackOpponent:
        return &OnGamePhaseEnter_Enemy_AttackOpponent;
    case GamePhases::FlipCoin:
        return &OnGamePhaseEnter_FlipCoin;
    }
    return nullptr;
}

// The counterpart of EnterEvent for leaving a phase. EmptyBoard has no exit event, so starting a
// match from the empty board raises only the enter event of the initial setup.
GamePhaseEvent* BoardManager::ExitEvent(GamePhases phase)
{
    switch (phase) {
    case GamePhases::EmptyBoard:
        return nullptr;
    case GamePhases::InitialSetup:
        return &OnGamePhaseExit_InitialSetup;
    case GamePhases::Player_FillHand:
        return &OnGamePhaseExit_Player_FillHand;
    case GamePhases::Player_DeployToBattle:
        return &OnGamePhaseExit_Player_DeployToBattle;
    case GamePhases::Player_AttackOpponent:
        return &OnGamePhaseExit_Player_AttackOpponent;
    case GamePhases::Board_ResolveRound:
        return &OnGamePhaseExit_Board_ResolveRound;
    case GamePhases::Enemy_FillHand:
        return &OnGamePhaseExit_Enemy_FillHand;
    case GamePhases::Enemy_DeployToBattle:
        return &OnGamePhaseExit_Enemy_DeployToBattle;
    case GamePhases::Enemy_AttackOpponent:
        return &OnGamePhaseExit_Enemy_AttackOpponent;
    case GamePhases::FlipCoin:
        return &OnGamePhaseExit_FlipCoin;
    }
    return nullptr;
}

// ---- match state given to the rules

void BoardManager::ShareMatchState() const
{
    // The board and both players hold copies of these flags, so this must be called again after
    // either flag changes and after new Player objects are made. Players may still be missing when
    // SetupGame calls it; DealOpeningHands repeats the call once they exist.
    GameBoard* board = Board();
    if (!board) return;
    board->IsTutorial = IsTutorial;
    board->EnemyCardsRevealed = EnemyCardsRevealed;
    for (const std::shared_ptr<Player>& p : board->Players())
        if (p) p->IsTutorial = IsTutorial;
}

// ---- decisions

void BoardManager::Decide(GamePhases phase, std::function<void()> effect, std::function<void()> dropped)
{
    // Runs the effect at once only if the machine is settled in the given phase and no earlier
    // decision is waiting; otherwise it joins the back of the line, so decisions keep the order
    // they were made in. Without a manager there is nothing to wait for and the effect runs
    // directly. An empty effect is ignored and its dropped callback is not called.
    if (!effect) return;
    BoardManager* self = instance;
    if (!self) {
        effect();
        return;
    }
    if (self->heldDecisions.empty() && self->IsSettledIn(phase)) {
        effect();
        return;
    }
    self->heldDecisions.push_back({phase, std::move(effect), std::move(dropped)});
}

// Ties the decision to the phase the machine is in now: if that phase is left before the effect
// can run, the decision is dropped. The EmptyBoard fallback is never compared with anything, since
// without an instance the other overload runs the effect straight away.
void BoardManager::Decide(std::function<void()> effect, std::function<void()> dropped)
{
    const GamePhases now = instance ? instance->CurrentGamePhase() : GamePhases::EmptyBoard;
    Decide(now, std::move(effect), std::move(dropped));
}

bool BoardManager::IsSettledIn(GamePhases phase) const
{
    return CurrentGamePhase() == phase && QueueIdle();
}

void BoardManager::RunHeldDecisions()
{
    // Phase and queue are looked at afresh on every pass because an effect may post messages or
    // change the phase. Say two decisions wait for the same phase and the first moves the machine
    // on: the second then fails the phase test and is dropped, not played in the wrong phase.
    while (!heldDecisions.empty()) {
        HeldDecision& front = heldDecisions.front();
        // Tested before the queue, so a stale decision is dropped even while messages are pending
        // and does not hold up the ones behind it.
        if (front.Phase != CurrentGamePhase()) {
            // Taken off the line before its callback runs, because the callback may call Decide
            // and change the deque, which would leave the front reference dangling.
            HeldDecision stale = std::move(front);
            heldDecisions.pop_front();
            Log::Info("Decision dropped: its phase {0} has been left", ToString(stale.Phase));
            if (stale.Dropped) stale.Dropped();
            continue;
        }
        if (!QueueIdle()) return;
        // Moved out and popped before the call for the same reason, and so that an effect which
        // makes another decision does not find itself still at the front of the line.
        const std::function<void()> effect = std::move(front.Effect);
        heldDecisions.pop_front();
        effect();
    }
}

void BoardManager::DropHeldDecisions()
{
    // The line is swapped into a local first. A callback that makes a new decision then adds to
    // the emptied member and not to the deque being walked, and that new decision is kept.
    std::deque<HeldDecision> stale;
    stale.swap(heldDecisions);
    for (HeldDecision& d : stale)
        if (d.Dropped) d.Dropped();
}

// ---- operations

void BoardManager::ProgressGamePhases()
{
    // The ordinary step to the next phase. Calling it also ends a tutorial freeze and hides the
    // pointers, so whatever answers the lesson's gesture needs only this call to set the machine
    // going again.
    ProgressGamePhases(-1);
    FreezeFixedUpdate = false;
    HideHelpers();
}

// Moves to the phase at index i, or to the next one for -1. An index out of range is logged and
// changes nothing. Going to the current index raises no events but still lifts the freeze.
void BoardManager::ProgressGamePhases(int32_t i)
{
    const int32_t old = currentGamePhaseId;
    if (i == -1) {
        i = old + 1;
        // The plain step wraps to 2, past the empty board and the initial setup, and never lands
        // on the last index, which takes an explicit jump. Were the last index 10, a step from 8
        // would give 9 and a step from 9 would give 2.
        if (i >= LastGamePhaseId) i = 2;
    }
    if (i < 0 || i > LastGamePhaseId) {
        Log::Error("ProgressGamePhases: no phase at index {0}", i);
        return;
    }
    currentGamePhaseId = i;
    FreezeFixedUpdate = false;
    Log::Info("===> ProgressGamePhases: {0}", ToString(CurrentGamePhase()));
    if (i == old) return;
    // The index has already changed here, so exit handlers that ask for the current phase get the
    // new one. The enter event is looked up only after the exit handlers have run and follows any
    // further move they made.
    if (GamePhaseEvent* exit = ExitEvent(GamePhasesOrder[static_cast<size_t>(old)])) exit->Invoke();
    if (GamePhaseEvent* enter = EnterEvent(CurrentGamePhase())) enter->Invoke();
}

void BoardManager::ProgressGamePhasesANDTutorial()
{
    // The phase moves first and the lesson second, so enter handlers still see the lesson that has
    // just been spoken.
    ProgressGamePhases();
    if (DialogueManager* dialogue = Dialogue()) dialogue->ProgressTutorial();
}

void BoardManager::ResetGamePhases()
{
    // Clearing the dialogue flag lets the opening lesson play again in the next tutorial;
    // StepInitialSetup shows it only while the flag is unset.
    ProgressGamePhases(0);
    initialTutorialDialogueDisplayed = false;
    HideHelpers();
}

void BoardManager::HideBoard()
{
    if (UIManager* ui = UI()) {
        ui->DisplayDecks(false);
        ui->DisplayPlayerDropZones(false, nullptr);
    }
}

void BoardManager::DisableAllowPlay()
{
    // AllowPlayerInput compares CurrentPlayer with Player, so a null here refuses the local
    // player's input until a match start or the coin flip names a current player again.
    if (GameBoard* board = Board()) board->CurrentPlayer = nullptr;
}

void BoardManager::DestroyAllCardsInPlay()
{
    UIManager* ui = UI();
    if (!ui) return;
    for (GameObject* card :
         {ui->PlayerCard1(), ui->PlayerCard2(), ui->PlayerCard3(), ui->EnemyCard1(), ui->EnemyCard2(), ui->EnemyCard3()}) {
        DestroyIfPresent(card);
    }
    for (GameObject* card : ui->PlayerHandInstances()) DestroyIfPresent(card);
    for (GameObject* card : ui->EnemyHandInstances()) DestroyIfPresent(card);
    // a card the rules have taken off the board keeps moving without its slot's tag until the
    // queue destroys it; the queue may never get there now
    if (Transform* parent = ui->CardInstanceParent()) {
        for (Transform* child : parent->Children()) {
            GameObject* card = child->gameObject();
            // Only children carrying CardExtensions are destroyed, so anything else under this
            // parent stays. The pending test passes over cards already handed to Destroy by the
            // loops above.
            if (card->GetComponent<CardExtensions>() && !card->IsDestroyPending()) Component::Destroy(card);
        }
    }
}

// ---- lifecycle

void BoardManager::Awake()
{
    // A second manager fails to claim the instance and stops here without subscribing to the
    // return to the title. Start and FixedUpdate test the instance again for the same reason, so
    // such a duplicate never drives the match.
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::Board, this, [this] { ClearForTitle(*this); });
    EnemyCardsRevealed = false;
    IsTutorial = false;
    FreezeFixedUpdate = false;
    initialTutorialDialogueDisplayed = false;
}

void BoardManager::Start()
{
    if (instance != this) return;
    HideBoard();
    ResetGamePhases();
}

void BoardManager::FixedUpdate()
{
    if (instance != this) return;
    // before the freeze: the tutorial freezes the machine while it waits for the player's gesture
    RunHeldDecisions();
    if (FreezeFixedUpdate || CurrentGamePhase() == GamePhases::EmptyBoard) return;
    // One step for each turn of the queue: below the fixed-step rate a frame runs several steps
    // before the queue's Update, and a phase would be entered before the queue has served what
    // the phase before it posted. A queue that waits on an animation does not hold the machine.
    const GlobalMessageQueue* queue = Queue();
    // Holds the step while the queue has messages it can serve but has served none since the last
    // step. If the count was 7 at the last step and is still 7, this returns; at 8 the phase gets
    // its turn. An empty or frozen queue lets every step through.
    if (queue && !queue->IsEmpty() && !queue->IsFrozen() && queue->Served() == servedAtLastStep) return;
    servedAtLastStep = queue ? queue->Served() : 0;
    bool check = true;
    switch (CurrentGamePhase()) {
    case GamePhases::EmptyBoard:
        return;
    case GamePhases::InitialSetup:
        check = StepInitialSetup();
        break;
    case GamePhases::Player_FillHand:
        StepPlayerFillHand();
        break;
    case GamePhases::Player_DeployToBattle:
        check = StepPlayerDeployToBattle();
        break;
    case GamePhases::Player_AttackOpponent:
        StepPlayerAttackOpponent();
        break;
    case GamePhases::Board_ResolveRound:
        check = StepBoardResolveRound();
        break;
    case GamePhases::Enemy_FillHand:
        StepEnemyFillHand();
        break;
    case GamePhases::Enemy_DeployToBattle:
        check = StepEnemyDeployToBattle();
        break;
    case GamePhases::Enemy_AttackOpponent:
        StepEnemyAttackOpponent();
        break;
    case GamePhases::FlipCoin:
        check = StepFlipCoin();
        break;
    }
    // Steps return false while they are still waiting, or when the end of the match must not be
    // judged yet; the phases without a return value are followed by the check each time.
    if (check) CheckGameOver();
}

// ---- the work of each phase

bool BoardManager::StepInitialSetup()
{
    // Waits until both sides have filled their slots, then reveals the opponent's cards and opens
    // the first turn. It always returns false, so an end of the match is first looked for in a
    // later step.
    GameBoard* board = Board();
    if (IsTutorial && !initialTutorialDialogueDisplayed) {
        if (TutorialHelper* helper = Pointers()) {
            helper->Show_Enemy2_PointAttack(1.8f);
            helper->Show_Enemy2_PointHealth(1.8f);
        }
        SpineCharacter* luna = LunaOnTheRight();
        const DialogueScene lesson = TutorialProgress(DialogueScene::Tutorial_01);
        Converse(
            *this, Characters::Lieutenant_Luna, luna, lesson,
            [] {
                if (TutorialHelper* helper = Pointers()) helper->Show_Hand1_to_Slot2();
            },
            0.0f, false);
        if (DialogueManager* dialogue = Dialogue()) dialogue->ProgressTutorial();
        // Stops further steps until the player's gesture moves the phase on. The flag below keeps
        // the lesson from starting over if the machine is thawed while still in this phase.
        FreezeFixedUpdate = true;
        initialTutorialDialogueDisplayed = true;
    }
    if (!board || !board->ArePlayerBattleCardsPlaced()) return false;
    if (EnemyCardsRevealed || !board->AreEnemyBattleCardsPlaced()) return false;
    if (!IsTutorial && board) board->RevealEnemyCards();
    // Set and shared before the ability message is posted, so the rules already know the cards are
    // face up when the queue comes to serve it.
    EnemyCardsRevealed = true;
    ShareMatchState();
    Post(GlobalMessageType::ProcessAbiiltyCards);
    const bool online = Online();
    if (UIManager* ui = UI()) {
        ui->ShowPlayerHandShimmer(false);
        ui->HighlightPlayerHand(false);
        if (!online) {
            ui->ShowPlayerCardsInPlayShimmer(true, Tag::None);
            ui->ShowEnemyCardsInPlayShine(true, Tag::None);
        }
    }
    // Against the computer the local player always opens, at index 4. Online nobody has the turn
    // yet, so the highlights and the banner are left to StepFlipCoin.
    ProgressGamePhases(online ? IndexFlipCoin : IndexPlayerAttack);
    if (!online) ShowTurnSwipe("Your Turn");
    return false;
}

void BoardManager::StepPlayerFillHand()
{
    // The turn switch is posted ahead of the hand fill. The phase moves on at once without waiting
    // for either; StepPlayerDeployToBattle does the waiting, so the drop zones appear only once
    // the queue has emptied.
    Post(GlobalMessageType::SwitchPlayerTurn);
    GameBoard* board = Board();
    if (board && !board->ArePlayerBattleCardsPlaced()) {
        if (UIManager* ui = UI()) {
            ui->ShowEnemyCardsInPlayDim(true, Tag::None);
            ui->ShowPlayerCardsInPlayDim(true, Tag::None);
        }
    }
    Post(GlobalMessageType::FillPlayerHand);
    ProgressGamePhases();
}

bool BoardManager::StepPlayerDeployToBattle()
{
    // Until the queue is empty the board may still be changing, so neither the drop zones nor the
    // count of filled slots can be relied on. Returning false also puts off the game-over check.
    if (!QueueEmpty()) return false;
    UIManager* ui = UI();
    if (IsTutorial) {
        if (TutorialHelper* helper = Pointers()) helper->Show_Hand1_to_Slot2();
        // Freezes the machine until the lesson's card is dropped. If the slots turn out to be
        // filled already, ProgressGamePhases below lifts the freeze again in the same step.
        FreezeFixedUpdate = true;
        if (ui) ui->DisplayPlayerDropZones(true, ui->PlayerDropZone2());
    } else if (ui) {
        ui->DisplayPlayerDropZones(true, nullptr);
    }
    GameBoard* board = Board();
    if (board && board->ArePlayerBattleCardsPlaced()) {
        if (ui) {
            ui->ShowPlayerHandShimmer(false);
            ui->HighlightPlayerHand(false);
            ui->ShowPlayerCardsInPlayShimmer(true, Tag::None);
            ui->ShowEnemyCardsInPlayShine(true, Tag::None);
            ui->ShowEnemyCardsInPlayDim(false, Tag::None);
            ui->ShowPlayerCardsInPlayDim(false, Tag::None);
        }
        ProgressGamePhases();
    }
    return true;
}

void BoardManager::StepPlayerAttackOpponent()
{
    if (UIManager* ui = UI()) ui->DisplayPlayerDropZones(false, nullptr);
    if (IsTutorial) {
        if (TutorialHelper* helper = Pointers()) {
            helper->Hide_Hand1_to_Slot2();
            helper->Show_Slot2_to_Enemey2(0.0f);
        }
        // The lesson waits for the drag from slot 2, so the automatic passes below are not
        // considered in a tutorial.
        FreezeFixedUpdate = true;
        return;
    }
    GameBoard* board = Board();
    // With no opposing card on the board there is nothing to attack, so the turn passes on by
    // itself. Otherwise the phase stays until an attack moves it.
    if (board && !board->AreAnyEnemyBattleCardsPlaced()) {
        ProgressGamePhases();
        return;
    }
    // Every card of ours asleep: no drag can attack, so waiting for one would never end. Decided
    // on a settled queue, where the exhaust reveals have put their cards to sleep.
    if (board && QueueEmpty() && !board->AreAnyBattleCardsAwake(false)) ProgressGamePhases();
}

bool BoardManager::StepBoardResolveRound()
{
    // Cards leave the board through queued messages, so the round is closed only when none is
    // left. The game-over check that follows then counts the settled board.
    if (!QueueEmpty()) return false;
    ProgressGamePhases();
    return true;
}

void BoardManager::StepEnemyFillHand()
{
    // Outside the tutorial this posts and moves on in one step. In a tutorial the lesson reached
    // decides: the last one ends the battle, an earlier one is spoken before the opponent goes on.
    Post(GlobalMessageType::SwitchPlayerTurn);
    Post(GlobalMessageType::FillEnemyHand);
    if (!IsTutorial) {
        ProgressGamePhases();
        return;
    }
    const DialogueScene progress = TutorialProgress(DialogueScene::Tutorial_End);
    if (progress == DialogueScene::Tutorial_End) {
        FocusEnemy();
        Converse(
            *this, Characters::Lieutenant_Luna, FigureOf(Characters::Lieutenant_Luna), DialogueScene::Board_Win,
            [this] { EndCampaign_Win(); }, 0.0f, true);
        DisableAllowPlay();
        // The machine is put on the empty board right away, while the closing conversation still
        // runs. Otherwise the next step would post the same messages and start the conversation
        // again.
        ProgressGamePhases(0);
    } else {
        SpineCharacter* luna = LunaOnTheRight();
        Converse(
            *this, Characters::Lieutenant_Luna, luna, progress, [this] { ProgressGamePhasesANDTutorial(); }, 0.0f, false);
        // Without the freeze each step would post the two messages and open the conversation once
        // more. The end of the conversation calls ProgressGamePhasesANDTutorial, which thaws the
        // machine and advances the lesson.
        FreezeFixedUpdate = true;
    }
}

bool BoardManager::StepEnemyDeployToBattle()
{
    // The computer's placement and the abilities that follow from it are queued in that order and
    // the phase moves on at once. Online the cards come from the other device, so the phase stays
    // until the opponent's slots are full and the queue has emptied.
    if (!Online()) {
        Post(GlobalMessageType::EnemyPlaceBattleCards);
        Post(GlobalMessageType::ProcessAbiiltyCards);
        ProgressGamePhases();
        return true;
    }
    if (!QueueEmpty()) return false;
    GameBoard* board = Board();
    if (board && board->AreEnemyBattleCardsPlaced()) ProgressGamePhases();
    return true;
}

void BoardManager::StepEnemyAttackOpponent()
{
    if (Online()) {
        // The opponent's device passes its attack when it has nothing to attack or nothing awake
        // to attack with; this one sees the same settled board and passes too, instead of waiting
        // for a move that never comes.
        GameBoard* board = Board();
        const bool nothingToAttack = board && !board->AreAnyBattleCardsPlaced(false);
        // The flag given to the board's queries picks the side: false asks about this device's
        // cards, true about the opponent's. Both are asked on an empty queue, as in
        // StepPlayerAttackOpponent, so the two devices judge the same board.
        if (board && QueueEmpty() && (nothingToAttack || !board->AreAnyBattleCardsAwake(true))) ProgressGamePhases();
        return;
    }
    // In the tutorial the opponent makes no move from here; the phase is simply passed.
    if (!IsTutorial) Post(GlobalMessageType::EnemyPlayBattleMove);
    ProgressGamePhases();
}

bool BoardManager::StepFlipCoin()
{
    OnlineMatch* online = OnlineController();
    if (!online || !online->HasFlippedCoin()) return false;
    // True when this device is the one that opens. If the host opens, the host gets true == true
    // and starts, while the guest gets false == true and waits; if the guest opens, both answers
    // flip. The two devices thus always disagree, as they must.
    const bool localFirst = online->IsHost() == online->HostOpens();
    if (GameBoard* board = Board()) board->CurrentPlayer = localFirst ? board->Player : board->Enemy;
    if (UIManager* ui = UI()) {
        ui->ShowPlayerCardsInPlayShimmer(localFirst, Tag::None);
        ui->ShowEnemyCardsInPlayShine(localFirst, Tag::None);
    }
    // The device that opens goes to its own attack at index 4 and the other to the opponent's at
    // index 8, so both stand in the same turn seen from opposite sides.
    ProgressGamePhases(localFirst ? IndexPlayerAttack : IndexEnemyAttack);
    ShowTurnSwipe(localFirst ? "Your Turn" : "Enemy Turn");
    if (!localFirst) FocusEnemy();
    return true;
}

void BoardManager::CheckGameOver()
{
    // A side still being dealt its cards must not be taken for a beaten one, so nothing is judged
    // during the setup. Past it, a side has lost when both its counts are zero.
    if (CurrentGamePhase() == GamePhases::InitialSetup) return;
    GameBoard* board = Board();
    if (!board || !board->Player || !board->Enemy) return;
    // A card left in either pile settles it without searching the board's card objects.
    const auto outOfCards = [](const Player& p) { return p.DeckCardCount() == 0 && p.TotalCardCount() == 0; };
    const bool enemyOut = outOfCards(*board->Enemy), playerOut = outOfCards(*board->Player);
    if (!enemyOut && !playerOut) return;
    const bool won = enemyOut; // against the computer, when both are out, the player wins

    if (Online() && enemyOut && playerOut) {
        // each device would name its own side the winner: online the same board is a draw on both
        PrepareForMultiplayerGameOver(GameOverReason::PlayerDefeated, nullptr, {board->Player, board->Enemy});
    } else if (Online()) {
        const std::shared_ptr<Player> winner = won ? board->Player : board->Enemy;
        const std::shared_ptr<Player> loser = won ? board->Enemy : board->Player;
        PrepareForMultiplayerGameOver(GameOverReason::PlayerDefeated, winner, {loser});
    } else {
        FocusEnemy();
        const Characters c = SelectedCharacter();
        std::function<void()> then =
            won ? std::function<void()>([this] { EndCampaign_Win(); }) : std::function<void()>([this] { EndCampaign_Lose(); });
        Converse(*this, c, FigureOf(c), won ? DialogueScene::Board_Win : DialogueScene::Board_Lose, std::move(then), 0.0f, true);
    }
    board->CurrentPlayer = nullptr;
    // Back on the empty board FixedUpdate returns before this check, so the result is announced
    // once even though the story's conversation goes on for a while.
    ProgressGamePhases(0);
}

// ---- match set-up

void BoardManager::SetupGame()
{
    // A start without a chosen type counts as a story battle.
    if (GameType == GameStartEnum::NONE) GameType = GameStartEnum::Story;
    EnemyCardsRevealed = false;
    ShareMatchState();
    if (GameType == GameStartEnum::Story) {
        StageStoryBattle(SelectedCharacter(), [this] { StartCampaign(); });
    } else if (GameType == GameStartEnum::Multiplayer) {
        GameBoard* board = Board();
        // Online the staging takes its figures from the players themselves, so both must have been
        // created before this is called; without them nothing is staged.
        if (!board || !board->Player || !board->Enemy) return;
        const Characters c = board->Player->CharacterEnum();
        const Characters backdrop =
            Settings() ? BackgroundManager::GetCharacterFromStage(Settings()->MultiplayerStage()) : Characters::None;
        StageBattle(c, backdrop, c, board->Enemy->CharacterEnum());
        if (CharacterManager* figures = Figures()) figures->ShowPlayer();
        FocusPlayer();
    }
}

void BoardManager::SetupTutorial()
{
    if (GameType == GameStartEnum::NONE) GameType = GameStartEnum::Story;
    EnemyCardsRevealed = false;
    ShareMatchState();
    if (GameType != GameStartEnum::Story) return;
    StageStoryBattle(Characters::Lieutenant_Luna, [this] { StartTutorial(); });
}

void BoardManager::StageStoryBattle(Characters opponent, std::function<void()> start)
{
    StageBattle(opponent, opponent, Characters::Secret_Agent_Alfie, opponent);
    FocusEnemy();
    // the battle is built when the opponent's introduction ends
    Converse(*this, opponent, FigureOf(opponent), DialogueScene::Board_In, std::move(start), BoardInDelay, false);
}

void BoardManager::StartCampaign()
{
    const Characters c = SelectedCharacter();
    Log::Info("SettingsManager.instance.CampaignCurrentCharacter = " + ToString(c) + "\n");
    GameBoard* board = BeginMatch("StartCampaign");
    if (!board) return;
    // The local player gets number 1 and the computer 2. Both must exist before DealOpeningHands,
    // which dereferences them without a test.
    board->Player =
        std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, PlayerName(), false, DeckType::Secret_Agent_Alfie);
    const DeckType d = CharacterManager::GetDecktype(c);
    board->Enemy = std::make_shared<Player>(c, 2, ToString(d), true, d);
    Log::Info("Game Created [Campaign]\n");
    board->NewCampaign();
    DealOpeningHands(*board, 5);
    board->CurrentPlayer = board->Player;
    // Follows the deal because the computer places cards from the hand it has just been given. The
    // initial setup then waits only for the player's slots and for these cards to arrive.
    board->PlaceAIBattleCards(board->Enemy, EnemyPlaceDelay, false, false);
    board->ProcessAbilityCards();
    if (UIManager* ui = UI()) ui->DisplayPlayerDropZones(true, nullptr);
    EnterInitialSetup(*board);
}

void BoardManager::StartMultiplayer()
{
    GameBoard* board = BeginMatch("StartMultiplayer");
    if (!board || !OnlineController()) return;
    // a rematch begins from nothing: no card of the last match, nothing revealed yet
    DestroyAllCardsInPlay();
    EnemyCardsRevealed = false;
    const std::vector<OnlineMatch::Participant> members = OnlineController()->ParticipantsFromLocal();
    if (members.size() < 2) {
        Log::Warning("StartMultiplayer: the room has {0} members", members.size());
        return;
    }
    for (const OnlineMatch::Participant& m : members) {
        auto p =
            std::make_shared<Player>(m.Character, m.Number, m.NickName, !m.IsLocal, CharacterManager::GetDecktype(m.Character));
        // Each device makes its own member Player and the other one Enemy, while the number from
        // the room stays with the person. CurrentPlayer is not set here; StepFlipCoin names who
        // begins.
        if (m.IsLocal) board->Player = p;
        else board->Enemy = p;
    }
    DealOpeningHands(*board, 5);
    board->ProcessAbilityCards();
    if (UIManager* ui = UI()) ui->DisplayPlayerDropZones(true, nullptr);
    EnterInitialSetup(*board);
}

void BoardManager::StartTutorial()
{
    Log::Info(">>> StartTutorial <<<");
    GameBoard* board = BeginMatch("StartTutorial");
    // Set before the hands are dealt, so that the ShareMatchState inside DealOpeningHands passes
    // it to the board and to both new players before a card is drawn.
    IsTutorial = true;
    if (DialogueManager* dialogue = Dialogue()) dialogue->TutorialProgress = DialogueScene::Tutorial_01;
    ResetGamePhases();
    if (!board) return;
    board->Player =
        std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, PlayerName(), false, DeckType::Secret_Agent_Alfie);
    // Each pair is attack, then health. The player is asked to draw a single card, since the
    // lesson leaves just one slot to fill.
    GiveTutorialDeck(*board->Player, {{6, 6}, {5, 5}, {1, 1}});
    board->Enemy = std::make_shared<Player>(Characters::Lieutenant_Luna, 2, ToString(DeckType::Lieutenant_Luna), true,
                                            DeckType::Lieutenant_Luna);
    GiveTutorialDeck(*board->Enemy, {{5, 5}, {5, 5}, {9, 9}});
    Log::Info("Game Created [Tutorial]\n");
    DealOpeningHands(*board, 1);
    board->CurrentPlayer = board->Player;
    board->PlaceAIFirstHandBattleCards(1.0f, false, false);
    if (UIManager* ui = UI()) {
        // one slot and one drop zone: the lesson's card goes to the middle
        ui->DisplayPlayerDropZones(false, ui->PlayerDropZone1());
        ui->DisplayPlayerDropZones(true, ui->PlayerDropZone2());
        ui->DisplayPlayerDropZones(false, ui->PlayerDropZone3());
        if (Transform* slot = ui->PlayerCardSlot1()) slot->gameObject()->SetActive(false);
        if (Transform* slot = ui->PlayerCardSlot3()) slot->gameObject()->SetActive(false);
        if (Transform* slot = ui->PlayerCardSlot2()) slot->gameObject()->SetActive(true);
    }
    EnterInitialSetup(*board);
}

GameBoard* BoardManager::BeginMatch(const char* caller)
{
    // nothing left over from an earlier match runs in this one
    if (Queue()) Queue()->Clear();
    DropHeldDecisions();
    PlayerOutOfTime = false;
    GameBoard* board = Board();
    if (!board) Log::Error("{0}: no GameBoard in the scene", caller);
    return board;
}

void BoardManager::DealOpeningHands(GameBoard& board, int32_t playerCards)
{
    // the rules learn the match's state before the first card is drawn
    ShareMatchState();
    if (UIManager* ui = UI()) {
        ui->UpdateCardCount(*board.Player, board.Player->TotalCardCount());
        ui->UpdateCardCount(*board.Enemy, board.Enemy->TotalCardCount());
        ui->DisplayDecks(true);
    }
    board.Player->FillHand(playerCards);
    board.Enemy->FillHand(5);
}

void BoardManager::EnterInitialSetup(GameBoard& board)
{
    FocusPlayer();
    // the start of the setup, wherever the machine stood
    ProgressGamePhases(IndexInitialSetup);
    HideHelpers();
    Log::Info(board.ToString());
}

void BoardManager::GiveTutorialDeck(Player& p, std::initializer_list<std::pair<int32_t, int32_t>> cards)
{
    // The existing deck is emptied before the lesson's cards are handed over, so only the listed
    // cards are in play. The generator is the one belonging to this player's number.
    p.ClearDeck();
    CardDeck deck(DeckType::None, MatchRandom::ForPlayer(p.Id()));
    for (const auto& [attack, health] : cards) deck.Add(std::make_shared<Card>(attack, health, CardSuit::Health, p.DeckType()));
    p.GiveDeck(deck);
}

// ---- tear-down

void BoardManager::EndCampaign_Win()
{
    // The story hears of the win before the campaign progress moves, so at that point the settings
    // still name the opponent just beaten as the frontier.
    if (StoryModeManager* story = Story()) story->StoryMode_Win();
    AdvanceCampaign();
    EndCampaign();
}

void BoardManager::AdvanceCampaign()
{
    SettingsManager* settings = Settings();
    if (!settings) return;
    const Characters frontier = settings->CampaignProgressCharacter();
    // only a win against the frontier moves it; replaying an earlier opponent changes nothing
    if (settings->CampaignSelectedCharacter() != frontier) return;
    // Commander_Catrat ends the campaign, so a win there marks it completed and leaves the
    // frontier where it is. For the others the frontier moves one place on; if the order has no
    // successor nothing changes.
    if (frontier == Characters::Commander_Catrat) settings->SetCampaignCompleted(true);
    else if (const std::optional<Characters> next = CampaignOrder::Next(frontier)) settings->SetCampaignProgressCharacter(*next);
}

void BoardManager::EndCampaign_Lose()
{
    if (StoryModeManager* story = Story()) story->StoryMode_Lose();
    EndCampaign();
}

void BoardManager::EndCampaign()
{
    // The phase is not touched here, because CheckGameOver and StepEnemyFillHand have already gone
    // to the empty board before the conversation that leads here.
    HideBoard();
    if (CharacterManager* figures = Figures()) figures->HidePlayer();
    DisableAllowPlay();
    DestroyAllCardsInPlay();
    IsTutorial = false;
    // Repeated after IsTutorial is cleared, or the rules would keep treating the board and its
    // players as a tutorial.
    ShareMatchState();
    if (UIManager* ui = UI()) {
        for (Transform* slot : {ui->PlayerCardSlot1(), ui->PlayerCardSlot2(), ui->PlayerCardSlot3()}) {
            if (slot) slot->gameObject()->SetActive(true);
        }
    }
    if (CameraManager* camera = Cameraman()) camera->FocusMainMenu();
    ClearStage();
}

void BoardManager::ReturnToCharacterSelect()
{
    // Unlike EndCampaign this resets the phases itself, since it can be called in the middle of a
    // match, and it leaves the camera alone.
    ClearStage();
    HideBoard();
    DisableAllowPlay();
    DestroyAllCardsInPlay();
    ResetGamePhases();
}

void BoardManager::PrepareForMultiplayerGameOver(GameOverReason reason, const std::shared_ptr<Player>& winner,
                                                 const std::vector<std::shared_ptr<Player>>& /*losers*/)
{
    GameBoard* board = Board();
    // The result as seen from this device: 1 for a win here, -1 for the opponent's, 0 when there
    // is no winner or no board. With a reason other than PlayerDefeated, 0 is not counted as a
    // draw.
    const int32_t side = !board || !winner ? 0 : winner == board->Player ? 1 : winner == board->Enemy ? -1 : 0;
    // both sides defeated at once: nobody won, and both devices say so alike
    const bool draw = reason == GameOverReason::PlayerDefeated && side == 0;
    // The serial goes up by one with each result, so two matches that end alike can still be told
    // apart.
    LastMultiplayerGameOver = {LastMultiplayerGameOver.Serial + 1, reason, side, draw};
    if (draw) {
        Log::Info("Online match over: {0}, a draw", MemberName(reason));
    } else {
        Log::Info("Online match over: {0}, won by {1}", MemberName(reason),
                  side > 0       ? "this device"
                      : side < 0 ? "the opponent"
                                 : "nobody");
    }
    // Raised before the cards are destroyed and the current player is cleared, so listeners still
    // find the final board.
    MultiplayerGameOverShown.Raise(*this, reason, board && winner && winner == board->Player);
    if (board && winner && winner == board->Player) FocusPlayer();
    else if (board && winner && winner == board->Enemy) FocusEnemy();
    HideBoard();
    DisableAllowPlay();
    DestroyAllCardsInPlay();
    if (UIManager* ui = UI()) {
        for (MultiplayerExt* panel : {ui->PlayerMultiplayer(), ui->EnemyMultiplayer()}) {
            if (panel) panel->gameObject()->SetActive(false);
        }
    }
}
