/*
 * Assembles the battle scene in code: camera, table, message queue, board, turn banner, tooltips,
 * result panel and, where a backend is set, the online services. Small helpers create objects,
 * sprites and labels; the slot, deck and timer helpers run once for each side, with enemy choosing
 * the row and the tags. Parts are joined in two ways: by references stored in components, and by
 * tags or names that a later step looks up, so the order of the steps in Build matters.
 */
#include "scene/GameScene.h"

#include "board/BattleResultButton.h"
#include "board/BattleResultPanel.h"
#include "board/CardCountExt.h"
#include "board/CardExtensionsBaseSortOrder.h"
#include "board/CoinFlipAnimation.h"
#include "board/GameboardTooltipManager.h"
#include "board/GlobalColorPalette.h"
#include "board/MultiplayerExt.h"
#include "board/PlayDropZoneSlot.h"
#include "board/PlayerTurnSwipe.h"
#include "board/SpriteImageAnimation.h"
#include "board/TooltipButton.h"
#include "board/TooltipExtension.h"
#include "board/TooltipManager.h"
#include "board/TooltipTextManager.h"
#include "board/UIManager.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UIRect.h"
#include "flow/GlobalMessageQueue.h"
#include "online/services/BackendClient.h"
#include "online/services/BackendPump.h"
#include "online/services/PlayFabUserSettings.h"
#include "rules/BoardSlots.h"
#include "rules/Tag.h"
#include "scene/BoardLayout.h"
#include "scene/BoardViewFit.h"
#include "shell/CameraManager.h"

#include <fmt/format.h>
#include <string>

using namespace BoardLayout;

