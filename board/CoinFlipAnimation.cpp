#include "board/CoinFlipAnimation.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

void CoinFlipAnimation::Flip(bool isHeads)
{
    // a flip cut short lands first, so the lift does not stay added to the resting position
    if (spin) spin->Kill(true);
    if (landing) StopCoroutine(landing);

    Transform* coin = transform();
    coin->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    hasFlipped = false;

    const int halfTurns = isHeads ? HalfTurnsHeads : HalfTurnsTails;
    landing = StartCoroutine(WaitForLanding(timePerFlip * static_cast<float>(halfTurns) + delayAfterFlip));

    spin = Tweens::NewSequence();
    for (int i = 0; i < halfTurns; ++i) {
        // an even spin: each half turn carries on from where the last one ended
        TweenRef half = Tweens::RotateAdd(coin, {180.0f, 0.0f, 0.0f}, timePerFlip);
        half->SetEase(Ease::Linear);
        spin->Insert(timePerFlip * static_cast<float>(i), half);
    }
    spin->Insert(0.0f,
                 Tweens::PunchPosition(coin, {0.0f, 0.0f, -4.0f}, timePerFlip * static_cast<float>(halfTurns + 1), 0, 1.0f));
    const float restX = halfTurns % 2 == 0 ? 0.0f : 180.0f;
    spin->InsertCallback(timePerFlip * static_cast<float>(halfTurns), [coin, restX] {
        coin->SetLocalEulerAngles({restX, 0.0f, 0.0f});
    });
    spin->SetLink(gameObject());
}

Routine CoinFlipAnimation::WaitForLanding(float seconds)
{
    co_await WaitForSeconds{seconds};
    hasFlipped = true;
    landing = 0;
}
