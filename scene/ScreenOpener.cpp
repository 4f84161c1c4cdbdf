/*
 * Opens the screen called ScreenName once the main menu is active, by pressing the title's own
 * buttons or by showing a character sheet. One table pairs a name with an action that reports
 * whether it could run, and Names and Known read that same table, so adding a screen takes one new
 * row. Update does nothing until the menu is there, then acts a single time.
 */
#include "scene/ScreenOpener.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UIRect.h"
#include "shell/MainMenu.h"
#include "story/CharacterSheet.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {
// each screen: the presses that open it from the title
const std::vector<std::pair<std::string, std::function<bool(Scene&)>>>& Table()
{
    static const std::vector<std::pair<std::string, std::function<bool(Scene&)>>> table{
        {"title", [](Scene&) { return true; }},
        {"settings", [](Scene& s) { return ScreenOpener::Click(s, "SettingsButton"); }},
        // a new player's story start leads into the tutorial's first lesson
        {"tutorial", [](Scene& s) { return ScreenOpener::Click(s, "StoryButton"); }},
        // the file the map shows before a battle, here on the campaign's third opponent
        {"sheet",
         [](Scene&) {
             if (!CharacterSheet::instance) return false;
             if (MainMenu::instance) MainMenu::instance->SlideMenuOut();
             CharacterSheet::instance->DisplayCharacter(Characters::Special_Ops_Oscar);
             return true;
         }},
    };
    return table;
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
    const std::optional<glm::vec4> r = area ? area->ScreenRect() : std::nullopt;
    if (!r) return false;
    // ScreenRect gives a corner in x and y and the size in z and w, so {100, 40, 200, 60} is
    // pressed at {200, 70}.
    const glm::vec2 centre{r->x + r->z * 0.5f, r->y + r->w * 0.5f};
    scene.Pointer().PointerDown(centre);
    scene.Pointer().PointerUp(centre);
    return true;
}

void ScreenOpener::Update()
{
    if (done || !MainMenu::instance || !MainMenu::instance->IsActive()) return;
    // Set before the action runs, so a control that can't be found is logged once and not tried
    // again on later updates.
    done = true;
    for (const auto& [name, open] : Table())
        if (name == ScreenName && !open(*scene())) Log::Warning("--screen {0}: its control is not on the title", name);
}
