/*
 * Checks how a window's aspect ratio is snapped to 4:3, 16:10 or 16:9 and how the camera is boxed
 * to fit. The first test calls the static mapping directly; the others build a small world, change
 * the global screen size and step frames, then read the result from the log and the camera's rect.
 * The screen size is shared static state, so the fixture puts it back when it goes.
 */
#include "engine/Camera.h"
#include "engine/Letterbox.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "shell/ScreenSizeManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct ScreenRestore {
    int w = Screen::width, h = Screen::height;
    ~ScreenRestore() { Screen::SetSize(w, h); }
};

struct FittedWorld {
    // Declared first, so it captures the old size before the constructor body sets a new one, and
    // is destroyed last, after the world.
    ScreenRestore restore;
    HeadlessWorld w;
    Camera* camera = nullptr;
    Letterbox* box = nullptr;
    ScreenSizeManager* fit = nullptr;
    explicit FittedWorld(int width, int height)
    {
        Screen::SetSize(width, height);
        GameObject* o = w.scene().CreateObject("Main Camera");
        o->tag = "MainCamera";
        camera = o->AddComponent<Camera>();
        box = o->AddComponent<Letterbox>();
        fit = o->AddComponent<ScreenSizeManager>();
        // Both references are set by hand before a test runs its first frame, which is when the
        // fit is made.
        fit->TargetCamera = camera;
        fit->TargetCameraRatio = box;
    }
};

} // namespace

TEST(ScreenSizeManager, EachAspectTakesTheNearestSupportedRatio)
{
    struct Case {
        float aspect;
        float locked;
        int w;
        int h;
    };
    // The limits lie halfway between neighbouring ratios: (1.3333 + 1.6) / 2 = 1.4667 and (1.6 +
    // 1.7778) / 2 = 1.6889. The last row is far wider than 16:9 and still takes 16:9, the widest
    // on offer.
    const Case cases[] = {
        {1.0f, 1.3333334f, 4, 3},
        {1.3333334f, 1.3333334f, 4, 3},
        {1.4666666f, 1.3333334f, 4, 3},
        {1.4666667f, 1.6f, 16, 10}, // the lower bound takes 16:10
        {1.6f, 1.6f, 16, 10},
        {1.6888889f, 1.6f, 16, 10}, // and so does the upper one
        {1.6888890f, 1.7777778f, 16, 9},
        {2.1666667f, 1.7777778f, 16, 9},
    };
    for (const Case& c : cases) {
        const ScreenSizeManager::Fit f = ScreenSizeManager::FitFor(c.aspect);
        EXPECT_EQ(f.lockedSupportedAspect, c.locked) << c.aspect;
        EXPECT_EQ(f.ratioWidth, c.w) << c.aspect;
        EXPECT_EQ(f.ratioHeight, c.h) << c.aspect;
    }
}

TEST(ScreenSizeManager, TheFirstFrameLogsTheAspectAndLetterboxesTheCamera)
{
    FittedWorld f(1024, 768); // 4:3 screen
    f.w.Frame();
    EXPECT_TRUE(Log::Contains("Camera Aspect: 1.3333334"));
    EXPECT_TRUE(Log::Contains("Updated Camera Ratio 4:3 - (4, 3)"));
    EXPECT_FLOAT_EQ(f.fit->LockedSupportedAspect(), 1.3333334f);
    EXPECT_FLOAT_EQ(f.camera->rect.width, 1.0f);
    EXPECT_FLOAT_EQ(f.camera->rect.height, 1.0f);
}

TEST(ScreenSizeManager, AResizeRefitsOnTheNextFrameAndAnUnchangedAspectDoesNot)
{
    FittedWorld f(1280, 720);
    f.w.Frame();
    EXPECT_EQ(Log::Count("Updated Camera Ratio 16:9 - (16, 9)"), 1);
    f.w.Frames(3);
    EXPECT_EQ(Log::Count("Updated Camera Ratio"), 1);

    Screen::SetSize(1000, 1000); // a square window: 4:3 with bars above and below
    f.w.Frame();
    EXPECT_TRUE(Log::Contains("Updated Camera Ratio 4:3 - (4, 3)"));
    EXPECT_FLOAT_EQ(f.camera->rect.width, 1.0f);
    // At full width a 4:3 picture is 1000 / (4/3) = 750 high, so 0.75 of the window, with (1 -
    // 0.75) / 2 = 0.125 left below it.
    EXPECT_FLOAT_EQ(f.camera->rect.height, 0.75f);
    EXPECT_FLOAT_EQ(f.camera->rect.y, 0.125f);
    EXPECT_FLOAT_EQ(f.camera->aspect(), 4.0f / 3.0f);

    Screen::SetSize(1000, 1000 * 10 / 16); // the forced rect must not hide a later resize
    f.w.Frame();
    EXPECT_TRUE(Log::Contains("Updated Camera Ratio 16:10 - (16, 10)"));
    EXPECT_FLOAT_EQ(f.camera->rect.width, 1.0f);
    EXPECT_FLOAT_EQ(f.camera->rect.height, 1.0f);
    // One refit for each of the three sizes, none extra.
    EXPECT_EQ(Log::Count("Updated Camera Ratio"), 3);
}
