#include "board/TooltipCardExtension.h"

#include "board/ArrowInteract.h"
#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/GameboardTooltipManager.h"
#include "board/HandCardDrag.h"
#include "board/PlayCardDrag.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "shell/SettingsManager.h"

#include <fmt/format.h>
#include <string>

namespace {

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
    // a sleeping card draws no arrow, so its press is free to say why it cannot attack
    const CardExtensions* view = cardExtensions.Get();
    const bool asleep = view && view->Card() && view->Card()->Exhausted();
    if (const ArrowInteract* arrow = arrowInteract.Get(); arrow && arrow->enableArrowInteract() && !asleep) return true;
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
    if (SettingsManager::Paused() || GestureEnabled()) return;
    const CardExtensions* view = cardExtensions.Get();
    if (!view || !view->Card() || !FacesViewer()) return;
    GameboardTooltipManager* panel = GameboardTooltipManager::instance;
    if (!panel) return;
    const glm::vec3 at = transform()->position();
    panel->ShowTooltip({at.x + offsetX, at.y + offsetY, offsetZ}, scale, FlipX);
    panel->UpdateCardText(Type, *view->Card());
    if (view->Card()->Exhausted()) Nudge(*view);
}

void TooltipCardExtension::Nudge(const CardExtensions& view)
{
    // a sleepy wobble and a pulse of the sleep mark; both end where they began, so a press
    // during one never leaves the card tilted
    Scene* s = scene();
    if (!s || !view.CardParent) return;
    const std::string id = fmt::format("NapNudge{0}", static_cast<const void*>(this));
    s->Tweens().Kill(id, true);
    Tweens::PunchRotation(view.CardParent, {0.0f, 0.0f, NudgeDegrees}, NudgeSeconds, 6, 0.5f)->SetId(id);
    if (view.CardFront && view.CardFront->SleepIndicator)
        Tweens::PunchScale(view.CardFront->SleepIndicator, glm::vec3(0.5f), NudgeSeconds, 4, 0.5f)->SetId(id);
}
