#pragma once
// Stand-in for the hand-card drag until the input lands: only the switch the dealing turns on.
#include "engine/Component.h"

class HandCardDrag : public Component {
public:
    [[nodiscard]] bool enableHandCardDrag() const { return enabledDrag; }
    void EventEnableHandCardDrag() { enabledDrag = true; }
    void EventDisableHandCardDrag() { enabledDrag = false; }

private:
    bool enabledDrag = false;
};
