#pragma once
// The developer switch --screen NAME: once the title is up, opens a screen by pressing the
// controls a player would press ("title" opens nothing more, "settings" presses the settings
// button). Later screens add their rows to the table.
#include "engine/Component.h"

#include <string>
#include <vector>

class Scene;
class UIRect;

class ScreenOpener : public Component {
public:
    std::string ScreenName = "title";

    [[nodiscard]] static const std::vector<std::string>& Names();
    [[nodiscard]] static bool Known(const std::string& name);
    // Clicks an interface element, found by its object's name, at the centre of its area: a press
    // and a release queued for the scene's next frame. False when it is not shown.
    static bool Click(Scene& scene, const std::string& objectName);
    static bool ClickArea(Scene& scene, const UIRect& area);

    void Update() override;
    [[nodiscard]] bool Done() const { return done; }

private:
    bool done = false;
    bool following = false; // the screen's follow-up taps go on
};
