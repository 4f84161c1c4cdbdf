#include "drivers/OnlineDriver.h"

#include <sstream>

#include "drivers/Autoplayer.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "engine/Time.h"
#include "engine/UIRect.h"
#include "flow/BoardManager.h"
#include "menus/MainMenu.h"
#include "online/match/MultiplayerManager.h"
#include "rules/EnumNames.h"
#include "shell/ErrorMenu.h"
#include "shell/MenuSlide.h"

namespace {

GameObject* FindBelow(Transform* parent, const std::string& name)
{
    for (Transform* child : parent->Children()) {
        GameObject* o = child->gameObject();
        if (o->name == name && !o->IsDestroyPending()) return o;
        if (GameObject* deeper = FindBelow(child, name)) return deeper;
    }
    return nullptr;
}

std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

bool Shown(const GameObject* o)
{
    return o && o->activeInHierarchy() && !o->IsDestroyPending();
}

} // namespace

GameObject* OnlineDriver::FindPath(Scene& scene, const std::string& path)
{
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return scene.Find(path);
    GameObject* parent = scene.Find(path.substr(0, slash));
    return parent ? FindBelow(parent->transform(), path.substr(slash + 1)) : nullptr;
}

std::optional<glm::vec2> OnlineDriver::PressPoint(Scene& scene, GameObject* target)
{
    if (!Shown(target)) return std::nullopt;
    glm::vec2 at{0.0f};
    if (const UIRect* area = target->GetComponent<UIRect>()) {
        const std::optional<glm::vec4> r = area->ScreenRect();
        if (!r) return std::nullopt;
        at = {r->x + r->z * 0.5f, r->y + r->w * 0.5f};
    } else if (const Camera* cam = Camera::main()) {
        // a world-space sprite button: the centre of its collider as the camera sees it
        const BoxCollider* box = target->GetComponent<BoxCollider>();
        const glm::vec3 world = target->transform()->TransformPoint(box ? box->center : glm::vec3(0.0f));
        const glm::vec3 s = cam->WorldToScreenPoint(world);
        at = {s.x, s.y};
    } else {
        return std::nullopt;
    }
    // only a press that reaches this button counts: a panel over it would take the click
    if (scene.Pointer().HitAt(at) != target) return std::nullopt;
    return at;
}

bool OnlineDriver::Press(Step& step, GameObject* target)
{
    const std::optional<glm::vec2> at = PressPoint(*scene(), target);
    const bool still = at && step.seenAt && glm::distance(*at, *step.seenAt) < 0.5f;
    step.seenAt = at;
    if (!still) return false;
    scene()->Pointer().PointerDown(*at);
    scene()->Pointer().PointerUp(*at);
    return true;
}

void OnlineDriver::Start()
{
    random.seed(Seed);
    player = gameObject()->AddComponent<Autoplayer>();
}

double OnlineDriver::Think()
{
    return std::uniform_real_distribution<double>(ThinkMin, ThinkMax)(random);
}

void OnlineDriver::Emit(const std::string& line)
{
    if (Say) Say("driver " + line);
}

void OnlineDriver::Queue(Step::Kind kind, std::string target, std::string text)
{
    Step step;
    step.kind = kind;
    step.target = std::move(target);
    step.text = std::move(text);
    steps.push_back(std::move(step));
}

void OnlineDriver::OpenMultiplayerMenu()
{
    Queue(Step::PressIfShown, "MultiplayerButton");
}

void OnlineDriver::PickCatAndStage()
{
    // a few seeded steps of each picker, so both devices announce varied cats and stages
    const int cats = std::uniform_int_distribution<int>(0, 3)(random);
    const int stages = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < cats; ++i) Queue(Step::Press, "AvatarSelect_Right");
    for (int i = 0; i < stages; ++i) Queue(Step::Press, "StageSelect_Right");
}

