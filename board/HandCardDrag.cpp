/*
 * Carries a hand card with the pointer and turns its release into either a placement through the
 * battle rules or a slide back to its hand slot. The phase window enables and disables the
 * gesture, and the three mouse handlers start by asking Accepting. The press records a depth and
 * an offset, which each drag step applies to the card's root. The release picks a free battle slot
 * and holds the placement until BoardManager::Decide runs one of two callbacks. An accepted
 * placement destroys this component, while a refused one sends the card home.
 */
#include "board/HandCardDrag.h"

#include "board/CardExtensions.h"
#include "board/CardExtensionsBaseSortOrder.h"
#include "board/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "flow/AnimationHelper.h"
#include "flow/BattleActions.h"
#include "flow/BoardManager.h"
#include "rules/BoardSlots.h"
#include "rules/battle/GameBoard.h"
#include "shell/SettingsManager.h"
#include "shell/SoundFXManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>
#include <map>
#include <string>

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    // The size test must come first, because std::equal reads as many characters from b as a
    // holds. The unsigned char parameters keep std::tolower defined for bytes that a plain char
    // could make negative.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

void HandCardDrag::Awake()
{
    cardExtensions = gameObject()->GetComponentInParent<CardExtensions>();
}

CardExtensions* HandCardDrag::View()
{
    // Searches again while the pointer is null, so a face that had no card above it in Awake can
    // still find one later. The result may be null, and callers test it.
    if (!cardExtensions) cardExtensions = gameObject()->GetComponentInParent<CardExtensions>();
    return cardExtensions;
}

void HandCardDrag::Start()
{
    window.Open(this, {GamePhases::Player_DeployToBattle, GamePhases::InitialSetup}, &HandCardDrag::EventEnableHandCardDrag,
                &HandCardDrag::EventDisableHandCardDrag);
}

void HandCardDrag::OnDestroy()
{
    // The window was opened with this object's handlers, so it is closed before the object goes.
    window.Close();
}

void HandCardDrag::EventEnableHandCardDrag()
{
    // The state is tested when the window opens, so a card that is not in the hand at that moment
    // stays disabled.
    if (CardExtensions* view = View(); view && view->State == CardState::Player_InHand) enabledDrag = true;
}

void HandCardDrag::EventDisableHandCardDrag()
{
    enabledDrag = false;
}

bool HandCardDrag::Accepting() const
{
    // placementHeld shuts out a second gesture between the release and the decision, so one card
    // cannot have two placements waiting.
    return enabledDrag && enabled() && !SettingsManager::Paused() && !placementHeld;
}

// ---- gesture

void HandCardDrag::OnMouseDown()
{
    if (!Accepting()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    // The finger takes the card: a deal flip or slide still under way would otherwise go on
    // moving it, and could carry a card just placed in battle back to the hand.
    if (CardExtensions* view = View(); view && scene()) scene()->Tweens().Kill(view->gameObject());
    const glm::vec3 face = transform()->position();
    screenPoint = cam->WorldToScreenPoint(face);
    const glm::vec2 pointer = Input::mousePosition();
    const glm::vec3 pointerWorld = cam->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
    // With the face at (2, 1, 0), the pointer's world point at (1.5, 1, 0) and the default pop-up
    // values, the offset is (0.5, 0.8, 0): the card keeps the point it was gripped by and rises.
    offset = face - pointerWorld + glm::vec3(0.0f, PopUpYOnDrag, PopUpZOnDrag);
    if (CardExtensions* view = View()) {
        view->HighlightCard(true, CardHighlightColor::Yellow);
        view->SetBaseSortOrder(CarriedSortOrder); // carried over the other cards, never under them
    }
    if (SoundFXManager::instance) SoundFXManager::instance->Play_HandCardSelect(0);
}

void HandCardDrag::OnMouseDrag()
{
    if (!Accepting()) return;
    Camera* cam = Camera::main();
    CardExtensions* view = View();
    if (!cam || !view) return;
    const glm::vec2 pointer = Input::mousePosition();
    Transform* root = view->CardParent;
    // The pointer is projected at the depth stored by the press, since a screen position alone has
    // none. The root is moved, not the face, so the whole card follows.
    root->SetPosition(cam->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z}) + offset);
    const glm::vec3 e = root->eulerAngles();
    // Only Z is cleared. X and Y stay, because the turn about Y is what keeps the card face up.
    root->SetEulerAngles({e.x, e.y, 0.0f}); // a tilted hand card straightens while carried
}

