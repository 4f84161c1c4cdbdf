/*
 * Checks how tooltip texts are read from a JSON file, formatted and looked up, and what remains
 * when the file is faulty. UseFile writes a test's content to disk and points the shared
 * TooltipTextManager at it. The first GetText then loads the file, and later lookups use that one
 * result even if the load failed. Tests therefore set the path before any lookup and start each
 * case with a new BoardWorld. Errors and Log::Count read the captured log to show how often a load
 * ran and failed.
 */
#include "board/TooltipTextManager.h"
#include "engine/Log.h"
#include "rules/ArgumentExceptions.h"
#include "tests/support/BoardWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

TooltipTextManager& Texts()
{
    if (!TooltipTextManager::instance) throw std::logic_error("no tooltip texts");
    return *TooltipTextManager::instance;
}

// Points the texts at a file of this content in the world's private folder.
void UseFile(BoardWorld& w, const std::string& content)
{
    const std::string path = (std::filesystem::path(w.dataDir()) / "Tooltips_Test.json").string();
    std::ofstream(path, std::ios::binary) << content;
    // Must come before the first lookup, because the file is read then and a later change of path
    // would have no effect.
    Texts().TooltipFile_English = path;
}

std::string Items(const std::string& body)
{
    return R"({"TooltipItems": [)" + body + "]}";
}

int Errors()
{
    int n = 0;
    // The comparison adds 1 for an error and 0 for any other level.
    for (const LogEntry& e : Log::Captured()) n += e.Level == LogLevel::Error;
    return n;
}

bool Has(TooltipType t)
{
    // GetText throws ArgumentException for a type without a text. Another kind of exception is not
    // caught here and fails the test.
    try {
        (void)Texts().GetText(t);
        return true;
    } catch (const ArgumentException&) {
        return false;
    }
}

} // namespace

TEST(TooltipText, TheGameFileHasATwoLineTextForEveryTypeATapCanAskFor)
{
    BoardWorld w;
    for (TooltipType t : {TooltipType::Player_Deck, TooltipType::Enemy_Deck, TooltipType::Card_Slot, TooltipType::CardSuit_Health,
                          TooltipType::CardSuit_LitterBox, TooltipType::CardSuit_Catnip, TooltipType::CardSuit_ScratchingPost,
                          TooltipType::CardSuit_WaterGun, TooltipType::CardSuit_CopyCat, TooltipType::CardSuit_Cheese,
                          TooltipType::CardSuit_Sleeping}) {
        const std::string text = Texts().GetText(t);
        EXPECT_NE(text.find('\n'), std::string::npos) << ToString(t);
        // A brace left in the text would mean that a format mark was not replaced.
        EXPECT_EQ(text.find('{'), std::string::npos) << ToString(t);
    }
    EXPECT_EQ(Errors(), 0);
    // The eleven lookups above share a single read of the file.
    EXPECT_EQ(Log::Count("Loading XML 'Tooltips_English.json'..."), 1);
    EXPECT_EQ(Log::Count("XML 'Tooltips_English.json' Loaded."), 1);
}

TEST(TooltipText, AFormatMarkBreaksTheLineAndDoubledBracesStayBraces)
{
    struct Case {
        const char* written;
        const char* shown;
    };
    const Case cases[] = {
        {"Soft paws{0}sharp claws", "Soft paws\nsharp claws"},
        {"{0}{0}Meow", "\n\nMeow"},
        {"A {{box}} for naps", "A {box} for naps"},
        {"No break at all", "No break at all"},
    };
    for (const Case& c : cases) {
        BoardWorld w;
        // dump() adds the quotes and escapes, so the written text is a valid JSON string whatever
        // it contains.
        UseFile(w, Items(std::string(R"({"Enum": "Card_Slot", "Text": )") + nlohmann::json(c.written).dump() + "}"));
        EXPECT_EQ(Texts().GetText(TooltipType::Card_Slot), c.shown) << c.written;
    }
}

TEST(TooltipText, AFaultInTheFileIsLoggedOnceAndTheTextsBeforeItStay)
{
    // The comma at the end here and the one at the start of the next string let a faulty entry sit
    // between valid ones. Card_Slot comes after the fault and must be missing, which shows that
    // loading stops there.
    const std::string good = R"({"Enum": "Player_Deck", "Text": "Deck"}, {"Enum": "Enemy_Deck", "Text": "Theirs"}, )";
    const std::string after = R"(, {"Enum": "Card_Slot", "Text": "Slot"})";
    struct Case {
        const char* fault;
        std::string file;
    };
    const Case cases[] = {
        {"cut off", R"({"TooltipItems": [)" + good + R"({"Enum": "Card_Sl)"},
        {"unknown name", Items(good + R"({"Enum": "Card_Slot9", "Text": "?"})" + after)},
        {"no text", Items(good + R"({"Enum": "CardSuit_Cheese"})" + after)},
        {"text not a string", Items(good + R"({"Enum": "CardSuit_Cheese", "Text": 7})" + after)},
        {"repeated name", Items(good + R"({"Enum": "Player_Deck", "Text": "Again"})" + after)},
        {"bad format", Items(good + R"({"Enum": "CardSuit_Cheese", "Text": "a {1} b"})" + after)},
        {"lone brace", Items(good + R"({"Enum": "CardSuit_Cheese", "Text": "a { b"})" + after)},
        {"not an object", Items(good + R"("Card_Slot")" + after)},
    };
    for (const Case& c : cases) {
        BoardWorld w;
        UseFile(w, c.file);
        EXPECT_EQ(Texts().GetText(TooltipType::Player_Deck), "Deck") << c.fault;
        EXPECT_EQ(Texts().GetText(TooltipType::Enemy_Deck), "Theirs") << c.fault;
        EXPECT_FALSE(Has(TooltipType::Card_Slot)) << c.fault;
        EXPECT_FALSE(Has(TooltipType::CardSuit_Cheese)) << c.fault;
        // Counted after four lookups, two of which found nothing, so a failed lookup adds no error
        // of its own.
        EXPECT_EQ(Errors(), 1) << c.fault;
        // The flag is set even after a fault; that is what keeps the next lookup from reading the
        // file again.
        EXPECT_TRUE(Texts().xmlLoaded) << c.fault;
        EXPECT_EQ(Log::Count("Loading XML"), 1) << c.fault << ": read once, never again";
        EXPECT_EQ(Log::Count("Loaded."), 1) << c.fault;
    }
}

TEST(TooltipText, AMissingFileOrListGivesNoTextsAndOneError)
{
    // The last three are valid JSON of the wrong shape: a list under another key, an object where
    // the list belongs, and a list at the top level.
    for (const char* content : {"", R"({"Items": []})", R"({"TooltipItems": {"Enum": "Card_Slot"}})", R"(["Card_Slot"])"}) {
        BoardWorld w;
        if (*content) UseFile(w, content);
        else Texts().TooltipFile_English = "no/such/Tooltips.json";
        EXPECT_FALSE(Has(TooltipType::Card_Slot)) << content;
        EXPECT_FALSE(Has(TooltipType::Player_Deck)) << content;
        EXPECT_EQ(Errors(), 1) << content;
        EXPECT_EQ(Log::Count("Loading XML"), 1) << content;
    }
}

TEST(TooltipText, OnlyEnglishHasAFile)
{
    BoardWorld w;
    Texts().LoadFromXML(Language::Spanish);
    EXPECT_TRUE(Texts().TooltipTypeLookup.empty());
    EXPECT_EQ(Errors(), 1);
    EXPECT_FALSE(Has(TooltipType::Card_Slot)); // loaded already: no second attempt in English
}
