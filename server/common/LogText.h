#pragma once
// Text from outside (a claimed user name, a room name, a nick) as it may stand in a log line or
// an admin listing: printable ASCII and ordinary UTF-8 stay; control codes, the C1 controls
// (U+0080..U+009F, U+009B among them), the bidirectional overrides and isolates, line and
// paragraph separators, and bytes that are not UTF-8 become visible escapes, so no outside text
// can break a line, move the cursor or turn the rest of the line round.
#include <cstddef>
#include <string>
#include <string_view>

namespace log_text {

// Escapes text; the result is cut after maxBytes of input with "..." added.
[[nodiscard]] std::string Escape(std::string_view text, size_t maxBytes = 256);

} // namespace log_text
