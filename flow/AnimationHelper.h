#pragma once
// Builds and posts the animation requests of the board, one operation per kind of change, each to
// the high-priority queue. Also runs a request when the queue takes its message.
//
// Without a GlobalMessageQueue in the scene the operations post nothing.
#include "flow/AnimationRequest.h"
#include "flow/GlobalMessage.h"
#include "rules/CardHighlightColor.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Player;
class Transform;

class AnimationHelper {
public:
    // posting
    static void QueueAnimateBattleCardUp(GameObject* cardObj, int outlineColor, bool synchronous);
    static void QueueAnimateBattleCardUp(GameObject* cardObj, CardHighlightColor outlineColor, bool synchronous)
    {
        QueueAnimateBattleCardUp(cardObj, static_cast<int>(outlineColor), synchronous);
    }
    // With exhaust, an ExhaustReveal follows: 0.5 s, never synchronous. It shows the sleep the
    // rules have already put the card in.
    static void QueueAnimateBattleCardDown(GameObject* cardObj, bool exhaust, float delay, bool synchronous);
    static void QueueHighlightCard(GameObject* cardObj, bool highlight, CardHighlightColor outlineColor);
    static void QueueUpdateCardCount(int count, std::shared_ptr<Player> p);
    // slideSound: the slide sound a flip plays (0 or 1), drawn by the rules when they asked
    static void QueueAnimateCard(GameObject* cardObj, Transform* finalPosition, AnimationType animation, float delay,
                                 bool synchronous, int32_t slideSound = 0);
    static void QueueCardScratch(GameObject* cardObj, std::shared_ptr<Player> player);
    static void QueueCardValueUpdate(GameObject* cardObj);
    static void QueueCardSpinToReveal(GameObject* cardObj);
    // digits: the numbers it spins through, drawn by the rules when they asked
    static void QueueCardSlotMachineToReveal(GameObject* cardObj, std::vector<int32_t> digits = {});
    static void QueueCardFlashToReveal(GameObject* cardObj);
    // direction: one of the four CardMoveOffscreen kinds; the queue destroys the card afterwards.
    static void QueueCardOffScreen(GameObject* cardObj, AnimationType direction, bool synchronous);
    static void QueueCardSlide(GameObject* cardObj, Transform* targetLoc);
    static void QueueArrow(GameObject* cardObj, GameObject* targetCard);
    // the turn switch's visible side: banner, camera and the hand's highlight
    static void QueueTurnSwipe(const std::string& text, bool freezeQueue);
    static void QueueCameraFocus(bool enemy);
    static void QueueHighlightPlayerHand(bool show);

    // The message form every request travels in; extra params (colour, player) may be added.
    [[nodiscard]] static GlobalMessage RequestMessage(const AnimationRequest& request, bool synchronous);
    static void PostRequest(const AnimationRequest& request, bool synchronous, const GlobalMessage::ParamMap& extra = {});

    // running (the queue's side)
    // Performs the request of an AnimationRequest message. `done` is the queue's completion for a
    // synchronous message, empty otherwise. True when the started operation will call `done`.
    static bool Perform(const GlobalMessage& message, const std::function<void()>& done);
};
