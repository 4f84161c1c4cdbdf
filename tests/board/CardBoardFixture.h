/*
 * Builds the board that the drag tests play on and offers helpers that put cards there and reach
 * their drag components. SetUp has to run before the helpers, because HandCard and BattleCard take
 * their positions and parents from the fields it fills. Tests then make gestures through the
 * world, and call Settle before judging anything that moves through the message queue.
 */
#pragma once
// A small board around the card views: registry, message queue, rules board with two players,
// a camera, the player's three battle slots, the enemy's three, five hand slots and the parents
// of hand and battle cards, laid out as the game lays them out.
#include "board/CardExtensionsBaseSortOrder.h"
#include "board/HandCardDrag.h"
#include "board/ObjectHelper.h"
#include "board/PlayCardDrag.h"
#include "board/UIManager.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/battle/GameBoard.h"
#include "tests/board/CardViewFixture.h"

#include <array>
#include <string>

// A fixture that overrides SetUp must call this one first, as the pointers stay null until then.
// They only refer to objects created in the world's scene, so a test that destroys a card must not
// use its pointer afterwards.
class CardBoardTest : public CardViewTest {
protected:
    UIManager* ui = nullptr;
    GameBoard* board = nullptr;
    GlobalMessageQueue* queue = nullptr;
    std::array<GameObject*, 3> playerSlots{};
    std::array<GameObject*, 3> enemySlots{};
    std::array<GameObject*, 5> handSlots{};
    GameObject* cardParent = nullptr;
    GameObject* handParent = nullptr;

    void SetUp() override
    {
        MakeCamera();
        GameObject* sys = world.scene().CreateObject("Board");
        queue = sys->AddComponent<GlobalMessageQueue>();
        ui = sys->AddComponent<UIManager>();
        board = sys->AddComponent<GameBoard>();
        board->Player =
            std::make_shared<Player>(Characters::Lieutenant_Luna, 0, std::string("Human"), false, DeckType::Lieutenant_Luna);
        board->Enemy =
            std::make_shared<Player>(Characters::Major_Mittens, 1, std::string("Computer"), true, DeckType::Major_Mittens);
        // Slots stand 2 apart at x = -2, 0 and 2. Names and tags count from 1 and the arrays from
        // 0, so playerSlots[1] is PlayerSlot2 at x = 0.
        for (int i = 0; i < 3; ++i) {
            playerSlots[i] = Fixed("PlayerSlot" + std::to_string(i + 1), "PlayerCardSlot" + std::to_string(i + 1),
                                   {-2.0f + 2.0f * static_cast<float>(i), -1.0f, 0.0f});
            enemySlots[i] = Fixed("EnemySlot" + std::to_string(i + 1), "EnemyCardSlot" + std::to_string(i + 1),
                                  {-2.0f + 2.0f * static_cast<float>(i), 1.5f, 0.0f});
        }
        // The five hand slots run from x = -4 to 4 in steps of 2, so slot 2 stands at x = -2.
        for (int k = 1; k <= 5; ++k) {
            GameObject* slot =
                Fixed("Hand" + std::to_string(k), "PlayerHand", {-4.0f + 2.0f * static_cast<float>(k - 1), -3.5f, 0.0f});
            // Orders run from 10 to 50, and a card resting in slot 2 takes 20. The tests read
            // these numbers to see which slot a card belongs to.
            slot->AddComponent<CardExtensionsBaseSortOrder>()->BaseSortOrder = 10 * k;
            handSlots[k - 1] = slot;
        }
        // slots carry the face-up pose of a card resting there
        for (GameObject* slot : playerSlots) slot->transform()->SetEulerAngles({0, 180, 0});
        for (GameObject* slot : enemySlots) slot->transform()->SetEulerAngles({0, 180, 0});
        for (GameObject* slot : handSlots) slot->transform()->SetEulerAngles({0, 180, 0});
        cardParent = Fixed("Cards", "CardInstanceParent", {0, 0, 0});
        handParent = Fixed("PlayerHandCards", "PlayerHandInstances", {0, 0, 0});
        world.Frame();
    }

    GameObject* Fixed(const std::string& name, const std::string& tag, glm::vec3 at)
    {
        GameObject* o = world.scene().CreateObject(name);
        o->tag = tag;
        o->transform()->SetPosition(at);
        return o;
    }

    // A face-up card resting in hand slot k, ready to be dragged.
    GameObject* HandCard(int k, std::shared_ptr<Card> card)
    {
        // k must be 1 to 5, matching the slot names; the array index is one less.
        GameObject* o =
            ObjectHelper::CreateCard(handParent->transform(), std::move(card), handSlots[k - 1]->transform()->position(),
                                     CardDirection::Up, Tag::PlayerHandInstance, CardState::Player_InHand);
        // The card bears the same name as its slot, which lets a test see from the name where a
        // repacked card went.
        o->name = "Hand" + std::to_string(k);
        UIManager::UpdateSortOrder(View(o), handSlots[k - 1]->GetComponent<CardExtensionsBaseSortOrder>());
        // Enabling is refused outside the hand, so it has to follow CreateCard, which is given the
        // Player_InHand state.
        Face(o)->gameObject()->AddComponent<HandCardDrag>()->EventEnableHandCardDrag();
        return o;
    }

    // A face-up card in a battle slot: PlayerCard1-3 or EnemyCard1-3.
    GameObject* BattleCard(Tag tag, std::shared_ptr<Card> card)
    {
        const bool enemy = tag == Tag::EnemyCard1 || tag == Tag::EnemyCard2 || tag == Tag::EnemyCard3;
        // Relies on the three tags of a side being consecutive: EnemyCard3 minus EnemyCard1 is 2,
        // the last slot. A tag outside the six battle tags would index past the arrays.
        const int i = static_cast<int>(tag) - static_cast<int>(enemy ? Tag::EnemyCard1 : Tag::PlayerCard1);
        GameObject* slot = enemy ? enemySlots[i] : playerSlots[i];
        GameObject* o =
            ObjectHelper::CreateCard(cardParent->transform(), std::move(card), slot->transform()->position(), CardDirection::Up,
                                     tag, enemy ? CardState::Enemy_InBattle : CardState::Player_InBattle);
        o->name = ToString(tag);
        return o;
    }

    // Gives null once the card has been placed in battle, because the hand drag is removed from it
    // then.
    static HandCardDrag* HandDrag(GameObject* card) { return Face(card)->gameObject()->GetComponent<HandCardDrag>(); }
    static PlayCardDrag* AttackDrag(GameObject* card) { return Face(card)->gameObject()->GetComponent<PlayCardDrag>(); }
    static glm::vec3 At(GameObject* o) { return o->transform()->position(); }

    // Lets the queue play everything posted so far.
    void Settle(double seconds = 3.0)
    {
        // Ends as soon as the queue is both empty and unfrozen; seconds limits the wait.
        world.RunUntil([this] { return queue->IsEmpty() && !queue->IsFrozen(); }, seconds);
        // An empty queue can still leave a card in motion, so another second lets the last
        // movement finish.
        world.Advance(1.0);
    }
};
