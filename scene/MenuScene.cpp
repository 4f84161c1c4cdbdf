/*
 * Registers the start scene and the game scene, and builds the menu layer of the game: title,
 * corner buttons, settings, error panel, dimmer, loading curtain and character sheet. The game
 * scene is made in three steps, board, match and menus, and the later steps look up objects of the
 * earlier ones by name, tag or type. The same holds inside Build, where the settings and the
 * character sheet connect themselves to parts built just before them. Clicks travel from buttons
 * to their menus through pointers captured in the handlers or through components on the buttons.
 * Online screens are added last by OnlineMenuScene.
 */
#include "scene/MenuScene.h"

#include "board/BattleResultPanel.h"
#include "board/SpriteImageAnimation.h"
#include "engine/Canvas.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UIButton.h"
#include "engine/UIRect.h"
#include "engine/UIToggle.h"
#include "menus/BetaFeedbackButton.h"
#include "menus/MainMenu.h"
#include "menus/MenuManager.h"
#include "menus/MultiplayerMenuOpenButton.h"
#include "menus/NewGameButton.h"
#include "menus/QuitGameButton.h"
#include "menus/SettingsButton.h"
#include "menus/SettingsMenu.h"
#include "menus/SpriteToggleManager.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "scene/OnlineMenuScene.h"
#include "scene/UiParts.h"
#include "shell/ErrorMenu.h"
#include "shell/FadeManager.h"
#include "shell/LoaderManager.h"
#include "shell/LoadingScreen.h"
#include "shell/LoadingUI.h"
#include "shell/MusicManager.h"
#include "shell/SettingsManager.h"
#include "shell/SpriteButton.h"
#include "story/CharacterSheet.h"
#include "story/StoryModeManager.h"

#include <fmt/format.h>
#include <string>

namespace {

// the screens' shared building pieces (element, text, button, panel, canvas)
using namespace UiParts;

// drawing orders of the interface, back to front
constexpr int TitleOrder = 20;
// The gaps between these values leave room for small offsets inside a screen. The title reaches 22
// and the sheet's photograph lies at 26, both still below the corner buttons at 30.
constexpr int SheetOrder = 25;
constexpr int CornerOrder = 30;
// The dimmer lies above the title and the corner buttons but below the settings and error panels,
// so it darkens the former and leaves an open panel bright.
constexpr int DimmerOrder = 50;
constexpr int SettingsOrder = 60;
constexpr int ErrorOrder = 70;
// The curtain and its text, at 90 and 91, cover the other layers listed here, open panels
// included.
constexpr int CurtainOrder = 90;

// corner buttons and panels are authored at the size the interface scale's values multiply
constexpr float CornerUnit = 1.0f / 0.15f; // a corner group at the middle scale shows 1 unit as 0.15
// Multiplying by this gives the authored size for a wanted size on screen: a width of 620 becomes
// about 1033 units, which the scale of 0.6 brings back to 620.
constexpr float PanelUnit = 1.0f / 0.6f;   // a panel at the middle scale shows 1 unit as 0.6

// one volume row: label, on/off switch, down, eight pips, up
void VolumeRow(Scene& scene, Transform* panel, SettingsMenu* menu, bool music, float y)
{
    const int o = SettingsOrder + 1;
    const std::string what = music ? "Music" : "SFX";
    Text(scene, what + "Label", panel, {-425.0f, y}, {250.0f, 90.0f}, o, music ? "Music" : "Sounds", 52.0f);

    // The on and off pictures lie on the same spot as children of the switch, and the toggle
    // manager holds both. Its Source names the setting this row stands for.
    GameObject* switchObject = Element(scene, what + "Switch", panel, {-230.0f, y}, {150.0f, 90.0f}, o, "", true);
    GameObject* on = Element(scene, "ToggleOn", switchObject->transform(), {0, 0}, {150.0f, 90.0f}, o, "ui/switch_on");
    GameObject* off = Element(scene, "ToggleOff", switchObject->transform(), {0, 0}, {150.0f, 90.0f}, o, "ui/switch_off");
    auto* toggle = switchObject->AddComponent<SpriteToggleManager>();
    toggle->ToggleOn = on;
    toggle->ToggleOff = off;
    toggle->Source = music ? SettingsEnum::Music : SettingsEnum::SoundFX;
    switchObject->AddComponent<SpriteToggleButton>()->spriteToggleManager = toggle;

    GameObject* down =
        Button(scene, what + "VolumeDown", panel, {-90.0f, y}, {100.0f, 100.0f}, o, "\u2212", 70.0f, "ui/round_button");
    GameObject* up = Button(scene, what + "VolumeUp", panel, {430.0f, y}, {100.0f, 100.0f}, o, "+", 70.0f, "ui/round_button");
    // This has to be a reference, since a copy would take the pips and leave the menu's own array
    // empty.
    auto& pips = music ? menu->MusicVolume_Indicator : menu->SFXVolume_Indicator;
    for (int i = 0; i < 8; ++i) {
        // The pips run from x = -5 to 303 in steps of 44. At a width of 34 that leaves 10 units
        // between neighbours and keeps the row between the two round buttons.
        const glm::vec2 at{-5.0f + static_cast<float>(i) * 44.0f + 0.0f, y};
        Element(scene, fmt::format("{0}Pip{1}Slot", what, i), panel, at, {34.0f, 80.0f}, o, "ui/pip_slot");
        // The filled pip goes into the menu's array while the slot beneath it does not, so the
        // slot stays in place whatever the menu does with its pips.
        pips[static_cast<size_t>(i)] =
            Element(scene, fmt::format("{0}Volume_Indicator{1}", what, i), panel, at, {34.0f, 80.0f}, o + 1, "ui/pip");
    }
    // OnClick returns the button it wired, and the menu keeps it beside the pips of the same row.
    if (music) {
        menu->MusicVolumeDown = OnClick(down, [menu] { menu->OnMusicVolumeDown(); });
        menu->MusicVolumeUp = OnClick(up, [menu] { menu->OnMusicVolumeUp(); });
    } else {
        menu->SFXVolumeDown = OnClick(down, [menu] { menu->OnSFXVolumeDown(); });
        menu->SFXVolumeUp = OnClick(up, [menu] { menu->OnSFXVolumeUp(); });
    }
}

} // namespace

