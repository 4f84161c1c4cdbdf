#pragma once
// Switches its object's text on at creation (authored scenes keep it off while editing).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"

class EnableText : public Component {
public:
    void Awake() override
    {
        if (TextRenderer* t = gameObject()->GetComponent<TextRenderer>()) t->SetEnabled(true);
    }
};
