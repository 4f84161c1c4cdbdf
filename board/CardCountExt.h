#pragma once
// A deck's count display: the drawn pile under the deck (three pieces) and the number of cards.
#include "engine/Component.h"
#include "engine/Ref.h"

class GameObject;
class TextRenderer;

class CardCountExt : public Component {
public:
    Ref<GameObject> DeckUI_Top;    // shown above 3 cards
    Ref<GameObject> DeckUI_Middle; // above 4
    Ref<GameObject> DeckUI_Bottom; // above 5
    Ref<TextRenderer> Count;
};
