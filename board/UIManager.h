#pragma once
// The board registry: finds the fixed board objects and the card objects by engine tag (the
// name of a Tag value), knows which player battle card is selected, and applies the board-wide
// visual states (card counts, shimmer, shine, dim, hand highlight, drop zones).
//
// Sections: fixed objects (cached) · card objects (searched each time) · battle-slot queries ·
// selection · visual states · helpers
//
// Fixed objects are found once and kept; one destroyed since reads as missing and is searched
// again. Searches see inactive objects too (a hidden deck or timer is still found) but never an
// object whose destruction is pending this frame.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "rules/Tag.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Card;
class CardCountExt;
class CardExtensions;
class CardExtensionsBaseSortOrder;
class CoinFlipAnimation;
class MultiplayerExt;
class Player;
class Transform;

class UIManager : public SingleInstance<UIManager> {
public:
    Tag PlayerCardSelected = Tag::None; // the player battle card picked up to attack with

    // lifecycle
    void Awake() override;

    // fixed objects (cached)
    [[nodiscard]] Transform* Canvas();
    [[nodiscard]] CardCountExt* PlayerCardCount();
    [[nodiscard]] CardCountExt* EnemyCardCount();
    [[nodiscard]] MultiplayerExt* PlayerMultiplayer();
    [[nodiscard]] MultiplayerExt* EnemyMultiplayer();
    [[nodiscard]] Transform* CardInstanceParent();
    [[nodiscard]] Transform* PlayerHandInstancesParent();
    [[nodiscard]] Transform* EnemyHandInstancesParent();
    [[nodiscard]] Transform* PlayerDeck();
    [[nodiscard]] Transform* EnemyDeck();
    [[nodiscard]] std::vector<GameObject*> PlayerHandSlots(); // sorted by name
    [[nodiscard]] std::vector<GameObject*> EnemyHandSlots();
    [[nodiscard]] Transform* PlayerCardSlot1();
    [[nodiscard]] Transform* PlayerCardSlot2();
    [[nodiscard]] Transform* PlayerCardSlot3();
    [[nodiscard]] Transform* EnemyCardSlot1();
    [[nodiscard]] Transform* EnemyCardSlot2();
    [[nodiscard]] Transform* EnemyCardSlot3();
    [[nodiscard]] GameObject* PlayerDropZone1();
    [[nodiscard]] GameObject* PlayerDropZone2();
    [[nodiscard]] GameObject* PlayerDropZone3();
    [[nodiscard]] CoinFlipAnimation* Coin();

    // card objects (searched each time)
    [[nodiscard]] std::vector<GameObject*> PlayerHandInstances() const; // sorted by name
    [[nodiscard]] std::vector<GameObject*> EnemyHandInstances() const;
    [[nodiscard]] GameObject* PlayerCard1() const { return GetBattleCardInstance(Tag::PlayerCard1); }
    [[nodiscard]] GameObject* PlayerCard2() const { return GetBattleCardInstance(Tag::PlayerCard2); }
    [[nodiscard]] GameObject* PlayerCard3() const { return GetBattleCardInstance(Tag::PlayerCard3); }
    [[nodiscard]] GameObject* EnemyCard1() const { return GetBattleCardInstance(Tag::EnemyCard1); }
    [[nodiscard]] GameObject* EnemyCard2() const { return GetBattleCardInstance(Tag::EnemyCard2); }
    [[nodiscard]] GameObject* EnemyCard3() const { return GetBattleCardInstance(Tag::EnemyCard3); }

