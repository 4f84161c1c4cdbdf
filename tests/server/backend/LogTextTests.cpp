// Outside text on its way into a log line or an admin listing.
#include "server/backend/LogText.h"

#include <gtest/gtest.h>

namespace {

TEST(LogText, ControlsBidiAndBrokenBytesAreEscapedAndTextStays)
{
    struct Case {
        std::string In;
        std::string Out;
    };
    const Case cases[] = {
        {"Cozy Crab 12", "Cozy Crab 12"},
        {"Größe 日本 🦀", "Größe 日本 🦀"},
        {"name\nINFO forged line", "name\\x0aINFO forged line"},
        {"a\rb\tc\x1b[2Jd\x7f", "a\\x0db\\x09c\\x1b[2Jd\\x7f"},
        {"csi \xc2\x9b" "2J", "csi \\u{009b}2J"},            // U+009B, the one-byte CSI
        {"abc\xe2\x80\xae" "gnp.exe", "abc\\u{202e}gnp.exe"}, // right-to-left override
        {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u{2066}x\\u{2069}"},  // isolates
        {"line\xe2\x80\xa8sep", "line\\u{2028}sep"},
        {"bad \xff\xfe end", "bad \\xff\\xfe end"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"cut \xe6\x97", "cut \\xe6\\x97"},
        {"back\\x0a", "back\\\\x0a"}, // an escape in the output always came from the escaping
    };
    for (const Case& c : cases) EXPECT_EQ(backend::LogText(c.In), c.Out) << c.In;
}

TEST(LogText, LongTextIsCutWithoutSplittingACharacter)
{
    EXPECT_EQ(backend::LogText(std::string(10, 'x'), 4), "xxxx...");
    // the cut falls inside the crab: the whole crab goes
    EXPECT_EQ(backend::LogText("ab🦀", 4), "ab...");
}

} // namespace