void MenuScene::RegisterScenes()
{
    SceneManager::Register(FirstSceneName,
                           [] { return std::vector<SceneManager::BuildStep>{[](Scene& s) { BuildFirstScene(s); }}; });
    // A function that makes the steps is registered here, not the scene itself, so no object is
    // built until the scene manager asks for it.
    SceneManager::Register(GameSceneName, [] { return GameSteps(); });
}

// The order of the steps matters. The match part looks for the main camera that the board step
// makes, and the menus look for the board's result panel and the match part's music manager.
std::vector<SceneManager::BuildStep> MenuScene::GameSteps()
{
    return {[](Scene& s) { GameScene::Build(s); }, [](Scene& s) { MatchScene::Build(s); }, [](Scene& s) { Build(s); }};
}

void MenuScene::Build(Scene& scene)
{
    // This scope also covers the online screens, whose builder opens none of its own. Fields
    // assigned after AddComponent in the builders below depend on it to be set before their
    // components wake.
    Scene::BuildScope scope(scene);
    BuildDimmerAndCurtain(scene);
    BuildTitle(scene);
    BuildCornerButtons(scene);
    BuildErrorMenu(scene);
    // Settings come after the title, the corner buttons and the error menu because they look up
    // the menu manager, both corner pivots and the error panel. Moved earlier, those links would
    // be skipped without any message.
    BuildSettings(scene);
    BuildCharacterSheet(scene);
    OnlineMenuScene::Build(scene);
}

