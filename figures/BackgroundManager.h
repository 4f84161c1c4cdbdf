#pragma once
// One full-screen backdrop at a time behind the board and menus: the title's, each opponent's,
// and the online menu's.
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "rules/Characters.h"
#include "rules/MenusEnum.h"
#include "rules/Stage.h"

class BackgroundManager : public SingleInstance<BackgroundManager> {
public:
    Ref<GameObject> Title, Luna, Mittens, Catrat, Cuddles, Princess, Snowball, Oscar, MultiplayerMenu;

    void Awake() override;
    void ChangeBackground(Characters c);
    void ChangeBackground(MenusEnum m);
    [[nodiscard]] GameObject* Current() const { return current.Get(); }
    [[nodiscard]] static Characters GetCharacterFromStage(Stage stage) { return ::GetCharacterFromStage(stage); }

    // The nine backdrops as children of this object, each a sprite filling the view behind the board.
    void BuildBackdrops();

private:
    void Show(GameObject* next);
    Ref<GameObject> current;
};
