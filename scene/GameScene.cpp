#include "scene/GameScene.h"

#include "board/CardCountExt.h"
#include "board/CardExtensionsBaseSortOrder.h"
#include "board/CoinFlipAnimation.h"
#include "board/GlobalColorPalette.h"
#include "board/MultiplayerExt.h"
#include "board/PlayDropZoneSlot.h"
#include "board/SpriteImageAnimation.h"
#include "board/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/Tag.h"
#include "scene/BoardLayout.h"
#include "shell/CameraManager.h"

#include <fmt/format.h>
#include <string>

using namespace BoardLayout;

namespace {

GameObject* Make(Scene& scene, const std::string& name, Transform* parent, glm::vec3 at, Tag tag = Tag::None) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform()->SetPosition(at);
    if (tag != Tag::None) o->tag = ToString(tag);
    return o;
}

SpriteRenderer* Sprite(GameObject* o, const std::string& sprite, glm::vec2 size, int order) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->size = size;
    r->sortingOrder = order;
    return r;
}

TextRenderer* Label(Scene& scene, const std::string& name, Transform* parent, glm::vec3 at, float fontSize) {
    GameObject* o = Make(scene, name, parent, at);
    auto* t = o->AddComponent<TextRenderer>();
    t->fontSize = fontSize;
    t->bold = true;
    t->sortingOrder = LabelSortOrder;
    return t;
}

// A slot carries a card's pose; its picture sits on a child turned back toward the camera.
GameObject* Slot(Scene& scene, const std::string& name, Transform* parent, glm::vec3 at, glm::vec3 pose, Tag tag,
                 const std::string& sprite, glm::vec2 size, float alpha) {
    GameObject* slot = Make(scene, name, parent, at, tag);
    slot->transform()->SetEulerAngles(pose);
    GameObject* image = scene.CreateObject("Image", slot->transform());
    image->transform()->localRotation = glm::inverse(slot->transform()->localRotation);
    Sprite(image, sprite, size, SlotSortOrder)->color = Color::white.WithAlpha(alpha);
    return slot;
}

void HandSlots(Scene& scene, Transform* parent, bool enemy) {
    for (int i = 0; i < 5; ++i) {
        const std::string name = enemy ? fmt::format("EnemyHand{0}", i + 1) : fmt::format("Hand{0}", i + 1);
        GameObject* slot = Slot(scene, name, parent, {HandSlotX[i], enemy ? EnemyHandY : PlayerHandY, 0.0f},
                                enemy ? FaceDown : FaceUp, enemy ? Tag::EnemyHand : Tag::PlayerHand, "board/hand_slot",
                                HandSlotSize, 0.35f);
        slot->AddComponent<CardExtensionsBaseSortOrder>()->BaseSortOrder = (i + 1) * HandSlotBaseSortOrderStep;
    }
}

void BattleSlots(Scene& scene, Transform* parent, bool enemy) {
    const Tag first = enemy ? Tag::EnemyCardSlot1 : Tag::PlayerCardSlot1;
    for (int i = 0; i < 3; ++i) {
        const Tag tag = static_cast<Tag>(static_cast<int32_t>(first) + i);
        Slot(scene, ToString(tag), parent, {BattleSlotX[i], enemy ? EnemyBattleY : PlayerBattleY, 0.0f}, FaceUp, tag,
             "board/battle_slot", BattleSlotSize, 1.0f);
    }
}

void Deck(Scene& scene, Transform* parent, bool enemy) {
    const float y = enemy ? EnemyHandY : PlayerHandY;
    GameObject* deck = Make(scene, enemy ? "EnemyDeck" : "PlayerDeck", parent, {DeckX, y, 0.0f}, enemy ? Tag::EnemyDeck : Tag::PlayerDeck);
    deck->transform()->SetEulerAngles(FaceDown);
    Sprite(deck, "board/deck", CardSize, DeckSortOrder);

    // the count display stands at the deck: the drawn pile under it, the number beside it
    GameObject* display = Make(scene, enemy ? "EnemyCardCount" : "PlayerCardCount", parent, {DeckX, y, 0.0f},
                               enemy ? Tag::EnemyCardCount : Tag::PlayerCardCount);
    auto* count = display->AddComponent<CardCountExt>();
    GameObject* pieces[3];
    const char* names[3] = {"DeckUI_Top", "DeckUI_Middle", "DeckUI_Bottom"};
    for (int i = 0; i < 3; ++i) {
        pieces[i] = Make(scene, names[i], display->transform(), glm::vec3{DeckX, y, 0.0f} + PileStep * static_cast<float>(i + 1));
        Sprite(pieces[i], "board/deck_pile", CardSize, PileSortOrder + 2 - i);
    }
    count->DeckUI_Top = pieces[0];
    count->DeckUI_Middle = pieces[1];
    count->DeckUI_Bottom = pieces[2];
    GameObject* badge = Make(scene, "CountBadge", display->transform(), glm::vec3{DeckX, y, 0.0f} + CountTextOffset + glm::vec3{0, 0, 0.01f});
    Sprite(badge, "board/card_count", CountBadgeSize, LabelSortOrder - 1);
    TextRenderer* text = Label(scene, "Count", display->transform(), glm::vec3{DeckX, y, 0.0f} + CountTextOffset, 0.45f);
    text->text = "0";
    text->color = GlobalColorPalette::instance ? GlobalColorPalette::instance->Red : Color::RGB(205, 30, 35);
    count->Count = text;
}