GameObject* MenuScene::BuildTitle(Scene& scene)
{
    Canvas* canvas = MakeCanvas(scene, "TitleCanvas", {0.5f, 0.5f});
    GameObject* title = Node(scene, "MainMenu", canvas->transform(), {0, 0});
    auto* menu = title->AddComponent<MainMenu>();
    GameObject* logo = Element(scene, "Logo", title->transform(), {0.0f, 150.0f}, {640.0f, 260.0f}, TitleOrder, "ui/logo");
    TextRenderer* name = Text(scene, "LogoText", logo->transform(), {0.0f, 10.0f}, {600.0f, 130.0f}, TitleOrder + 2, "Clawbrook",
                              112.0f, Color::RGB(247, 201, 72));
    name->outlineColor = Ink;
    Text(scene, "LogoSubtitle", logo->transform(), {0.0f, -84.0f}, {600.0f, 40.0f}, TitleOrder + 2,
         "a card battle of cat commanders", 28.0f, Cream);
    GameObject* shine =
        Element(scene, "LogoTopShine", logo->transform(), {0.0f, 0.0f}, {640.0f, 260.0f}, TitleOrder + 1, "ui/logo_shine_1");
    auto* frames = shine->AddComponent<SpriteImageAnimation>();
    // This adds six pictures, ui/logo_shine_1 to ui/logo_shine_6, the first being the one the
    // element already shows.
    for (int i = 1; i <= 6; ++i) frames->sprites.push_back(fmt::format("ui/logo_shine_{0}", i));
    frames->animationSpeed = 0.08f;
    frames->loop = true;
    frames->secondsBetweenLoop = 2.5f;
    // The button is made with an empty label and gets its text separately, because the menu needs
    // a reference to that text as well as to the button.
    GameObject* story = Button(scene, "StoryButton", title->transform(), {0.0f, -70.0f}, {380.0f, 104.0f}, TitleOrder, "", 46.0f);
    TextRenderer* storyText =
        Text(scene, "StoryButtonText", story->transform(), {0.0f, 4.0f}, {340.0f, 90.0f}, TitleOrder, "Story", 46.0f, Cream);
    auto* newGame = story->AddComponent<NewGameButton>();
    OnClick(story, [newGame] { newGame->OnClick(); });
    // Makes this the title's button for the Enter key.
    story->GetComponent<UIRect>()->submitTarget = true;
    GameObject* online = Button(scene, "MultiplayerButton", title->transform(), {0.0f, -190.0f}, {380.0f, 104.0f}, TitleOrder,
                                "Multiplayer", 46.0f);
    // No click handler is wired here; opening the multiplayer menu is left to the component.
    online->AddComponent<MultiplayerMenuOpenButton>();
    menu->Logo = logo;
    menu->LogoTopShine = frames;
    menu->StoryButton = story;
    menu->StoryButtonText = storyText;
    menu->MultiplayerButton = online;

    auto* menus = Node(scene, "MenuManager", canvas->transform(), {0, 0})->AddComponent<MenuManager>();
    menus->MenuOnLoad = MenusEnum::Main;

    // the end-of-battle panel's way back leads to the title, behind the curtain
    if (auto* result = scene.FindObjectOfType<BattleResultPanel>(true)) {
        // The panel is hidden until a battle ends, so the search above includes inactive objects.
        // If there is no such panel, the title is built without this link.
        result->WayBackLabel = "Back to title";
        result->WayBack = [] {
            // The inner function captures nothing, so the loading screen can keep it and run it
            // after this handler has returned. Both instances are looked up at the click, and
            // without a curtain the return to the title happens at once.
            const auto back = [] {
                if (MainMenu::instance) MainMenu::instance->ReturnToMainMenu();
            };
            if (LoadingUI::instance) LoadingUI::instance->ShowLoadScreen(back);
            else back();
        };
    }
    return title;
}

