#pragma once
// Creation of card objects from the card template.
#include "rules/CardDirection.h"
#include "rules/CardState.h"
#include "rules/Tag.h"

#include <glm/glm.hpp>
#include <memory>

class Card;
class GameObject;
class Transform;

class ObjectHelper {
public:
    // Instantiates the template under parent, tags it (unless None), places it at the world
    // position, turns it face up for Up, binds card and sets the view's state.
    static GameObject* CreateCard(Transform* parent, std::shared_ptr<Card> card, glm::vec3 position, CardDirection dir, Tag tag,
                                  CardState state);
};
