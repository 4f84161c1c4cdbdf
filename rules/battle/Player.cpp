#include "rules/battle/Player.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/CardExtensions.h"
#include "board/CardExtensionsBaseSortOrder.h"
#include "board/CardFrontExtension.h"
#include "board/HandCardDrag.h"
#include "board/ObjectHelper.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/AnimationHelper.h"
#include "flow/BattleActions.h"
#include "online/match/PhotonExtensions.h"
#include "rules/ArgumentExceptions.h"
#include "rules/BattleChoices.h"
#include "rules/BoardSlots.h"
#include "rules/CardDirection.h"
#include "rules/CardState.h"
#include "rules/InsufficientCardsException.h"
#include "rules/MyExtensions.h"
#include "rules/Tag.h"
#include "rules/battle/GameBoard.h"

namespace {

std::string RequireName(std::optional<std::string>& name)
{
    if (!name) {
        throw ArgumentNullException("name");
    }
    return std::move(*name);
}

} // namespace

Player::Player(Characters charEnum, int32_t playerId, std::optional<std::string> name, bool isAI, ::DeckType deckType)
    : id(playerId), name(RequireName(name)), isEnemy(isAI), deckType(deckType), characterEnum(charEnum),
      drawDeck(::DeckType::None, PhotonExtensions::GetRandom(*this)),
      discardPile(::DeckType::None, PhotonExtensions::GetRandom(*this))
{
    CardDeck deck(deckType, PhotonExtensions::GetRandom(*this));
    GiveDeck(deck);
}

std::vector<GameObject*> Player::HandInstances() const
{
    if (UIManager::instance == nullptr) {
        return {};
    }
    return UIManager::instance->GetHandInstances(*this);
}

int32_t Player::TotalCardCount() const
{
    int32_t count = 0;
    if (UIManager::instance != nullptr) {
        count = static_cast<int32_t>(UIManager::instance->HandInstanceCount(*this));
        for (const Tag tag : BoardSlots::BattleTags(isEnemy)) {
            if (UIManager::instance->GetBattleCardInstanceCard(tag) != nullptr) {
                ++count;
            }
        }
    }
    return count + drawDeck.Count() + discardPile.Count();
}

void Player::ClearDeck()
{
    drawDeck.Clear();
    discardPile.Clear();
}

void Player::Reset()
{
    RoundsWon = 0;
    RoundsPlayed = 0;
    ClearDeck();
}

void Player::GiveCard(const Card& c, bool /*updateUI*/)
{
    discardPile.Add(std::make_shared<Card>(c));
}

void Player::GiveDeck(CardDeck& cd)
{
    while (!cd.IsEmpty()) {
        GiveCard(*cd.GetNext(), false);
    }
}

void Player::GiveCards(const std::vector<std::shared_ptr<Card>>& cards)
{
    for (const auto& c : cards) {
        if (c == nullptr) {
            throw ArgumentNullException("cards");
        }
        GiveCard(*c, false);
    }
}

std::shared_ptr<Card> Player::GetCardFromDeck(bool /*updateUI*/)
{
    if (drawDeck.IsEmpty() && discardPile.IsEmpty()) {
        throw InsufficientCardsException(fmt::format("Player {0} does not have enough cards.", name), this);
    }
    if (drawDeck.IsEmpty()) {
        // The tutorial deals its scripted cards in the order they were given.
        if (!IsTutorial) {
            discardPile.Shuffle();
        }
        std::swap(drawDeck, discardPile);
        discardPile = CardDeck(::DeckType::None, PhotonExtensions::GetRandom(*this));
    }
    return drawDeck.GetNext();
}

int32_t Player::FreeHandSlot() const
{
    const std::vector<GameObject*> hand = HandInstances();
    if (UIManager::instance == nullptr) {
        return static_cast<int32_t>(hand.size());
    }
    const std::vector<GameObject*> slots =
        isEnemy ? UIManager::instance->EnemyHandSlots() : UIManager::instance->PlayerHandSlots();
    for (int32_t i = 0; i < static_cast<int32_t>(slots.size()); ++i) {
        const std::string& name = slots[static_cast<std::size_t>(i)]->name;
        const bool taken = std::any_of(hand.begin(), hand.end(), [&name](const GameObject* card) { return card->name == name; });
        if (!taken) {
            return i;
        }
    }
    return static_cast<int32_t>(hand.size());
}