void HandCardDrag::OnMouseUp()
{
    if (!Accepting()) return;
    try {
        DropAtNearestEmptySlot();
    } catch (const std::exception& e) {
        // the card stays where it was dropped
        Log::Error("Exception in HandCardDrag.OnMouseUp(): {0}\n{1}", e.what(), typeid(e).name());
    }
}

void HandCardDrag::DropAtNearestEmptySlot()
{
    UIManager* ui = UIManager::instance;
    if (!ui) {
        // With no UIManager there is no slot to slide to either, so this call only takes the
        // outline off.
        ReturnCardToHandSlot();
        return;
    }
    const glm::vec3 face = transform()->position();
    // the first close empty slot wins, not the nearest one
    for (const Tag tag : BoardSlots::PlayerBattleTags) {
        Transform* slot = ui->GetCardSlotLocation(tag);
        const bool active = slot && slot->gameObject()->activeInHierarchy();
        // A missing or inactive slot counts as infinitely far, so it fails the distance test below
        // without a branch of its own.
        const float distance = active ? glm::distance(face, slot->position()) : std::numeric_limits<float>::infinity();
        if (distance < DropDistanceThreshold && !ui->GetBattleCardInstanceCard(tag)) {
            HoldPlacement(tag);
            return;
        }
    }
    ReturnCardToHandSlot();
}

void HandCardDrag::HoldPlacement(Tag cardTag)
{
    // A drop while the board still moves (the deal, a slide home) stays where it was released
    // until the placement can meet settled rules; the slot may have been taken meanwhile.
    placementHeld = true;
    // The callbacks can run after this component is destroyed, so they hold a Ref and test it
    // instead of capturing this.
    Ref<HandCardDrag> self(this);
    BoardManager::Decide(
        [self, cardTag] {
            HandCardDrag* drag = self.Get();
            if (!drag) return;
            // Cleared before the placement is tried, so a refusal or an exception leaves the card
            // free to be dragged again.
            drag->placementHeld = false;
            try {
                drag->CardDroppedInEmptySlot(cardTag);
            } catch (const std::exception& e) {
                // Caught here as well, because OnMouseUp may have returned long before this
                // callback runs.
                Log::Error("Exception in HandCardDrag.OnMouseUp(): {0}\n{1}", e.what(), typeid(e).name());
            }
        },
        [self] {
            if (HandCardDrag* drag = self.Get()) {
                drag->placementHeld = false;
                drag->ReturnCardToHandSlot();
            }
        });
}

// ---- placement

void HandCardDrag::CardDroppedInEmptySlot(Tag cardTag)
{
    CardExtensions* view = View();
    UIManager* ui = UIManager::instance;
    if (!view || !ui) return;
    GameObject* root = view->gameObject();

    // The rules know the card by its position among the hand instances. It stays -1 when there is
    // no game board or the card is not in the hand, and Place is still asked.
    int handIndex = -1;
    if (GameBoard::instance && GameBoard::instance->Player) {
        const auto hand = ui->GetHandInstances(*GameBoard::instance->Player);
        const auto it = std::find(hand.begin(), hand.end(), root);
        if (it != hand.end()) handIndex = static_cast<int>(it - hand.begin());
    }
    // the rules take the card, or refuse it (a slot taken meanwhile) and the card goes home
    if (!BattleActions::Place(BattleSide::Player, handIndex, cardTag)) {
        ReturnCardToHandSlot();
        return;
    }
    // The carried look is undone only after the rules have accepted the card. Destroying the
    // component comes last and ends dragging for this card.
    view->ShowShimmer(false);
    view->HighlightCard(false, CardHighlightColor::Yellow);
    view->SetBaseSortOrder(0);
    if (SoundFXManager::instance) SoundFXManager::instance->Play_HandCardPlace(0);
    Component::Destroy(this);
}

void HandCardDrag::ReturnCardToHandSlot()
{
    CardExtensions* view = View();
    if (!view) return;
    if (UIManager* ui = UIManager::instance) {
        for (GameObject* slot : ui->PlayerHandSlots()) {
            // A card finds its home by name: its root carries the name of its hand slot, give or
            // take case. The first match ends the search.
            if (SameNameIgnoringCase(slot->name, view->gameObject()->name)) {
                UIManager::UpdateSortOrder(view, slot->GetComponent<CardExtensionsBaseSortOrder>());
                AnimationHelper::QueueAnimateCard(view->gameObject(), slot->transform(), AnimationType::CardSlide, 0.0f, false);
                break;
            }
        }
    }
    // Runs even when no slot matched, so a card that stays put still loses its outline.
    view->HighlightCard(false, CardHighlightColor::Yellow);
}
