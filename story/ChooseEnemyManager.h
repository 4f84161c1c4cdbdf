#pragma once
// A panel of the six campaign opponents' portraits; the chosen one is tinted. Its scene
// controls call the Select operations; nothing else in the game reads the choice.
#include "engine/Color.h"
#include "engine/SingleInstance.h"
#include "engine/SpriteRenderer.h"
#include "rules/Characters.h"

class ChooseEnemyManager : public SingleInstance<ChooseEnemyManager> {
public:
    Ref<SpriteRenderer> MajorMittens, PrivatePrincess, SergeantSnowball, SpecialOpsOscar, CaptainCuddles, CommanderCatrat;
    Color SelectedColor = Color::white;
    Color DeselectedColor = Color::gray;
    Characters CurrentlySelected = Characters::None;

    void Awake() override { ClaimInstance(); }
    void Start() override { Select(Characters::Major_Mittens); }

    void SelectMittens() { Select(Characters::Major_Mittens); }
    void SelectPrincess() { Select(Characters::Private_Princess); }
    void SelectSnowball() { Select(Characters::Sergeant_Snowball); }
    void SelectOscar() { Select(Characters::Special_Ops_Oscar); }
    void SelectCuddles() { Select(Characters::Captain_Cuddles); }
    void SelectCatrat() { Select(Characters::Commander_Catrat); }
    void Select(Characters c);

private:
    [[nodiscard]] SpriteRenderer* Portrait(Characters c) const;
};
