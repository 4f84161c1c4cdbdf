#pragma once
// On a hand slot: the drawing order of a card resting there.
#include "engine/Component.h"

class CardExtensionsBaseSortOrder : public Component {
public:
    int BaseSortOrder = 0;
};
