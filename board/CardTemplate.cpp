// Stand-in for the card template until it lands: a root with the view, a face with the arrow,
// and the outline, shimmer and shine overlays.
#include "board/CardTemplate.h"

#include "board/ArrowInteract.h"
#include "board/CardExtensions.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

const ::Prefab& CardTemplate::Prefab() {
    static const ::Prefab prefab{"Card", [](GameObject& root) {
        Scene* scene = root.scene();
        auto* view = root.AddComponent<CardExtensions>();
        GameObject* face = scene->CreateObject(FaceName, root.transform());
        face->AddComponent<ArrowInteract>();
        GameObject* outline = scene->CreateObject("Mod_Highlight", root.transform());
        view->Mod_Highlight = outline->AddComponent<SpriteRenderer>();
        view->Mod_Highlight->SetEnabled(false);
        view->Mod_Shimmer = scene->CreateObject("Mod_Shimmer", root.transform());
        view->Mod_Shimmer->SetActive(false);
        view->Mod_Shine = scene->CreateObject("Mod_Shine", root.transform());
        view->Mod_Shine->SetActive(false);
    }};
    return prefab;
}

std::vector<std::string> CardTemplate::SpriteNames() { return {}; }
std::vector<std::string> CardTemplate::SoundClips() { return {}; }
