#pragma once
// Stand-in for a drop zone's shine until the hand input lands.
#include "engine/Component.h"

class PlayDropZoneSlot : public Component {
public:
    void ShowShine(bool show) { shining = show; }
    [[nodiscard]] bool Shining() const { return shining; }

private:
    bool shining = false;
};