    // battle-slot queries; an empty slot or a tag that names no battle slot gives none
    [[nodiscard]] GameObject* GetBattleCardInstance(Tag tag) const;
    [[nodiscard]] std::shared_ptr<Player> GetBattleCardInstancePlayer(Tag tag) const; // GameBoard's Player / Enemy
    [[nodiscard]] std::shared_ptr<Card> GetBattleCardInstanceCard(Tag tag) const;
    [[nodiscard]] CardExtensions* GetBattleCardInstanceCardExtensions(Tag tag) const;
    [[nodiscard]] Transform* GetCardSlotLocation(Tag tag);
    // The slot must hold a card; an empty one reads as not exhausted.
    [[nodiscard]] bool GetCardIsExhausted(Tag tag) const;
    [[nodiscard]] std::vector<GameObject*> GetHandInstances(const Player& p) const;
    // How many objects GetHandInstances would list, without listing and sorting them.
    [[nodiscard]] size_t HandInstanceCount(const Player& p) const;
    [[nodiscard]] size_t HandInstanceCount(bool enemy) const;
    [[nodiscard]] static int CompareObNames(const GameObject* x, const GameObject* y);
    static void UpdateSortOrder(CardExtensions* cardExt, const CardExtensionsBaseSortOrder* referenceCardExt);
    // After a card has left the hand slot named vacatedSlotName, every hand card of that side
    // further along takes the name and drawing order of the slot before its own and slides there,
    // so the hand stays packed toward slot 1. The player's drop does it for its own hand; the
    // online receiver for the opponent's.
    void CloseHandGap(bool enemy, const std::string& vacatedSlotName);

    // selection of the attacking card
    void SelectPlayerBattleCard(Tag tag);
    void ClearSelectedPlayerBattleCard() { SelectPlayerBattleCard(Tag::None); }

    // visual states
    void UpdateCardCount(const Player& p, int count);
    void ShowPlayerHandShimmer(bool show);
    void ShowPlayerHandShine(bool show);
    void ShowPlayerCardsInPlayShimmer(bool show, Tag onlyShimmer = Tag::None);
    void ShowPlayerCardsInPlayDim(bool show, Tag onlyDim = Tag::None);
    void ShowEnemyCardsInPlayShine(bool show, Tag onlyShine = Tag::None);
    void ShowEnemyCardsInPlayDim(bool show, Tag onlyDim = Tag::None);
    void HighlightPlayerHand(bool show);
    void DisplayPlayerDropZones(bool show, GameObject* specificDropZone = nullptr);
    void ShowByTag(const std::string& tag, bool show);
    void DisplayDecks(bool show);

    // helpers
    // Every object carrying the tag, active or not, except those being destroyed, in creation order.
    [[nodiscard]] static std::vector<GameObject*> FindAllWithTag(const std::string& tag);
    [[nodiscard]] static GameObject* FindOneWithTag(const std::string& tag);

private:
    GameObject* Cached(Ref<GameObject>& cache, Tag tag);
    Transform* CachedTransform(Ref<GameObject>& cache, Tag tag);
    template <class T>
    T* CachedComponent(Ref<T>& cache, Tag tag);
    std::vector<GameObject*> CachedSlots(std::optional<std::vector<Ref<GameObject>>>& cache, Tag tag);
    [[nodiscard]] std::vector<GameObject*> SortedWithTag(Tag tag) const;
    // The card views of one side's battle slots 1..3; empty slots give null.
    [[nodiscard]] std::vector<std::pair<Tag, CardExtensions*>> BattleCards(bool enemy) const;
    void ShineOrDim(bool enemy, bool shine, bool show, Tag only);

    Ref<GameObject> canvas;
    Ref<CardCountExt> playerCardCount, enemyCardCount;
    Ref<MultiplayerExt> playerMultiplayer, enemyMultiplayer;
    Ref<GameObject> cardInstanceParent;
    Ref<GameObject> playerHandInstancesParent, enemyHandInstancesParent;
    Ref<GameObject> playerDeck, enemyDeck;
    std::optional<std::vector<Ref<GameObject>>> playerHandSlots, enemyHandSlots;
    Ref<GameObject> playerCardSlot1, playerCardSlot2, playerCardSlot3;
    Ref<GameObject> enemyCardSlot1, enemyCardSlot2, enemyCardSlot3;
    Ref<GameObject> playerDropZone1, playerDropZone2, playerDropZone3;
    Ref<CoinFlipAnimation> coin;
};