void DropZones(Scene& scene, Transform* parent) {
    for (int i = 0; i < 3; ++i) {
        const Tag tag = static_cast<Tag>(static_cast<int32_t>(Tag::PlayerDropZone1) + i);
        GameObject* zone = Make(scene, ToString(tag), parent, {BattleSlotX[i], PlayerBattleY, DropZoneZ}, tag);
        Sprite(zone, "board/drop_zone", DropZoneSize, DropZoneSortOrder);
        GameObject* shine = Make(scene, "Shine", zone->transform(), zone->transform()->position() + glm::vec3{0, 0, -0.01f});
        Sprite(shine, "board/drop_zone_shine_1", DropZoneSize, DropZoneSortOrder + 1);
        auto* frames = shine->AddComponent<SpriteImageAnimation>();
        frames->sprites = {"board/drop_zone_shine_1", "board/drop_zone_shine_2", "board/drop_zone_shine_3", "board/drop_zone_shine_4"};
        frames->animationSpeed = 0.12f;
        frames->loop = true;
        frames->secondsBetweenLoop = 0.6f;
        shine->SetActive(false);
        zone->AddComponent<PlayDropZoneSlot>()->Shine = frames;
    }
}

void TurnTimer(Scene& scene, Transform* parent, bool enemy) {
    GameObject* timer = Make(scene, enemy ? "EnemyMultiplayerUI" : "PlayerMultiplayerUI", parent,
                             {TimerX, enemy ? EnemyHandY : PlayerHandY, 0.0f}, enemy ? Tag::EnemyMultiplayerUI : Tag::PlayerMultiplayerUI);
    Sprite(timer, "board/turn_timer", TimerSize, LabelSortOrder - 1);
    auto* ext = timer->AddComponent<MultiplayerExt>();
    ext->Timer = Label(scene, "Timer", timer->transform(), timer->transform()->position() + glm::vec3{0, 0, -0.05f}, 0.35f);
    // shown only while an online match runs
    timer->SetActive(false);
}

} // namespace

void GameScene::Build(Scene& scene) {
    Scene::BuildScope scope(scene);
    BuildCamera(scene);
    BuildFlow(scene);
    BuildBoard(scene);
}

GameObject* GameScene::BuildCamera(Scene& scene) {
    GameObject* cameraObject = Make(scene, "Main Camera", nullptr, CameraOverview);
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = false;
    camera->fieldOfView = CameraFieldOfView;
    camera->backgroundColor = Color::RGB(34, 40, 49);
    GameObject* playerView = Make(scene, "PlayerCameraPos", nullptr, CameraPlayerView);
    GameObject* enemyView = Make(scene, "EnemyCameraPos", nullptr, CameraEnemyView);
    auto* moves = cameraObject->AddComponent<CameraManager>();
    moves->PlayerCameraPos = playerView;
    moves->EnemyCameraPos = enemyView;
    moves->MainMenuCameraPos = CameraOverview;
    return cameraObject;
}

GameObject* GameScene::BuildFlow(Scene& scene) {
    GameObject* o = scene.CreateObject("GlobalMessageQueue");
    o->AddComponent<GlobalMessageQueue>();
    return o;
}

GameObject* GameScene::BuildBoard(Scene& scene) {
    GameObject* board = scene.CreateObject("Board");
    board->AddComponent<GlobalColorPalette>();
    board->AddComponent<UIManager>();
    Transform* root = board->transform();

    Make(scene, "Canvas", root, {0, 0, 0}, Tag::Canvas);
    Make(scene, "CardInstanceParent", root, {0, 0, 0}, Tag::CardInstanceParent);
    Make(scene, "PlayerHandInstances", root, {0, 0, 0}, Tag::PlayerHandInstances);
    Make(scene, "EnemyHandInstances", root, {0, 0, 0}, Tag::EnemyHandInstances);

    BattleSlots(scene, root, true);
    BattleSlots(scene, root, false);
    HandSlots(scene, root, true);
    HandSlots(scene, root, false);
    Deck(scene, root, true);
    Deck(scene, root, false);
    DropZones(scene, root);
    TurnTimer(scene, root, true);
    TurnTimer(scene, root, false);

    GameObject* coin = Make(scene, "Coin", root, CoinPosition, Tag::Coin);
    coin->AddComponent<CoinFlipAnimation>();
    // hidden until a coin phase shows it
    Sprite(coin, "board/coin_heads", CoinSize, LabelSortOrder)->SetEnabled(false);
    return board;
}