void Player::FillHand(int32_t amount)
{
    float delay = 0.0f;
    std::string dealt;
    while (static_cast<int32_t>(HandInstances().size()) < HAND_MAX_COUNT && amount > 0 && DeckCardCount() > 0) {
        const std::shared_ptr<Card> card = GetCardFromDeck(false);
        // The computer places hand cards from anywhere in its hand and leaves gaps; a new card
        // takes the first free slot rather than the one after the hand's count, which may still be
        // held. A packed hand gets the same slots either way.
        DealOne(card, FreeHandSlot(), delay);
        if (card->CurrHealth() == 0) {
            Log::Info("!!! {0} should not be 0 health coming from deck !!!", card->ToString());
        }
        dealt += fmt::format("{0}, ", card->ToString());
        --amount;
        delay += 0.2f;
    }
    if (!isEnemy && UIManager::instance != nullptr) {
        UIManager::instance->ShowPlayerHandShimmer(true);
    }
    Log::Info("FillHand: {0} - {1}", ToString(), dealt);
}

void Player::DealOne(const std::shared_ptr<Card>& card, int32_t slot, float delay)
{
    UIManager* ui = UIManager::instance;
    if (ui == nullptr) {
        return;
    }
    Transform* parent = isEnemy ? ui->EnemyHandInstancesParent() : ui->PlayerHandInstancesParent();
    Transform* deck = isEnemy ? ui->EnemyDeck() : ui->PlayerDeck();
    const glm::vec3 at = deck != nullptr ? deck->position() : glm::vec3(0.0f);
    GameObject* cardObj = ObjectHelper::CreateCard(parent, card, at, CardDirection::Down,
                                                   isEnemy ? Tag::EnemyHandInstance : Tag::PlayerHandInstance,
                                                   isEnemy ? CardState::Enemy_InHand : CardState::Player_InHand);
    auto* view = cardObj->GetComponent<CardExtensions>();
    if (!isEnemy && view != nullptr && view->CardFront != nullptr) {
        auto* drag = view->CardFront->gameObject()->AddComponent<HandCardDrag>();
        drag->EventEnableHandCardDrag();
    }
    const std::vector<GameObject*> slots = isEnemy ? ui->EnemyHandSlots() : ui->PlayerHandSlots();
    Transform* target = nullptr;
    if (slot >= 0 && slot < static_cast<int32_t>(slots.size())) {
        GameObject* handSlot = slots[static_cast<std::size_t>(slot)];
        cardObj->name = handSlot->name;
        if (view != nullptr) {
            UIManager::UpdateSortOrder(view, handSlot->GetComponent<CardExtensionsBaseSortOrder>());
        }
        target = handSlot->transform();
    }
    AnimationHelper::QueueAnimateCard(cardObj, target, isEnemy ? AnimationType::CardSlide : AnimationType::CardFlipWest, delay,
                                      false);
}

CardExtensions* Player::GetHandMove(int32_t index) const
{
    const std::vector<GameObject*> hand = HandInstances();
    const auto n = static_cast<int32_t>(hand.size());
    if (index == -1) {
        index = BattleChoices::ChooseHandCard(n, *MyExtensions::Random());
    }
    if (index < 0 || index >= n) {
        return nullptr;
    }
    return hand[static_cast<std::size_t>(index)]->GetComponent<CardExtensions>();
}

void Player::PlayBattleMove()
{
    if (GameBoard::instance != nullptr) {
        GameBoard::instance->PlayBattleMove();
    }
}

void Player::PlayMultiplayerMove(int32_t cardIndexInHand, int32_t cardIndexOnBoard, bool faceUp)
{
    if (cardIndexOnBoard < 0 || cardIndexOnBoard > 2) {
        throw ArgumentException(fmt::format("Unknown index for card on board: {0}", cardIndexOnBoard), "");
    }
    // the opponent's move takes the road of every received move
    BattleActions::Place(BattleSide::Enemy, cardIndexInHand, BoardSlots::BattleTag(true, cardIndexOnBoard),
                         DecisionSource::Received, {AnimationType::CardSlide, 0.0f, false, faceUp, true});
}

std::string Player::ToString() const
{
    std::string text = fmt::format("Player: {0} ", name);
    if (isEnemy) {
        text += "[AI] ";
    }
    return text + fmt::format("~ Deck: {0} ", DeckCardCount());
}
