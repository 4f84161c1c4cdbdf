/*
 * Checks that the rules' enumerations, their names and their numbers stay in step, and that the
 * lookups from character to deck and from stage to character hold. Text goes through ParseWith to
 * a typed parse function and comes back as a plain number, so one table can mix enumerations.
 * ExpectRoundTrip walks a whole name table from value to text and back, while ExpectMember fixes
 * chosen members by literal. Both are needed: the round trip would still pass if an enumeration
 * and its names were reordered together.
 */
#include <cstdint>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "rules/CardDirection.h"
#include "rules/CardHighlightColor.h"
#include "rules/CardState.h"
#include "rules/CardSuit.h"
#include "rules/EnumParser.h"
#include "rules/GamePhases.h"
#include "rules/GameStartEnum.h"
#include "rules/RoundResultStatus.h"
#include "rules/SettingsEnum.h"
#include "tests/rules/RulesLogCapture.h"

namespace {

struct ParseCase {
    const char* parser;
    std::string text;
    int32_t expected;
};

struct FailCase {
    const char* parser;
    std::string text;
};

// Picks the typed parser by the name used in the tables and keeps only the number of the result.
// Errors from the parser pass through unchanged, which the rejection test relies on.
int32_t ParseWith(const std::string& parser, const std::string& text)
{
    if (parser == "Tag") return static_cast<int32_t>(EnumParser::StringToTag(text));
    if (parser == "Character") return static_cast<int32_t>(EnumParser::StringToCharacter(text));
    if (parser == "Stage") return static_cast<int32_t>(EnumParser::StringToStage(text));
    if (parser == "MenusEnum") return static_cast<int32_t>(EnumParser::StringToMenusEnum(text));
    if (parser == "DifficultyEnum") return static_cast<int32_t>(EnumParser::StringToDifficultyEnum(text));
    if (parser == "Language") return static_cast<int32_t>(EnumParser::StringToLanguage(text));
    if (parser == "UIScale") return static_cast<int32_t>(EnumParser::StringToUIScale(text));
    if (parser == "DeckType") return static_cast<int32_t>(EnumParser::StringToDeckType(text));
    if (parser == "TooltipType") return static_cast<int32_t>(EnumParser::StringToTooltipType(text));
    // A mistyped parser name in a table throws something other than ArgumentException, so
    // EXPECT_THROW cannot mistake it for a refused text.
    throw std::logic_error("unknown parser " + parser);
}

} // namespace

TEST(EnumParser, ReadsMemberNamesAndDecimalNumbers)
{
    // UIScale counts downwards, _3X being 0 and _2X being 1, so the digit in the name is not the
    // value. Numbers may carry a sign or leading zeros, and both ends of the 32-bit range are
    // accepted.
    const ParseCase cases[] = {
        {"UIScale", "_2X", 1},
        {"UIScale", "_3X", 0},
        {"Character", "None", 0},
        {"Character", "Commander_Catrat", 8},
        {"Tag", "PlayerCard2", 23},
        {"Tag", "Coin", 36},
        {"Stage", "Catnip_Forest", 3},
        {"MenusEnum", "LunaIntroduction", 6},
        {"DifficultyEnum", "Impossible", 2},
        {"Language", "Spanish", 1},
        {"DeckType", "Debug_SingleCard", 1},
        {"TooltipType", "CardSuit_Sleeping", 14},
        // white space around the text is ignored
        {"DeckType", " \t Commander_Catrat\r\n", 9},
        // numbers are taken as the value itself, with or without a member
        {"DeckType", "3", 3},
        {"DeckType", "+4", 4},
        {"DeckType", " 42 ", 42},
        {"Tag", "-1", -1},
        {"Stage", "-2147483648", INT32_MIN},
        {"Stage", "2147483647", INT32_MAX},
        {"Stage", "007", 7},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(ParseWith(c.parser, c.text), c.expected) << c.parser << " \"" << c.text << "\"";
    }
}

TEST(EnumParser, RejectsTextsThatNameNoMember)
{
    // Inner spaces, exponents, hexadecimal, a lone sign and a doubled sign are refused, which
    // leaves one optional sign followed by decimal digits. The two long numbers lie one step
    // beyond INT32_MAX and INT32_MIN and must fail rather than wrap.
    const FailCase cases[] = {
        {"UIScale", "2X"},  // the underscore is part of the name
        {"UIScale", "_2x"}, // case matters
        {"Character", ""},           {"Character", " \t\n"},
        {"Character", "none"},       {"Character", "Lieutenant Luna"},
        {"Tag", "PlayerCard2x"},     {"Stage", "Tropics."},
        {"DeckType", "4 2"},         {"DeckType", "1e3"},
        {"DeckType", "0x10"},        {"DeckType", "+"},
        {"DeckType", "--3"},         {"DeckType", "2147483648"}, // outside 32 bits
        {"DeckType", "-2147483649"}, {"TooltipType", "Player_Deck_"},
    };
    for (const FailCase& c : cases) {
        EXPECT_THROW(ParseWith(c.parser, c.text), ArgumentException) << c.parser << " \"" << c.text << "\"";
    }
}