void OnlineDriver::Command(const std::string& line)
{
    std::istringstream in(line);
    std::string verb, arg;
    in >> verb >> arg;
    if (verb == "public" || verb == "private") {
        OpenMultiplayerMenu();
        PickCatAndStage();
        Queue(Step::Press, verb == "public" ? "PublicMatchButton" : "PrivateMatchButton");
    } else if (verb == "join") {
        OpenMultiplayerMenu();
        PickCatAndStage();
        Queue(Step::Press, "JoinMatchButton");
        Queue(Step::Press, "RoomNameInputField"); // the field takes the keyboard
        Queue(Step::Type, {}, arg);
        Queue(Step::Key, "Return"); // Enter joins
    } else if (verb == "late") {
        late = true; // from now on each gesture waits for the last moments of its turn
    } else if (verb == "idle") {
        idleAfter = arg.empty() ? 0 : std::stoi(arg);
    } else if (verb == "rematch") {
        Queue(Step::Press, "RematchGameButton");
    } else if (verb == "rematch-now") {
        // both players press at once: whichever request lands first opens the other's prompt over its button
        Queue(Step::PressPromptFirst, "RematchGameButton", "AcceptRematchButton");
    } else if (verb == "accept") {
        Queue(Step::Press, "AcceptRematchButton");
    } else if (verb == "decline") {
        Queue(Step::Press, "DeclineRematchButton");
    } else if (verb == "quit") {
        Queue(Step::Press, "QuitOnlineButton");
    } else if (verb == "forfeit") {
        Queue(Step::Key, "Escape");
        Queue(Step::Press, "ConfirmForfeitButton");
    } else if (verb == "close-error") {
        Queue(Step::Press, "ErrorMenu/CloseButton");
    } else if (verb == "exit") {
        exitRequested = true;
    } else {
        Emit("unknown command=" + verb);
    }
}

bool OnlineDriver::RunStep(Step& step)
{
    Scene& s = *scene();
    switch (step.kind) {
    case Step::Press:
        return Press(step, FindPath(s, step.target));
    case Step::PressPromptFirst: {
        GameObject* prompt = FindPath(s, step.text);
        return Shown(prompt) ? Press(step, prompt) : Press(step, FindPath(s, step.target));
    }
    case Step::PressIfShown: {
        GameObject* o = FindPath(s, step.target);
        return !Shown(o) || Press(step, o);
    }
    case Step::Type:
        // into whichever field holds the keyboard, as a window's key and text events go: what
        // an earlier try left there is erased first
        for (int i = 0; i < 40; ++i) s.Pointer().KeyDown(KeyCode::Backspace);
        s.Pointer().TextInput(step.text);
        return true;
    case Step::Key:
        s.Pointer().KeyDown(step.target == "Return" ? KeyCode::Return : KeyCode::Escape);
        return true;
    case Step::Pause:
        return true;
    }
    return true;
}

void OnlineDriver::PaceAutoplayer()
{
    Autoplayer* p = player.Get();
    if (!p) return;
    const BoardManager* phases = BoardManager::instance;
    const bool playing = phases && phases->CurrentGamePhase() != GamePhases::EmptyBoard;
    if (p->Gestures() != seenGestures) {
        seenGestures = p->Gestures();
        resumeAt = Time::time() + Think();
        if (idleAfter > 0 && --idleAfter == 0) idle = true;
    }
    if (idleAfter == 0) idle = true;
    // two autoplayers can circle for ever (a last card neither side can finish): after a long
    // match the guest stops, as a bored player would, and the turn timer ends it on both devices
    const MultiplayerManager* online = MultiplayerManager::instance;
    if (playing && online && !online->IsHost() && !idle && Time::time() - matchStarted > GiveUpAfter) {
        idle = true;
        Emit("gave-up");
    }
    // a late player acts only in the last moments its own clock leaves (its turns' and the setup's)
    const TurnClock* own = online ? &online->PlayerClock() : nullptr;
    // (the opening's three placements get three times the margin)
    const double margin = phases && phases->CurrentGamePhase() == GamePhases::InitialSetup ? 3 * LateMoveSeconds : LateMoveSeconds;
    const bool tooEarly = late && own && own->Running() && own->Remaining() > margin;
    // the gesture in hand finishes; a new one waits for its thinking pause
    p->SetEnabled(playing && ((!idle && !tooEarly && Time::time() >= resumeAt) || p->Busy()));
}

