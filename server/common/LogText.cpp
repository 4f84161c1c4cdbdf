/*
 * Turns outside text into something that can stand on one log line. Escape walks the input one
 * UTF-8 sequence at a time: Decode validates the sequence and gives its code point, Hidden decides
 * whether that must be escaped, and everything else is copied unchanged. Nothing is kept between
 * calls.
 */
#include "server/common/LogText.h"

#include <cstdint>
#include <fmt/format.h>

namespace log_text {
namespace {

// code points that a terminal or a viewer acts on rather than shows
bool Hidden(uint32_t cp)
{
    return cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp <= 0x9f) || cp == 0x061c || cp == 0x200e || cp == 0x200f ||
        (cp >= 0x2028 && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xfeff;
}

// the length and value of the UTF-8 sequence at text[i]; 0 when it is not one
size_t Decode(std::string_view text, size_t i, uint32_t& cp)
{
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    uint32_t min = 0;
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    // The lead byte gives the length and the top bits, and each following byte adds six: C3 A9
    // starts as 3 and becomes 0xE9. min is the smallest value that needs this length, so C0 80,
    // which yields 0, is refused as overlong.
    if ((b & 0xe0) == 0xc0) {
        n = 2;
        cp = b & 0x1f;
        min = 0x80;
    } else if ((b & 0xf0) == 0xe0) {
        n = 3;
        cp = b & 0x0f;
        min = 0x800;
    } else if ((b & 0xf8) == 0xf0) {
        n = 4;
        cp = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < n) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3f);
    }
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0; // overlong or a surrogate
    return n;
}

} // namespace

std::string Escape(std::string_view text, size_t maxBytes)
{
    const bool cut = text.size() > maxBytes;
    // The cut may split a sequence; its leftover bytes then fail Decode and appear as \x escapes.
    // The limit counts input, so the output can be longer.
    if (cut) text = text.substr(0, maxBytes);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        const size_t n = Decode(text, i, cp);
        if (n == 0) {
            // Only one byte is skipped, so valid text right after a bad byte survives: C3 41
            // becomes \xc3A.
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        // The backslash is doubled so that a typed "\n" stays distinct from an escaped line break.
        if (cp == '\\') out += "\\\\";
        else if (cp == '\n') out += "\\n";
        else if (cp == '\r') out += "\\r";
        else if (cp == '\t') out += "\\t";
        else if (Hidden(cp)) out += cp < 0x80 ? fmt::format("\\x{:02x}", cp) : fmt::format("\\u{{{:04x}}}", cp);
        else out.append(text.substr(i, n));
        i += n;
    }
    if (cut) out += "...";
    return out;
}

} // namespace log_text
