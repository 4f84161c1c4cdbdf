#pragma once
// Stand-in for the turn banner until it lands: only the queue freeze a banner asks for.
#include <string>

#include "engine/SingleInstance.h"
#include "flow/GlobalMessage.h"
#include "flow/GlobalMessageQueue.h"

class PlayerTurnSwipe : public SingleInstance<PlayerTurnSwipe> {
public:
    void Awake() override { ClaimInstance(); }

    void ShowTurnSwipe(const std::string& /*message*/, bool freezeQueue)
    {
        if (freezeQueue) {
            GlobalMessage freeze(GlobalMessageType::FreezeQueue, false);
            freeze.Params["duration"] = 1.5f;
            GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(freeze));
        }
    }
};