void OnlineDriver::Observe()
{
    MultiplayerManager* online = MultiplayerManager::instance;
    BoardManager* phases = BoardManager::instance;
    const Room* room = online && online->Client ? online->Client->CurrentRoom() : nullptr;
    const bool atTitle = MainMenu::instance && MainMenu::instance->IsActive();

    const ErrorMenu* error = ErrorMenu::instance;
    const ::MenuSlide* slide = error ? error->MenuSlide.Get() : nullptr;
    const bool errorShown = slide && slide->AnimationVisible();
    if (!room) saidWaitingRoom.clear(); // a private code may come round again
    if (room && room->PlayerCount() == 1 && saidWaitingRoom != room->Name) {
        saidWaitingRoom = room->Name;
        Emit("waiting room=" + room->Name + " public=" + (room->IsVisible ? "yes" : "no"));
    }
    const bool playing = phases && online && online->IsPlayingMultiplayer() && phases->GameType == GameStartEnum::Multiplayer &&
        phases->CurrentGamePhase() != GamePhases::EmptyBoard;
    if (playing && !inMatch) {
        inMatch = true;
        saidPrompt = saidDeclined = false;
        idle = false;
        idleAfter = -1;
        matchStarted = Time::time();
        Emit(std::string("started room=") + (room ? room->Name : "") + " public=" + (room && room->IsVisible ? "yes" : "no") +
             " host=" + (online->IsHost() ? "yes" : "no"));
    }
    if (phases && phases->LastMultiplayerGameOver.Serial != saidOver) {
        saidOver = phases->LastMultiplayerGameOver.Serial;
        inMatch = false;
        const int w = phases->LastMultiplayerGameOver.Winner;
        Emit(std::string("over winner=") +
             (phases->LastMultiplayerGameOver.Draw ? "draw"
                  : w > 0                           ? "me"
                  : w < 0                           ? "opponent"
                                                    : "none") +
             " reason=" + std::string(MemberName(phases->LastMultiplayerGameOver.Reason)));
    }
    if (!playing && inMatch && atTitle) {
        inMatch = false; // left by a forfeit: the title came back before any game over here
        Emit("over winner=opponent reason=Forfeit");
    }
    // said each time the title comes back, connected, with no panel over it (after a failed
    // join the controller still counts as playing until the next match)
    const bool ready = atTitle && online && online->IsReady() && !errorShown;
    if (ready && !saidReady) Emit("ready");
    saidReady = ready;
    const TextRenderer* label = error ? error->errorLabel.Get() : nullptr;
    // once each time the panel comes up (its label may be set a frame after it opens)
    if (errorShown && label && !label->text.empty() && saidError.empty()) {
        saidError = label->text;
        // with the multiplayer menu still up, the button refused; otherwise the title came back
        const GameObject* menu = FindPath(*scene(), "PublicMatchButton");
        const bool refused = Shown(menu);
        Emit((refused ? "refused text=" : "title error=") + OneLine(label->text));
        // the rest of a refused command (the join panel's field and key) was for a panel that did not open
        if (refused) steps.clear();
    } else if (!errorShown) {
        saidError.clear();
    }
    if (online && online->RematchStatus() == MultiplayerManager::RematchRequestStatus::RequestDeclined && !saidDeclined) {
        saidDeclined = true;
        Emit("declined");
    }
    const GameObject* prompt = FindPath(*scene(), "AcceptRematchButton");
    if (Shown(prompt) && !saidPrompt) Emit("prompt");
    saidPrompt = saidPrompt || Shown(prompt);
}

void OnlineDriver::Update()
{
    Observe();
    PaceAutoplayer();
    if (steps.empty() || Time::time() < resumeAt) return;
    Step& step = steps.front();
    const double now = Time::realtimeSinceStartup();
    if (step.started < 0) step.started = now;
    if (RunStep(step)) {
        Log::Info("Driver step: {0} {1}", static_cast<int>(step.kind), step.target.empty() ? step.text : step.target);
        steps.pop_front();
        resumeAt = Time::time() + Think();
    } else if (now - step.started > ActionTimeout) {
        // what stood in the way, for the log
        GameObject* o = step.target.empty() ? nullptr : FindPath(*scene(), step.target);
        const std::optional<glm::vec2> at = PressPoint(*scene(), o);
        std::string why = !o ? "not found" : !Shown(o) ? "hidden" : at ? "moving" : "covered";
        if (Shown(o) && !at) {
            if (const UIRect* area = o->GetComponent<UIRect>()) {
                if (const std::optional<glm::vec4> r = area->ScreenRect()) {
                    const GameObject* hit = scene()->Pointer().HitAt({r->x + r->z * 0.5f, r->y + r->w * 0.5f});
                    why += " by " + (hit ? hit->name : std::string("nothing"));
                }
            }
        }
        Log::Warning("Driver: {0} cannot be pressed: {1}", step.target, why);
        Emit("stuck action=" + step.target);
        steps.clear();
    }
}
