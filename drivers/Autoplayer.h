#pragma once
// Plays the local side of a match the way a person would: it looks at the board and makes
// pointer gestures at screen positions, nothing else. It drags a hand card onto an empty battle
// slot while placing is allowed, and attacks by pressing an awake battle card, dragging over an
// enemy card and releasing. It acts only once the board has come to rest (queue drained, no
// card or the camera moving), so what it sees is what a player would see. While a
// conversation's tap area is shown it taps it now and then instead, reading every line.
//
// Sections: tuning · choices · lifecycle
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "rules/Tag.h"

class Autoplayer : public Component {
public:
    // tuning
    int DragFrames = 4;            // pointer moves between press and release
    int SettleFrames = 2;          // frames the board must stay still before the next gesture
    float PopUpYOnDrag = 0.8f;     // a carried hand card rides this far above the finger
    bool Losing = false;           // play to lose: the weakest card, the worst exchange (a test of the losing road)
    bool TapsConversations = true; // off for a driver that taps through conversations itself
    int TapFrames = 6;             // frames from one tap on a conversation to the next

    // choices, from the board as it stands
    struct Placement {
        GameObject* Card;
        Tag Slot; // PlayerCard1 .. PlayerCard3
    };
    struct Attack {
        Tag Attacker; // PlayerCard1 .. PlayerCard3
        Tag Victim;   // EnemyCard1 .. EnemyCard3
    };
    // The strongest draggable hand card into the first empty, active player slot.
    [[nodiscard]] static std::optional<Placement> ChoosePlacement(bool weakest = false);
    // The best exchange for an awake player card; a waking Scratching Post takes every attack.
    [[nodiscard]] static std::optional<Attack> ChooseAttack(bool worst = false);

    [[nodiscard]] int64_t Gestures() const { return gestures; }
    [[nodiscard]] bool Busy() const { return !steps.empty(); } // a gesture is under way

    // Where the gestures go: unset, straight into the scene's pointer; set, to this instead (a
    // window's event queue, say), one call per press, move and release at a screen point.
    enum class PointerStep : int32_t { Down, Move, Up };
    std::function<void(PointerStep, glm::vec2 screen)> Send;

    // lifecycle
    void Update() override;

private:
    using StepKind = PointerStep;
    struct Step {
        StepKind Kind;
        glm::vec3 World;
    };

    [[nodiscard]] bool BoardAtRest();
    // The shown tap area of a conversation (an interface element of that name), else null.
    [[nodiscard]] GameObject* ConversationTapArea();
    void Tap(glm::vec2 screen);
    void Plan(glm::vec3 from, glm::vec3 to);
    void Feed(const Step& step);

    std::deque<Step> steps;
    struct SeenCard {
        Ref<GameObject> Card;
        const GameObject* Raw; // where Card pointed when it was seen
        glm::vec3 World;
    };
    std::vector<SeenCard> lastPositions;
    std::vector<SeenCard> scratchPositions; // the frame's list being made; kept for its storage
    glm::vec3 lastCamera{0.0f};
    int stillFrames = 0;
    Ref<GameObject> tapArea;
    bool lookedForTapArea = false;
    int framesSinceTap = 0;
    int64_t gestures = 0;
};
