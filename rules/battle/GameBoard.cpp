#include "rules/battle/GameBoard.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/StoreTransform.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/AnimationHelper.h"
#include "flow/BattleActions.h"
#include "flow/GlobalMessage.h"
#include "flow/GlobalMessageQueue.h"
#include "online/match/PhotonExtensions.h"
#include "rules/AbilityRules.h"
#include "rules/BoardSlots.h"
#include "rules/CardGenerator.h"
#include "rules/CardHighlightColor.h"
#include "rules/CardState.h"
#include "rules/HiddenCardRules.h"
#include "rules/MyExtensions.h"
#include "rules/NotEnoughPlayersException.h"
#include "rules/battle/Round.h"

namespace {

using BoardSlots::EnemyBattleTags;
using BoardSlots::PlayerBattleTags;

UIManager* Registry()
{
    return UIManager::instance;
}

CardExtensions* ViewIn(Tag tag)
{
    return Registry() != nullptr ? Registry()->GetBattleCardInstanceCardExtensions(tag) : nullptr;
}

Card* CardIn(Tag tag)
{
    return Registry() != nullptr ? Registry()->GetBattleCardInstanceCard(tag).get() : nullptr;
}

Card* CardOf(const CardExtensions* view)
{
    return view != nullptr ? view->Card().get() : nullptr;
}

GameObject* ObjectOf(const CardExtensions* view)
{
    return view != nullptr ? view->gameObject() : nullptr;
}

bool HandEmpty(const std::shared_ptr<Player>& p)
{
    return p == nullptr || Registry() == nullptr || Registry()->HandInstanceCount(*p) == 0;
}

// The card's position among its owner's hand cards in name order, the index a placement names.
int32_t HandIndexOf(const Player& p, const CardExtensions* view)
{
    if (Registry() == nullptr || view == nullptr) {
        return -1;
    }
    const std::vector<GameObject*> hand = Registry()->GetHandInstances(p);
    const auto it = std::find(hand.begin(), hand.end(), view->gameObject());
    return it != hand.end() ? static_cast<int32_t>(it - hand.begin()) : -1;
}

bool AllOccupied(const std::array<Tag, 3>& tags)
{
    for (const Tag tag : tags) {
        if (CardIn(tag) == nullptr) {
            return false;
        }
    }
    return true;
}

std::string SlotText(Tag tag)
{
    const Card* c = CardIn(tag);
    return c != nullptr ? c->ToString() : std::string();
}

// The views of one side's occupied slots, in slot order.
std::vector<CardExtensions*> SideViews(const std::array<Tag, 3>& tags)
{
    std::vector<CardExtensions*> views;
    for (const Tag tag : tags) {
        CardExtensions* view = ViewIn(tag);
        if (CardOf(view) != nullptr) {
            views.push_back(view);
        }
    }
    return views;
}

std::vector<Card*> CardsOf(const std::vector<CardExtensions*>& views)
{
    std::vector<Card*> cards;
    cards.reserve(views.size());
    for (CardExtensions* view : views) {
        cards.push_back(CardOf(view));
    }
    return cards;
}

Transform* EnemySlot(Tag cardTag)
{
    return Registry() != nullptr ? Registry()->GetCardSlotLocation(cardTag) : nullptr;
}

StoreTransform PoseOf(Tag cardTag, bool faceUp)
{
    StoreTransform pose;
    if (Transform* slot = EnemySlot(cardTag)) {
        pose = StoreTransform::Of(*slot);
    }
    if (!faceUp) {
        pose.eulerAngles.y = 0.0f; // the card keeps showing its back
    }
    return pose;
}

} // namespace

void GameBoard::Awake()
{
    if (!ClaimInstance()) {
        return;
    }
}

// players

void GameBoard::NewCampaign() const
{
    if (Players().size() < 2) {
        throw NotEnoughPlayersException();
    }
}

