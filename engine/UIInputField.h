#pragma once
// A text input field of the interface: what the player has typed, read by the form it belongs to.
#include <string>

#include "engine/Component.h"

class UIInputField : public Component {
public:
    std::string text;
};