TEST(EnumParser, ErrorNamesTheOffendingText)
{
    // Caught by hand instead of with EXPECT_THROW because the message and the parameter name are
    // inspected too.
    try {
        (void)EnumParser::StringToStage("Moon_Base");
        FAIL() << "no error";
    } catch (const ArgumentException& error) {
        EXPECT_NE(std::string(error.what()).find("Moon_Base"), std::string::npos) << error.what();
        EXPECT_EQ(error.ParamName(), "s");
    }
}

// Every value of every enumeration turns into its name and parses back to the same value.
template <NamedEnum E>
void ExpectRoundTrip()
{
    // The index doubles as the value, so this works only for enumerations numbered from 0 without
    // gaps, with their names listed in that order.
    const auto& names = EnumNames<E>::Names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto value = static_cast<E>(static_cast<int32_t>(i));
        // A wrong name ends the check of this enumeration only: ASSERT returns from the helper,
        // and the calling test goes on with the next type.
        ASSERT_EQ(ToString(value), names[i]);
        EXPECT_EQ(EnumParser::Parse<E>(ToString(value)), value) << EnumNames<E>::TypeName << "::" << names[i];
    }
    // A value without a member prints as its digits, which read back as the same value.
    const auto stray = static_cast<E>(static_cast<int32_t>(names.size()) + 40);
    // With three names, for example, the stray value is 43, which prints as "43". The 40 keeps it
    // well clear of the table's end.
    EXPECT_EQ(ToString(stray), std::to_string(names.size() + 40));
    EXPECT_EQ(EnumParser::Parse<E>(ToString(stray)), stray);
}

TEST(EnumText, EveryValueRoundTrips)
{
    // The types are listed by hand, so a new enumeration is covered only once it is added here.
    ExpectRoundTrip<CardSuit>();
    ExpectRoundTrip<DeckType>();
    ExpectRoundTrip<Characters>();
    ExpectRoundTrip<Stage>();
    ExpectRoundTrip<CardState>();
    ExpectRoundTrip<Tag>();
    ExpectRoundTrip<GamePhases>();
    ExpectRoundTrip<GameStartEnum>();
    ExpectRoundTrip<DifficultyEnum>();
    ExpectRoundTrip<RoundResultStatus>();
    ExpectRoundTrip<CardHighlightColor>();
    ExpectRoundTrip<CardDirection>();
    ExpectRoundTrip<Language>();
    ExpectRoundTrip<UIScale>();
    ExpectRoundTrip<MenusEnum>();
    ExpectRoundTrip<SettingsEnum>();
    ExpectRoundTrip<TooltipType>();
}

// Compares with literals, so moving a member shows up even when its name moved along with it.
template <NamedEnum E>
void ExpectMember(E value, std::string_view name, int32_t number)
{
    EXPECT_EQ(ToString(value), name);
    EXPECT_EQ(static_cast<int32_t>(value), number) << name;
}

// Values that are stored, sent between devices or used as tags; a renumbering breaks them.
TEST(EnumText, StoredAndSentValuesKeepTheirNumbersAndNames)
{
    // Members late in an enumeration also catch insertions before them: a suit added ahead of
    // Health would push it from 7 to 8.
    ExpectMember(CardSuit::LitterBox, "LitterBox", 0);
    ExpectMember(CardSuit::Health, "Health", 7);
    ExpectMember(CardSuit::None, "None", 8);
    // DeckType runs one ahead of Characters, because Debug_SingleCard takes 1: Commander_Catrat is
    // 9 as a deck and 8 as a character. A cast between the two types would pick the wrong deck.
    ExpectMember(DeckType::Secret_Agent_Alfie, "Secret_Agent_Alfie", 3);
    ExpectMember(DeckType::Commander_Catrat, "Commander_Catrat", 9);
    ExpectMember(Characters::Secret_Agent_Alfie, "Secret_Agent_Alfie", 2);
    ExpectMember(Characters::Commander_Catrat, "Commander_Catrat", 8);
    ExpectMember(Stage::Catrat, "Catrat", 7);
    ExpectMember(CardState::Enemy_Dead, "Enemy_Dead", 8);
    ExpectMember(Tag::EnemyCard1, "EnemyCard1", 10);
    ExpectMember(Tag::PlayerCardSlot1, "PlayerCardSlot1", 19);
    ExpectMember(Tag::PlayerDropZone3, "PlayerDropZone3", 31);
    ExpectMember(Tag::Coin, "Coin", 36);
    ExpectMember(GamePhases::Board_ResolveRound, "Board_ResolveRound", 5);
    ExpectMember(GamePhases::FlipCoin, "FlipCoin", 9);
    ExpectMember(GameStartEnum::NONE, "NONE", 0);
    ExpectMember(GameStartEnum::Multiplayer, "Multiplayer", 3);
    ExpectMember(RoundResultStatus::NoAction, "NoAction", 2);
    ExpectMember(CardHighlightColor::Grey, "Grey", 2);
    ExpectMember(CardDirection::Down, "Down", 1);
    ExpectMember(Language::Spanish, "Spanish", 1);
    ExpectMember(UIScale::_1X, "_1X", 2);
    ExpectMember(MenusEnum::Multiplayer, "Multiplayer", 7);
    ExpectMember(SettingsEnum::NONE, "NONE", 0);
    ExpectMember(SettingsEnum::SoundFX, "SoundFX", 2);
    ExpectMember(TooltipType::CardSuit_Cheese, "CardSuit_Cheese", 13);
    // Formatting through fmt gives the member's name, leading underscore included, not its number.
    EXPECT_EQ(fmt::format("{}/{}", UIScale::_2X, Tag::PlayerCard3), "_2X/PlayerCard3");
}

