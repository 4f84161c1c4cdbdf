/*
 * Builds the campaign map's object tree under a canvas of its own and hands the finished pieces to
 * PlayerMapUIManager. Build lays down the paper, then the trails, the icons, the title, the back
 * control and the battle button, storing each in the manager's fields as it goes. Icons and trails
 * come from parallel tables indexed by campaign step, so the order of the entries is what ties
 * art, position and opponent together. Drawing orders are offsets from MapOrder.
 */
#include "scene/CampaignMapScene.h"
#include "scene/UiParts.h"

#include <algorithm>
#include <string>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "engine/UIButton.h"
#include "engine/UIRect.h"
#include "menus/MainMenu.h"
#include "rules/CampaignOrder.h"
#include "shell/LoadingUI.h"
#include "shell/SettingsManager.h"
#include "shell/SpriteButton.h"
#include "story/PlayerMapIconExtension.h"
#include "story/PlayerMapIconInteract.h"
#include "story/PlayerMapUIManager.h"
#include "story/StartBattleButton.h"

namespace {

using UiParts::Cream;
using UiParts::Element;
using UiParts::Ink;
using UiParts::Text;

// The map is laid out 1280 units wide: a narrower picture (4:3) shows more paper above and below
// instead of cutting off the first and last icons.
class MapCanvasFit : public Component {
public:
    Ref<Canvas> Target;
    // A 1024 x 768 picture gives 1280 * 768 / 1024 = 960 units of height, while 1920 x 1080 gives
    // exactly 720. Wider pictures would compute less than 720 and are held there, so the height
    // never shrinks below the layout. The early return also keeps a zero width out of the
    // division.
    void Update() override
    {
        Canvas* canvas = Target.Get();
        const glm::vec4 picture = Canvas::PictureRect();
        if (!canvas || picture.z <= 0.0f || picture.w <= 0.0f) return;
        canvas->referenceHeight = std::max(MapHeight, MapWidth * picture.w / picture.z);
    }
    static constexpr float MapWidth = 1280.0f, MapHeight = 720.0f;
};

// icon centres in canvas units; tools/art/make_map_art.py draws the lands and trails around them
constexpr glm::vec2 IconAt[] = {{-470.0f, -150.0f}, {-340.0f, 90.0f}, {-160.0f, -100.0f}, {10.0f, 120.0f},
                                {180.0f, -110.0f},  {350.0f, 110.0f}, {510.0f, -60.0f}};
// Entry i belongs to the icon at IconAt[i] and to CampaignOrder::Steps[i]; reorder them together,
// along with the field lists in BuildIcon and Build.
constexpr const char* PortraitArt[] = {"luna", "mittens", "princess", "oscar", "cuddles", "snowball", "catrat"};
// Trail i joins icon i to icon i + 1, hence one entry fewer than the icons. PathName and the paths
// list in Build follow the same order.
constexpr const char* PathArt[] = {"luna_mittens",  "mittens_princess", "princess_oscar",
                                   "oscar_cuddles", "cuddles_snowball", "snowball_catrat"};
constexpr const char* PathName[] = {"Luna_Mittens",  "Mittens_Princess", "Princess_Oscar",
                                    "Oscar_Cuddles", "Cuddles_Snowball", "Snowball_Catrat"};

// The frontier's pulse: the portrait swells a little while the halo behind it glows.
TweenRef Pulse(Transform* art, SpriteRenderer* halo)
{
    // Both tweens start at 0 and last 0.7 s, so swell and glow move as one; with the yoyo a full
    // beat takes 1.4 s and repeats without end. The link ties that endless loop to the art object,
    // whose transform and child halo it keeps writing to.
    SequenceRef s = Tweens::NewSequence();
    s->Insert(0.0f, Tweens::Scale(art, glm::vec3(1.08f), 0.7f));
    s->Insert(0.0f, Tweens::Fade(halo, 1.0f, 0.7f));
    s->SetEase(Ease::InOutSine);
    s->SetLoops(-1, LoopType::Yoyo);
    s->SetAutoKill(false);
    s->SetLink(art->gameObject());
    return s;
}

// Builds the icon for one campaign step; step must be a valid index into both IconAt and
// CampaignOrder::Steps, as neither is checked here.
PlayerMapIconExtension* BuildIcon(Scene& scene, Transform* map, size_t step, Color locked)
{
    // Layers within an icon, from the back: halo at o, portraits one above, the ring two, plate
    // and name three, the touch area four.
    const int o = CampaignMapScene::MapOrder + 2;
    const CampaignOrder::Step& s = CampaignOrder::Steps[step];
    const std::string name(s.Icon);
    GameObject* iconObject = scene.CreateObject(name, map);
    iconObject->transform()->localPosition = {IconAt[step].x, IconAt[step].y, 0.0f};
    auto* icon = iconObject->AddComponent<PlayerMapIconExtension>();
    icon->DefaultChar = s.Opponent;
    icon->DefaultColor = locked;

    // Halo, portraits and ring hang under this one node, so scaling it swells them together.
    GameObject* art = scene.CreateObject("Art", iconObject->transform());
    GameObject* haloObject = Element(scene, "Halo", art->transform(), {0, 0}, {200.0f, 200.0f}, o, "map/halo");
    SpriteRenderer* halo = haloObject->GetComponent<SpriteRenderer>();
    // Starts invisible; the pulse fades it up to 1 and the yoyo brings it back to 0.
    halo->color = Color::white.WithAlpha(0.0f);
    Ref<GameObject>* portraits[] = {&icon->Char_Luna,    &icon->Char_Mittens,  &icon->Char_Princess, &icon->Char_Oscar,
                                    &icon->Char_Cuddles, &icon->Char_Snowball, &icon->Char_Catrat};
    // Every icon gets all seven portraits stacked on the same spot, not just its own opponent's.
    // The field list above must keep the order of Steps and PortraitArt, or a field would hold
    // another character's picture.
    for (size_t i = 0; i < std::size(portraits); ++i)
        *portraits[i] = Element(scene, std::string("Char_") + std::string(CampaignOrder::Steps[i].Icon), art->transform(), {0, 0},
                                {118.0f, 118.0f}, o + 1, std::string("card/portrait_") + PortraitArt[i]);
    GameObject* ring = Element(scene, "Circle_White", art->transform(), {0, 0}, {150.0f, 150.0f}, o + 2, "map/ring");
    icon->Circle_White = ring->GetComponent<SpriteRenderer>();
    // the touch area two levels below the icon
    Element(scene, "Touch", art->transform(), {0, 0}, {150.0f, 150.0f}, o + 4, "", true)->AddComponent<PlayerMapIconInteract>();

    // Parented to the icon rather than to the art node, so the name keeps its size while the
    // portrait pulses.
    GameObject* plate = Element(scene, "NamePlate", iconObject->transform(), {0.0f, -96.0f}, {150.0f, 42.0f}, o + 3, "map/plate");
    Text(scene, "Name", plate->transform(), {0.0f, 2.0f}, {140.0f, 36.0f}, o + 3, name, 26.0f, Ink);

    Transform* artTransform = art->transform();
    // Each call makes a new sequence. The captured pointers are raw, but both objects sit in the
    // icon's own subtree.
    icon->ButtonAnimation = [artTransform, halo](PlayerMapIconExtension&) { return Pulse(artTransform, halo); };
    return icon;
}

void BuildBattleButton(Scene& scene, Transform* map, PlayerMapUIManager& ui)
{
    const int o = CampaignMapScene::MapOrder + 6;
    GameObject* button =
        Element(scene, "StartBattleButton", map, {0.0f, -305.0f}, {300.0f, 100.0f}, o, "map/battle_button", true);
    button->AddComponent<SpriteButton>();
    auto* start = button->AddComponent<StartBattleButton>();
    // The raw capture holds because the listener and its target are components of the same object.
    button->AddComponent<UIButton>()->OnClick.AddListener([start] { start->OnClick(); });
    button->GetComponent<UIRect>()->submitTarget = true;
    GameObject* shine =
        Element(scene, "StartBattleButtonShine", button->transform(), {0, 0}, {300.0f, 100.0f}, o + 1, "map/battle_button_shine");
    TextRenderer* label =
        Text(scene, "StartBattleButtonText", button->transform(), {0.0f, 4.0f}, {270.0f, 80.0f}, o + 2, "Battle", 46.0f, Cream);
    label->outlineColor = Ink;
    ui.StartBattleButton = button->GetComponent<SpriteRenderer>();
    ui.StartBattleButtonShine = shine;
    ui.StartBattleButtonText = label;
    // The same art name the button was built with above; change both together.
    ui.MapButton_Enabled = "map/battle_button";
    ui.MapButton_Disabled = "map/battle_button_disabled";
    ui.Button = start;
}

} // namespace