namespace {

// The position is set in world space after the object has joined its parent, so callers give board
// coordinates at any depth. Tag::None leaves the object's tag as it was.
GameObject* Make(Scene& scene, const std::string& name, Transform* parent, glm::vec3 at, Tag tag = Tag::None)
{
    GameObject* o = scene.CreateObject(name, parent);
    o->transform()->SetPosition(at);
    if (tag != Tag::None) o->tag = ToString(tag);
    return o;
}

SpriteRenderer* Sprite(GameObject* o, const std::string& sprite, glm::vec2 size, int order)
{
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->size = size;
    r->sortingOrder = order;
    return r;
}

// All labels share LabelSortOrder, so the picture behind one is given LabelSortOrder - 1.
TextRenderer* Label(Scene& scene, const std::string& name, Transform* parent, glm::vec3 at, float fontSize)
{
    GameObject* o = Make(scene, name, parent, at);
    auto* t = o->AddComponent<TextRenderer>();
    t->fontSize = fontSize;
    t->bold = true;
    t->sortingOrder = LabelSortOrder;
    return t;
}

// A slot carries a card's pose; its picture sits on a child turned back toward the camera.
GameObject* Slot(Scene& scene, const std::string& name, Transform* parent, glm::vec3 at, glm::vec3 pose, Tag tag,
                 const std::string& sprite, glm::vec2 size, float alpha)
{
    GameObject* slot = Make(scene, name, parent, at, tag);
    slot->transform()->SetEulerAngles(pose);
    GameObject* image = scene.CreateObject("Image", slot->transform());
    // The inverse cancels the slot's own turn, so the picture still faces the camera in a FaceDown
    // slot. This needs a parent that is not rotated itself, as the board is not.
    image->transform()->localRotation = glm::inverse(slot->transform()->localRotation);
    Sprite(image, sprite, size, SlotSortOrder)->color = Color::white.WithAlpha(alpha);
    return slot;
}

void HandSlots(Scene& scene, Transform* parent, bool enemy)
{
    for (int i = 0; i < 5; ++i) {
        const std::string name = BoardSlots::HandSlotName(enemy, i + 1);
        GameObject* slot =
            Slot(scene, name, parent, {HandSlotX[i], enemy ? EnemyHandY : PlayerHandY, 0.0f}, enemy ? FaceDown : FaceUp,
                 enemy ? Tag::EnemyHand : Tag::PlayerHand, "board/hand_slot", HandSlotSize, 0.35f);
        // Slot 1 gets one step and slot 5 gets five, so neighbouring slots lie a whole step apart.
        slot->AddComponent<CardExtensionsBaseSortOrder>()->BaseSortOrder = (i + 1) * HandSlotBaseSortOrderStep;
    }
}

void BattleSlots(Scene& scene, Transform* parent, bool enemy)
{
    const Tag first = enemy ? Tag::EnemyCardSlot1 : Tag::PlayerCardSlot1;
    for (int i = 0; i < 3; ++i) {
        // Counts up from the first tag, so the three slot tags of a side have to stay consecutive
        // in the enum: i = 2 must land on the third slot. The tag also gives the object its name.
        const Tag tag = static_cast<Tag>(static_cast<int32_t>(first) + i);
        Slot(scene, ToString(tag), parent, {BattleSlotX[i], enemy ? EnemyBattleY : PlayerBattleY, 0.0f}, FaceUp, tag,
             "board/battle_slot", BattleSlotSize, 1.0f);
    }
}

// The deck and its count display are separate objects at the same point. Only the deck is turned
// to FaceDown, so the number and the pile keep their own facing.
void Deck(Scene& scene, Transform* parent, bool enemy)
{
    const float y = enemy ? EnemyHandY : PlayerHandY;
    GameObject* deck =
        Make(scene, enemy ? "EnemyDeck" : "PlayerDeck", parent, {DeckX, y, 0.0f}, enemy ? Tag::EnemyDeck : Tag::PlayerDeck);
    deck->transform()->SetEulerAngles(FaceDown);
    Sprite(deck, "board/deck", CardSize, DeckSortOrder);

    // the count display stands at the deck: the drawn pile under it, the number beside it
    GameObject* display = Make(scene, enemy ? "EnemyCardCount" : "PlayerCardCount", parent, {DeckX, y, 0.0f},
                               enemy ? Tag::EnemyCardCount : Tag::PlayerCardCount);
    auto* count = display->AddComponent<CardCountExt>();
    GameObject* pieces[3];
    const char* names[3] = {"DeckUI_Top", "DeckUI_Middle", "DeckUI_Bottom"};
    for (int i = 0; i < 3; ++i) {
        // The pieces lie one, two and three PileSteps from the deck, while their sort orders fall
        // from PileSortOrder + 2 to PileSortOrder, so the top piece covers the others.
        pieces[i] = Make(scene, names[i], display->transform(), glm::vec3{DeckX, y, 0.0f} + PileStep * static_cast<float>(i + 1));
        Sprite(pieces[i], "board/deck_pile", CardSize, PileSortOrder + 2 - i);
    }
    count->DeckUI_Top = pieces[0];
    count->DeckUI_Middle = pieces[1];
    count->DeckUI_Bottom = pieces[2];
    // The camera looks from negative z, so adding 0.01 puts the badge just behind the number, in
    // line with its lower sort order.
    GameObject* badge =
        Make(scene, "CountBadge", display->transform(), glm::vec3{DeckX, y, 0.0f} + CountTextOffset + glm::vec3{0, 0, 0.01f});
    Sprite(badge, "board/card_count", CountBadgeSize, LabelSortOrder - 1);
    TextRenderer* text = Label(scene, "Count", display->transform(), glm::vec3{DeckX, y, 0.0f} + CountTextOffset, 0.45f);
    text->text = "0";
    // The fixed red is used when no palette instance is set by the time the deck is built.
    text->color = GlobalColorPalette::instance ? GlobalColorPalette::instance->Red : Color::RGB(205, 30, 35);
    count->Count = text;
}

// Only the player's row gets drop zones. They share x and y with the battle slots but have their
// own depth, and their tags must be consecutive as well.
void DropZones(Scene& scene, Transform* parent)
{
    for (int i = 0; i < 3; ++i) {
        const Tag tag = static_cast<Tag>(static_cast<int32_t>(Tag::PlayerDropZone1) + i);
        GameObject* zone = Make(scene, ToString(tag), parent, {BattleSlotX[i], PlayerBattleY, DropZoneZ}, tag);
        Sprite(zone, "board/drop_zone", DropZoneSize, DropZoneSortOrder);
        // A hundredth nearer the camera and one order higher, so the shine draws over its zone.
        GameObject* shine = Make(scene, "Shine", zone->transform(), zone->transform()->position() + glm::vec3{0, 0, -0.01f});
        Sprite(shine, "board/drop_zone_shine_1", DropZoneSize, DropZoneSortOrder + 1);
        auto* frames = shine->AddComponent<SpriteImageAnimation>();
        frames->sprites = {"board/drop_zone_shine_1", "board/drop_zone_shine_2", "board/drop_zone_shine_3",
                           "board/drop_zone_shine_4"};
        frames->animationSpeed = 0.12f;
        frames->loop = true;
        frames->secondsBetweenLoop = 0.6f;
        // The shine starts hidden; the slot added next keeps its animation, so it can reach the
        // child without a search.
        shine->SetActive(false);
        zone->AddComponent<PlayDropZoneSlot>()->Shine = frames;
    }
}

void TurnTimer(Scene& scene, Transform* parent, bool enemy)
{
    GameObject* timer =
        Make(scene, enemy ? "EnemyMultiplayerUI" : "PlayerMultiplayerUI", parent,
             {TimerX, enemy ? EnemyHandY : PlayerHandY, 0.0f}, enemy ? Tag::EnemyMultiplayerUI : Tag::PlayerMultiplayerUI);
    // The clock face goes one order below the digits, which are also set slightly nearer the
    // camera.
    Sprite(timer, "board/turn_timer", TimerSize, LabelSortOrder - 1);
    auto* ext = timer->AddComponent<MultiplayerExt>();
    // the time to the right of the clock face
    ext->Timer = Label(scene, "Timer", timer->transform(), timer->transform()->position() + glm::vec3{0.17f, 0.0f, -0.05f}, 0.32f);
    ext->Timer->color = Color::RGB(74, 44, 34);
    // shown only while an online match runs
    timer->SetActive(false);
}

// The coin's two faces, each drawn only from its front: heads toward the viewer at rest,
// tails once the coin has turned half a turn about X.
void CoinFaces(Scene& scene, GameObject* coin)
{
    // Both faces lie in the same place with the same sort order, so it is the culling that decides
    // which one is seen.
    GameObject* heads = scene.CreateObject("Heads", coin->transform());
    Sprite(heads, "board/coin_heads", CoinSize, CoinSortOrder)->SetFloat("_Cull", 1.0f);
    GameObject* tails = scene.CreateObject("Tails", coin->transform());
    // Half a turn of the coin adds to this one to make 360 degrees, which brings the tails picture
    // round upright.
    tails->transform()->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
    Sprite(tails, "board/coin_tails", CoinSize, CoinSortOrder)->SetFloat("_Cull", 1.0f);
}

// A panel of tooltips: the bubble with its text and close button under an object that stays
// active, so its delayed hide runs.
template <class Manager>
GameObject* TooltipPanel(Scene& scene, const std::string& name, Transform* parent)
{
    // Manager can be any component whose Panel and Text members accept these pointers, so both
    // tooltip managers get the same tree.
    GameObject* holder = Make(scene, name, parent, {0.0f, 0.0f, TooltipZ});
    auto* manager = holder->AddComponent<Manager>();
    GameObject* panel = scene.CreateObject("Panel", holder->transform());
    Sprite(panel, "board/tooltip_panel", TooltipPanelSize, TooltipSortOrder);
    GameObject* textObject = scene.CreateObject("Text", panel->transform());
    textObject->transform()->localPosition = TooltipTextOffset;
    auto* text = textObject->AddComponent<TextRenderer>();
    text->fontSize = TooltipFontSize;
    text->box = TooltipTextBox;
    text->bold = true;
    text->color = Color::RGB(70, 45, 30);
    text->sortingOrder = TooltipSortOrder + 1;
    // the paw print in the bubble's corner closes it; an interface element, so an attack
    // dragged across it still finds the cards behind
    GameObject* close = scene.CreateObject("CloseButton", panel->transform());
    close->transform()->localPosition = TooltipClosePosition;
    // The area gets no picture of its own. It hangs under the panel, so it goes away with the
    // bubble.
    auto* area = close->AddComponent<UIRect>();
    area->worldSize = TooltipCloseSize;
    area->order = TooltipSortOrder;
    close->AddComponent<TooltipButton>();
    manager->Panel = panel;
    manager->Text = text;
    return holder;
}

// A tap area over a deck or battle slot, under the interface canvas; its parent carries no
// board tag, so an attack dragged across it never takes it for a card.
TooltipExtension* TooltipArea(Scene& scene, Transform* canvas, const std::string& name, glm::vec3 at, glm::vec2 size,
                              TooltipType type)
{
    // The z of at is ignored: slot and deck areas all lie at TooltipAreaZ.
    GameObject* area = Make(scene, name, canvas, {at.x, at.y, TooltipAreaZ});
    area->AddComponent<BoxCollider>()->size = {size.x, size.y, 0.02f};
    auto* tip = area->AddComponent<TooltipExtension>();
    tip->ToolTip = type;
    tip->offsetZ = TooltipZ;
    return tip;
}

} // namespace

