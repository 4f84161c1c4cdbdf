/*
 * Marks the chosen stage on the map by switching on its mask and making it pulse. Awake finds the
 * masks and hides them, so it has to run before SelectStage, which moves the selection and
 * restarts the pulse that Update then animates.
 */
#include "online/menus/MiniMapExtension.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "figures/BackgroundManager.h"

namespace {
Ref<GameObject> MaskOf(const Ref<SpriteRenderer>& stage)
{
    // An unset picture or one without a "Mask" child gives an empty Ref, which the later null
    // checks pass over, so that stage simply has no glow.
    SpriteRenderer* r = stage.Get();
    Transform* mask = r ? r->transform()->Find("Mask") : nullptr;
    return mask ? Ref<GameObject>(mask->gameObject()) : Ref<GameObject>();
}
} // namespace

void MiniMapExtension::Awake()
{
    HeadquartersMask = MaskOf(Headquarters);
    CityMask = MaskOf(City);
    TropicsMask = MaskOf(Tropics);
    CatnipForestMask = MaskOf(CatnipForest);
    MeowntainsMask = MaskOf(Meowntains);
    CatscadesMask = MaskOf(Catscades);
    CatratMask = MaskOf(Catrat);
    for (GameObject* m : {HeadquartersMask.Get(), CityMask.Get(), TropicsMask.Get(), CatnipForestMask.Get(), MeowntainsMask.Get(),
                          CatscadesMask.Get(), CatratMask.Get()})
        if (m) m->SetActive(false);
}

void MiniMapExtension::SelectStage(Stage s)
{
    if (GameObject* was = selectedMask.Get()) {
        // rewind the pulse and put it away
        was->transform()->localScale = glm::vec3(1.0f);
        was->SetActive(false);
    }
    // None stands for "leave the backdrop alone" and survives the switch only for a stage without
    // a case.
    Characters backdrop = Characters::None;
    switch (s) {
    case Stage::Headquarters:
        selectedMask = HeadquartersMask;
        backdrop = Characters::Lieutenant_Luna;
        break;
    case Stage::Meowntains:
        selectedMask = MeowntainsMask;
        backdrop = Characters::Major_Mittens;
        break;
    case Stage::Catnip_Forest:
        selectedMask = CatnipForestMask;
        backdrop = Characters::Private_Princess;
        break;
    case Stage::City:
        selectedMask = CityMask;
        backdrop = Characters::Special_Ops_Oscar;
        break;
    case Stage::Catscades:
        selectedMask = CatscadesMask;
        backdrop = Characters::Sergeant_Snowball;
        break;
    case Stage::Tropics:
        selectedMask = TropicsMask;
        backdrop = Characters::Captain_Cuddles;
        break;
    case Stage::Catrat:
        selectedMask = CatratMask;
        backdrop = Characters::Commander_Catrat;
        break;
    default:
        break; // any other value keeps the previous selection and backdrop
    }
    if (backdrop != Characters::None && BackgroundManager::instance) BackgroundManager::instance->ChangeBackground(backdrop);
    // The old mask was switched off above, so for an unlisted stage this switches that same mask
    // on again and restarts its pulse.
    if (GameObject* now = selectedMask.Get()) {
        now->SetActive(true);
        pulseStart = Time::time();
    }
}

void MiniMapExtension::Update()
{
    GameObject* mask = selectedMask.Get();
    if (!mask || !mask->activeSelf()) return;
    const double t = Time::time() - pulseStart;
    // Measured from pulseStart, the sine begins at 0, so a new selection starts at its normal size
    // without a jump. The scale then swings between 0.92 and 1.08: at t = 0.39 the sine is about 1
    // and the mask is at its largest.
    mask->transform()->localScale = glm::vec3(1.0f + 0.08f * static_cast<float>(std::sin(t * 4.0)));
}
