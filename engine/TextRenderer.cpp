#include "engine/TextRenderer.h"

std::string TextRenderer::VisibleText() const
{
    if (maxVisibleCharacters < 0) return text;
    // count characters, not bytes, so multi-byte letters are never cut in half
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        if (shown >= maxVisibleCharacters) break;
        out.append(text, i, len);
        i += len;
        ++shown;
    }
    return out;
}