TEST(EnumText, BattleSlotTagsFollowTheSlotIndex)
{
    // Adding a slot index to the first tag of a group must give the tag of that slot, so the three
    // tags have to stay consecutive. PlayerCard1 is 22, and index 1 gives 23, PlayerCard2.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ToString(static_cast<Tag>(static_cast<int32_t>(Tag::PlayerCard1) + i)), fmt::format("PlayerCard{}", i + 1));
        EXPECT_EQ(ToString(static_cast<Tag>(static_cast<int32_t>(Tag::EnemyCard1) + i)), fmt::format("EnemyCard{}", i + 1));
        EXPECT_EQ(ToString(static_cast<Tag>(static_cast<int32_t>(Tag::PlayerCardSlot1) + i)),
                  fmt::format("PlayerCardSlot{}", i + 1));
        EXPECT_EQ(ToString(static_cast<Tag>(static_cast<int32_t>(Tag::EnemyCardSlot1) + i)),
                  fmt::format("EnemyCardSlot{}", i + 1));
    }
}

TEST(Correspondences, EachCharacterPlaysTheDeckOfItsName)
{
    RulesLogCapture log;
    // The comparison is by name because the numbers differ by one. The range 1 to 8 leaves out
    // None, which is 0.
    for (int32_t value = 1; value <= 8; ++value) {
        const auto character = static_cast<Characters>(value);
        EXPECT_EQ(ToString(GetDecktype(character)), ToString(character));
    }
    EXPECT_EQ(GetDecktype(Characters::Commander_Catrat), DeckType::Commander_Catrat);
    // A successful lookup must stay silent, since a log line is how an unknown character is
    // reported.
    EXPECT_TRUE(log.Lines.empty());
}

TEST(Correspondences, UnknownCharacterLogsAndGetsNoDeck)
{
    // Besides None, the values just outside the range are tried: 9 follows Commander_Catrat at 8,
    // and -1 comes before None at 0.
    for (const auto character : {Characters::None, static_cast<Characters>(9), static_cast<Characters>(-1)}) {
        // Made anew on each turn: the old capture is destroyed, and its sink removed, before the
        // next one installs its own, so the line count starts at 0 again.
        RulesLogCapture log;
        EXPECT_EQ(GetDecktype(character), DeckType::None);
        ASSERT_EQ(log.Lines.size(), 1u);
        EXPECT_EQ(log.Lines[0].first, RulesLog::Level::Error);
        EXPECT_EQ(log.Lines[0].second, "Character not found");
    }
}

TEST(Correspondences, EachStageBelongsToOneCharacter)
{
    // Stage and character numbers do not run in parallel: Stage::Catrat is 7 while
    // Commander_Catrat is 8, so the pairs are spelled out. No stage here leads to
    // Secret_Agent_Alfie.
    const std::pair<Stage, Characters> cases[] = {
        {Stage::None, Characters::None},
        {Stage::Headquarters, Characters::Lieutenant_Luna},
        {Stage::Meowntains, Characters::Major_Mittens},
        {Stage::Catnip_Forest, Characters::Private_Princess},
        {Stage::City, Characters::Special_Ops_Oscar},
        {Stage::Catscades, Characters::Sergeant_Snowball},
        {Stage::Tropics, Characters::Captain_Cuddles},
        {Stage::Catrat, Characters::Commander_Catrat},
    };
    for (const auto& [stage, character] : cases) {
        EXPECT_EQ(GetCharacterFromStage(stage), character) << ToString(stage);
    }
}
