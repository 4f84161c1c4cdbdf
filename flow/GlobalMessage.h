#pragma once
// A value posted to the global message queue: what to do, whether the queue waits for it, and
// its named arguments.
//
// Params keys and the C++ type stored under each:
//   "duration"          float                      FreezeQueue
//   "count"             int                        UpdateCardCount
//   "player"            std::shared_ptr<Player>    UpdateCardCount, CardScratch requests
//   "animationrequest"  AnimationRequest           AnimationRequest
//   "color"             CardHighlightColor         CardRaise and CardAddHighlight requests
//   "object"            Ref<GameObject>            DestroyGameObject
//   "show"              bool                       types 12 to 15
//   "text"              std::string                ShowTurnSwipe
//   "freezeQueue"       bool                       ShowTurnSwipe
//   "enemy"             bool                       FocusCamera
//   "onlyShimmer"       Tag (optional)             ShowPlayerCardsInPlayShimmer
//   "onlyShine"         Tag (optional)             ShowEnemyCardsInPlayShine
//   "then"              std::function<void()>      Checkpoint
#include "flow/GlobalMessageType.h"

#include <any>
#include <map>
#include <string>
#include <string_view>

class GlobalMessage {
public:
    using ParamMap = std::map<std::string, std::any, std::less<>>;

    GlobalMessage(GlobalMessageType type, bool synchronous) : Type(type), Synchronous(synchronous) { }
    GlobalMessage(GlobalMessageType type, ParamMap params, bool synchronous)
        : Type(type), Synchronous(synchronous), Params(std::move(params))
    {
    }

    GlobalMessageType Type;
    bool Synchronous; // the queue holds until the work reports completion
    ParamMap Params;

    // The argument under key when it holds a T, else null.
    template <class T>
    [[nodiscard]] const T* Param(std::string_view key) const
    {
        auto it = Params.find(key);
        return it == Params.end() ? nullptr : std::any_cast<T>(&it->second);
    }

    // "False [SwitchPlayerTurn]"; a request message adds " - CardSlide : Hand1".
    [[nodiscard]] std::string ToString() const;
};
