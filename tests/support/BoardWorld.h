#pragma once
// A headless world with the board of the Game scene built: the registry, the message queue and
// every fixed board object, plus helpers that put cards on it. Frames run in virtual time.
// Header-only: it needs the game library, which the engine-level support library does not link.
#include "tests/support/HeadlessWorld.h"

#include "board/CardExtensions.h"
#include "board/ObjectHelper.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/Card.h"
#include "rules/Tag.h"
#include "scene/GameScene.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class BoardWorld : public HeadlessWorld {
public:
    BoardWorld();

    [[nodiscard]] GlobalMessageQueue& queue();
    [[nodiscard]] UIManager& ui();

    // A face-up Health card of attack = health = value in a battle slot (PlayerCard1 ... EnemyCard3).
    GameObject* PutBattleCard(Tag battleTag, int value);
    GameObject* PutBattleCard(Tag battleTag, std::shared_ptr<Card> card);
    // A card resting in hand slot index (0..4), tagged and named as dealt cards are.
    GameObject* PutHandCard(bool enemy, int index, int value);

    // From now on, every message the queue takes: the frame it was taken in and its text form.
    struct Taken {
        int64_t Frame;
        double Time;
        std::string Message;
    };
    const std::vector<Taken>& WatchQueue();

    // Frames until the log holds text; the virtual time then, or -1 when maxSeconds ran out.
    double TimeWhenLogged(const std::string& text, double maxSeconds = 10.0);

    [[nodiscard]] static CardExtensions* View(GameObject* card);

private:
    std::vector<Taken> taken;
};

inline BoardWorld::BoardWorld()
{
    GameScene::Build(scene());
    Frame(); // first frame: every Start has run
}

inline GlobalMessageQueue& BoardWorld::queue()
{
    if (!GlobalMessageQueue::instance) throw std::logic_error("no message queue");
    return *GlobalMessageQueue::instance;
}

inline UIManager& BoardWorld::ui()
{
    if (!UIManager::instance) throw std::logic_error("no registry");
    return *UIManager::instance;
}

inline GameObject* BoardWorld::PutBattleCard(Tag battleTag, int value)
{
    return PutBattleCard(battleTag, std::make_shared<Card>(value, value, CardSuit::Health, DeckType::Secret_Agent_Alfie));
}

inline GameObject* BoardWorld::PutBattleCard(Tag battleTag, std::shared_ptr<Card> card)
{
    Transform* slot = ui().GetCardSlotLocation(battleTag);
    if (!slot) throw std::invalid_argument("not a battle tag");
    const bool enemy = battleTag == Tag::EnemyCard1 || battleTag == Tag::EnemyCard2 || battleTag == Tag::EnemyCard3;
    GameObject* o = ObjectHelper::CreateCard(ui().CardInstanceParent(), std::move(card), slot->position(), CardDirection::Down,
                                             battleTag, enemy ? CardState::Enemy_InBattle : CardState::Player_InBattle);
    o->name = ToString(battleTag);
    o->transform()->SetRotation(slot->rotation());
    return o;
}

inline GameObject* BoardWorld::PutHandCard(bool enemy, int index, int value)
{
    std::vector<GameObject*> slots = enemy ? ui().EnemyHandSlots() : ui().PlayerHandSlots();
    GameObject* slot = slots.at(static_cast<size_t>(index));
    auto card = std::make_shared<Card>(value, value, CardSuit::Health, DeckType::Secret_Agent_Alfie);
    GameObject* o = ObjectHelper::CreateCard(enemy ? ui().EnemyHandInstancesParent() : ui().PlayerHandInstancesParent(), card,
                                             slot->transform()->position(), CardDirection::Down,
                                             enemy ? Tag::EnemyHandInstance : Tag::PlayerHandInstance,
                                             enemy ? CardState::Enemy_InHand : CardState::Player_InHand);
    o->name = slot->name;
    o->transform()->SetRotation(slot->transform()->rotation());
    return o;
}

inline double BoardWorld::TimeWhenLogged(const std::string& text, double maxSeconds)
{
    if (RunUntil([&] { return Log::Contains(text); }, maxSeconds)) return Now();
    return -1.0;
}

inline CardExtensions* BoardWorld::View(GameObject* card)
{
    return card ? card->GetComponent<CardExtensions>() : nullptr;
}

inline const std::vector<BoardWorld::Taken>& BoardWorld::WatchQueue()
{
    queue().MessageTaken = [this](const GlobalMessage& m) { taken.push_back({scene().frameCount(), Now(), m.ToString()}); };
    return taken;
}