GameObject* MenuScene::BuildCornerButtons(Scene& scene)
{
    Canvas* left = MakeCanvas(scene, "TopLeftCanvas", {0.0f, 1.0f});
    GameObject* topLeft = Node(scene, "ParentPivotTopLeft", left->transform(), {0, 0});
    // The group starts at the middle interface scale. A button of 84 * CornerUnit is 560 units
    // wide, which this scale shows as 84.
    topLeft->transform()->localScale = glm::vec3(0.15f);
    const glm::vec2 button{84.0f * CornerUnit, 84.0f * CornerUnit};
    GameObject* settings = Element(scene, "SettingsButton", topLeft->transform(), glm::vec2{60.0f, -60.0f} * CornerUnit, button,
                                   CornerOrder, "ui/icon_settings", true);
    settings->AddComponent<SpriteButton>();
    settings->AddComponent<SettingsButton>();
    // The feedback button sits 100 to the right of the settings button, which leaves 16 between
    // two buttons of 84.
    GameObject* feedback = Element(scene, "BetaFeedbackButton", topLeft->transform(), glm::vec2{160.0f, -60.0f} * CornerUnit,
                                   button, CornerOrder, "ui/icon_feedback", true);
    feedback->AddComponent<SpriteButton>();
    feedback->AddComponent<BetaFeedbackButton>();

    Canvas* right = MakeCanvas(scene, "TopRightCanvas", {1.0f, 1.0f});
    // BuildSettings finds this pivot and the left one by their names, so a renamed pivot would no
    // longer be connected to the interface scale.
    GameObject* topRight = Node(scene, "ParentPivotTopRight", right->transform(), {0, 0});
    topRight->transform()->localScale = glm::vec3(0.15f);
    // This canvas is anchored at the top right corner, so a negative x leads into the picture and
    // mirrors the place of the settings button.
    GameObject* quit = Element(scene, "QuitGameButton", topRight->transform(), glm::vec2{-60.0f, -60.0f} * CornerUnit, button,
                               CornerOrder, "ui/icon_quit", true);
    quit->AddComponent<SpriteButton>();
    quit->AddComponent<QuitGameButton>();
    return topLeft;
}

GameObject* MenuScene::BuildErrorMenu(Scene& scene)
{
    Canvas* canvas = MakeCanvas(scene, "ErrorCanvas", {0.5f, 0.5f});
    GameObject* holder = Node(scene, "ErrorMenu", canvas->transform(), {0, 0});
    auto* menu = holder->AddComponent<ErrorMenu>();
    // The panel waits at y = 900, above the picture, while the settings panel waits below it at
    // -950.
    MenuSlide* slide = Panel(scene, holder->transform(), "ErrorPanel", glm::vec2{620.0f, 340.0f} * PanelUnit, ErrorOrder, 900.0f);
    Transform* panel = slide->transform();
    Text(scene, "Title", panel, {0.0f, 200.0f}, {900.0f, 100.0f}, ErrorOrder + 1, "Oops!", 72.0f);
    // The label starts empty and is kept by the menu, which can then put its message there.
    menu->errorLabel = Text(scene, "ErrorLabel", panel, {0.0f, 30.0f}, {900.0f, 160.0f}, ErrorOrder + 1, "", 42.0f);
    GameObject* close = Button(scene, "CloseButton", panel, {0.0f, -170.0f}, {340.0f, 110.0f}, ErrorOrder + 1, "OK", 54.0f);
    close->GetComponent<UIRect>()->submitTarget = true;
    OnClick(close, [menu] { menu->OnCloseButton(); });
    // BuildSettings reads this field to add the panel to those that follow the interface scale, so
    // it has to be set by then.
    menu->MenuSlide = slide;
    return holder;
}

