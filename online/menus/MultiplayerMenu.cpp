/*
 * Runs the multiplayer menu, where the player steps through avatars and stages. Start turns the
 * saved choices into list positions, and OpenMenu shows the menu and refreshes both pickers with a
 * step of 0. Each step then updates the name, the figure or map, and the settings together, so
 * what is seen and what is stored stay in line.
 */
#include "online/menus/MultiplayerMenu.h"

#include <algorithm>

#include "figures/CharacterManager.h"
#include "online/menus/MiniMapExtension.h"
#include "rules/EnumNames.h"
#include "shell/ReturnToTitle.h"
#include "shell/SettingsManager.h"

namespace {
template <class T>
int PositionOf(const std::vector<T>& list, T value)
{
    const auto at = std::find(list.begin(), list.end(), value);
    // A saved choice missing from the list falls back to the first entry. An empty list gives 0
    // too, which is why the update methods check for emptiness before indexing.
    return at == list.end() ? 0 : static_cast<int>(at - list.begin());
}
} // namespace

void MultiplayerMenu::Awake()
{
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::MultiplayerMenu, this, [this] { CloseMenu(); });
    Show(false);
}

void MultiplayerMenu::Start()
{
    if (SettingsManager* settings = SettingsManager::instance) {
        currentAvatarIndex = PositionOf(AvatarList, settings->MultiplayerAvatar());
        currentStageIndex = PositionOf(StageList, settings->MultiplayerStage());
    }
}

int MultiplayerMenu::Step(int position, int m, int length)
{
    if (length <= 0) return 0;
    if (m == 0) return position;
    // Wraps at both ends. With 7 entries, 6 and +1 give 7 % 7 = 0, while 0 and -1 give -1, as C++
    // keeps the sign of the remainder, and the next line turns that into 6.
    const int next = (position + m) % length;
    return next < 0 ? length - 1 : next;
}

std::string MultiplayerMenu::Spaced(std::string_view name)
{
    std::string out(name);
    // "Catnip_Forest" becomes "Catnip Forest".
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

void MultiplayerMenu::Show(bool show)
{
    for (const Ref<GameObject>* o :
         {&MenuTitle, &AvatarSelection, &StageSelection, &PublicMatchButton, &PrivateMatchButton, &JoinMatchButton, &BackButton})
        if (GameObject* g = o->Get()) g->SetActive(show);
    if (TextRenderer* t = AvatarName.Get()) t->gameObject()->SetActive(show);
    if (TextRenderer* t = StageName.Get()) t->gameObject()->SetActive(show);
    if (MiniMapExtension* map = MiniMap.Get()) map->gameObject()->SetActive(show);
}

bool MultiplayerMenu::IsOpen() const
{
    // The title's own active flag serves as the open state, so no second flag can drift from it;
    // without a title the menu counts as closed.
    const GameObject* title = MenuTitle.Get();
    return title && title->activeSelf();
}

void MultiplayerMenu::OpenMenu()
{
    Show(true);
    // A step of 0 keeps the position but applies it again, which brings back the figure that
    // CloseMenu cleared.
    avatarUpdate(0);
    stageUpdate(0);
}

void MultiplayerMenu::CloseMenu()
{
    Show(false);
    if (CharacterManager::instance) CharacterManager::instance->ChangePlayerCharacter(Characters::None);
}

void MultiplayerMenu::avatarUpdate(int m)
{
    if (AvatarList.empty()) return;
    currentAvatarIndex = Step(currentAvatarIndex, m, static_cast<int>(AvatarList.size()));
    const Characters c = AvatarList[static_cast<size_t>(currentAvatarIndex)];
    if (CharacterManager::instance) CharacterManager::instance->ChangePlayerCharacter(c);
    if (TextRenderer* t = AvatarName.Get()) t->text = Spaced(MemberName(c));
    // Stored on each step, so there is no separate confirmation and closing the menu keeps the
    // choice.
    if (SettingsManager::instance) SettingsManager::instance->SetMultiplayerAvatar(c);
}

void MultiplayerMenu::stageUpdate(int m)
{
    if (StageList.empty()) return;
    currentStageIndex = Step(currentStageIndex, m, static_cast<int>(StageList.size()));
    const Stage s = StageList[static_cast<size_t>(currentStageIndex)];
    if (TextRenderer* t = StageName.Get()) t->text = Spaced(MemberName(s));
    // The map changes the backdrop as well as the mask, so stepping through stages also changes
    // the scene behind the menu.
    if (MiniMapExtension* map = MiniMap.Get()) map->SelectStage(s);
    if (SettingsManager::instance) SettingsManager::instance->SetMultiplayerStage(s);
}
