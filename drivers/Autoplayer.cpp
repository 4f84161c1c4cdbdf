/*
 * Runs a small per-frame loop that turns board state into pointer gestures. Update first plays out
 * any queued gesture, one step a frame. With none queued it taps a visible conversation, and
 * otherwise waits for BoardAtRest before choosing a move for the current phase. The choosers
 * gather what is open or draggable and leave the decision to AutoplayPolicy; Plan then queues the
 * result as press, moves and release in world space. Feed projects each step to the screen when it
 * is sent. The count of still frames ties these together: a release or a shown conversation sets
 * it back to zero, so the board has to settle again.
 */
#include "drivers/Autoplayer.h"

#include "board/CardExtensions.h"
#include "board/HandCardDrag.h"
#include "board/PlayCardDrag.h"
#include "board/UIManager.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/UIRect.h"
#include "flow/BoardManager.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/AutoplayPolicy.h"
#include "rules/BoardSlots.h"
#include "rules/Card.h"
#include "rules/battle/GameBoard.h"
#include "shell/SettingsManager.h"

namespace {

using BoardSlots::PlayerBattleTags;

// A null card gives null, so callers can pass an empty slot's instance straight in and read the
// result as "no drag".
template <class T>
T* OnFace(GameObject* card)
{
    return card ? card->GetComponentInChildren<T>(false) : nullptr;
}

} // namespace

std::optional<Autoplayer::Placement> Autoplayer::ChoosePlacement(bool weakest)
{
    UIManager* ui = UIManager::instance;
    if (!ui) return std::nullopt;
    std::array<bool, 3> open{};
    for (std::size_t i = 0; i < 3; ++i) {
        const Tag t = PlayerBattleTags[i];
        Transform* s = ui->GetCardSlotLocation(t);
        // A slot is open when its transform exists, is active and holds no card.
        open[i] = s && s->gameObject()->activeInHierarchy() && !ui->GetBattleCardInstance(t);
    }
    // only the cards a finger could pick up are offered
    const std::vector<GameObject*> hand = ui->PlayerHandInstances();
    std::vector<const Card*> offered;
    offered.reserve(hand.size());
    for (GameObject* card : hand) {
        const HandCardDrag* drag = OnFace<HandCardDrag>(card);
        const CardExtensions* view = card->GetComponent<CardExtensions>();
        const bool draggable = drag && drag->enableHandCardDrag() && view && view->Card();
        // Undraggable cards stay in the list as null, keeping offered and hand index for index.
        // With the middle of three cards undraggable, HandIndex 2 still names the third one.
        offered.push_back(draggable ? view->Card().get() : nullptr);
    }
    const std::optional<AutoplayPolicy::Placement> p = AutoplayPolicy::ChoosePlacement(offered, open, weakest);
    if (!p) return std::nullopt;
    return Placement{hand[static_cast<std::size_t>(p->HandIndex)], p->Slot};
}

std::optional<Autoplayer::Attack> Autoplayer::ChooseAttack(bool worst)
{
    UIManager* ui = UIManager::instance;
    if (!ui || !GameBoard::instance) return std::nullopt;
    // only the cards whose face still has its attack drag may attack
    std::array<bool, 3> canAttack{};
    for (std::size_t i = 0; i < 3; ++i) {
        const PlayCardDrag* drag = OnFace<PlayCardDrag>(ui->GetBattleCardInstance(PlayerBattleTags[i]));
        canAttack[i] = drag && drag->enablePlayCardDrag();
    }
    const std::optional<AutoplayPolicy::Attack> a =
        AutoplayPolicy::ChooseAttack(GameBoard::instance->BattleSlotCards(), canAttack, worst);
    if (!a) return std::nullopt;
    return Attack{a->Attacker, a->Victim};
}

bool Autoplayer::BoardAtRest()
{
    UIManager* ui = UIManager::instance;
    const GlobalMessageQueue* queue = GlobalMessageQueue::instance;
    const bool deciding = BoardManager::instance && BoardManager::instance->HoldsDecision();
    // A pending decision, or a queue that is frozen or not yet empty, counts as unrest even if
    // nothing on screen moves.
    if (!ui || deciding || (queue && (!queue->IsEmpty() || queue->IsFrozen()))) {
        stillFrames = 0;
        return false;
    }
    bool moved = false;
    std::vector<SeenCard>& now = scratchPositions;
    now.clear();
    // Asked every frame: the last frame's entries are taken over (the card usually sits at the
    // same index), so a card costs a comparison, not a new handle and a search.
    const auto note = [&](GameObject* o, const glm::mat4& parentWorld) {
        // Only position is tracked: a card that turns or scales in place does not count as moving.
        const glm::vec3 p = glm::vec3(parentWorld * glm::vec4(o->transform()->localPosition, 1.0f));
        const size_t at = now.size();
        SeenCard* seen = nullptr;
        // The raw pointer is a cheap first test; the handle must agree before the entry is reused.
        // A shifted index falls through to the search below.
        if (at < lastPositions.size() && lastPositions[at].Raw == o && lastPositions[at].Card.Get() == o) {
            seen = &lastPositions[at];
        } else {
            for (SeenCard& entry : lastPositions)
                if (entry.Card.Get() == o) {
                    seen = &entry;
                    break;
                }
        }
        if (seen) {
            // The comparison is exact, so even the last tiny drift of an easing card restarts the
            // count.
            if (seen->World != p) moved = true;
            now.push_back({std::move(seen->Card), o, p});
        } else {
            moved = true;
            now.push_back({Ref<GameObject>(o), o, p});
        }
    };
    // every card object lives under one of the three card parents
    for (Transform* parent : {ui->PlayerHandInstancesParent(), ui->EnemyHandInstancesParent(), ui->CardInstanceParent()}) {
        if (!parent) continue;
        const glm::mat4& parentWorld = parent->localToWorldMatrix();
        for (Transform* child : parent->Children()) {
            GameObject* o = child->gameObject();
            if (!o->IsDestroyPending() && !o->IsDestroyed()) note(o, parentWorld);
        }
    }
    // Catches cards that left. If one left as another arrived the sizes match, but the newcomer
    // has already set moved.
    if (now.size() != lastPositions.size()) moved = true;
    lastPositions.swap(now);
    if (const Camera* cam = Camera::main()) {
        const glm::vec3 c = cam->transform()->position();
        if (c != lastCamera) moved = true;
        lastCamera = c;
    }
    // With SettleFrames at 2, a frame with movement gives 0, the next still one 1, and the one
    // after that 2, which reports rest. It stays at rest until something resets the count.
    stillFrames = moved ? 0 : stillFrames + 1;
    return stillFrames >= SettleFrames;
}

