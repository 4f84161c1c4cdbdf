/*
 * Both directions share Slide, which builds a sequence moving the panel to a marker's X and Y and,
 * for a slide-out, deactivates it at the end. The destination is read once at the call, so a
 * marker that moves later is not followed.
 */
#include "shell/MenuSlide.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"

void MenuSlide::AnimateSlideIn()
{
    Log::Info("{0} -> AnimateSlideIn()", gameObject()->name);
    // An earlier slide-out leaves the panel inactive, so it has to be switched on before it can be
    // seen moving.
    gameObject()->SetActive(true);
    Slide(EndLocation.Get(), false);
    animationVisible = true;
}

void MenuSlide::AnimateSlideOut()
{
    Log::Info("{0} -> AnimateSlideOut()", gameObject()->name);
    Slide(StartLocation.Get(), true);
    animationVisible = false;
}

void MenuSlide::Slide(GameObject* target, bool deactivateAtEnd)
{
    SequenceRef s = Tweens::NewSequence();
    // Without a marker there is no movement, but a slide-out still gets its callback and hides the
    // panel without the usual delay.
    if (target) {
        Transform* self = transform();
        const glm::vec3 to = target->transform()->position();
        // Y and X run side by side from time 0. Each setter reads the position afresh and replaces
        // only its own axis, so neither undoes the other and Z stays as it was.
        s->Insert(0.0f, Tweens::Float(
                            gameObject(), [self] { return self->position().y; },
                            [self](float y) {
                                glm::vec3 p = self->position();
                                p.y = y;
                                self->SetPosition(p);
                            },
                            to.y, Duration));
        s->Insert(0.0f, Tweens::Float(
                            gameObject(), [self] { return self->position().x; },
                            [self](float x) {
                                glm::vec3 p = self->position();
                                p.x = x;
                                self->SetPosition(p);
                            },
                            to.x, Duration));
    }
    if (deactivateAtEnd) {
        Ref<GameObject> panel = gameObject();
        // Appended after the moves, so it fires once Duration has passed. Holding a Ref lets the
        // callback skip a panel that no longer exists.
        s->AppendCallback([panel] {
            if (GameObject* o = panel.Get()) o->SetActive(false);
        });
    }
    s->SetLink(gameObject());
    s->Play();
}
