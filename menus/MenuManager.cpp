/*
 * Slides in the panel asked for by value or by name, beginning with MenuOnLoad once Start runs.
 */
#include "menus/MenuManager.h"

#include "menus/MainMenu.h"
#include "rules/EnumParser.h"

void MenuManager::Awake()
{
    if (!ClaimInstance()) return;
    // Left at None, Start would hide the title, because DisplayMenu slides it out for None.
    if (MenuOnLoad == MenusEnum::None) MenuOnLoad = MenusEnum::Main;
}

void MenuManager::Start()
{
    // A duplicate that lost the claim in Awake must not display anything.
    if (instance == this) DisplayMenu(MenuOnLoad);
}

void MenuManager::DisplayMenu(MenusEnum m)
{
    if (m == MenusEnum::None && MainMenu::instance) MainMenu::instance->SlideMenuOut();
    MenuSlide* panel = nullptr;
    switch (m) {
    case MenusEnum::Story:
        panel = StoryMenu.Get();
        break;
    case MenusEnum::CharacterSheet:
        panel = CharacterSheetMenu.Get();
        break;
    case MenusEnum::Options:
        panel = OptionsMenu.Get();
        break;
    default:
        break; // Main, Quickplay, LunaIntroduction and Multiplayer have no panel here
    }
    if (panel) panel->AnimateSlideIn();
}

void MenuManager::DisplayMenu(const std::string& name)
{
    DisplayMenu(EnumParser::StringToMenusEnum(name));
}