GameObject* MenuScene::BuildSettings(Scene& scene)
{
    Canvas* canvas = MakeCanvas(scene, "SettingsCanvas", {0.5f, 0.5f});
    GameObject* holder = Node(scene, "SettingsMenu", canvas->transform(), {0, 0});
    auto* menu = holder->AddComponent<SettingsMenu>();
    // The size is already in authored units, unlike the error panel's. At the middle scale of 0.6
    // the 1120 by 1080 panel shows as 672 by 648 and fits a picture 720 high.
    MenuSlide* slide = Panel(scene, holder->transform(), "SettingsPanel", glm::vec2{1120.0f, 1080.0f}, SettingsOrder, -950.0f,
                             "ui/settings_panel");
    Transform* panel = slide->transform();
    menu->MenuSlide = slide;
    const int o = SettingsOrder + 1;
    Text(scene, "Title", panel, {0.0f, 400.0f}, {900.0f, 110.0f}, o, "Settings", 84.0f);
    VolumeRow(scene, panel, menu, true, 250.0f);
    VolumeRow(scene, panel, menu, false, 90.0f);

    Text(scene, "ScaleLabel", panel, {0.0f, -60.0f}, {900.0f, 80.0f}, o, "Interface size", 56.0f);
    auto* group = Node(scene, "UIScale", panel, {0.0f, -180.0f})->AddComponent<UIToggleGroup>();
    struct Choice {
        const char* name;
        const char* label;
        float x;
    };
    // Choices of 270 width stand 300 apart, with 30 between them. They are created from large to
    // small, although they read from small to large on screen.
    for (const Choice& c : {Choice{"_3X", "Large", 300.0f}, Choice{"_2X", "Medium", 0.0f}, Choice{"_1X", "Small", -300.0f}}) {
        GameObject* t = Element(scene, c.name, group->transform(), {c.x, 0.0f}, {270.0f, 110.0f}, o, "ui/toggle", true);
        GameObject* mark = Element(scene, "Checkmark", t->transform(), {0.0f, 0.0f}, {270.0f, 110.0f}, o + 1, "ui/toggle_on");
        Text(scene, "Label", t->transform(), {0.0f, 4.0f}, {250.0f, 90.0f}, o + 2, c.label, 46.0f);
        auto* toggle = t->AddComponent<UIToggle>();
        toggle->graphic = mark;
        toggle->SetGroup(group);
        // The marks start hidden and the listener is added last, so nothing done while setting up
        // the toggle can call the menu.
        mark->SetActive(false);
        // Choosing one size in a group also switches another off, and the check lets just the one
        // switched on through. The choice isn't passed along, so the menu has to read it from the
        // group.
        toggle->onValueChanged.AddListener([menu](bool on) {
            if (on) menu->ToggleUIScale();
        });
    }
    menu->UIScale = group;

    GameObject* reset = Button(scene, "ResetDemoButton", panel, {-250.0f, -390.0f}, {380.0f, 110.0f}, o, "Reset Demo", 48.0f);
    OnClick(reset, [menu] { menu->ResetDemo(); });
    GameObject* close = Button(scene, "CloseButton", panel, {250.0f, -390.0f}, {380.0f, 110.0f}, o, "Close", 48.0f);
    close->GetComponent<UIRect>()->submitTarget = true;
    OnClick(close, [menu] { menu->CloseMenu(); });

    if (GameObject* left = scene.Find("ParentPivotTopLeft")) menu->ParentPivotTopLeft = left;
    if (GameObject* right = scene.Find("ParentPivotTopRight")) menu->ParentPivotTopRight = right;
    // The search includes inactive objects, and the panel is added only when the error menu has
    // one.
    if (auto* error = scene.FindObjectOfType<ErrorMenu>(true))
        if (error->MenuSlide) menu->ScaledPanels.emplace_back(error->MenuSlide->gameObject());
    menu->MainMenuMusic = scene.FindObjectOfType<MusicManager>(true);
    if (auto* menus = scene.FindObjectOfType<MenuManager>(true)) menus->OptionsMenu = slide;
    return holder;
}

GameObject* MenuScene::BuildDimmerAndCurtain(Scene& scene)
{
    Canvas* canvas = MakeCanvas(scene, "DimmerCanvas", {0.5f, 0.5f});
    // At 1400 by 800 the dimmer reaches past the edges of a 1280 by 720 picture.
    GameObject* dimmer = Element(scene, "FadeManager", canvas->transform(), {0, 0}, {1400.0f, 800.0f}, DimmerOrder, "ui/white");
    auto* fade = dimmer->AddComponent<FadeManager>();
    fade->HideOnOrigin = true;
    fade->AlphaZero = 0.0f;
    // At full strength the dimmer stops at 0.6, so the scene behind it can still be made out.
    fade->AlphaTarget = 0.6f;
    fade->SpeedMultiplier = 2.0f;

    // the curtain's canvas is 20 units wide at 16:9, so it rests just off the picture at x = 20
    Canvas* curtainCanvas = MakeCanvas(scene, "CurtainCanvas", {0.5f, 0.5f}, 11.25f);
    GameObject* holder = Node(scene, "LoadingUI", curtainCanvas->transform(), {0, 0});
    auto* loading = holder->AddComponent<LoadingUI>();
    // A curtain 20 wide and centred at x = 20 covers 10 to 30, while the picture ends at 10. Its
    // height of 11.4 is slightly more than the canvas's 11.25, so no strip shows above or below.
    GameObject* curtain =
        Element(scene, "LoadingCurtain", holder->transform(), {20.0f, 0.0f}, {20.0f, 11.4f}, CurtainOrder, "ui/curtain", true);
    // The text is a child of the curtain and travels with it. Its size of 0.8 on this small canvas
    // equals about 51 units on a canvas 720 high.
    Text(scene, "LoadingText", curtain->transform(), {0.0f, -3.6f}, {12.0f, 1.2f}, CurtainOrder + 1, "Loading...", 0.8f, Cream);
    loading->LoadingScreen = curtain;
    return holder;
}

