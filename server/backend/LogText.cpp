#include "server/backend/LogText.h"

#include <fmt/format.h>

namespace backend {
namespace {

// the length of the UTF-8 sequence at text[i] and its code point; 0 when it is not well formed
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& point)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        point = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        point = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        point = (point << 6) | (byte(i + k) & 0x3f);
    }
    // overlong forms, surrogates and points past U+10FFFF are not text
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < Smallest[length] || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff) return 0;
    return length;
}

bool IsHidden(char32_t point)
{
    return (point >= 0x80 && point <= 0x9f)         // C1 controls, U+009B among them
        || point == 0x061c                          // Arabic letter mark
        || point == 0x200e || point == 0x200f       // left-to-right and right-to-left marks
        || (point >= 0x2028 && point <= 0x202e)     // line and paragraph separators, embeddings, overrides
        || (point >= 0x2066 && point <= 0x2069)     // isolates
        || point == 0xfeff;                         // zero width no-break space
}

} // namespace

std::string LogText(std::string_view text, size_t maxBytes)
{
    const bool cut = text.size() > maxBytes;
    if (cut) text = text.substr(0, maxBytes);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
            else if (c == '\\') out += "\\\\";
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t point = 0;
        const size_t length = DecodeUtf8(text, i, point);
        if (length == 0) {
            // a sequence cut by the length limit is part of the cut, not a fault of the text
            if (!(cut && text.size() - i < 4)) out += fmt::format("\\x{:02x}", c);
            else break;
            ++i;
            continue;
        }
        if (IsHidden(point)) out += fmt::format("\\u{{{:04x}}}", static_cast<uint32_t>(point));
        else out.append(text.substr(i, length));
        i += length;
    }
    if (cut) out += "...";
    return out;
}

} // namespace backend
