/*
 * Lays out the screens of online play: the match menu, the room code prompt, the connecting card,
 * the outcome card and the rematch and forfeit prompts. Each screen has its own canvas and a
 * holder object with the component that runs it, and its builder stores the labels, panels or
 * buttons that component needs in its fields. Clicks reach the component through captured pointers
 * or through a component on the button itself. The build scope comes from the caller, so fields
 * set here after AddComponent are ready before the components wake.
 */
#include "scene/OnlineMenuScene.h"

#include <string>
#include <utility>

#include "engine/Canvas.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UIButton.h"
#include "engine/UIInputField.h"
#include "engine/UIRect.h"
#include "menus/MainMenu.h"
#include "online/menus/ConnectingToMatchManager.h"
#include "online/menus/ForfeitMenu.h"
#include "online/menus/JoinGameButton.h"
#include "online/menus/JoinGameMenu.h"
#include "online/menus/MiniMapExtension.h"
#include "online/menus/MultiplayerGameOverManager.h"
#include "online/menus/MultiplayerMenu.h"
#include "online/menus/OnlineButton.h"
#include "online/menus/QuitOnlineButton.h"
#include "online/menus/RematchGameButton.h"
#include "online/menus/RematchMenu.h"
#include "online/menus/StageSelect_Left.h"
#include "online/menus/StageSelect_Right.h"
#include "scene/UiParts.h"
#include "shell/MenuSlide.h"
#include "shell/SettingsManager.h"
#include "shell/SpriteButton.h"

