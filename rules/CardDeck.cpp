/*
 * Builds a shuffled pile for a DeckType and hands its cards out from the front. The constructors
 * funnel into the three-argument one, which picks a composition; that step appends ability cards
 * straight to the pile but only collects the plain rows, which are expanded behind them before the
 * shuffle. Later draws, additions and shuffles work on the same deque and the same random source.
 * The source is held by shared pointer, so a shuffle here also moves it on for any other holder.
 */
#include "rules/CardDeck.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "rules/ArgumentExceptions.h"
#include "rules/CardGenerator.h"
#include "rules/GlobalDebugSettings.h"
#include "rules/IncorrectNumberOfCardsException.h"
#include "rules/InsufficientCardsException.h"
#include "rules/MyExtensions.h"

namespace {

// With no query installed the answer is Campaign. The pointer is read once into a local, so the
// null test and the call use the same value.
DeckComposition CurrentComposition()
{
    const CardDeck::OnlineMatchQuery query = CardDeck::IsPlayingMultiplayer;
    return query != nullptr && query() ? DeckComposition::Online : DeckComposition::Campaign;
}

} // namespace

CardDeck::CardDeck() : CardDeck(::DeckType::None, MyExtensions::Random()) { }

// The composition is settled at construction; a match that starts later leaves an existing deck as
// it is.
CardDeck::CardDeck(::DeckType deckType, std::shared_ptr<RandomNumbers> random)
    : CardDeck(deckType, std::move(random), CurrentComposition())
{
}

CardDeck::CardDeck(::DeckType deckType, std::shared_ptr<RandomNumbers> random, DeckComposition composition)
    : random(std::move(random))
{
    // The parameter of the same name has already been moved from, so the member has to be tested.
    // Shuffle dereferences it at the end of this constructor.
    if (this->random == nullptr) {
        throw ArgumentNullException("random");
    }
    std::vector<CardSuit> rows;
    if (composition == DeckComposition::Online) {
        AddOnlineComposition(deckType, rows);
    } else {
        AddCampaignComposition(deckType, rows);
    }
    if (deckType == ::DeckType::Debug_SingleCard) {
        // The card is made with Secret_Agent_Alfie, not with the deckType passed in.
        cards.push_back(std::make_shared<Card>(4, 4, CardSuit::Health, ::DeckType::Secret_Agent_Alfie));
    } else {
        // Each entry in rows becomes nine cards, so two Health entries give 18: 1/1 to 9/9, then
        // the same again.
        for (const CardSuit row : rows) {
            for (int32_t v = 1; v <= 9; ++v) {
                cards.push_back(std::make_shared<Card>(v, v, row, deckType));
            }
        }
    }
    Shuffle();
}

// CardGenerator::Create returns null for suits without an ability and the result is stored
// unchecked, so callers must pass one of the six ability suits.
void CardDeck::AddAbilityCards(CardSuit suit, int32_t count, ::DeckType deckType)
{
    for (int32_t i = 0; i < count; ++i) {
        cards.push_back(CardGenerator::Create(suit, deckType));
    }
}

void CardDeck::AddOnlineComposition(::DeckType deckType, std::vector<CardSuit>& rows)
{
    // Keeps a deck of type None empty during an online match too; the default constructor relies
    // on this, since it also asks for the current composition.
    if (deckType == ::DeckType::None) {
        return;
    }
    // Two of each of six suits make 12 cards, and the two rows below add 18, which gives the 30.
    // Reordering this list changes the pile before the shuffle and so the result for a given seed.
    for (const CardSuit suit : {CardSuit::Catnip, CardSuit::Cheese, CardSuit::CopyCat, CardSuit::LitterBox,
                                CardSuit::ScratchingPost, CardSuit::WaterGun}) {
        AddAbilityCards(suit, 2, deckType);
    }
    rows.insert(rows.end(), 2, CardSuit::Health);
}