void GameScene::Build(Scene& scene)
{
    // A named local lasts until Build returns, so the scope spans every step below; an unnamed
    // temporary would end at once.
    Scene::BuildScope scope(scene);
    SortingLayer::SetLayers({BackgroundLayer, "Default"});
    // The camera comes first because BuildTable finds it by tag to hand the table to its
    // BoardViewFit.
    BuildCamera(scene);
    BuildTable(scene);
    BuildFlow(scene);
    BuildBoard(scene);
    BuildTurnBanner(scene);
    // Needs the board already built: it finds the canvas by tag and the board by name, and gives
    // the tooltips no parent where a search fails.
    BuildTooltips(scene);
    BuildResultPanel(scene);
    // online services only where a backend is set up; plain headless runs send nothing
    if (BackendClient::Current()) BuildServices(scene);
}

GameObject* GameScene::BuildServices(Scene& scene)
{
    GameObject* o = scene.CreateObject("PlayFabUserSettings");
    o->AddComponent<BackendPump>();
    o->AddComponent<PlayFabUserSettings>();
    return o;
}

GameObject* GameScene::BuildCamera(Scene& scene)
{
    GameObject* cameraObject = Make(scene, "Main Camera", nullptr, CameraOverview);
    // Written as plain text, not through Make's Tag; BuildTable searches for this exact spelling.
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
    auto* fit = cameraObject->AddComponent<BoardViewFit>();
    fit->TargetCamera = camera;
    fit->BaseFieldOfView = CameraFieldOfView;
    fit->BoardHalfWidth = BoardHalfWidth;
    fit->BoardHalfHeight = BoardHalfHeight;
    // The board lies at z = 0 and the camera at negative z, so a camera at -10 gives a distance of
    // 10. Zero or less would make FieldOfViewFor fall back to the base angle.
    fit->BoardDistance = -CameraOverview.z;
    // Only the enemy view is measured, so the player view may lie no further from the overview
    // than it does. The enemy view has to lie above the overview, since Fit adds this value with
    // its sign when it sizes the table.
    fit->CameraTravel = CameraEnemyView.y - CameraOverview.y;
    fit->TableAspect = TableArtSize.x / TableArtSize.y;
    return cameraObject;
}

