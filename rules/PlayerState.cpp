/*
 * Keeps a side's two piles in circulation: cards given to it go as copies to the discard pile, and
 * cards dealt come off the draw pile. A new side starts with its whole deck in the discard pile,
 * so its first deal already takes the recycling path in GetCardFromDeck.
 */
#include "rules/PlayerState.h"

#include <utility>

#include <fmt/format.h>

#include "rules/ArgumentExceptions.h"
#include "rules/InsufficientCardsException.h"
#include "rules/MatchRandom.h"

namespace {

// Runs in the initializer list ahead of the piles, so an absent name throws before a deck is
// built.
std::string RequireName(std::optional<std::string>& name)
{
    if (!name) {
        throw ArgumentNullException("name");
    }
    return std::move(*name);
}

} // namespace

PlayerState::PlayerState(Characters charEnum, int32_t playerId, std::optional<std::string> name, bool isAI,
                         ::DeckType deckType)
    : id(playerId), name(RequireName(name)), isEnemy(isAI), deckType(deckType), characterEnum(charEnum),
      drawDeck(::DeckType::None, MatchRandom::ForPlayer(playerId)),
      discardPile(::DeckType::None, MatchRandom::ForPlayer(playerId))
{
    CardDeck deck(deckType, MatchRandom::ForPlayer(playerId));
    GiveDeck(deck);
}

void PlayerState::ClearDeck()
{
    drawDeck.Clear();
    discardPile.Clear();
}

void PlayerState::Reset()
{
    RoundsWon = 0;
    RoundsPlayed = 0;
    ClearDeck();
}

void PlayerState::GiveCard(const Card& c, bool /*updateUI*/)
{
    discardPile.Add(std::make_shared<Card>(c));
}

void PlayerState::GiveDeck(CardDeck& cd)
{
    while (!cd.IsEmpty()) {
        GiveCard(*cd.GetNext(), false);
    }
}

void PlayerState::GiveCards(const std::vector<std::shared_ptr<Card>>& cards)
{
    for (const auto& c : cards) {
        if (c == nullptr) {
            throw ArgumentNullException("cards");
        }
        GiveCard(*c, false);
    }
}

std::shared_ptr<Card> PlayerState::GetCardFromDeck(bool /*updateUI*/)
{
    // Past this check an empty draw pile means the discard pile holds a card, so the GetNext below
    // finds one. With 0 to draw and 3 discarded, the deal leaves 2 and 0.
    if (drawDeck.IsEmpty() && discardPile.IsEmpty()) {
        throw InsufficientCardsException(fmt::format("Player {0} does not have enough cards.", name), this);
    }
    if (drawDeck.IsEmpty()) {
        // The tutorial deals its scripted cards in the order they were given.
        if (!IsTutorial) {
            discardPile.Shuffle();
        }
        std::swap(drawDeck, discardPile);
        // The swap leaves the old draw pile here; its replacement takes the player's generator as
        // it is now, which BeginMatch may have remade.
        discardPile = CardDeck(::DeckType::None, MatchRandom::ForPlayer(id));
    }
    return drawDeck.GetNext();
}

std::string PlayerState::ToString() const
{
    std::string text = fmt::format("Player: {0} ", name);
    if (isEnemy) {
        text += "[AI] ";
    }
    return text + fmt::format("~ Deck: {0} ", DeckCardCount());
}
