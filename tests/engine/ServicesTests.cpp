/*
 * Tests services around the game scene: the installation's identifier, opening web pages, log
 * capture and partly shown text. Identifier, opener and log are reached through static calls, so
 * the tests set up a world first and undo what they install. The text test needs a world only to
 * hold its component.
 */
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/TextRenderer.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(DeviceIdentifier, IsStableForTheInstallationAndNewForAnother)
{
    std::string first;
    {
        HeadlessWorld w;
        first = SystemInfo::deviceUniqueIdentifier();
        EXPECT_EQ(first.size(), 32u);
        // Without the cached value the identifier has to come from what was stored, and it must be
        // the same one.
        SystemInfo::ForgetCachedIdentifier();
        EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), first);
        // a damaged file gets a fresh identifier rather than garbage
        std::ofstream(std::filesystem::path(Paths::DataDir()) / "device-id") << "not-an-id";
        SystemInfo::ForgetCachedIdentifier();
        EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), "not-an-id");
    }
    HeadlessWorld other;
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), first);
}

TEST(OpenURL, OnlyWebPagesAreOpened)
{
    HeadlessWorld w;
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    EXPECT_TRUE(Application::OpenURL("https://example.org/feedback"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("--help"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/feedback"});
    // The opener refers to the local list and must not stay installed after this test returns.
    Application::SetUrlOpener(nullptr);
}

TEST(Log, CaptureKeepsLevelsAndExactTexts)
{
    HeadlessWorld w;
    Log::Info("Connected to Photon successfully");
    Log::Warning("Card {0} missing", 3);
    Log::Error("boom");
    EXPECT_TRUE(Log::Contains("Connected to Photon successfully", LogLevel::Info));
    EXPECT_TRUE(Log::Contains("Card 3 missing", LogLevel::Warning));
    EXPECT_FALSE(Log::Contains("boom", LogLevel::Info));
    // Count matches parts of a text: "issing" is found inside "Card 3 missing".
    EXPECT_EQ(Log::Count("issing"), 1);
}

TEST(TextRenderer, VisibleCharactersCountLettersNotBytes)
{
    HeadlessWorld w;
    auto* t = w.scene().CreateObject("t")->AddComponent<TextRenderer>();
    t->text = "Miaou, çava";
    t->maxVisibleCharacters = 8;
    // In UTF-8 the ç takes two bytes, so these 8 letters are 9 bytes; a cut after 8 bytes would
    // split it.
    EXPECT_EQ(t->VisibleText(), "Miaou, ç");
    // -1 means no limit.
    t->maxVisibleCharacters = -1;
    EXPECT_EQ(t->VisibleText(), t->text);
}
