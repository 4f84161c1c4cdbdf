/*
 * Fits a 16:9 view into a screen that is too wide and then into one that is too tall. The screen
 * size is shared by the whole program, so the test puts the old one back.
 */
#include "engine/Camera.h"
#include "engine/Letterbox.h"
#include "engine/Screen.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

TEST(Letterbox, AWideScreenGetsBarsLeftAndRight)
{
    const int oldW = Screen::width, oldH = Screen::height;
    HeadlessWorld w;
    Screen::SetSize(2000, 900);
    Camera* camera = w.scene().CreateObject("cam")->AddComponent<Camera>();
    Letterbox* box = camera->gameObject()->AddComponent<Letterbox>();
    box->SetRatio(16, 9);
    // A height of 900 allows a width of 1600, which is 0.8 of 2000; the other 0.2 is split into
    // bars of 0.1. No frame has run, so SetRatio fits the view itself.
    EXPECT_FLOAT_EQ(camera->rect.width, 1600.0f / 2000.0f);
    EXPECT_FLOAT_EQ(camera->rect.x, 0.1f);
    EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9.0f);
    Screen::SetSize(900, 900); // the next frame refits: bars above and below
    w.Frame();
    EXPECT_FLOAT_EQ(camera->rect.height, 0.5625f);
    EXPECT_FLOAT_EQ(camera->rect.y, (1.0f - 0.5625f) / 2.0f);
    Screen::SetSize(oldW, oldH);
}
