#pragma once
// Plays online matches headless the way a person would, for clawbrook-dev online: told what to
// do by one-line commands (from standard input), it presses the real menu buttons, types room
// codes into the real input field and drags cards through the Autoplayer, with seeded thinking
// pauses; it reports what it sees as one-line events ("driver EVENT key=value ...").
//
// Commands: public · private · join CODE · idle N (stop acting after N more gestures) · late (each
// gesture in the last seconds of its turn) · rematch · rematch-now (the rematch button, or the
// prompt's accept when the opponent's request came first)
// · accept · decline · quit (the game-over screen's quit) · forfeit · exit.
// Events: ready · waiting room= public= · started room= public= host= · over winner=me|opponent|draw|none
// reason= · title [error=TEXT] · refused text= · prompt · declined · gave-up · stuck action=.
//
// Sections: setup · commands · lifecycle
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class Autoplayer;
class GameObject;
class Scene;

class OnlineDriver : public Component {
public:
    // setup
    uint32_t Seed = 1;
    double ThinkMin = 0.1, ThinkMax = 1.0;       // virtual seconds between gestures and presses
    double ActionTimeout = 20.0;                 // real seconds a button may take to appear
    double GiveUpAfter = 900.0;                  // virtual seconds of one match before the guest stops acting
    double LateMoveSeconds = 1.0;                // "late": a gesture starts only with this much of its clock left
    std::function<void(const std::string&)> Say; // one event line out

    // commands
    void Command(const std::string& line);
    [[nodiscard]] bool ExitRequested() const { return exitRequested; }

    // Finds an object by name, or by "Parent/Child" (a child anywhere below the named parent).
    [[nodiscard]] static GameObject* FindPath(Scene& scene, const std::string& path);
    // Where a press on an interface element or a world-space button lands (its centre); none
    // when it is not shown or something else would take the press.
    [[nodiscard]] static std::optional<glm::vec2> PressPoint(Scene& scene, GameObject* target);

    // lifecycle
    void Start() override;
    void Update() override;

private:
    struct Step {
        enum Kind { Press, PressIfShown, PressPromptFirst, Type, Key, Pause } kind = Press;
        std::string target;              // a FindPath path
        std::string text;                // Type: the text; PressPromptFirst: the prompt's button, pressed instead when shown
        double started = -1.0;           // real seconds, once the step is first tried
        std::optional<glm::vec2> seenAt; // where the button was the frame before
    };
    // A press once the button has stayed in one place for a frame (a panel sliding in has stopped).
    bool Press(Step& step, GameObject* target);
    void Queue(Step::Kind kind, std::string target = {}, std::string text = {});
    void OpenMultiplayerMenu();
    void PickCatAndStage();
    bool RunStep(Step& step);
    void Observe();
    void PaceAutoplayer();
    void Emit(const std::string& line);
    [[nodiscard]] double Think();

    std::mt19937 random;
    std::deque<Step> steps;
    double resumeAt = 0.0; // virtual: no step or gesture before this
    Ref<Autoplayer> player;
    int64_t seenGestures = 0;
    int idleAfter = -1; // gestures left before going idle; -1: never
    bool idle = false;
    bool late = false; // each gesture in the last moments of its turn
    double matchStarted = 0.0; // virtual
    bool exitRequested = false;

    // what has been reported, so each event is said once
    bool saidReady = false;
    std::string saidWaitingRoom;
    bool inMatch = false;
    int64_t saidOver = 0;
    std::string saidError;
    bool saidPrompt = false;
    bool saidDeclined = false;
};
