/*
 * Builds a fresh scene with two players for each test and gives the tests short ways to fill it
 * and to look at the result. A test puts cards down with Put or PutInHand, calls a rule on the
 * board or a player, and then reads the posted messages through Waiting. Drain runs the world
 * until those messages are played, after which slots and cards show the outcome but the messages
 * are gone. Object names tie the two halves together: a card is named after its slot, and Waiting
 * reports that name.
 */
#pragma once
// A headless board for the battle rules: the queue, the registry, the phase machine's flags, the
// camera views and the banner, with tagged decks, hand slots and battle slots. Cards are put into
// slots and hands as real card objects; the tests read what the rules post to the queue without
// running it, unless they play it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/CardExtensions.h"
#include "board/CardExtensionsBaseSortOrder.h"
#include "board/ObjectHelper.h"
#include "board/PlayerTurnSwipe.h"
#include "board/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "flow/AnimationRequest.h"
#include "flow/BoardManager.h"
#include "flow/GlobalMessage.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/Card.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "shell/CameraManager.h"
#include "tests/support/HeadlessWorld.h"

// One posted message as the tests compare it.
struct Posted {
    // Only an animation request fills the animation, object and delay; for other messages they
    // keep these defaults.
    GlobalMessageType Type;
    AnimationType Animation = AnimationType::None;
    std::string Object; // name of the request's object
    bool Synchronous = false;
    float Delay = 0.0f;
};

