/*
 * Shows and hides the title's logo, shine and two buttons together, and ties them to the
 * return-to-title sequence. ReturnToMainMenu only raises that sequence; the menu comes back when
 * the Title step calls SlideMenuIn.
 */
#include "menus/MainMenu.h"

#include "shell/ReturnToTitle.h"

namespace {
void Show(const Ref<GameObject>& o, bool show)
{
    if (GameObject* g = o.Get()) g->SetActive(show);
}
} // namespace

void MainMenu::Awake()
{
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::Title, this, [this] { SlideMenuIn(); });
    Show(StoryButton, true);
    Show(MultiplayerButton, true);
}

bool MainMenu::IsActive() const
{
    // The logo stands for the whole menu, and a hidden parent counts as hidden too.
    const GameObject* logo = Logo.Get();
    return logo && logo->activeInHierarchy();
}

void MainMenu::SlideMenuOut()
{
    if (SpriteImageAnimation* shine = LogoTopShine.Get()) shine->Show(false);
    Show(Logo, false);
    Show(StoryButton, false);
    Show(MultiplayerButton, false);
}

void MainMenu::SlideMenuIn()
{
    Show(Logo, true);
    if (SpriteImageAnimation* shine = LogoTopShine.Get()) shine->Show(true);
    Show(StoryButton, true);
    Show(MultiplayerButton, true);
}

void MainMenu::ReturnToMainMenu()
{
    ReturnToTitle::Raise(*this);
}
