#include "board/ObjectHelper.h"

#include "board/CardExtensions.h"
#include "board/CardTemplate.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

GameObject* ObjectHelper::CreateCard(Transform* parent, std::shared_ptr<Card> card, glm::vec3 position, CardDirection dir,
                                     Tag tag, CardState state)
{
    Scene* scene = Scene::Active();
    GameObject* object = scene->Instantiate(CardTemplate::Prefab(), parent);
    if (tag != Tag::None) object->tag = ToString(tag);
    object->transform()->SetPosition(position);
    // the template shows its back; its face is half a turn about Y away, the way cards flip
    if (dir == CardDirection::Up) object->transform()->Rotate({0.0f, 180.0f, 0.0f});
    if (CardExtensions* view = object->GetComponent<CardExtensions>()) {
        view->UpdateCardDisplay(std::move(card), nullptr, true);
        view->State = state;
    }
    return object;
}
