#pragma once
// The display the first scene shows while it loads another: a bar that fills with the load's
// progress and a line of text.
#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "engine/TextRenderer.h"
#include "engine/GameObject.h"

#include <memory>
#include <string>

class LoadingScreen : public Component {
public:
    Ref<GameObject> Bar;           // scaled along X from 0 to 1 with the progress
    float BarWidth = 1.0f;        // the bar's full width, in its parent's units; it grows from the left
    Ref<TextRenderer> Label;      // "Loading… 40%"

    void LoadScene(const std::string& name);
    void Update() override;
    [[nodiscard]] float Progress() const { return operation ? operation->progress : 0.0f; }

private:
    void Show(float progress);
    std::shared_ptr<const AsyncOperation> operation;
    float barLeft = 0.0f;
    bool measured = false;
};
