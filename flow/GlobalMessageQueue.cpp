/*
 * Runs the match's queued messages, taking at most one per Update from two queues and turning each
 * into a call on the board, the UI, the camera or the animation helper. Post appends a message,
 * Update takes the next one, Serve decides whether it holds the queue, and Execute does the work.
 * The hold is shared state: freezeQueue stops Update, while holdId names the synchronous message
 * that owns the stop, or is 0 for a timed freeze. Each hold gets a fresh id, so a late completion
 * cannot end a hold that belongs to another message.
 */
#include "flow/GlobalMessageQueue.h"

#include "board/PlayerTurnSwipe.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/AnimationHelper.h"
#include "flow/BoardManager.h"
#include "rules/Tag.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "shell/CameraManager.h"
#include "shell/ReturnToTitle.h"

namespace {

// Types whose work calls the completion callback; any other type ends its hold at once, so a
// stray synchronous flag can never stop the queue for good.
bool ReportsCompletion(GlobalMessageType type)
{
    return type == GlobalMessageType::AnimationRequest;
}

// A missing "show", or one stored as another type, reads as false, so such a message hides rather
// than shows.
bool ShowParam(const GlobalMessage& m)
{
    const bool* show = m.Param<bool>("show");
    return show && *show;
}

// The tag is optional: without it the result is Tag::None, which is passed on to the UI call as it
// is.
Tag OnlyParam(const GlobalMessage& m, std::string_view key)
{
    const Tag* only = m.Param<Tag>(key);
    return only ? *only : Tag::None;
}

// Null means the scene has no board. The warning is logged here, so callers just skip their work
// and the message counts as served.
GameBoard* Board(const GlobalMessage& m)
{
    if (!GameBoard::instance) Log::Warning("GlobalMessageQueue: no GameBoard for {0}", m.ToString());
    return GameBoard::instance;
}

UIManager* Registry(const GlobalMessage& m)
{
    if (!UIManager::instance) Log::Warning("GlobalMessageQueue: no UIManager for {0}", m.ToString());
    return UIManager::instance;
}

} // namespace

void GlobalMessageQueue::Awake()
{
    // An instance that fails to claim the slot leaves before subscribing, so only the claiming
    // queue is cleared on the return to the title.
    if (!ClaimInstance()) return;
    // what the battle had queued (a deal, the computer's move) must not run on the title
    ReturnToTitle::Subscribe(TitleStep::MessageQueue, this, [this] { Clear(); });
}

void GlobalMessageQueue::Post(int priority, GlobalMessage message)
{
    // The range check comes before the index because PriorityQueue has exactly two slots; a
    // message with any other priority is dropped silently.
    if (!instance || priority < 0 || priority > 1) return;
    instance->PriorityQueue[static_cast<size_t>(priority)].push_back(std::move(message));
}

// Leaves lastHoldId and served running on. If ids started again at 1, an animation begun before
// the clear could report back and end a new hold with the same id.
void GlobalMessageQueue::Clear()
{
    PriorityQueue[0] = {};
    PriorityQueue[1] = {};
    freezeQueue = false;
    holdId = 0;
    heldObject.Reset();
    heldHasObject = false;
}

// Lifts whatever hold is in force without asking whose it is, so completion callbacks must compare
// ids before calling it.
void GlobalMessageQueue::ResumeQueue()
{
    freezeQueue = false;
    holdId = 0;
    heldObject.Reset();
    heldHasObject = false;
}

void GlobalMessageQueue::ReleaseHeld(const char* reason)
{
    Log::Warning("GlobalMessageQueue: {0}, resuming", reason);
    ResumeQueue();
}

void GlobalMessageQueue::Update()
{
    // A synchronous card animation whose card was destroyed never reports back.
    if (freezeQueue && holdId != 0 && heldHasObject && !heldObject)
        ReleaseHeld("the card of a synchronous animation was destroyed");
    if (freezeQueue || IsEmpty()) return;

    // Chosen afresh for each message: with two high messages and one normal waiting, the normal
    // one is taken third, and later still if more high ones arrive meanwhile.
    std::deque<GlobalMessage>& source = PriorityQueue[0].empty() ? PriorityQueue[1] : PriorityQueue[0];
    // Moved out and popped before it runs, so its work may post messages or clear both queues
    // without invalidating the message being served.
    GlobalMessage message = std::move(source.front());
    source.pop_front();
    ++served;
    if (MessageTaken) MessageTaken(message);
    Serve(message);
}

void GlobalMessageQueue::Serve(const GlobalMessage& message)
{
    // FreezeQueue is left out because Execute returns false for it; treated as a hold, it would be
    // resumed at the end of Serve, before its timer had run.
    const bool hold = message.Synchronous && message.Type != GlobalMessageType::FreezeQueue;
    std::function<void()> done;
    uint64_t id = 0;
    if (hold) {
        id = ++lastHoldId;
        freezeQueue = true;
        holdId = id;
        heldHasObject = false;
        heldObject.Reset();
        if (const AnimationRequest* request = message.Param<AnimationRequest>("animationrequest")) {
            heldObject = request->Object;
            heldHasObject = true;
        }
        // Only the work of this message may end this hold, and only once.
        Ref<GlobalMessageQueue> self(this);
        // The Ref covers a queue destroyed before the animation ends, and the id makes a second
        // call harmless, since ResumeQueue has set holdId back to 0 by then.
        done = [self, id] {
            if (GlobalMessageQueue* q = self.Get(); q && q->holdId == id) q->ResumeQueue();
        };
    }
    const bool willReport = Execute(message, done) && ReportsCompletion(message.Type);
    // Ends the hold at once when nothing will report back. The id is compared again because the
    // work may already have completed or cleared the queue inside Execute.
    if (hold && !willReport && holdId == id) ResumeQueue();
}