GameObject* GameScene::BuildTable(Scene& scene)
{
    GameObject* table = Make(scene, "Table", nullptr, {0.0f, 0.0f, TableZ});
    // TableArtSize is only the starting size: once the fit holds the table, Fit sets the size from
    // the field of view. Without a tagged camera carrying a fit, the art size stays.
    SpriteRenderer* art = Sprite(table, "board/table", TableArtSize, 0);
    art->sortingLayerName = BackgroundLayer;
    if (GameObject* cameraObject = scene.FindWithTag("MainCamera"))
        if (auto* fit = cameraObject->GetComponent<BoardViewFit>()) fit->Table = art;
    return table;
}

GameObject* GameScene::BuildFlow(Scene& scene)
{
    GameObject* o = scene.CreateObject("GlobalMessageQueue");
    o->AddComponent<GlobalMessageQueue>();
    return o;
}

GameObject* GameScene::BuildBoard(Scene& scene)
{
    GameObject* board = scene.CreateObject("Board");
    // Goes on before the decks are built, because Deck asks for the palette's instance.
    board->AddComponent<GlobalColorPalette>();
    board->AddComponent<UIManager>();
    Transform* root = board->transform();

    // These empty parents stand at the origin, so positions under them read the same in local and
    // world space.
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
    // Both faces hang under the coin, so switching the coin switches them too.
    CoinFaces(scene, coin);
    // hidden until a coin phase shows it
    coin->SetActive(false);
    return board;
}

