#pragma once
// Outside text (names, paths, room names, error texts) made safe to write into a log line or an
// admin listing: nothing in it can end the line, move the cursor, drive the terminal or turn the
// rest of the line around.
#include <string>
#include <string_view>

namespace backend {

// Printable characters stay as they are; C0 and C1 controls, DEL, bidirectional controls, line
// and paragraph separators and bytes that are not UTF-8 become \xNN or \u{XXXX}; a backslash is
// doubled, so an escape in the output always came from the escaping.
[[nodiscard]] std::string LogText(std::string_view text, size_t maxBytes = 256);

} // namespace backend