void Autoplayer::Plan(glm::vec3 from, glm::vec3 to)
{
    steps.push_back({StepKind::Down, from});
    // At least one move is always queued. With 4, the moves land at 0.25, 0.5, 0.75 and 1.0 of the
    // way, so the gesture takes six frames with its press and release.
    const int n = DragFrames < 1 ? 1 : DragFrames;
    for (int i = 1; i <= n; ++i) {
        steps.push_back({StepKind::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(n))});
    }
    steps.push_back({StepKind::Up, to});
    // Counted when planned, not when released; OnlineDriver watches this number to time its pauses
    // and its idle countdown.
    ++gestures;
}

void Autoplayer::Feed(const Step& step)
{
    const Camera* cam = Camera::main();
    if (!cam) return;
    // Projected now rather than in Plan, so a camera that shifts during the drag does not spoil
    // the aim.
    const glm::vec3 s = cam->WorldToScreenPoint(step.World);
    if (Send) {
        Send(step.Kind, {s.x, s.y});
        return;
    }
    Input& pointer = scene()->Pointer();
    switch (step.Kind) {
    case StepKind::Down:
        pointer.PointerDown({s.x, s.y});
        break;
    case StepKind::Move:
        pointer.PointerMove({s.x, s.y});
        break;
    case StepKind::Up:
        pointer.PointerUp({s.x, s.y});
        break;
    }
}

GameObject* Autoplayer::ConversationTapArea()
{
    if (!lookedForTapArea) {
        // Set before the search, so a scene without a tap area is walked once and not every frame.
        lookedForTapArea = true;
        for (GameObject* o : scene()->Objects())
            if (o->name == "DialogueTapArea" && o->GetComponent<UIRect>()) tapArea = o; // DialogueManager::TapAreaName
    }
    GameObject* area = tapArea.Get();
    return area && area->activeInHierarchy() ? area : nullptr;
}

void Autoplayer::Tap(glm::vec2 screen)
{
    if (Send) {
        Send(StepKind::Down, screen);
        Send(StepKind::Up, screen);
        return;
    }
    scene()->Pointer().PointerDown(screen);
    scene()->Pointer().PointerUp(screen);
}

void Autoplayer::Update()
{
    if (!steps.empty()) {
        Feed(steps.front());
        // Read before pop_front, which destroys the step.
        const bool released = steps.front().Kind == StepKind::Up;
        steps.pop_front();
        if (released) stillFrames = 0;
        return;
    }
    if (TapsConversations && !SettingsManager::Paused()) {
        if (GameObject* area = ConversationTapArea()) {
            const std::optional<glm::vec4> r = area->GetComponent<UIRect>()->ScreenRect();
            // The counter advances only while the area has a screen rectangle; at 6, every sixth
            // such frame taps.
            if (r && ++framesSinceTap >= TapFrames) {
                framesSinceTap = 0;
                Tap({r->x + r->z * 0.5f, r->y + r->w * 0.5f});
            }
            stillFrames = 0;
            return;
        }
    }
    const BoardManager* phases = BoardManager::instance;
    const GameBoard* board = GameBoard::instance;
    if (!phases || !board || SettingsManager::Paused()) return;
    if (!BoardAtRest()) return;

    // BoardAtRest returns false without a UIManager, so the instance exists here.
    UIManager& ui = *UIManager::instance;
    switch (phases->CurrentGamePhase()) {
    case GamePhases::InitialSetup:
    case GamePhases::Player_DeployToBattle:
        if (const std::optional<Placement> p = ChoosePlacement(Losing)) {
            // Aims the finger below the slot by the height the carried card floats above it: for a
            // slot at y 1.0 the finger goes to 0.2, and the card hangs at 1.0.
            const glm::vec3 to = ui.GetCardSlotLocation(p->Slot)->position() - glm::vec3(0.0f, PopUpYOnDrag, 0.0f);
            Plan(p->Card->transform()->position(), to);
        }
        break;
    case GamePhases::Player_AttackOpponent:
        // The attack phase alone does not mean input is open, so this is asked again each frame
        // until it is.
        if (!phases->AllowPlayerInput()) break;
        if (const std::optional<Attack> a = ChooseAttack(Losing)) {
            Plan(ui.GetBattleCardInstance(a->Attacker)->transform()->position(),
                 ui.GetBattleCardInstance(a->Victim)->transform()->position());
        }
        break;
    default:
        break;
    }
}