GameObject* GameScene::BuildTurnBanner(Scene& scene)
{
    GameObject* holder = Make(scene, "PlayerTurnSwipe", nullptr, BannerHolderPosition);
    holder->transform()->localScale = glm::vec3(BannerHolderScale);
    auto* swipe = holder->AddComponent<PlayerTurnSwipe>();
    GameObject* banner = scene.CreateObject("TurnSwipe", holder->transform());
    // A local x, so the banner really starts StartX times BannerHolderScale from the holder;
    // changing the scale moves the start too.
    banner->transform()->localPosition = {PlayerTurnSwipe::StartX, 0.0f, 0.0f};
    Sprite(banner, "board/turn_banner", BannerSize, BannerSortOrder);
    GameObject* textObject = scene.CreateObject("TurnSwipeTXT", banner->transform());
    textObject->transform()->localPosition = {0.0f, 0.0f, -0.01f};
    auto* text = textObject->AddComponent<TextRenderer>();
    text->fontSize = BannerFontSize;
    text->bold = true;
    text->color = Color::white;
    text->outlineColor = Color::RGB(60, 35, 20);
    text->sortingOrder = BannerSortOrder + 1;
    swipe->TurnSwipe = banner->transform();
    swipe->TurnSwipeTXT = text;
    // The text is switched off on its own as well as with the banner, so showing the banner alone
    // leaves it blank. The holder with PlayerTurnSwipe stays active.
    textObject->SetActive(false);
    banner->SetActive(false);
    return holder;
}

GameObject* GameScene::BuildTooltips(Scene& scene)
{
    GameObject* texts = scene.CreateObject("TooltipTextManager");
    texts->AddComponent<TooltipTextManager>();

    GameObject* canvasObject = UIManager::FindOneWithTag(ToString(Tag::Canvas));
    Transform* canvas = canvasObject ? canvasObject->transform() : nullptr;
    TooltipPanel<TooltipManager>(scene, "TooltipManager", canvas);
    GameObject* board = scene.Find("Board");
    TooltipPanel<GameboardTooltipManager>(scene, "GameboardTooltipManager", board ? board->transform() : nullptr);

    for (int i = 0; i < 3; ++i) {
        // Each player slot gets a type of its own, counted up from Card_Slot1, so those values
        // must stay consecutive. The enemy's slots all share Card_Slot.
        const auto playerSlot = static_cast<TooltipType>(static_cast<int32_t>(TooltipType::Card_Slot1) + i);
        TooltipArea(scene, canvas, fmt::format("PlayerCardSlot{0}Tooltip", i + 1), {BattleSlotX[i], PlayerBattleY, 0.0f},
                    BattleSlotSize, playerSlot)
            ->offsetY = SlotTooltipOffsetY;
        TooltipArea(scene, canvas, fmt::format("EnemyCardSlot{0}Tooltip", i + 1), {BattleSlotX[i], EnemyBattleY, 0.0f},
                    BattleSlotSize, TooltipType::Card_Slot)
            ->offsetY = SlotTooltipOffsetY;
    }
    for (bool enemy : {false, true}) {
        TooltipExtension* deck = TooltipArea(scene, canvas, enemy ? "EnemyDeckTooltip" : "PlayerDeckTooltip",
                                             {DeckX, enemy ? EnemyHandY : PlayerHandY, 0.0f}, CardSize,
                                             enemy ? TooltipType::Enemy_Deck : TooltipType::Player_Deck);
        // Each side's deck has its own offsets in both directions, while the slots above change
        // only offsetY.
        deck->offsetX = enemy ? EnemyDeckTooltipOffset.x : PlayerDeckTooltipOffset.x;
        deck->offsetY = enemy ? EnemyDeckTooltipOffset.y : PlayerDeckTooltipOffset.y;
    }
    return texts;
}