void MenuScene::BuildFirstScene(Scene& scene)
{
    // This scene is built separately from the game, so it needs a scope of its own.
    Scene::BuildScope scope(scene);
    Canvas* canvas = MakeCanvas(scene, "LoadingCanvas", {0.5f, 0.5f});
    Element(scene, "Background", canvas->transform(), {0, 0}, {3000.0f, 800.0f}, 0, "ui/white")
        ->GetComponent<SpriteRenderer>()
        ->color = Color::RGB(34, 40, 49);
    Element(scene, "Logo", canvas->transform(), {0.0f, 90.0f}, {640.0f, 260.0f}, 1, "ui/logo");
    GameObject* frame = Element(scene, "BarFrame", canvas->transform(), {0.0f, -120.0f}, {520.0f, 44.0f}, 1, "ui/bar_frame");
    GameObject* bar = Element(scene, "Bar", frame->transform(), {0.0f, 0.0f}, {500.0f, 26.0f}, 2, "ui/bar_fill");
    TextRenderer* label =
        Text(scene, "Label", canvas->transform(), {0.0f, -180.0f}, {600.0f, 50.0f}, 2, "Loading 0%", 30.0f, Cream);
    GameObject* loaderObject = scene.CreateObject("LoaderManager");
    auto* screen = loaderObject->AddComponent<LoadingScreen>();
    screen->Bar = bar;
    // This must equal the width given to the bar element above, since the loading display gets its
    // full length from here.
    screen->BarWidth = 500.0f;
    screen->Label = label;
    loaderObject->AddComponent<LoaderManager>()->LoadScreen = screen;
}

GameObject* MenuScene::BuildCharacterSheet(Scene& scene)
{
    Canvas* canvas = MakeCanvas(scene, "CharacterSheetCanvas", {0.5f, 0.5f});
    // above the conversation panel, which Luna speaks from while the sheet is up
    GameObject* holder = Node(scene, "CharacterSheetMenu", canvas->transform(), {0, 78.0f});
    MenuSlide* slide = Panel(scene, holder->transform(), "CharacterSheet", glm::vec2{1300.0f, 640.0f}, SheetOrder, -950.0f,
                             "story/sheet_folder");
    Transform* panel = slide->transform();
    // the photograph and the card lie a little crooked on the open file, as if dropped there
    GameObject* photo =
        Element(scene, "Polaroid", panel, {-270.0f, -38.0f}, {380.0f, 456.0f}, SheetOrder + 1, "story/polaroid_mittens");
    // Photograph and card are turned in opposite directions, by 5 and 6 degrees.
    photo->transform()->SetLocalEulerAngles({0.0f, 0.0f, 5.0f});
    GameObject* card = Element(scene, "Card", panel, {280.0f, -38.0f}, {326.0f, 456.0f}, SheetOrder + 1, "story/card_mittens");
    card->transform()->SetLocalEulerAngles({0.0f, 0.0f, -6.0f});
    // set before the sheet wakes, which takes their renderers
    slide->gameObject()->SetActive(true);
    auto* sheet = slide->gameObject()->AddComponent<CharacterSheet>();
    sheet->Polaroid = photo;
    sheet->Card = card;
    sheet->Panel = slide;
    // This needs the menu manager that BuildTitle creates. If none is found, the sheet is still
    // built but no manager knows of it.
    if (auto* menus = scene.FindObjectOfType<MenuManager>(true)) menus->CharacterSheetMenu = slide;
    return holder;
}
