#pragma once
// Which menu panel shows: the title's buttons and scene controls ask for one by value or by name.
#include "engine/SingleInstance.h"
#include "rules/MenusEnum.h"
#include "shell/MenuSlide.h"

#include <string>

class MenuManager : public SingleInstance<MenuManager> {
public:
    MenusEnum MenuOnLoad = MenusEnum::None; // Main when left at None
    // the panels it can show, set by the scene (missing ones are skipped)
    Ref<MenuSlide> StoryMenu;
    Ref<MenuSlide> CharacterSheetMenu;
    Ref<MenuSlide> OptionsMenu;

    void Awake() override;
    void Start() override;

    void DisplayMenu(MenusEnum m);
    void DisplayMenu(const std::string& name); // a MenusEnum member name
};
