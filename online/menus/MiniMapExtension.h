#pragma once
// The stage picker's mini map: the seven stages, each with a mask that glows while it is the
// chosen one, and the title's backdrop changed to the chosen stage's.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "rules/Stage.h"

class MiniMapExtension : public Component {
public:
    // scene: each stage's picture on the map; its mask is the child named "Mask" (taken at creation)
    Ref<SpriteRenderer> Headquarters, City, Tropics, CatnipForest, Meowntains, Catscades, Catrat;

    void Awake() override;
    void Update() override;
    void SelectStage(Stage s);
    [[nodiscard]] GameObject* SelectedMask() const { return selectedMask.Get(); }

private:
    Ref<GameObject> HeadquartersMask, CityMask, TropicsMask, CatnipForestMask, MeowntainsMask, CatscadesMask, CatratMask;
    Ref<GameObject> selectedMask;
    double pulseStart = 0.0; // when the selected mask's pulse began
};