bool GameBoard::IsGameOver() const
{
    const auto players = Players();
    if (players.size() < 2) {
        return true;
    }
    for (const auto& p : players) {
        if (p == nullptr || !p->CanPlay()) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Player> GameBoard::CurrentlylWinningPlayer() const
{
    if (Player == nullptr || Enemy == nullptr) {
        return nullptr;
    }
    if (Player->DeckCardCount() > Enemy->DeckCardCount()) {
        return Player;
    }
    if (Enemy->DeckCardCount() > Player->DeckCardCount()) {
        return Enemy;
    }
    return nullptr;
}

// slots

bool GameBoard::ArePlayerBattleCardsPlaced() const
{
    return AllOccupied(PlayerBattleTags) || HandEmpty(Player);
}

bool GameBoard::AreEnemyBattleCardsPlaced() const
{
    return IsTutorial || AllOccupied(EnemyBattleTags) || HandEmpty(Enemy);
}

bool GameBoard::AreAnyEnemyBattleCardsPlaced() const
{
    return AreAnyBattleCardsPlaced(true);
}

bool GameBoard::AreAnyBattleCardsPlaced(bool enemy) const
{
    for (const Tag tag : BoardSlots::BattleTags(enemy)) {
        if (CardIn(tag) != nullptr) {
            return true;
        }
    }
    return false;
}

bool GameBoard::AreAnyBattleCardsAwake(bool enemy) const
{
    for (const Tag tag : BoardSlots::BattleTags(enemy)) {
        const Card* c = CardIn(tag);
        if (c != nullptr && c->ExhaustNum() <= 0) {
            return true;
        }
    }
    return false;
}

bool GameBoard::IsBattleCardExhausted(Tag cardTag) const
{
    const Card* c = CardIn(cardTag);
    return c != nullptr && c->ExhaustNum() > 0;
}

BattleSlots GameBoard::BattleSlotCards() const
{
    BattleSlots slots;
    for (std::size_t i = 0; i < 3; ++i) {
        slots.Enemy[i] = CardIn(EnemyBattleTags[i]);
        slots.Player[i] = CardIn(PlayerBattleTags[i]);
    }
    return slots;
}

// attack

void GameBoard::AttackBattleCard(Tag attackerCardTag, Tag victimCardTag)
{
    CardExtensions* av = ViewIn(attackerCardTag);
    CardExtensions* vv = ViewIn(victimCardTag);
    if (CardOf(av) == nullptr || CardOf(vv) == nullptr) {
        // A move that names an empty slot (a stale or corrupt remote move) must not reach the rules.
        Log::Error("AttackBattleCard: no card in {0} or {1}", attackerCardTag, victimCardTag);
        return;
    }
    const std::shared_ptr<::Player> ap = Registry()->GetBattleCardInstancePlayer(attackerCardTag);
    const std::shared_ptr<::Player> vp = Registry()->GetBattleCardInstancePlayer(victimCardTag);

    if (HiddenCardRules::ResolveVictimFirst(*CardOf(av), *CardOf(vv))) {
        ProcessSpecialCards(vp, vv, ap, av);
        ProcessSpecialCards(ap, av, vp, vv);
    } else {
        ProcessSpecialCards(ap, av, vp, vv);
        ProcessSpecialCards(vp, vv, ap, av);
    }

    Round round;
    const bool victimWasAsleep = CardOf(vv)->ExhaustNum() >= 1;
    round.PlayMove(RoundMove(ap, av), RoundMove(vp, vv));

    if (round.AttackerResult == RoundResultStatus::DealDamage) {
        QueueAttackOutcome(ObjectOf(vv), vp);
    }
    if (round.VictimResponse == RoundResultStatus::DealDamage) {
        QueueAttackOutcome(ObjectOf(av), ap);
    }
    QueueSurvivorOrDeath(av, ap, 0.0f);
    QueueSurvivorOrDeath(vv, vp, victimWasAsleep ? 1.0f : 0.0f);
    Log::Info(round.ToString() + "\n");
}

void GameBoard::QueueAttackOutcome(GameObject* cardObj, const std::shared_ptr<::Player>& owner)
{
    AnimationHelper::QueueCardScratch(cardObj, owner);
    AnimationHelper::QueueCardValueUpdate(cardObj);
}

void GameBoard::QueueSurvivorOrDeath(CardExtensions* view, const std::shared_ptr<::Player>& owner, float survivorDelay)
{
    GameObject* cardObj = ObjectOf(view);
    if (CardOf(view)->IsDeadWithPendingDmg()) {
        AnimationHelper::QueueCardOffScreen(cardObj, AnimationType::CardMoveOffscreenUp, true);
        // the dying card is still on the board at this moment
        AnimationHelper::QueueUpdateCardCount(owner != nullptr ? owner->TotalCardCount() - 1 : 0, owner);
        ProcessAbilityCards();
    } else {
        AnimationHelper::QueueAnimateBattleCardDown(cardObj, true, survivorDelay, true);
    }
}

void GameBoard::ProcessSpecialCards(const std::shared_ptr<::Player>& sourcePlayer, CardExtensions* source,
                                    const std::shared_ptr<::Player>& /*targetPlayer*/, CardExtensions* target)
{
    Card* card = CardOf(source);
    const Card* other = CardOf(target);
    if (card == nullptr || other == nullptr || !HiddenCardRules::IsUnrevealed(*card)) {
        return;
    }
    Log::Info(card->Suit == CardSuit::LitterBox ? "LitterBox Card Detected" : "CopyCat Card Detected");
    const std::shared_ptr<RandomNumbers> ownerSource =
        sourcePlayer != nullptr ? PhotonExtensions::GetRandom(*sourcePlayer) : MyExtensions::Random();
    if (HiddenCardRules::Resolve(*card, *other, *ownerSource) == HiddenReveal::LitterBox) {
        AnimationHelper::QueueCardSlotMachineToReveal(ObjectOf(source));
    } else {
        AnimationHelper::QueueCardFlashToReveal(ObjectOf(source));
    }
}

// turn

void GameBoard::SwitchPlayerTurn()
{
    for (const Tag tag : PlayerBattleTags) {
        ProcessExhaustedCard(Player, ViewIn(tag));
    }
    for (const Tag tag : EnemyBattleTags) {
        ProcessExhaustedCard(Enemy, ViewIn(tag));
    }
    // the banner, the camera and the hand's highlight follow the cards home, through the queue
    if (CurrentPlayer == nullptr) {
        CurrentPlayer = Player;
    } else if (CurrentPlayer == Player) {
        AnimationHelper::QueueTurnSwipe("Enemy Turn", true);
        CurrentPlayer = Enemy;
        AnimationHelper::QueueCameraFocus(true);
    } else {
        AnimationHelper::QueueTurnSwipe("Your Turn", false);
        CurrentPlayer = Player;
        AnimationHelper::QueueCameraFocus(false);
        AnimationHelper::QueueHighlightPlayerHand(true);
    }
    Log::Info("SwitchPlayerTurn => {0}\n", CurrentPlayer != nullptr ? CurrentPlayer->ToString() : std::string());
}

void GameBoard::ProcessExhaustedCard(const std::shared_ptr<::Player>& p, CardExtensions* ce)
{
    Card* card = CardOf(ce);
    if (card == nullptr || card->ExhaustNum() <= 0) {
        return;
    }
    if (!card->ReturnExhaustedCardToPlayer()) {
        return; // sleeps on
    }
    const std::string owner = p != nullptr ? p->Name() : std::string();
    if (card->CurrHealth() <= 0) {
        Log::Info("{0} was not returned to {1} because it's CurrHealth == 0\n", card->ToString(), owner);
    } else {
        std::shared_ptr<Card> given;
        if (card->Suit == CardSuit::LitterBox || card->Suit == CardSuit::CopyCat) {
            // a hidden card goes home hidden again, not with the values it showed
            given = CardGenerator::Create(card->Suit, card->DeckType());
        }
        const Card& back = given != nullptr ? *given : *card;
        if (p != nullptr) {
            p->GiveCard(back, true);
        }
        Log::Info("{0} returned to {1}\n", back.ToString(), owner);
    }
    GameObject* cardObj = ObjectOf(ce);
    Transform* deck = nullptr;
    if (Registry() != nullptr) {
        deck = p != nullptr && p->IsEnemy() ? Registry()->EnemyDeck() : Registry()->PlayerDeck();
    }
    AnimationHelper::QueueCardSlide(cardObj, deck);
    GlobalMessage destroy(GlobalMessageType::DestroyGameObject, false);
    destroy.Params["object"] = Ref<GameObject>(cardObj);
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(destroy));
}

// abilities

void GameBoard::ProcessAbilityCards()
{
    Log::Info("=> ProcessAbilityCards");
    std::vector<CardSuit> playerEffects;
    std::vector<CardSuit> enemyEffects;
    const std::vector<CardExtensions*> playerCards = SideViews(PlayerBattleTags);
    const std::vector<CardExtensions*> enemyCards = SideViews(EnemyBattleTags);
    // face-down opposing cards lend nothing until they have been turned up
    if (EnemyCardsRevealed) {
        AbilityRules::CollectEffects(CardsOf(enemyCards), enemyEffects, playerEffects);
    }
    AbilityRules::CollectEffects(CardsOf(playerCards), playerEffects, enemyEffects);
    processAbilityCards_ApplyEffectToAllCards(enemyEffects, enemyCards);
    processAbilityCards_ApplyEffectToAllCards(playerEffects, playerCards);
}

void GameBoard::processAbilityCards_ApplyEffectToAllCards(const std::vector<CardSuit>& applyEffects,
                                                          const std::vector<CardExtensions*>& cards)
{
    AbilityRules::ApplyEffectToAllCards(applyEffects, CardsOf(cards), [&cards](std::size_t i) {
        // redrawing also subtracts pending damage at once
        cards[i]->UpdateCardDisplay(nullptr, nullptr, true);
    });
}

// computer opponent

void GameBoard::PlaceAIBattleCards(const std::shared_ptr<::Player>& p, float delay, bool faceUp, bool synchronous)
{
    const AnimationType animation = faceUp ? AnimationType::CardFlipWest : AnimationType::CardSlide;
    if (p == nullptr || HandEmpty(p)) {
        Log::Info("PlaceAIBattleCards: No cards in hand, skip.");
        return;
    }
    // the side's own row: the opponent's normally, the local player's when the computer plays it
    const bool enemy = p != Player;
    const BattleSide side = enemy ? BattleSide::Enemy : BattleSide::Player;
    for (std::size_t i = 0; i < 3; ++i) {
        const Tag tag = BoardSlots::BattleTags(enemy)[i];
        if (CardIn(tag) != nullptr) {
            continue;
        }
        CardExtensions* view = p->GetHandMove(-1);
        if (view == nullptr) {
            Log::Info("!!! EnemyCardSlot{0}: no cards in hand", i + 1);
            continue;
        }
        BattleActions::Place(side, HandIndexOf(*p, view), tag, DecisionSource::Computer,
                             {animation, delay, synchronous, faceUp, true});
        if (!faceUp) {
            delay += 0.2f; // face-down placements are staggered
        }
    }
}

void GameBoard::PlaceAIFirstHandBattleCards(float delay, bool /*faceUp*/, bool synchronous)
{
    if (Enemy == nullptr) {
        return;
    }
    if (HandEmpty(Enemy)) {
        return;
    }
    // the tutorial's opening card keeps its face-up turn and its hand state
    BattleActions::Place(BattleSide::Enemy, 0, Tag::EnemyCard2, DecisionSource::Computer,
                         {AnimationType::CardFlipWest, delay, synchronous, true, false});
}

void GameBoard::PlayBattleMove()
{
    const AttackChoice choice = BattleChoices::ChooseAttack(BattleSlotCards(), *MyExtensions::Random());
    if (choice.Attacker == Tag::None) {
        Log::Info("PlayBattleMove: No cards to in Enemy field, skip. [END GAME]");
        return;
    }
    if (choice.Target == Tag::None) {
        return;
    }
    BattleActions::Attack(BattleSide::Enemy, choice.Attacker, choice.Target, DecisionSource::Computer);
}

GameObject* GameBoard::SlotMarker(Tag slotTag, bool faceUp)
{
    // One marker per slot and side up: its pose never changes, so a request still waiting on it
    // keeps its destination, and placements do not leave an object behind each time.
    Ref<GameObject>& cached = slotMarkers[{slotTag, faceUp}];
    if (!cached) {
        cached = Scene::Active()->CreateObject(fmt::format("{0} Target{1}", slotTag, faceUp ? "" : " FaceDown"));
    }
    return cached.Get();
}

// ==== placement ==================================================================================
// The rule change of every placement, the local player's, a received one, the computer's and the
// tutorial's: BattleActions::Place, which has checked the decision, is its only caller.

void GameBoard::PlaceBattleCard(CardExtensions* view, Tag slotTag, AnimationType animation, float delay, bool synchronous,
                                bool faceUp, bool markInBattle)
{
    if (view == nullptr) {
        return;
    }
    const bool enemy = BoardSlots::IsBattleTag(slotTag, true);
    GameObject* cardObj = view->gameObject();
    // tagged with the slot, the card is a battle card and no longer a hand card
    cardObj->tag = ::ToString(slotTag);
    cardObj->name = ::ToString(slotTag);
    if (Registry() != nullptr) {
        cardObj->transform()->SetParent(Registry()->CardInstanceParent(), true);
    }
    if (enemy) {
        const StoreTransform pose = PoseOf(slotTag, faceUp);
        GameObject* marker = SlotMarker(slotTag, faceUp);
        pose.ApplyTo(*marker->transform());
        AnimationHelper::PostRequest(AnimationRequest(cardObj, animation, marker->transform(), delay), synchronous);
    } else {
        Transform* slot = Registry() != nullptr ? Registry()->GetCardSlotLocation(slotTag) : nullptr;
        AnimationHelper::QueueAnimateCard(cardObj, slot, animation, delay, synchronous);
    }
    if (!markInBattle) {
        return;
    }
    if (enemy) {
        view->State = CardState::Enemy_InBattle;
        Log::Info("EnemyCardPlaced: {0} -> {1}", slotTag, CardOf(view) != nullptr ? CardOf(view)->ToString() : std::string());
    } else {
        view->State = CardState::Player_InBattle;
    }
}
// ==== end of placement ===========================================================================

// text

std::string GameBoard::ToString() const
{
    return fmt::format("Board:\tE1:{0} \t E2:{1} \t E3:{2}\n\tP1:{3} \t P2:{4} \t P3:{5}\n\tDestroyedCards: {6}",
                       SlotText(Tag::EnemyCard1), SlotText(Tag::EnemyCard2), SlotText(Tag::EnemyCard3),
                       SlotText(Tag::PlayerCard1), SlotText(Tag::PlayerCard2), SlotText(Tag::PlayerCard3),
                       destroyedCards.Count());
}
