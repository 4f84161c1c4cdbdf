/*
 * Formats a turn timer's seconds and rewrites the text only when the number changes.
 */
#include "board/MultiplayerExt.h"

#include "engine/TextRenderer.h"

#include <cstdlib>

std::string MultiplayerExt::FormatSeconds(int time)
{
    // Widened before llabs, since the lowest int has no positive int counterpart.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(time)));
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left are a multiple of three: 1234567 becomes 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return (time < 0 ? "-" : "") + grouped + "s";
}

void MultiplayerExt::UpdateTimer(int time)
{
    if (time == lastRecordedTime) return;
    lastRecordedTime = time;
    if (TextRenderer* text = Timer.Get()) text->text = FormatSeconds(time);
}

void MultiplayerExt::ShowText(const std::string& text)
{
    lastRecordedTime = -1;
    if (TextRenderer* t = Timer.Get()) t->text = text;
}