void CardDeck::AddCampaignComposition(::DeckType deckType, std::vector<CardSuit>& rows)
{
    const bool enemyAbilities = GlobalDebugSettings::EnemyAbilityCards;
    const bool noCards = GlobalDebugSettings::NoCardsStoryFlow;
    // Each opponent: its usual ability cards and rows, or, under the switches, only its ability
    // cards (EnemyAbilityCards) or nothing (NoCardsStoryFlow).
    const auto opponent = [&](CardSuit suit, int32_t usual, int32_t usualRows, int32_t debugCount) {
        // Here EnemyAbilityCards wins when both switches are on: Special_Ops_Oscar then gets six
        // WaterGun cards and no row.
        if (enemyAbilities) {
            AddAbilityCards(suit, debugCount, deckType);
        } else if (!noCards) {
            // With both switches off, Captain_Cuddles (2, 2) gets 2 CopyCat cards and 2 rows, 20
            // cards in all.
            AddAbilityCards(suit, usual, deckType);
            rows.insert(rows.end(), static_cast<std::size_t>(usualRows), CardSuit::Health);
        }
    };
    switch (deckType) {
    case ::DeckType::Secret_Agent_Alfie:
        // Neither opponent switch affects this deck: it holds 5 x 3 = 15 ability cards with
        // PlayerAbilityCards on, otherwise 18 plain cards.
        if (GlobalDebugSettings::PlayerAbilityCards) {
            for (const CardSuit suit :
                 {CardSuit::LitterBox, CardSuit::Catnip, CardSuit::ScratchingPost, CardSuit::WaterGun, CardSuit::Cheese}) {
                AddAbilityCards(suit, 3, deckType);
            }
        } else {
            rows.insert(rows.end(), 2, CardSuit::Health);
        }
        break;
    case ::DeckType::Major_Mittens:
        // The only opponent that tests NoCardsStoryFlow before EnemyAbilityCards.
        if (noCards) {
            break;
        }
        opponent(CardSuit::LitterBox, 4, 1, 6);
        break;
    case ::DeckType::Private_Princess:
        // Unlike the other opponents she keeps a plain row under EnemyAbilityCards: 9 Catnip and 9
        // plain cards, 18 in all. The lambda is reached only with that switch off, so its debug
        // count of 0 is not used.
        if (enemyAbilities) {
            AddAbilityCards(CardSuit::Catnip, 9, deckType);
            rows.push_back(CardSuit::Health);
        } else {
            opponent(CardSuit::Catnip, 2, 1, 0);
        }
        break;
    case ::DeckType::Special_Ops_Oscar:
        opponent(CardSuit::WaterGun, 3, 1, 6);
        break;
    case ::DeckType::Sergeant_Snowball:
        opponent(CardSuit::ScratchingPost, 2, 1, 6);
        break;
    case ::DeckType::Captain_Cuddles:
        opponent(CardSuit::CopyCat, 2, 2, 6);
        break;
    case ::DeckType::Commander_Catrat:
        opponent(CardSuit::Cheese, 4, 2, 6);
        break;
    case ::DeckType::None:
    case ::DeckType::Debug_SingleCard:
    case ::DeckType::Lieutenant_Luna:
        break; // the tutorial deals Luna's cards by hand
    }
}

// Summed afresh on each call, so it follows health changes of cards still in the pile; an empty
// pile gives 0.
int32_t CardDeck::DeckCurrentHealth() const
{
    int32_t total = 0;
    for (const auto& card : cards) {
        total += card->CurrHealth();
    }
    return total;
}

std::shared_ptr<Card> CardDeck::GetNext()
{
    if (cards.empty()) {
        throw InsufficientCardsException();
    }
    // The move hands the deck's own reference to the caller and leaves a null pointer at the
    // front, which pop_front must remove at once.
    std::shared_ptr<Card> card = std::move(cards.front());
    cards.pop_front();
    return card;
}

std::vector<std::shared_ptr<Card>> CardDeck::GetNext(int32_t num)
{
    // Checked before the first draw, so a request for 5 from a pile of 3 throws with all 3 still
    // in place. A negative num passes, and the loop below then does not run.
    if (Count() < num) {
        throw std::runtime_error(fmt::format("Not enough cards ->  Num: {0}, CardCount: {1}", num, Count()));
    }
    std::vector<std::shared_ptr<Card>> drawn;
    // Without the clamp, -1 would convert to an enormous size and reserve would throw.
    drawn.reserve(static_cast<size_t>(std::max(num, 0))); // a negative count draws nothing
    for (int32_t i = 0; i < num; ++i) {
        drawn.push_back(GetNext());
    }
    return drawn;
}

void CardDeck::Add(std::shared_ptr<Card> card)
{
    if (card == nullptr) {
        throw ArgumentNullException("card");
    }
    cards.push_back(std::move(card));
}

void CardDeck::Add(const std::vector<std::shared_ptr<Card>>& cardsToAdd)
{
    if (cardsToAdd.empty()) {
        throw IncorrectNumberOfCardsException("cardsToAdd");
    }
    // An absent card in a pile would surface much later, at a draw; refuse the whole list now.
    if (std::any_of(cardsToAdd.begin(), cardsToAdd.end(), [](const auto& card) { return card == nullptr; })) {
        throw ArgumentNullException("cardsToAdd");
    }
    // The new cards go behind those already in the pile, keeping their list order, so they are
    // drawn last.
    cards.insert(cards.end(), cardsToAdd.begin(), cardsToAdd.end());
}

// The pointers are moved into a vector, reordered there and moved back; the cards themselves are
// not copied. Each call advances the random source, so two devices stay in step only if they
// shuffle equally often and at the same points.
void CardDeck::Shuffle()
{
    std::vector<std::shared_ptr<Card>> list(std::make_move_iterator(cards.begin()), std::make_move_iterator(cards.end()));
    MyExtensions::Shuffle(list, *random);
    cards.assign(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
}
