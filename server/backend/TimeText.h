#pragma once
// Instants as the backend writes them: milliseconds since 1970 UTC, and ISO-8601 UTC text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

[[nodiscard]] int64_t NowMs();
// "2018-01-01T00:00:00.000Z"
[[nodiscard]] std::string FormatIsoUtc(int64_t ms);
// "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SSZ" or with a fraction of a second before the Z; UTC only
[[nodiscard]] std::optional<int64_t> ParseIsoUtc(std::string_view text);

} // namespace backend