GameObject* CampaignMapScene::Build(Scene& scene)
{
    Scene::BuildScope scope(scene);
    GameObject* canvasObject = scene.CreateObject("MapCanvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<MapCanvasFit>()->Target = canvas;
    // The manager sits one level below the canvas, so MapCanvasFit is on the parent of the
    // returned root, not on the root itself.
    GameObject* root = scene.CreateObject("PlayerMapUIManager", canvas->transform());
    Transform* map = root->transform();
    auto* ui = root->AddComponent<PlayerMapUIManager>();

    // the paper takes every press that misses the controls, so nothing behind the map answers
    Element(scene, "MapBackground", map, {0, 0}, {1400.0f, 1050.0f}, MapOrder, "map/background", true);
    // Each trail picture has the paper's full size and centre, so it lines up with the map without
    // a position of its own.
    Ref<SpriteRenderer>* paths[] = {&ui->Luna_Mittens,  &ui->Mittens_Princess, &ui->Princess_Oscar,
                                    &ui->Oscar_Cuddles, &ui->Cuddles_Snowball, &ui->Snowball_Catrat};
    for (size_t i = 0; i < std::size(paths); ++i)
        *paths[i] =
            Element(scene, PathName[i], map, {0, 0}, {1400.0f, 1050.0f}, MapOrder + 1, std::string("map/path_") + PathArt[i])
                ->GetComponent<SpriteRenderer>();
    Ref<PlayerMapIconExtension>* icons[] = {&ui->Luna,    &ui->Mittens,  &ui->Princess, &ui->Oscar,
                                            &ui->Cuddles, &ui->Snowball, &ui->Catrat};
    for (size_t i = 0; i < std::size(icons); ++i) *icons[i] = BuildIcon(scene, map, i, ui->Red);

    GameObject* title = Element(scene, "StageSelectTitle", map, {0.0f, 300.0f}, {500.0f, 98.0f}, MapOrder + 6, "map/title");
    Text(scene, "TitleText", title->transform(), {0.0f, 12.0f}, {400.0f, 64.0f}, MapOrder + 7, "Mission Map", 48.0f, Cream)
        ->outlineColor = Ink;
    ui->StageSelectTitle = title;

    GameObject* back = Element(scene, "MapBackButton", map, {-590.0f, -300.0f}, {90.0f, 90.0f}, MapOrder + 6, "map/back", true);
    back->AddComponent<SpriteButton>();
    back->AddComponent<UIButton>()->OnClick.AddListener([] {
        // Presses are ignored while the settings report a pause.
        if (SettingsManager::Paused()) return;
        const auto toTitle = [] {
            if (MainMenu::instance) MainMenu::instance->ReturnToMainMenu();
        };
        // The load screen receives the return to the title as a callback; without a load screen it
        // runs at once. The menu is looked up inside the callback, when it runs, not when the
        // button is pressed.
        if (LoadingUI::instance) LoadingUI::instance->ShowLoadScreen(toTitle);
        else toTitle();
    });
    ui->BackButton = back;
    BuildBattleButton(scene, map, *ui);
    return root;
}
