#pragma once
// Switches its object's sprite on at creation (authored scenes keep it off while editing).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

class EnableImage : public Component {
public:
    void Awake() override
    {
        if (SpriteRenderer* r = gameObject()->GetComponent<SpriteRenderer>()) r->SetEnabled(true);
    }
};