// GoogleTest makes a new fixture object for each test, so no cards or messages carry over from one
// to the next. The pointers are null until SetUp has run and point into the world's scene, so they
// are not deleted here.
class BattleBoardTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    GlobalMessageQueue* queue = nullptr;
    UIManager* ui = nullptr;
    GameBoard* board = nullptr;
    BoardManager* phases = nullptr;
    CameraManager* camera = nullptr;

    void SetUp() override
    {
        Scene& s = world.scene();
        queue = s.CreateObject("GlobalMessageQueue")->AddComponent<GlobalMessageQueue>();
        phases = s.CreateObject("BoardManager")->AddComponent<BoardManager>();
        s.CreateObject("PlayerTurnSwipe")->AddComponent<PlayerTurnSwipe>();
        GameObject* cam = s.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        camera = cam->AddComponent<CameraManager>();
        // The two camera positions are handed over as pointers, so they need no tag of their own.
        camera->PlayerCameraPos = Tagged("PlayerCameraPos", "Untagged", {0, -3, -10});
        camera->EnemyCameraPos = Tagged("EnemyCameraPos", "Untagged", {0, 3, -10});
        Tagged("CardInstanceParent", "CardInstanceParent", {0, 0, 0});
        Tagged("PlayerHandInstances", "PlayerHandInstances", {0, 0, 0});
        Tagged("EnemyHandInstances", "EnemyHandInstances", {0, 0, 0});
        Tagged("PlayerDeck", "PlayerDeck", {6, -4, 0});
        Tagged("EnemyDeck", "EnemyDeck", {6, 4, 0});
        // Slots stand at x = -2, 0 and 2. Each battle slot has a tag of its own, equal to its
        // name.
        for (int i = 1; i <= 3; ++i) {
            Tagged("PlayerCardSlot" + std::to_string(i), "PlayerCardSlot" + std::to_string(i),
                   {static_cast<float>(i) * 2.0f - 4, -1, 0});
            GameObject* e = Tagged("EnemyCardSlot" + std::to_string(i), "EnemyCardSlot" + std::to_string(i),
                                   {static_cast<float>(i) * 2.0f - 4, 1, 0});
            e->transform()->SetEulerAngles({0, 180, 0}); // enemy slots show the card's face
        }
        // Hand slots run from x = -3 to 3 in steps of 1.5, with base sort orders from 10 to 50.
        // Unlike battle slots, the five of one side share a single tag and differ only by name and
        // place.
        for (int i = 1; i <= 5; ++i) {
            Tagged("Hand" + std::to_string(i), "PlayerHand", {static_cast<float>(i) * 1.5f - 4.5f, -3, 0})
                ->AddComponent<CardExtensionsBaseSortOrder>()
                ->BaseSortOrder = i * 10;
            Tagged("EnemyHand" + std::to_string(i), "EnemyHand", {static_cast<float>(i) * 1.5f - 4.5f, 3, 0})
                ->AddComponent<CardExtensionsBaseSortOrder>()
                ->BaseSortOrder = i * 10;
        }
        ui = s.CreateObject("UIManager")->AddComponent<UIManager>();
        board = s.CreateObject("GameBoard")->AddComponent<GameBoard>();
        board->Player = std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, "Alfie", false, DeckType::Secret_Agent_Alfie);
        board->Enemy =
            std::make_shared<Player>(Characters::Lieutenant_Luna, 2, "Lieutenant_Luna", true, DeckType::Lieutenant_Luna);
        // Comes last so that entries logged while the scene is built cannot satisfy or spoil a
        // test's log check.
        Log::ClearCapture();
    }

    GameObject* Tagged(const std::string& name, const std::string& tag, glm::vec3 at)
    {
        GameObject* o = world.scene().CreateObject(name);
        o->tag = tag;
        o->transform()->SetPosition(at);
        return o;
    }

    // Cards from here and from Ability belong to Luna's deck even when they stand on the player's
    // side; a test that needs another deck builds its card itself.
    static std::shared_ptr<Card> Plain(int attack, int health)
    {
        return std::make_shared<Card>(attack, health, CardSuit::Health, DeckType::Lieutenant_Luna);
    }
    static std::shared_ptr<Card> Ability(CardSuit suit, int attack, int health)
    {
        return std::make_shared<Card>(attack, health, suit, DeckType::Lieutenant_Luna);
    }
    // Puts the given card itself to sleep, not a copy, and returns it so that calls can be nested
    // inside Put.
    static std::shared_ptr<Card> Asleep(std::shared_ptr<Card> c, int num = 2)
    {
        c->Exhaust(num);
        return c;
    }

    // A card object standing in a battle slot.
    GameObject* Put(Tag slot, std::shared_ptr<Card> c)
    {
        // The slot's tag places the card, but its state is Player_InBattle on both sides. The slot
        // is not checked for a card already standing there.
        GameObject* o =
            ObjectHelper::CreateCard(ui->CardInstanceParent(), std::move(c), ui->GetCardSlotLocation(slot)->position(),
                                     CardDirection::Up, slot, CardState::Player_InBattle);
        // Expected strings such as "CardScratch:EnemyCard2" depend on this name.
        o->name = ToString(slot);
        return o;
    }
    // A card object resting in a hand slot (index from 0).
    GameObject* PutInHand(bool enemy, std::shared_ptr<Card> c, int index)
    {
        // The index is used unchecked, and SetUp makes five slots a side, so it must lie between 0
        // and 4.
        std::vector<GameObject*> slots = enemy ? ui->EnemyHandSlots() : ui->PlayerHandSlots();
        GameObject* o = ObjectHelper::CreateCard(enemy ? ui->EnemyHandInstancesParent() : ui->PlayerHandInstancesParent(),
                                                 std::move(c), slots[static_cast<std::size_t>(index)]->transform()->position(),
                                                 CardDirection::Down, enemy ? Tag::EnemyHandInstance : Tag::PlayerHandInstance,
                                                 enemy ? CardState::Enemy_InHand : CardState::Player_InHand);
        o->name = slots[static_cast<std::size_t>(index)]->name;
        return o;
    }

    // The slot must hold a card, since the pointer is followed without a check. For a slot that
    // may be empty, ask the UIManager instead and compare with nullptr.
    Card& CardAt(Tag slot) { return *ui->GetBattleCardInstanceCard(slot); }

    // The waiting messages of one queue, oldest first.
    std::vector<Posted> Waiting(int priority = GlobalMessageQueue::HighPriority) const
    {
        // Copies what the tests compare and leaves the queue as it was, so it can be called
        // repeatedly and its result outlives a Drain.
        std::vector<Posted> out;
        for (const GlobalMessage& m : queue->PriorityQueue[static_cast<std::size_t>(priority)]) {
            Posted p{m.Type, AnimationType::None, std::string(), m.Synchronous, 0.0f};
            if (const auto* r = m.Param<AnimationRequest>("animationrequest")) {
                p.Animation = r->Animation;
                // A request without an object is reported as "NULL", so it shows up in a failed
                // comparison instead of crashing the test.
                p.Object = r->Object ? r->Object->name : std::string("NULL");
                p.Delay = r->Delay;
            }
            out.push_back(p);
        }
        return out;
    }
    std::vector<AnimationType> Animations() const
    {
        std::vector<AnimationType> out;
        for (const Posted& p : Waiting()) {
            if (p.Type == GlobalMessageType::AnimationRequest) {
                out.push_back(p.Animation);
            }
        }
        return out;
    }
    // The queue must be both empty and unfrozen before the wait ends. If that takes longer than
    // the limit, the ASSERT marks the test as failed but returns only from Drain, so the calling
    // test goes on to its next line.
    void Drain(double maxSeconds = 30.0)
    {
        ASSERT_TRUE(world.RunUntil([this] { return queue->IsEmpty() && !queue->IsFrozen(); }, maxSeconds));
        world.Frames(2);
    }
};