bool GlobalMessageQueue::Execute(const GlobalMessage& message, const std::function<void()>& done)
{
    switch (message.Type) {
    case GlobalMessageType::FreezeQueue:
        ExecuteFreeze(message);
        return false;
    case GlobalMessageType::Checkpoint:
        // Runs inside this Update, so anything the callback posts waits for a later one.
        if (const auto* then = message.Param<std::function<void()>>("then"); then && *then) (*then)();
        return false;
    case GlobalMessageType::UpdateCardCount: {
        const auto* player = message.Param<std::shared_ptr<Player>>("player");
        const int* count = message.Param<int>("count");
        if (UIManager* ui = Registry(message); ui && player && *player && count) ui->UpdateCardCount(**player, *count);
        return false;
    }
    case GlobalMessageType::AnimationRequest:
        return AnimationHelper::Perform(message, done);
    case GlobalMessageType::SwitchPlayerTurn:
        if (GameBoard* board = Board(message)) {
            board->SwitchPlayerTurn();
            Log::Info(board->ToString());
        }
        return false;
    case GlobalMessageType::FillPlayerHand:
        if (GameBoard* board = Board(message); board && board->Player) {
            // Without a phase machine in the scene the match counts as no tutorial, and the hand
            // is filled with 5.
            const bool tutorial = BoardManager::instance && BoardManager::instance->IsTutorial;
            board->Player->FillHand(tutorial ? 1 : 5);
        }
        return false;
    case GlobalMessageType::FillEnemyHand:
        if (GameBoard* board = Board(message); board && board->Enemy) board->Enemy->FillHand(5);
        return false;
    case GlobalMessageType::DestroyGameObject:
        ExecuteDestroy(message);
        return false;
    case GlobalMessageType::ProcessAbiiltyCards:
        if (GameBoard* board = Board(message)) board->ProcessAbilityCards();
        return false;
    case GlobalMessageType::EnemyPlaceBattleCards:
        if (GameBoard* board = Board(message)) {
            if (BoardManager::instance && BoardManager::instance->IsTutorial)
                board->PlaceAIFirstHandBattleCards(0.0f, true, true);
            else if (board->Enemy) board->PlaceAIBattleCards(board->Enemy, 0.0f, true, true);
        }
        return false;
    case GlobalMessageType::EnemyPlayBattleMove:
        if (GameBoard* board = Board(message); board && board->Enemy) board->Enemy->PlayBattleMove();
        return false;
    case GlobalMessageType::PlayerAIPlaceBattleCards:
        if (GameBoard* board = Board(message); board && board->Player) board->PlaceAIBattleCards(board->Player, 0.0f, true, true);
        return false;
    case GlobalMessageType::PlayerAIPlayBattleMove:
        return false;
    case GlobalMessageType::ShowPlayerHandShimmer:
        if (UIManager* ui = Registry(message)) ui->ShowPlayerHandShimmer(ShowParam(message));
        return false;
    case GlobalMessageType::HighlightPlayerHand:
        if (UIManager* ui = Registry(message)) ui->HighlightPlayerHand(ShowParam(message));
        return false;
    case GlobalMessageType::ShowPlayerCardsInPlayShimmer:
        if (UIManager* ui = Registry(message))
            ui->ShowPlayerCardsInPlayShimmer(ShowParam(message), OnlyParam(message, "onlyShimmer"));
        return false;
    case GlobalMessageType::ShowEnemyCardsInPlayShine:
        if (UIManager* ui = Registry(message)) ui->ShowEnemyCardsInPlayShine(ShowParam(message), OnlyParam(message, "onlyShine"));
        return false;
    case GlobalMessageType::ShowTurnSwipe:
        if (PlayerTurnSwipe::instance) {
            const std::string* text = message.Param<std::string>("text");
            const bool* freeze = message.Param<bool>("freezeQueue");
            PlayerTurnSwipe::instance->ShowTurnSwipe(text ? *text : std::string(), freeze && *freeze);
        }
        return false;
    case GlobalMessageType::FocusCamera:
        if (CameraManager* camera = CameraManager::instance) {
            const bool* enemy = message.Param<bool>("enemy");
            if (enemy && *enemy) camera->FocusEnemy();
            else camera->FocusPlayer();
        }
        return false;
    }
    // Reached only by a value outside the enum, since every named type returns from its own case.
    Log::Warning("GlobalMessageQueue: unknown message {0}", message.ToString());
    return false;
}

void GlobalMessageQueue::ExecuteFreeze(const GlobalMessage& message)
{
    // A std::any yields its value only for the exact stored type, so float, double and int are
    // tried in turn: an int 2 gives 2.0 seconds, and a missing duration gives 0.
    float seconds = 0.0f;
    if (const float* f = message.Param<float>("duration")) seconds = *f;
    else if (const double* d = message.Param<double>("duration")) seconds = static_cast<float>(*d);
    else if (const int* i = message.Param<int>("duration")) seconds = static_cast<float>(*i);
    freezeQueue = true;
    // Not tied to a hold: a timer left over from before a Clear only clears the flag again.
    Invoke("ResumeQueue", seconds, [this] { ResumeQueue(); });
}

void GlobalMessageQueue::ExecuteDestroy(const GlobalMessage& message)
{
    const Ref<GameObject>* ref = message.Param<Ref<GameObject>>("object");
    // A card that is already gone reads as null, so a repeated request only logs.
    GameObject* object = ref ? ref->Get() : nullptr;
    Log::Info("Destroy: {0}\n", object ? object->name : "null");
    if (object) Component::Destroy(object);
}
