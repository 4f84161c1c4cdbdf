#pragma once
// One side's turn timer of an online match.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

class TextRenderer;

class MultiplayerExt : public Component {
public:
    Ref<TextRenderer> Timer;
    int lastRecordedTime = -1; // the last value written

    // Writes "{0:N0}s" (whole seconds with group separators) unless time is the last one written.
    void UpdateTimer(int time);
    // A word in place of the seconds (the next UpdateTimer writes the seconds again).
    void ShowText(const std::string& text);

    [[nodiscard]] static std::string FormatSeconds(int time);
};