namespace {

// the screens' shared building pieces (element, text, button, panel, canvas)
using namespace UiParts;

// A sliding panel hidden below the picture and shown at the middle, like the error panel.
MenuSlide* Panel(Scene& scene, Transform* holder, const std::string& name, glm::vec2 size, int order)
{
    // The namespace has to be written out. A plain Panel would find this five-argument function
    // first, hide the shared one and fail to compile.
    return UiParts::Panel(scene, holder, name, size, order, -900.0f);
}

// drawing orders, between the title (20) and the curtain (90)
constexpr int MenuOrder = 22;
// The outcome card lies above the corner buttons at 30 but below the dimmer at 50, so an open
// prompt can darken it.
constexpr int GameOverOrder = 40;
// The settings panel's topmost text is drawn at 63 and the error panel starts at 70, so a prompt
// at 64 with contents at 65 and 66 fits between them.
constexpr int PromptOrder = 64;
// The connecting card covers prompts and error messages alike, and its contents end at 82, still
// below the curtain.
constexpr int ConnectingOrder = 80;

// A prompt meant to appear 640 by 360 is therefore authored at about 1067 by 600.
constexpr float PanelUnit = 1.0f / 0.6f; // panels are drawn at 0.6 of their authored size

// an arrow of a picker: a sprite button that does nothing while a panel pauses the game
template <class F>
GameObject* Arrow(Scene& scene, const std::string& name, Transform* parent, glm::vec2 at, bool right, F&& f)
{
    GameObject* b = Button(scene, name, parent, at, {84.0f, 84.0f}, MenuOrder + 1, right ? ">" : "<", 50.0f, "ui/round_button");
    // The action is moved or copied into the handler, so it outlives this call. The handler isn't
    // mutable, so the action must be callable as a constant, which the plain lambdas passed here
    // are. Pausing is checked at the click, not when the arrow is built.
    OnClick(b, [f = std::forward<F>(f)] {
        if (!SettingsManager::Paused()) f();
    });
    return b;
}

MiniMapExtension* MiniMap(Scene& scene, Transform* parent, glm::vec2 at)
{
    GameObject* map = Element(scene, "MiniMap", parent, at, {560.0f, 320.0f}, MenuOrder, "ui/minimap");
    auto* ext = map->AddComponent<MiniMapExtension>();
    struct Spot {
        const char* name;
        const char* art;
        glm::vec2 at; // the same places the map's trail joins
        Ref<SpriteRenderer>* field;
    };
    // Each row joins a tile's name, picture and place with the address of the map field that takes
    // its renderer, so one loop fills the seven fields. A new stage needs a row here and a field
    // in the extension.
    for (const Spot& s :
         {Spot{"Headquarters", "headquarters", {-205, 45}, &ext->Headquarters},
          Spot{"Meowntains", "meowntains", {-75, 90}, &ext->Meowntains},
          Spot{"CatnipForest", "catnip_forest", {-120, -80}, &ext->CatnipForest}, Spot{"City", "city", {10, -25}, &ext->City},
          Spot{"Catscades", "catscades", {115, 95}, &ext->Catscades}, Spot{"Tropics", "tropics", {205, -75}, &ext->Tropics},
          Spot{"Catrat", "catrat", {215, 50}, &ext->Catrat}}) {
        // The picture's name is put together from the prefix and the row's art, so "city" gives
        // ui/map_city.
        GameObject* tile =
            Element(scene, s.name, map->transform(), s.at, {74.0f, 74.0f}, MenuOrder + 2, std::string("ui/map_") + s.art);
        // The mask is a child of the tile but is drawn one order below it. At 104 against 74 it
        // shows 15 units beyond the tile on each side.
        Element(scene, "Mask", tile->transform(), {0.0f, 0.0f}, {104.0f, 104.0f}, MenuOrder + 1, "ui/map_mask");
        *s.field = tile->GetComponent<SpriteRenderer>();
    }
    return ext;
}

void BuildMultiplayerMenu(Scene& scene)
{
    Transform* root = MakeCanvas(scene, "MultiplayerCanvas")->transform();
    GameObject* holder = Node(scene, "MultiplayerMenu", root, {0.0f, 0.0f});
    Transform* h = holder->transform();

    GameObject* title = Element(scene, "MenuTitle", h, {0.0f, 292.0f}, {520.0f, 104.0f}, MenuOrder, "ui/ribbon");
    Text(scene, "Label", title->transform(), {0.0f, 6.0f}, {440.0f, 80.0f}, MenuOrder, "Multiplayer", 54.0f, Cream)
        ->outlineColor = Ink;

    // the cat: its figure stands on the left; the picker sits under it
    const glm::vec2 cat{-330.0f, -192.0f};
    // The plate and arrows are children of this node and use places relative to it. The name text
    // hangs from the holder instead, so it has to add the picker's position itself.
    GameObject* avatars = Node(scene, "AvatarSelection", h, cat);
    Element(scene, "NamePlate", avatars->transform(), {0.0f, 0.0f}, {330.0f, 84.0f}, MenuOrder, "ui/name_plate");
    TextRenderer* avatarName =
        Text(scene, "AvatarName", h, cat + glm::vec2{0.0f, 4.0f}, {300.0f, 70.0f}, MenuOrder + 1, "", 32.0f);

    // the stage: the mini map and its picker on the right
    MiniMapExtension* map = MiniMap(scene, h, {300.0f, 48.0f});
    // The stage picker has the same height and layout as the cat's, on the other side of the
    // screen.
    const glm::vec2 stage{300.0f, -192.0f};
    GameObject* stages = Node(scene, "StageSelection", h, stage);
    Element(scene, "NamePlate", stages->transform(), {0.0f, 0.0f}, {330.0f, 84.0f}, MenuOrder, "ui/name_plate");
    TextRenderer* stageName =
        Text(scene, "StageName", h, stage + glm::vec2{0.0f, 4.0f}, {300.0f, 70.0f}, MenuOrder + 1, "", 32.0f);

    // The component is added before the arrows because their handlers capture it; its fields are
    // filled in at the end, once the remaining parts exist.
    auto* menu = holder->AddComponent<MultiplayerMenu>();
    Arrow(scene, "AvatarSelect_Left", avatars->transform(), {-215.0f, 0.0f}, false, [menu] { menu->AvatarLeft(); });
    Arrow(scene, "AvatarSelect_Right", avatars->transform(), {215.0f, 0.0f}, true, [menu] { menu->AvatarRight(); });
    // the stage arrows are their own components (they keep the pause check themselves)
    auto* left = Button(scene, "StageSelect_Left", stages->transform(), {-215.0f, 0.0f}, {84.0f, 84.0f}, MenuOrder + 1, "<",
                        50.0f, "ui/round_button")
                     ->AddComponent<StageSelect_Left>();
    // The handler calls the component directly, without the pause check that Arrow would add,
    // since the component makes that check itself.
    OnClick(left->gameObject(), [left] { left->OnClick(); });
    auto* right = Button(scene, "StageSelect_Right", stages->transform(), {215.0f, 0.0f}, {84.0f, 84.0f}, MenuOrder + 1, ">",
                         50.0f, "ui/round_button")
                      ->AddComponent<StageSelect_Right>();
    OnClick(right->gameObject(), [right] { right->OnClick(); });

    // Four buttons of 280 stand 310 apart, which leaves 30 between them. The row covers -605 to
    // 605 and so stays inside a picture 1280 wide.
    const glm::vec2 button{280.0f, 88.0f};
    GameObject* publicMatch = Button(scene, "PublicMatchButton", h, {-465.0f, -300.0f}, button, MenuOrder, "Public Match", 34.0f);
    publicMatch->AddComponent<OnlineButton>();
    GameObject* privateMatch =
        Button(scene, "PrivateMatchButton", h, {-155.0f, -300.0f}, button, MenuOrder, "Private Match", 34.0f);
    // Both match buttons use the same component. The private one clears the flag here, while the
    // public one relies on the component's default.
    privateMatch->AddComponent<OnlineButton>()->IsPublicGame = false;
    GameObject* join = Button(scene, "JoinMatchButton", h, {155.0f, -300.0f}, button, MenuOrder, "Join Match", 34.0f);
    join->AddComponent<JoinGameButton>();
    GameObject* back = Button(scene, "BackButton", h, {465.0f, -300.0f}, button, MenuOrder, "Back", 34.0f);
    // The title menu is looked up at the click, and nothing happens while the game is paused or
    // when there is no title menu.
    OnClick(back, [] {
        if (!SettingsManager::Paused() && MainMenu::instance) MainMenu::instance->ReturnToMainMenu();
    });

    menu->MenuTitle = title;
    menu->AvatarSelection = avatars;
    menu->AvatarName = avatarName;
    menu->AvatarList = {Characters::Secret_Agent_Alfie, Characters::Lieutenant_Luna,   Characters::Major_Mittens,
                        Characters::Private_Princess,   Characters::Special_Ops_Oscar, Characters::Sergeant_Snowball,
                        Characters::Captain_Cuddles,    Characters::Commander_Catrat};
    menu->MiniMap = map;
    menu->StageSelection = stages;
    menu->StageName = stageName;
    // These are the same seven stages, in the same order, as the tiles of MiniMap. A stage added
    // to one list needs its counterpart in the other.
    menu->StageList = {Stage::Headquarters, Stage::Meowntains, Stage::Catnip_Forest, Stage::City,
                       Stage::Catscades,    Stage::Tropics,    Stage::Catrat};
    menu->PublicMatchButton = publicMatch;
    menu->PrivateMatchButton = privateMatch;
    menu->JoinMatchButton = join;
    menu->BackButton = back;
}

void BuildJoinMenu(Scene& scene)
{
    Transform* root = MakeCanvas(scene, "JoinGameCanvas")->transform();
    GameObject* holder = Node(scene, "JoinGameMenu", root, {0.0f, 0.0f});
    auto* menu = holder->AddComponent<JoinGameMenu>();
    // The panel is created after the menu component, yet both are joined only by the MenuSlide
    // field set at the end.
    MenuSlide* slide = Panel(scene, holder->transform(), "JoinGamePanel", glm::vec2{640.0f, 360.0f} * PanelUnit, PromptOrder);
    Transform* p = slide->transform();
    const int o = PromptOrder + 1;
    Text(scene, "Title", p, {0.0f, 210.0f}, {950.0f, 100.0f}, o, "Join a private match", 68.0f);
    Text(scene, "Hint", p, {0.0f, 120.0f}, {950.0f, 60.0f}, o, "Type the room code your friend sees", 40.0f);
    GameObject* fieldObject = Element(scene, "RoomNameInputField", p, {0.0f, 10.0f}, {760.0f, 130.0f}, o, "ui/text_field", true);
    auto* field = fieldObject->AddComponent<UIInputField>();
    // The example code in the placeholder has 12 characters, half of what the field accepts.
    field->characterLimit = 24;
    field->placeholder = "alpha-rat-42";
    // The typed text has its own renderer, one order above the field's picture so that it isn't
    // covered. It starts empty, and the example is passed as a separate string.
    field->textComponent = Text(scene, "Text", fieldObject->transform(), {0.0f, 2.0f}, {700.0f, 100.0f}, o + 1, "", 56.0f);
    GameObject* tryJoin = Button(scene, "TryJoinGameButton", p, {-210.0f, -190.0f}, {360.0f, 110.0f}, o, "Join", 54.0f);
    tryJoin->GetComponent<UIRect>()->submitTarget = true; // Enter joins
    OnClick(tryJoin, [menu] { menu->TryJoinGameButton(); });
    GameObject* cancel = Button(scene, "CloseJoinGameMenuButton", p, {210.0f, -190.0f}, {360.0f, 110.0f}, o, "Cancel", 54.0f);
    // Cancelling goes through the menu instead of moving the panel directly, so closing stays in
    // the component's hands.
    OnClick(cancel, [menu] { menu->CloseJoinGameMenuButton(); });
    menu->MenuSlide = slide;
    menu->roomNameInputField = field;
}

void BuildConnecting(Scene& scene)
{
    Transform* root = MakeCanvas(scene, "ConnectingCanvas")->transform();
    GameObject* holder = Node(scene, "ConnectingToMatchManager", root, {0.0f, 0.0f});
    auto* overlay = holder->AddComponent<ConnectingToMatchManager>();
    GameObject* card =
        Element(scene, "ConnectingPanel", holder->transform(), {0.0f, 0.0f}, {560.0f, 330.0f}, ConnectingOrder, "ui/panel", true);
    Element(scene, "Badge", card->transform(), {0.0f, 85.0f}, {130.0f, 130.0f}, ConnectingOrder + 1, "ui/connecting");
    // The overlay keeps this label and the room code's label, so it can change both texts while
    // the connection proceeds.
    overlay->connectingLabel = Text(scene, "ConnectingLabel", card->transform(), {0.0f, -20.0f}, {520.0f, 60.0f},
                                    ConnectingOrder + 1, "Connecting...", 40.0f);
    // The plate and the caption below are children of the code's text, so the three stay together
    // as one group. The text is drawn at 82 and the plate at 81, which keeps the code readable on
    // top of its own child.
    TextRenderer* code =
        Text(scene, "RoomNameLabel", card->transform(), {0.0f, -110.0f}, {420.0f, 60.0f}, ConnectingOrder + 2, "", 40.0f);
    Element(scene, "CodePlate", code->transform(), {0.0f, -4.0f}, {420.0f, 76.0f}, ConnectingOrder + 1, "ui/name_plate");
    Text(scene, "Caption", code->transform(), {0.0f, 54.0f}, {420.0f, 36.0f}, ConnectingOrder + 1, "Room code", 26.0f);
    overlay->roomNameLabel = code;
}

void BuildGameOver(Scene& scene)
{
    Transform* root = MakeCanvas(scene, "MultiplayerGameOverCanvas")->transform();
    GameObject* holder = Node(scene, "MultiplayerGameOverManager", root, {0.0f, 0.0f});
    auto* screen = holder->AddComponent<MultiplayerGameOverManager>();
    GameObject* card =
        Element(scene, "GameOverPanel", holder->transform(), {0.0f, 0.0f}, {560.0f, 410.0f}, GameOverOrder, "ui/panel", true);
    Transform* c = card->transform();
    const int o = GameOverOrder + 1;
    // The card's upper edge is at 205 and the ribbon covers 154 to 246, so the ribbon hangs across
    // that edge.
    GameObject* ribbon = Element(scene, "Ribbon", c, {0.0f, 200.0f}, {460.0f, 92.0f}, o, "ui/ribbon");
    // The result and the reason start empty and are kept by the screen, which can fill them in for
    // the battle that has just ended.
    screen->ResultLabel = Text(scene, "ResultLabel", ribbon->transform(), {0.0f, 6.0f}, {400.0f, 70.0f}, o + 1, "", 48.0f, Cream);
    screen->ResultLabel->outlineColor = Ink;
    screen->ReasonLabel = Text(scene, "ReasonLabel", c, {0.0f, 85.0f}, {500.0f, 90.0f}, o, "", 34.0f);
    // The button's own label is left empty because the rematch component needs a text it can
    // reach. That text is added below and stored in its label field.
    GameObject* rematch = Button(scene, "RematchGameButton", c, {0.0f, -30.0f}, {400.0f, 92.0f}, o, "", 36.0f);
    auto* rematchButton = rematch->AddComponent<RematchGameButton>();
    rematchButton->label = Text(scene, "Label", rematch->transform(), {0.0f, 4.0f}, {370.0f, 80.0f}, o, "Rematch?", 36.0f, Cream);
    GameObject* quit = Button(scene, "QuitOnlineButton", c, {0.0f, -130.0f}, {400.0f, 92.0f}, o, "Back to title", 36.0f);
    // No click handler is wired for this button or for the rematch button; their components are
    // left to deal with the click.
    quit->AddComponent<QuitOnlineButton>();
}

void BuildRematchMenu(Scene& scene)
{
    Transform* root = MakeCanvas(scene, "RematchCanvas")->transform();
    GameObject* holder = Node(scene, "RematchMenu", root, {0.0f, 0.0f});
    auto* menu = holder->AddComponent<RematchMenu>();
    // At 0.6 this panel of 1000 by 500 authored units shows as 600 by 300.
    MenuSlide* slide = Panel(scene, holder->transform(), "RematchPanel", glm::vec2{600.0f, 300.0f} * PanelUnit, PromptOrder);
    Transform* p = slide->transform();
    const int o = PromptOrder + 1;
    Text(scene, "Title", p, {0.0f, 150.0f}, {900.0f, 100.0f}, o, "Rematch?", 72.0f);
    Text(scene, "Question", p, {0.0f, 40.0f}, {900.0f, 80.0f}, o, "Your opponent wants another match!", 44.0f);
    // Neither answer is made the target of the Enter key here, unlike in the forfeit prompt, so
    // the builder favours none of them.
    GameObject* accept = Button(scene, "AcceptRematchButton", p, {-210.0f, -150.0f}, {360.0f, 110.0f}, o, "Accept", 54.0f);
    OnClick(accept, [menu] { menu->AcceptRematchButton(); });
    GameObject* decline = Button(scene, "DeclineRematchButton", p, {210.0f, -150.0f}, {360.0f, 110.0f}, o, "Decline", 54.0f);
    OnClick(decline, [menu] { menu->DeclineRematchButton(); });
    // The menu moves its panel through this field, so it has to point to the slide made above and
    // not to the holder.
    menu->MenuSlide = slide;
}

void BuildForfeitMenu(Scene& scene)
{
    Transform* root = MakeCanvas(scene, "ForfeitCanvas")->transform();
    GameObject* holder = Node(scene, "ForfeitMenu", root, {0.0f, 0.0f});
    auto* menu = holder->AddComponent<ForfeitMenu>();
    MenuSlide* slide = Panel(scene, holder->transform(), "ForfeitPanel", glm::vec2{600.0f, 300.0f} * PanelUnit, PromptOrder);
    Transform* p = slide->transform();
    const int o = PromptOrder + 1;
    Text(scene, "Title", p, {0.0f, 150.0f}, {900.0f, 100.0f}, o, "Forfeit?", 72.0f);
    Text(scene, "Question", p, {0.0f, 40.0f}, {900.0f, 80.0f}, o, "Leaving now gives the match to your opponent.", 40.0f);
    GameObject* confirm = Button(scene, "ConfirmForfeitButton", p, {-210.0f, -150.0f}, {360.0f, 110.0f}, o, "Forfeit", 54.0f);
    // Forfeiting is wired to a click on this button alone and isn't tied to the Enter key.
    OnClick(confirm, [menu] { menu->ConfirmForfeitButton(); });
    // The longer label gets a smaller text size, 44 instead of 54, to fit a button of the same
    // width.
    GameObject* keep = Button(scene, "KeepPlayingButton", p, {210.0f, -150.0f}, {360.0f, 110.0f}, o, "Keep Playing", 44.0f);
    // Enter picks the choice that keeps the match going, so a stray key press doesn't give it
    // away.
    keep->GetComponent<UIRect>()->submitTarget = true;
    OnClick(keep, [menu] { menu->KeepPlayingButton(); });
    menu->MenuSlide = slide;
}

} // namespace

// None of these builders looks up another's objects, so their order is free; what covers what is
// decided by the drawing orders above. The title menu is needed only when the back button is
// clicked.
void OnlineMenuScene::Build(Scene& scene)
{
    BuildMultiplayerMenu(scene);
    BuildJoinMenu(scene);
    BuildConnecting(scene);
    BuildGameOver(scene);
    BuildRematchMenu(scene);
    BuildForfeitMenu(scene);
}