// The holder keeps the BattleResultPanel component and all that is seen hangs under Panel, so the
// dimmer, ribbon, texts and button can be switched together.
GameObject* GameScene::BuildResultPanel(Scene& scene)
{
    GameObject* holder = Make(scene, "BattleResultPanel", nullptr, ResultPanelPosition);
    auto* result = holder->AddComponent<BattleResultPanel>();
    GameObject* panel = scene.CreateObject("Panel", holder->transform());
    // Unlike Make, this takes a position relative to the panel; a smaller z brings a part nearer
    // the camera.
    const auto part = [&](const std::string& name, glm::vec3 at) {
        GameObject* o = scene.CreateObject(name, panel->transform());
        o->transform()->localPosition = at;
        return o;
    };
    const auto text = [&](GameObject* o, float size, Color color, int order) {
        auto* t = o->AddComponent<TextRenderer>();
        t->fontSize = size;
        t->bold = true;
        t->color = color;
        t->sortingOrder = order;
        return t;
    };
    // the board behind goes dark, so the panel is the one thing to look at
    Sprite(part("Dim", {0.0f, 0.0f, 0.05f}), "ui/white", {40.0f, 30.0f}, ResultSortOrder)->color = Color::black.WithAlpha(0.55f);
    // Orders climb from the dimmer at ResultSortOrder through the panel, then the ribbon and
    // button, to the texts at ResultSortOrder + 3.
    Sprite(panel, "ui/panel", ResultPanelSize, ResultSortOrder + 1);
    GameObject* ribbon = part("Ribbon", {0.0f, ResultRibbonY, -0.01f});
    result->Ribbon = Sprite(ribbon, "board/turn_banner", ResultRibbonSize, ResultSortOrder + 2);
    result->Title = text(part("Title", {0.0f, ResultRibbonY, -0.02f}), ResultTitleFontSize, Color::white, ResultSortOrder + 3);
    result->Title->outlineColor = Color::RGB(60, 35, 20);
    result->Detail =
        text(part("Detail", {0.0f, ResultDetailY, -0.01f}), ResultDetailFontSize, Color::RGB(70, 45, 30), ResultSortOrder + 3);
    // Leaves 0.8 units of the panel's width free beside the detail text.
    result->Detail->box = {ResultPanelSize.x - 0.8f, 0.0f};
    GameObject* button = part("Button", {0.0f, ResultButtonY, -0.01f});
    Sprite(button, "ui/button", ResultButtonSize, ResultSortOrder + 2);
    auto* area = button->AddComponent<UIRect>();
    // The press area and the drawn button take their size from one constant, so they change
    // together.
    area->worldSize = ResultButtonSize;
    area->order = ResultSortOrder;
    button->AddComponent<BattleResultButton>();
    result->ButtonLabel =
        text(part("ButtonLabel", {0.0f, ResultButtonY, -0.02f}), ResultButtonFontSize, Color::white, ResultSortOrder + 3);
    result->ButtonLabel->outlineColor = Color::RGB(60, 35, 20);
    // This text is fixed, so result keeps no reference to it; the title, detail and button label
    // are stored there and get no text here.
    text(part("Keys", {0.0f, ResultKeysY, -0.01f}), ResultKeysFontSize, Color::RGB(120, 90, 65), ResultSortOrder + 3)->text =
        "or press Esc";
    result->Panel = panel;
    return holder;
}
