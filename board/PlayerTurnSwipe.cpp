/*
 * Slides a banner with a message across the board and, when asked, posts a message that freezes
 * the queue. The two parts are independent: the freeze is posted even without a banner. One
 * sequence drives the movement, the text's appearance and the final reset.
 */
#include "board/PlayerTurnSwipe.h"

#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/Transform.h"
#include "flow/GlobalMessage.h"
#include "flow/GlobalMessageQueue.h"

void PlayerTurnSwipe::Awake()
{
    ClaimInstance();
}

void PlayerTurnSwipe::ShowTurnSwipe(const std::string& message, bool freezeQueue)
{
    if (TurnSwipe) Sweep(message);
    if (freezeQueue) {
        GlobalMessage freeze(GlobalMessageType::FreezeQueue, false);
        freeze.Params["duration"] = FreezeSeconds;
        GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(freeze));
    }
}

void PlayerTurnSwipe::Sweep(const std::string& message)
{
    Transform* banner = TurnSwipe;
    GameObject* bannerObject = banner->gameObject();
    GameObject* textObject = TurnSwipeTXT ? TurnSwipeTXT->gameObject() : nullptr;
    if (sweep && sweep->IsActive()) {
        // a turn change during a sweep starts the new one from the beginning
        sweep->Kill(false);
        // The tween reads its start from the banner, so without this reset the new sweep would
        // begin wherever the old one stopped.
        banner->localPosition = {StartX, 0.0f, 0.0f};
    }

    bannerObject->SetActive(true);
    if (TurnSwipeTXT) TurnSwipeTXT->text = message;
    if (textObject) textObject->SetActive(false);

    sweep = Tweens::NewSequence();
    TweenRef move = Tweens::Float(
        bannerObject, [banner] { return banner->localPosition.x; }, [banner](float x) { banner->localPosition.x = x; }, EndX,
        SweepSeconds);
    move->SetEase(Ease::Linear);
    sweep->Insert(0.0f, move);
    // The banner covers 32 units in 3 seconds at even speed, so the text appears at about x 12.8
    // and disappears at about x -1.1, just past the middle.
    if (textObject) {
        Ref<GameObject> text(textObject);
        sweep->InsertCallback(TextShownAt, [text] {
            if (GameObject* o = text.Get()) o->SetActive(true);
        });
        sweep->InsertCallback(TextHiddenAt, [text] {
            if (GameObject* o = text.Get()) o->SetActive(false);
        });
    }
    sweep->SetEase(Ease::Linear);
    sweep->OnComplete([banner, bannerObject] {
        banner->localPosition = {StartX, 0.0f, 0.0f};
        bannerObject->SetActive(false);
    });
    sweep->SetLink(bannerObject);
}
