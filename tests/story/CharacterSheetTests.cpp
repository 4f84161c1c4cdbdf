/*
 * Checks the reading of character texts from XML and what the sheet does when its file is bad.
 * Parse is tested on strings made in memory, where a fault throws; LoadFromXML is then run for
 * both languages. The last test puts a broken file in a temporary content directory and shows that
 * the component logs the fault, keeps an empty list and still swaps its pictures.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "story/CharacterSheet.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// Makes one complete item. The field texts all differ, so a text filed under the wrong field
// changes the joined string that the first test compares.
std::string Item(const std::string& name, const std::string& extra = "")
{
    return fmt::format("<CharacterItem><Enum>{0}</Enum><Name>N</Name><Ability>A</Ability>"
                       "<AbilityDescription>AD</AbilityDescription><Card>C</Card><CardDescription>CD</CardDescription>{1}"
                       "</CharacterItem>",
                       name, extra);
}

} // namespace

TEST(CharacterSheetFile, TakesEveryCharacterItemWhereverItStandsWithItsSixTexts)
{
    // One item stands directly under Files and the other a level deeper, so a search of one fixed
    // level would miss one of them.
    const std::string xml = "<?xml version=\"1.0\"?><Root><Files>" + Item("Major_Mittens") + "<Deeper>" +
        Item("Commander_Catrat") + "</Deeper></Files></Root>";
    const auto list = CharacterSheet::Parse(xml);
    ASSERT_EQ(list.size(), 2u);
    const CharacterItem& catrat = list.at(Characters::Commander_Catrat);
    EXPECT_EQ(catrat.Enum, Characters::Commander_Catrat);
    // N, A, AD, C and CD in field order give NAADCCD; the sixth text, the Enum, is checked above.
    EXPECT_EQ(catrat.Name + catrat.Ability + catrat.AbilityDescription + catrat.Card + catrat.CardDescription, "NAADCCD");
}

TEST(CharacterSheetFile, AFaultStopsTheLoad)
{
    struct Case {
        const char* fault;
        std::string xml;
    };
    // Each row holds a single fault. The malformed one opens Root a second time instead of closing
    // it, the "3" shows that a number is not accepted as a character, and the last item lacks
    // three of its texts.
    const Case cases[] = {
        {"malformed", "<Root>" + Item("Major_Mittens") + "<Root>"},
        {"repeated character", "<Root>" + Item("Major_Mittens") + Item("Private_Princess") + Item("Major_Mittens") + "</Root>"},
        {"unknown name", "<Root>" + Item("Major_Muffin") + "</Root>"},
        {"a number for a name", "<Root>" + Item("3") + "</Root>"},
        {"a text missing",
         "<Root><CharacterItem><Enum>Major_Mittens</Enum><Name>N</Name><Ability>A</Ability></CharacterItem></Root>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_THROW((void)CharacterSheet::Parse(c.xml), std::runtime_error);
    }
}

TEST(CharacterSheetFile, BothLanguagesFileEverySixOpponents)
{
    HeadlessWorld w;
    auto* sheet = w.scene().CreateObject("CharacterSheet")->AddComponent<CharacterSheet>();
    // Both languages load into the same component, so characters left from the English load must
    // not count as repeats in the Spanish one.
    for (Language lang : {Language::English, Language::Spanish}) {
        SCOPED_TRACE(ToString(lang));
        ASSERT_TRUE(sheet->LoadFromXML(lang));
        for (Characters c : {Characters::Major_Mittens, Characters::Private_Princess, Characters::Special_Ops_Oscar,
                             Characters::Sergeant_Snowball, Characters::Captain_Cuddles, Characters::Commander_Catrat}) {
            // Fatal on a miss, because the lookups below would throw for a character that is not
            // in the list.
            ASSERT_EQ(sheet->CharacterList.count(c), 1u) << ToString(c);
            EXPECT_FALSE(sheet->CharacterList.at(c).Name.empty());
            EXPECT_FALSE(sheet->CharacterList.at(c).AbilityDescription.empty());
        }
    }
}

TEST(CharacterSheetFile, ABrokenFileLeavesNoTextsAndTheSheetStillShowsItsPictures)
{
    HeadlessWorld w;
    const std::string dir = w.dataDir() + "/content";
    std::filesystem::create_directories(dir);
    {
        // The block closes the stream, so the whole file is written before the sheet reads it.
        std::ofstream f(dir + "/CharacterSheet_English.xml");
        f << "<Root>" << Item("Major_Mittens") << Item("Major_Mittens") << "</Root>";
    }
    // The content directory is static and outlives this test, so it is remembered here and put
    // back as soon as the load is over, ahead of the assertions.
    const std::string before = Paths::ContentDir();
    Paths::SetContentDir(dir);
    GameObject* panel = w.scene().CreateObject("CharacterSheet");
    GameObject* photo = w.scene().CreateObject("Polaroid", panel->transform());
    // Both pictures begin as those of Mittens, so the later change to Cuddles can only come from
    // DisplayCharacter.
    photo->AddComponent<SpriteRenderer>()->sprite = "story/polaroid_mittens";
    GameObject* card = w.scene().CreateObject("Card", panel->transform());
    card->AddComponent<SpriteRenderer>()->sprite = "story/card_mittens";
    CharacterSheet* sheet = nullptr;
    {
        Scene::BuildScope scope(w.scene());
        sheet = panel->AddComponent<CharacterSheet>();
        // The picture objects are assigned inside the build scope, before the component's first
        // frame.
        sheet->Polaroid = photo;
        sheet->Card = card;
    }
    Paths::SetContentDir(before);
    EXPECT_TRUE(sheet->CharacterList.empty());
    // The message counts items from 0, so item 1 is the second Mittens. The first, though valid,
    // is dropped too: a fault leaves no partial list.
    EXPECT_TRUE(Log::Contains("Character sheet file 'CharacterSheet_English.xml': CharacterItem 1 repeats Major_Mittens"));

    w.Frame();
    // Cuddles has no texts at all here, so this also shows that a character absent from the list
    // can be displayed.
    sheet->DisplayCharacter(Characters::Captain_Cuddles);
    EXPECT_EQ(photo->GetComponent<SpriteRenderer>()->sprite, sheet->CuddlesPolaroid);
    EXPECT_EQ(card->GetComponent<SpriteRenderer>()->sprite, sheet->CuddlesCopyCatCard);
    EXPECT_EQ(sheet->ActiveCharacter(), Characters::Captain_Cuddles);
}
