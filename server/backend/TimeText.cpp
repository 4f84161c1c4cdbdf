/*
 * Converts between millisecond counts and ISO text by integer arithmetic alone, so no time zone or
 * locale setting plays a part. FormatIsoUtc splits an instant into day and time of day and uses
 * CivilFromDays; ParseIsoUtc checks the text piece by piece and goes back through DaysFromCivil.
 */
#include "server/backend/TimeText.h"

#include <chrono>
#include <fmt/format.h>

namespace backend {
namespace {

// days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms)
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing. The last day of an era, 146096, gives 145999 / 365
    // = 399; without the final term it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

bool Digits(std::string_view text, size_t at, size_t count, int& value)
{
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

unsigned DaysInMonth(int y, int m)
{
    static constexpr unsigned Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // Needs m from 1 to 12; ParseIsoUtc tests the month before it calls.
    return m == 2 && leap ? 29 : Days[m - 1];
}

} // namespace

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string FormatIsoUtc(int64_t ms)
{
    // Rounds down for negative values too: -1 ms is day -1 with 86399999 ms in it, so
    // 1969-12-31T23:59:59.999Z.
    const int64_t days = (ms >= 0 ? ms : ms - 86399999) / 86400000;
    const int64_t inDay = ms - days * 86400000;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", y, m, d, inDay / 3600000, inDay / 60000 % 60,
                       inDay / 1000 % 60, inDay % 1000);
}

std::optional<int64_t> ParseIsoUtc(std::string_view text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length test stands before the first direct index, so short text is refused without
    // reading past its end.
    if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || static_cast<unsigned>(d) > DaysInMonth(y, mo)) return std::nullopt;
    int64_t ms = 0;
    if (text.size() > 10) {
        if (text.size() < 20 || text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' || !Digits(text, 14, 2, mi) ||
            text[16] != ':' || !Digits(text, 17, 2, s) || h > 23 || mi > 59 || s > 59)
            return std::nullopt;
        size_t at = 19;
        if (text[at] == '.') {
            int digits = 0, fraction = 0;
            // Digits after the third are accepted but dropped: ".1239" gives 123. Shorter
            // fractions are filled up, so ".5" gives 500.
            for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
                if (digits < 3) fraction = fraction * 10 + (text[at] - '0');
            if (digits == 0) return std::nullopt;
            for (; digits < 3; ++digits) fraction *= 10;
            ms = fraction;
        }
        // Exactly one character may be left, the Z. The length is compared first because at may
        // already be the end.
        if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    }
    return DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400000 + h * 3600000LL + mi * 60000LL +
        s * 1000LL + ms;
}

} // namespace backend
