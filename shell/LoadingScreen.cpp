/*
 * LoadScene starts the load and keeps its operation, which Update then polls each frame to redraw
 * the bar and the text.
 */
#include "shell/LoadingScreen.h"

#include <cmath>
#include <fmt/format.h>

void LoadingScreen::LoadScene(const std::string& name)
{
    operation = SceneManager::LoadSceneAsync(name);
    Show(0.0f);
}

void LoadingScreen::Update()
{
    if (operation) Show(operation->progress);
}

void LoadingScreen::Show(float progress)
{
    if (GameObject* barObject = Bar.Get()) {
        Transform* bar = barObject->transform();
        // The left edge is measured once, before the bar is first moved; later its position
        // already includes the progress offset.
        if (!measured) {
            barLeft = bar->localPosition.x - BarWidth * 0.5f;
            measured = true;
        }
        bar->localScale.x = std::max(progress, 0.001f);
        // The centre shifts by half the filled width to hold the left edge still: with BarWidth 1
        // and progress 0.4 it sits 0.2 right of barLeft.
        bar->localPosition.x = barLeft + BarWidth * progress * 0.5f;
    }
    if (TextRenderer* label = Label.Get()) label->text = fmt::format("Loading {0}%", static_cast<int>(std::lround(progress * 100.0f)));
}
