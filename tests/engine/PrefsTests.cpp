/*
 * Writes preferences, reads them back from disk through Reload, and checks what survives a
 * restart, an interrupted write and a damaged file. Each setter saves straight away, so no
 * separate save call is needed before Reload.
 */
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "tests/support/HeadlessWorld.h"

#include <fstream>
#include <gtest/gtest.h>

TEST(PlayerPrefs, ValuesSurviveARestart)
{
    HeadlessWorld w;
    PlayerPrefs::SetString("CAMPAIGN_PROGRESS_CHARACTER", "Major_Mittens");
    PlayerPrefs::SetInt("LEVEL", -7);
    PlayerPrefs::SetFloat("VOLUME", 0.25f);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("CAMPAIGN_PROGRESS_CHARACTER"), "Major_Mittens");
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), -7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("VOLUME"), 0.25f);
    PlayerPrefs::DeleteKey("LEVEL");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL"));
    EXPECT_TRUE(PlayerPrefs::HasKey("VOLUME"));
}

TEST(PlayerPrefs, MissingKeysAndOtherTypesGiveTheFallback)
{
    HeadlessWorld w;
    PlayerPrefs::SetString("NAME", "12");
    // The text "12" is not converted to a number: a value of another type counts as missing.
    EXPECT_EQ(PlayerPrefs::GetInt("NAME", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("NOPE", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("NOPE", "x"), "x");
}

TEST(PlayerPrefs, ACrashDuringAWriteLeavesTheOldFileWhole)
{
    HeadlessWorld w;
    PlayerPrefs::SetInt("PROGRESS", 3);
    struct Crash { };
    // The hook throws from inside the file write, and the exception passes out through SetInt,
    // which stands in for the process dying there.
    AtomicFile::SetFaultHook([](size_t) { throw Crash{}; });
    EXPECT_THROW(PlayerPrefs::SetInt("PROGRESS", 4), Crash);
    // The hook is global and would break the next write too, so it has to go before the store is
    // used again.
    AtomicFile::SetFaultHook(nullptr);
    PlayerPrefs::Reload(); // the next start reads what is on disk
    EXPECT_EQ(PlayerPrefs::GetInt("PROGRESS"), 3);
    PlayerPrefs::SetInt("PROGRESS", 5); // and writing works again afterwards
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("PROGRESS"), 5);
}

TEST(PlayerPrefs, ACorruptFileIsReportedAndReadAsEmpty)
{
    // In turn: JSON cut off in the middle, valid JSON that is not an object, bytes that are not
    // JSON, and an empty file.
    const char* bad[] = {"{\"A\": {\"i\": 3", "[1,2,3]", "\x01\x02garbage", ""};
    for (const char* text : bad) {
        HeadlessWorld w;
        {
            // The inner scope closes the stream, so the text is on disk before Reload reads it.
            std::ofstream f(PlayerPrefs::Path(), std::ios::binary);
            f << text;
        }
        PlayerPrefs::Reload();
        EXPECT_FALSE(PlayerPrefs::HasKey("A")) << text;
        // For the empty file the test makes no demand about logging; it only has to read as having
        // no keys.
        if (*text) {
            EXPECT_TRUE(Log::Contains("corrupt", LogLevel::Error)) << text;
        }
        PlayerPrefs::SetInt("A", 1); // the store works again and replaces the bad file
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    }
}
