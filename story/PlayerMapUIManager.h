#pragma once
// The campaign map: seven opponent icons joined by six trails, a title, a back control and a
// battle button. Opened after every campaign battle and from the title once the tutorial is
// won, it shows the progress (beaten icons and trails green, the frontier yellow and pulsing),
// lets the player pick any unlocked opponent and starts the battle against it.
//
// Sections: scene fields · operations · queries
#include <map>
#include <string>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "rules/Characters.h"
#include "story/PlayerMapIconExtension.h"

class StartBattleButton;

class PlayerMapUIManager : public SingleInstance<PlayerMapUIManager> {
public:
    // scene fields
    Ref<GameObject> StageSelectTitle;
    Ref<GameObject> BackButton;
    Ref<SpriteRenderer> StartBattleButton; // the battle button's sprite
    Ref<GameObject> StartBattleButtonShine;
    Ref<TextRenderer> StartBattleButtonText;
    std::string MapButton_Enabled, MapButton_Disabled; // the two button sprites
    Ref<::StartBattleButton> Button;
    Ref<PlayerMapIconExtension> Luna, Mittens, Princess, Oscar, Cuddles, Snowball, Catrat;
    Ref<SpriteRenderer> Luna_Mittens, Mittens_Princess, Princess_Oscar, Oscar_Cuddles, Cuddles_Snowball, Snowball_Catrat;
    float DefaultScale = 1.0f;
    float SelectedScale = 1.2f;
    Color Red = Color::RGB(214, 72, 58);
    Color Green = Color::RGB(108, 194, 74);
    Color Yellow = Color::RGB(247, 201, 72);

    void Awake() override;

    // operations
    void Enable(bool enable);
    void SelectCharacter(Characters c);
    void StartBattleButtonClicked();
    // Icons and trails coloured by the stored frontier; the frontier selected.
    void DisplaySettingsProgress();

    // queries
    [[nodiscard]] bool IsEnabled() const { return enabled; }
    [[nodiscard]] Characters CharacterSelected() const { return characterSelected; }
    [[nodiscard]] PlayerMapIconExtension* Icon(Characters c) const;
    // The trail leading from c's icon to the next opponent's; none after Catrat.
    [[nodiscard]] SpriteRenderer* PathFrom(Characters c) const;

private:
    std::map<Characters, Ref<PlayerMapIconExtension>> characterIconLookUp;
    Characters characterSelected = Characters::None;
    bool enabled = false;
};
