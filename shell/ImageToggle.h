#pragma once
// A one-of-many picker of images: a press on a child whose collider's tag contains
// "ImageSelectorItem" selects it (its colour, drawn on top); the others get the unselected colour.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <vector>

class ImageToggle : public Component {
public:
    Color SelectedColor = Color::white;
    Color UnselectedColor = Color::RGB(150, 150, 150);

    void Start() override;
    void Update() override;
    void Select(GameObject* item);
    [[nodiscard]] const std::vector<Ref<GameObject>>& Images() const { return images; }

private:
    std::vector<Ref<GameObject>> images; // the direct children, collected at start
};
