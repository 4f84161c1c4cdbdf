#include "drivers/ScreenOpener.h"

#include "drivers/OnlineScreens.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/UIRect.h"
#include "flow/BoardManager.h"
#include "menus/MainMenu.h"
#include "online/menus/OnlineButton.h"
#include "shell/ErrorMenu.h"
#include "shell/LoadingUI.h"
#include "shell/SettingsManager.h"
#include "story/DialogueManager.h"
#include "story/PlayerMapIconExtension.h"
#include "story/PlayerMapUIManager.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {
// The story button opens the map once the tutorial is won; a campaign not that far yet is shown
// at Special_Ops_Oscar, kept in memory only so the player's own progress stays as it was.
bool OpenMidCampaignMap(Scene& scene)
{
    if (SettingsManager* settings = SettingsManager::instance) {
        const Characters frontier = settings->CampaignProgressCharacter();
        if (frontier == Characters::None || frontier == Characters::Lieutenant_Luna) {
            PlayerPrefs::SetAutoSave(false);
            settings->SetCampaignProgressCharacter(Characters::Special_Ops_Oscar);
        }
    }
    return ScreenOpener::Click(scene, "StoryButton");
}

// each screen: the presses that open it from the title
const std::vector<std::pair<std::string, std::function<bool(Scene&)>>>& Table()
{
    static const std::vector<std::pair<std::string, std::function<bool(Scene&)>>> table{
        {"title", [](Scene&) { return true; }},
        {"settings", [](Scene& s) { return ScreenOpener::Click(s, "SettingsButton"); }},
        // a new player's story start leads into the tutorial's first lesson
        {"tutorial", [](Scene& s) { return ScreenOpener::Click(s, "StoryButton"); }},
        // the file the map shows before a battle: the map mid-campaign, then its battle button
        {"sheet", [](Scene& s) { return OpenMidCampaignMap(s); }},
        {"map", [](Scene& s) { return OpenMidCampaignMap(s); }},
        // the story button of a new player: Luna's opening talk on the title
        {"dialogue", [](Scene& s) { return ScreenOpener::Click(s, "StoryButton"); }},
        {"multiplayer", [](Scene& s) { return ScreenOpener::Click(s, "MultiplayerButton"); }},
        {"connecting", [](Scene&) { return OnlineScreens::ShowConnecting("charlie-tiger-27"); }},
        {"online-board", [](Scene& s) { return OnlineScreens::StartOnlineBoard(s); }},
        // the error panel with its longest text, the online menu's refusal during a penalty
        {"error",
         [](Scene&) {
             if (!ErrorMenu::instance) return false;
             ErrorMenu::instance->OpenMenu(OnlineButton::PenaltyMessage);
             return true;
         }},
    };
    return table;
}

// Once open, some screens need more than their first presses: taps that carry the story on
// until the moment the screen is about. True while it goes on.
bool FollowUp(Scene& scene, const std::string& name)
{
    if (name == "sheet") {
        // the battle button once the map is up and the curtain gone; the sheet then slides in
        // while Luna speaks
        PlayerMapUIManager* map = PlayerMapUIManager::instance;
        if (!map || !map->IsEnabled() || !SettingsManager::instance) return true;
        const GameObject* curtain = LoadingUI::instance ? LoadingUI::instance->LoadingScreen.Get() : nullptr;
        if (curtain && curtain->activeSelf()) return true;
        // the frontier's icon first, as a player picks the next opponent
        const Characters frontier = SettingsManager::instance->CampaignProgressCharacter();
        if (map->CharacterSelected() != frontier) {
            if (PlayerMapIconExtension* icon = map->Icon(frontier))
                for (UIRect* area : icon->gameObject()->GetComponentsInChildren<UIRect>())
                    if (area->gameObject()->name == "Touch") ScreenOpener::ClickArea(scene, *area);
            return true;
        }
        return !ScreenOpener::Click(scene, "StartBattleButton");
    }
    if (name != "tutorial") return false;
    const DialogueManager* talk = DialogueManager::instance;
    const BoardManager* phases = BoardManager::instance;
    if (!talk) return false;
    // the first lesson is on: its paws show at the opponent's values while Luna speaks
    if (phases && phases->IsTutorial && talk->CurrentScene() == DialogueScene::Tutorial_01) return false;
    if (talk->IsDialogueActive()) {
        const glm::vec2 centre{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f};
        scene.Pointer().PointerDown(centre);
        scene.Pointer().PointerUp(centre);
    }
    return true;
}
} // namespace

const std::vector<std::string>& ScreenOpener::Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, open] : Table()) n.push_back(name);
        return n;
    }();
    return names;
}

bool ScreenOpener::Known(const std::string& name)
{
    const std::vector<std::string>& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

bool ScreenOpener::Click(Scene& scene, const std::string& objectName)
{
    GameObject* o = scene.Find(objectName);
    const UIRect* area = o ? o->GetComponent<UIRect>() : nullptr;
    return area && ClickArea(scene, *area);
}

bool ScreenOpener::ClickArea(Scene& scene, const UIRect& area)
{
    const std::optional<glm::vec4> r = area.ScreenRect();
    if (!r) return false;
    const glm::vec2 centre{r->x + r->z * 0.5f, r->y + r->w * 0.5f};
    scene.Pointer().PointerDown(centre);
    scene.Pointer().PointerUp(centre);
    return true;
}

void ScreenOpener::Update()
{
    if (following) following = FollowUp(*scene(), ScreenName);
    if (done || !MainMenu::instance || !MainMenu::instance->IsActive()) return;
    done = true;
    following = true;
    for (const auto& [name, open] : Table())
        if (name == ScreenName && !open(*scene())) Log::Warning("--screen {0}: its control is not on the title", name);
}
