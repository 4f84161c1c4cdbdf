#include "board/TooltipCardExtension.h"

#include "board/ArrowInteract.h"
#include "board/CardExtensions.h"
#include "board/GameboardTooltipManager.h"
#include "board/HandCardDrag.h"
#include "board/PlayCardDrag.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "shell/SettingsManager.h"

namespace {

bool Paused()
{
    return SettingsManager::instance && SettingsManager::instance->IsPaused();
}

} // namespace

void TooltipCardExtension::Awake()
{
    cardExtensions = gameObject()->GetComponentInParent<CardExtensions>();
    playCardDrag = gameObject()->GetComponent<PlayCardDrag>();
    arrowInteract = gameObject()->GetComponent<ArrowInteract>();
}

bool TooltipCardExtension::GestureEnabled() const
{
    if (const PlayCardDrag* attack = playCardDrag.Get(); attack && attack->enablePlayCardDrag()) return true;
    if (const ArrowInteract* arrow = arrowInteract.Get(); arrow && arrow->enableArrowInteract()) return true;
    // a hand card's drag is added when it is dealt and removes itself once the card is placed
    const HandCardDrag* place = gameObject()->GetComponent<HandCardDrag>();
    return place && place->enableHandCardDrag();
}

bool TooltipCardExtension::FacesViewer() const
{
    // the face is drawn from its -z side; a card showing its back keeps its kind to itself
    const Transform* face = transform();
    const glm::vec3 front = face->rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    const Camera* cam = Camera::main();
    const glm::vec3 toViewer = cam ? cam->transform()->position() - face->position() : glm::vec3(0.0f, 0.0f, -1.0f);
    return glm::dot(front, toViewer) > 0.0f;
}

void TooltipCardExtension::OnMouseDown()
{
    if (Paused() || GestureEnabled()) return;
    const CardExtensions* view = cardExtensions.Get();
    if (!view || !view->Card() || !FacesViewer()) return;
    GameboardTooltipManager* panel = GameboardTooltipManager::instance;
    if (!panel) return;
    const glm::vec3 at = transform()->position();
    panel->ShowTooltip({at.x + offsetX, at.y + offsetY, offsetZ}, scale, FlipX);
    panel->UpdateCardText(Type, *view->Card());
}
