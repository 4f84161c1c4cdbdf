/*
 * Runs the curtain on two independent tracks: Invoke fires the callback after CallbackDelay, while
 * a tween sequence moves the curtain along X from 20 through 0 to -20. Completing the sequence
 * parks the curtain again, the same state Awake gives it.
 */
#include "shell/LoadingUI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"

void LoadingUI::Awake()
{
    if (!ClaimInstance()) return;
    ResetLoadScreen();
}

void LoadingUI::ShowLoadScreen(std::function<void()> call)
{
    Log::Info("LoadingUI.ShowLoadScreen(" + std::string(call ? "callback" : "") + ")");
    GameObject* curtainObject = LoadingScreen.Get();
    if (curtainObject) curtainObject->SetActive(true);
    // Copied before call is moved into the timer below.
    callback = call;
    // each use runs its own callback, even when a second one starts before the first ends
    if (call) Invoke("ShowLoadScreen", CallbackDelay, std::move(call));
    // With no curtain set the callback is already scheduled and still runs; only the animation is
    // skipped.
    if (!curtainObject) return;
    Transform* curtain = curtainObject->transform();
    const auto moveX = [curtainObject, curtain](float to, float duration) {
        return Tweens::Float(
                   curtainObject, [curtain] { return curtain->localPosition.x; },
                   [curtain](float x) { curtain->localPosition.x = x; }, to, duration)
            ->SetEase(Ease::Linear)
            .shared_from_this();
    };
    SequenceRef s = Tweens::NewSequence();
    s->Insert(0.0f, moveX(0.0f, CallbackDelay));
    // The start time counts from the call, not from the end of the slide-in: with the defaults the
    // curtain rests from 1 to 2 seconds and is gone at 3.25.
    s->Insert(LoadScreenTime, moveX(-20.0f, OutDuration));
    s->SetEase(Ease::Linear);
    // Without this reset the curtain would stay at -20, and the next use would bring it in from
    // the left.
    s->OnComplete([this] { ResetLoadScreen(); });
    s->SetLink(this);
    s->Play();
}

void LoadingUI::ResetLoadScreen()
{
    if (GameObject* curtain = LoadingScreen.Get()) {
        curtain->transform()->localPosition = WaitingPosition;
        curtain->SetActive(false);
    }
}
