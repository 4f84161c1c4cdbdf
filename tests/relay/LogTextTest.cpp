// Outside text made fit for one log line.
#include <gtest/gtest.h>

#include "server/common/LogText.h"

// Runs text through Escape and compares the exact result: readable UTF-8 passes unchanged,
// characters that steer a terminal or reorder text become visible escapes, and over-long input is
// cut and marked.
TEST(LogText, EscapesEverythingThatActsInsteadOfShowing)
{
    struct Case {
        const char* Name;
        std::string In;
        std::string Out;
    };
    // Literals are split after some hex escapes because the next letter or digit would be read as
    // part of the escape. The explicit length of 8 keeps the zero byte.
    const Case cases[] = {
        {"plain", "Agent Alfie 42", "Agent Alfie 42"},
        {"ordinary UTF-8 stays", "Kätzchen 猫", "Kätzchen 猫"},
        {"line breaks and tabs", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"the escape itself", "a\\nb", "a\\\\nb"},
        {"C0 controls and DEL", std::string("\x1b[2J\x07\x7f\0z", 8), "\\x1b[2J\\x07\\x7f\\x00z"},
        {"C1 controls, U+009B among them", "\xc2\x9b" "31m\xc2\x85", "\\u{009b}31m\\u{0085}"},
        {"bidirectional overrides and isolates", "\xe2\x80\xae" "abc\xe2\x81\xa6" "d\xe2\x80\x8f", "\\u{202e}abc\\u{2066}d\\u{200f}"},
        {"line and paragraph separators", "a\xe2\x80\xa8" "b\xe2\x80\xa9", "a\\u{2028}b\\u{2029}"},
        {"bytes that are not UTF-8", "\xff\xc3(\xe2\x82", "\\xff\\xc3(\\xe2\\x82"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"an encoded surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(log_text::Escape(c.In), c.Out) << c.Name;
}

TEST(LogText, LongTextIsCutAndSaysSo)
{
    // The limit counts input bytes, not output: the last case writes more than three characters.
    EXPECT_EQ(log_text::Escape(std::string(300, 'a'), 10), "aaaaaaaaaa...");
    EXPECT_EQ(log_text::Escape("abc", 3), "abc");
    // a sequence cut in half is escaped, not left dangling
    EXPECT_EQ(log_text::Escape("ab\xe2\x80\xae", 3), "ab\\xe2...");
}
