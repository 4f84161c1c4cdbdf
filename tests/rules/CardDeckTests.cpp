/*
 * Checks what a CardDeck contains, how it is shuffled, drawn from and added to, and which cards
 * CardGenerator makes. Decks are compared through the texts of their cards: a short recipe is
 * expanded into the order before the shuffle, then shuffled with a twin generator of the same
 * seed, so contents, order and number of draws are all pinned. The developer switches and the
 * online match query are global state that the deck reads while it is built. Tests must therefore
 * set them before constructing a deck and put them back afterwards.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/ArgumentExceptions.h"
#include "rules/CardDeck.h"
#include "rules/CardGenerator.h"
#include "rules/EnumParser.h"
#include "rules/GlobalDebugSettings.h"
#include "rules/IncorrectNumberOfCardsException.h"
#include "rules/InsufficientCardsException.h"
#include "rules/MyExtensions.h"

namespace {

// Turns the developer switches on for one test and off again.
class DebugSwitches {
public:
    DebugSwitches(bool playerAbilityCards, bool enemyAbilityCards, bool noCardsStoryFlow)
    {
        Set(playerAbilityCards, enemyAbilityCards, noCardsStoryFlow);
    }
    // Sets all three switches to false and does not restore earlier values, so two of these
    // objects must not overlap. Copying is ruled out because the end of a copy would switch
    // everything off too soon.
    ~DebugSwitches() { Set(false, false, false); }
    DebugSwitches(const DebugSwitches&) = delete;
    DebugSwitches& operator=(const DebugSwitches&) = delete;

private:
    static void Set(bool playerAbilityCards, bool enemyAbilityCards, bool noCardsStoryFlow)
    {
        GlobalDebugSettings::PlayerAbilityCards = playerAbilityCards;
        GlobalDebugSettings::EnemyAbilityCards = enemyAbilityCards;
        GlobalDebugSettings::NoCardsStoryFlow = noCardsStoryFlow;
    }
};

// "Cheese*4 rows*2" -> texts of the cards before the shuffle: ability cards, then 1/1 ... 9/9 rows.
std::vector<std::string> Unshuffled(const std::string& recipe)
{
    std::vector<std::string> texts;
    std::size_t pos = 0;
    while (pos < recipe.size()) {
        // The last item has no space after it, so find gives npos and min cuts that to the end of
        // the recipe. pos then lands past the size and ends the loop; an empty recipe never enters
        // it.
        const std::size_t end = std::min(recipe.find(' ', pos), recipe.size());
        const std::string item = recipe.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t star = item.find('*');
        const std::string name = item.substr(0, star);
        const int count = std::stoi(item.substr(star + 1));
        for (int i = 0; i < count; ++i) {
            // "rows" is no suit name, so it has to be caught before EnumParser sees it. One row
            // adds nine plain cards, so "Cheese*4 rows*2" gives 4 + 18 = 22 texts.
            if (name == "rows") {
                for (int v = 1; v <= 9; ++v) {
                    texts.push_back(Card(v, v, CardSuit::Health, DeckType::None).ToString());
                }
            } else {
                // The text shows attack, health and suit but not the deck type, so None serves for
                // any deck here; the deck type of the real cards is compared separately.
                texts.push_back(CardGenerator::Create(EnumParser::Parse<CardSuit>(name), DeckType::None)->ToString());
            }
        }
    }
    return texts;
}

std::vector<std::string> Texts(const CardDeck& deck)
{
    std::vector<std::string> texts;
    for (const auto& card : deck.Cards()) {
        texts.push_back(card->ToString());
    }
    return texts;
}

std::shared_ptr<Card> Plain(int32_t v)
{
    return std::make_shared<Card>(v, v, CardSuit::Health, DeckType::None);
}

} // namespace

TEST(CardDeck, CompositionsHoldTheirCardsInTheirOrder)
{
    struct Case {
        DeckType type;
        DeckComposition composition;
        bool playerAbilityCards;
        bool enemyAbilityCards;
        bool noCardsStoryFlow;
        std::string cards; // before the shuffle
    };
    // 12 ability cards and 18 plain ones make 30.
    const std::string online = "Catnip*2 Cheese*2 CopyCat*2 LitterBox*2 ScratchingPost*2 WaterGun*2 rows*2";
    const auto C = DeckComposition::Campaign;
    const auto O = DeckComposition::Online;
    // The order inside each recipe matters as much as the counts, because the same shuffle applied
    // to a different starting order gives a different result. In these campaign cases the player
    // switch changes Secret_Agent_Alfie and leaves Commander_Catrat alone, while the enemy switch
    // does the reverse. NoCardsStoryFlow empties the enemy decks tried with it alone, but
    // Secret_Agent_Alfie keeps both rows.
    const Case cases[] = {
        {DeckType::None, C, false, false, false, ""},
        {DeckType::Lieutenant_Luna, C, false, false, false, ""},
        {DeckType::Secret_Agent_Alfie, C, false, false, false, "rows*2"},
        {DeckType::Major_Mittens, C, false, false, false, "LitterBox*4 rows*1"},
        {DeckType::Private_Princess, C, false, false, false, "Catnip*2 rows*1"},
        {DeckType::Special_Ops_Oscar, C, false, false, false, "WaterGun*3 rows*1"},
        {DeckType::Sergeant_Snowball, C, false, false, false, "ScratchingPost*2 rows*1"},
        {DeckType::Captain_Cuddles, C, false, false, false, "CopyCat*2 rows*2"},
        {DeckType::Commander_Catrat, C, false, false, false, "Cheese*4 rows*2"},
        // developer switches
        {DeckType::Secret_Agent_Alfie, C, true, false, false, "LitterBox*3 Catnip*3 ScratchingPost*3 WaterGun*3 Cheese*3"},
        {DeckType::Commander_Catrat, C, true, false, false, "Cheese*4 rows*2"},
        {DeckType::Major_Mittens, C, false, true, false, "LitterBox*6"},
        {DeckType::Private_Princess, C, false, true, false, "Catnip*9 rows*1"},
        {DeckType::Special_Ops_Oscar, C, false, true, false, "WaterGun*6"},
        {DeckType::Sergeant_Snowball, C, false, true, false, "ScratchingPost*6"},
        {DeckType::Captain_Cuddles, C, false, true, false, "CopyCat*6"},
        {DeckType::Commander_Catrat, C, false, true, false, "Cheese*6"},
        {DeckType::Secret_Agent_Alfie, C, false, true, true, "rows*2"},
        {DeckType::Major_Mittens, C, false, false, true, ""},
        {DeckType::Commander_Catrat, C, false, false, true, ""},
        // with both switches Major_Mittens asks NoCardsStoryFlow first, the others EnemyAbilityCards
        {DeckType::Major_Mittens, C, false, true, true, ""},
        {DeckType::Private_Princess, C, false, true, true, "Catnip*9 rows*1"},
        {DeckType::Captain_Cuddles, C, false, true, true, "CopyCat*6"},
        // the online composition is the same for everyone and ignores the switches
        {DeckType::None, O, false, false, false, ""},
        {DeckType::Lieutenant_Luna, O, false, false, false, online},
        {DeckType::Commander_Catrat, O, true, true, true, online},
    };
    for (const Case& c : cases) {
        // Has to stand before the deck, whose constructor reads the switches. It is destroyed at
        // the end of each round, so one case does not leak into the next.
        const DebugSwitches switches(c.playerAbilityCards, c.enemyAbilityCards, c.noCardsStoryFlow);
        // Shared with the deck so that the test can still read the number of draws after the deck
        // has used it.
        const auto random = std::make_shared<RandomNumbers>(11);
        const CardDeck deck(c.type, random, c.composition);

        std::vector<std::string> expected = Unshuffled(c.cards);
        RandomNumbers twin(11);
        // The shuffle depends on the number of items and the generator, not on what the items are,
        // so shuffling texts with the same seed gives the order the cards must have.
        MyExtensions::Shuffle(expected, twin);
        const std::string label = fmt::format("{} {} switches {}{}{}", c.type, c.composition, c.playerAbilityCards,
                                              c.enemyAbilityCards, c.noCardsStoryFlow);
        EXPECT_EQ(Texts(deck), expected) << label;
        // A shuffle takes one draw fewer than there are cards: 21 for a deck of 22. The max keeps
        // an empty deck at 0 and not -1.
        EXPECT_EQ(random->NumbersGenerated(), std::max(deck.Count() - 1, 0)) << label;
        for (const auto& card : deck.Cards()) {
            EXPECT_EQ(card->DeckType(), c.type) << label;
        }
    }
}

TEST(CardDeck, DebugSingleCardIsOneAlfieCardAfterTheAbilityCards)
{
    // The single 4/4 stands in place of the plain rows: alone in the campaign, and after the 12
    // ability cards online, which makes 13.
    const std::pair<DeckComposition, int32_t> cases[] = {{DeckComposition::Campaign, 1}, {DeckComposition::Online, 13}};
    for (const auto& [composition, count] : cases) {
        const CardDeck deck(DeckType::Debug_SingleCard, std::make_shared<RandomNumbers>(0), composition);
        EXPECT_EQ(deck.Count(), count);
        // The shuffle may put the plain card anywhere, so it is searched for by suit.
        const auto plain = std::find_if(deck.Cards().begin(), deck.Cards().end(),
                                        [](const auto& card) { return card->Suit == CardSuit::Health; });
        ASSERT_NE(plain, deck.Cards().end());
        EXPECT_EQ((*plain)->ToString(), "[4/4_Health]");
        // The card carries this deck type although the deck was asked for as Debug_SingleCard.
        EXPECT_EQ((*plain)->DeckType(), DeckType::Secret_Agent_Alfie);
    }
}

TEST(CardDeck, DecksSeededAlikeComeOutAlike)
{
    const CardDeck a(DeckType::Special_Ops_Oscar, std::make_shared<RandomNumbers>(99), DeckComposition::Online);
    const CardDeck b(DeckType::Special_Ops_Oscar, std::make_shared<RandomNumbers>(99), DeckComposition::Online);
    const CardDeck other(DeckType::Special_Ops_Oscar, std::make_shared<RandomNumbers>(100), DeckComposition::Online);
    EXPECT_EQ(Texts(a), Texts(b));
    // The seeds are fixed, so this comparison comes out the same on every run and cannot fail by
    // chance.
    EXPECT_NE(Texts(a), Texts(other));
}

TEST(CardDeck, BuildingFollowsTheOnlineMatchQuery)
{
    // The query is a static member that outlives this test. It is asked when a deck is built
    // without a composition, so each answer has to be set before the matching constructor call.
    CardDeck::IsPlayingMultiplayer = [] { return true; };
    const CardDeck online(DeckType::Lieutenant_Luna, std::make_shared<RandomNumbers>(1));
    CardDeck::IsPlayingMultiplayer = [] { return false; };
    const CardDeck campaign(DeckType::Lieutenant_Luna, std::make_shared<RandomNumbers>(1));
    // Leaves no query behind for other tests, and also sets up the next case: without a query the
    // deck is built as a campaign deck.
    CardDeck::IsPlayingMultiplayer = nullptr;
    const CardDeck unasked(DeckType::Commander_Catrat, std::make_shared<RandomNumbers>(1));
    EXPECT_EQ(online.Count(), 30);
    EXPECT_EQ(campaign.Count(), 0);
    // Commander_Catrat tells the two compositions apart: 4 Cheese and 18 plain cards in the
    // campaign, 30 cards online.
    EXPECT_EQ(unasked.Count(), 22);
}

TEST(CardDeck, EmptyDecksDrawNothing)
{
    // The generator is shared by the whole program and may have been used already, so the count is
    // compared with its earlier value and not with 0.
    const int32_t sharedDraws = MyExtensions::Random()->NumbersGenerated();
    const CardDeck plain;
    EXPECT_TRUE(plain.IsEmpty());
    EXPECT_EQ(MyExtensions::Random()->NumbersGenerated(), sharedDraws);

    const auto random = std::make_shared<RandomNumbers>(5);
    CardDeck deck(DeckType::None, random, DeckComposition::Campaign);
    deck.Add(Plain(1));
    deck.Shuffle();
    // One card leaves nothing to swap, so no number is drawn; three cards below take two.
    EXPECT_EQ(random->NumbersGenerated(), 0);
    deck.Add(Plain(2));
    deck.Add(Plain(3));
    deck.Shuffle();
    EXPECT_EQ(random->NumbersGenerated(), 2);
    // The missing generator is refused even though this deck is empty and would need no draw.
    EXPECT_THROW(CardDeck(DeckType::None, nullptr, DeckComposition::Campaign), ArgumentNullException);
}

TEST(CardDeck, DrawsFromTheFront)
{
    CardDeck deck;
    deck.Add(Plain(1));
    deck.Add(std::vector<std::shared_ptr<Card>>{Plain(2), Plain(3), Plain(4)});
    EXPECT_EQ(deck.GetNext()->ToString(), "[1/1_Health]");
    const auto two = deck.GetNext(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->ToString(), "[2/2_Health]");
    EXPECT_EQ(two[1]->ToString(), "[3/3_Health]");
    // Zero and negative counts are no error; they give an empty list and leave the deck as it was,
    // with the 4/4 still in it.
    EXPECT_TRUE(deck.GetNext(0).empty());
    EXPECT_TRUE(deck.GetNext(-1).empty());
    EXPECT_EQ(deck.Count(), 1);
    deck.Clear();
    EXPECT_TRUE(deck.IsEmpty());
}

TEST(CardDeck, RunningOutIsAnError)
{
    CardDeck deck;
    try {
        deck.GetNext();
        // FAIL ends the test here, so a draw that does not throw cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const InsufficientCardsException& error) {
        // The deck knows of no player, so the field is null and a handler must check it before
        // use.
        EXPECT_EQ(error.Player, nullptr);
    }
    deck.Add(Plain(1));
    deck.Add(Plain(2));
    try {
        deck.GetNext(3);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Not enough cards ->  Num: 3, CardCount: 2");
    }
    // A request that is too large takes nothing: the count is checked before any card leaves, so
    // the two cards remain.
    EXPECT_EQ(deck.Count(), 2);
}

TEST(CardDeck, AddRefusesMissingCardsAndEmptyLists)
{
    CardDeck deck;
    EXPECT_THROW(deck.Add(std::shared_ptr<Card>()), ArgumentNullException);
    try {
        deck.Add(std::vector<std::shared_ptr<Card>>{});
        FAIL() << "no error";
    } catch (const IncorrectNumberOfCardsException& error) {
        // The exception carries only the parameter name, and what() returns that same name, not a
        // sentence.
        EXPECT_EQ(error.Param, "cardsToAdd");
        EXPECT_STREQ(error.what(), "cardsToAdd");
    }
    // CardGenerator gives no card for these kinds, so adding its answer fails.
    EXPECT_THROW(deck.Add(CardGenerator::Create(CardSuit::Health, DeckType::None)), ArgumentNullException);
    // The good card comes before the missing one, yet the deck is still empty afterwards. A list
    // is added whole or not at all.
    EXPECT_THROW(deck.Add(std::vector<std::shared_ptr<Card>>{Plain(1), nullptr}), ArgumentNullException);
    EXPECT_TRUE(deck.IsEmpty());
}

TEST(CardDeck, CurrentHealthCountsNothingBelowZero)
{
    CardDeck deck;
    deck.Add(std::make_shared<Card>(4, 4, CardSuit::Health, DeckType::None));
    deck.Add(CardGenerator::Create(CardSuit::LitterBox, DeckType::Major_Mittens));
    // LitterBox is made with health -50 but counts as 0, so the sum stays at 4 and does not drop
    // to -46. Cheese then adds its 7.
    EXPECT_EQ(deck.DeckCurrentHealth(), 4);
    deck.Add(CardGenerator::Create(CardSuit::Cheese, DeckType::None));
    EXPECT_EQ(deck.DeckCurrentHealth(), 11);
}

TEST(CardGenerator, MakesEachAbilityCard)
{
    struct Case {
        CardSuit suit;
        int32_t attack;
        int32_t health;
    };
    const Case cases[] = {
        {CardSuit::LitterBox, -50, -50}, {CardSuit::Catnip, 2, 4},      {CardSuit::ScratchingPost, 0, 9},
        {CardSuit::WaterGun, 6, 5},      {CardSuit::CopyCat, -50, -50}, {CardSuit::Cheese, 7, 7},
    };
    for (const Case& c : cases) {
        const auto card = CardGenerator::Create(c.suit, DeckType::Captain_Cuddles);
        ASSERT_NE(card, nullptr) << ToString(c.suit);
        EXPECT_EQ(card->DefaultAttack(), c.attack);
        EXPECT_EQ(card->DefaultHealth(), c.health);
        // The hidden kinds keep -50 as their default health but report 0 as current health, so
        // code that needs to recognise them cannot go by CurrHealth.
        EXPECT_EQ(card->CurrHealth(), std::max(c.health, 0));
        EXPECT_EQ(card->Suit, c.suit);
        EXPECT_EQ(card->DeckType(), DeckType::Captain_Cuddles);
    }
    // Suits without an ability card give a null pointer and no exception, and so does a number
    // cast to the enum, so callers have to test the result before using it.
    for (const CardSuit suit : {CardSuit::DropHere, CardSuit::Health, CardSuit::None, static_cast<CardSuit>(42)}) {
        EXPECT_EQ(CardGenerator::Create(suit, DeckType::None), nullptr) << ToString(suit);
    }
}
