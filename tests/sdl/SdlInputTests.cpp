/*
 * Checks the way from SDL events to the calls a game object receives. A test pushes made-up mouse
 * or finger events onto SDL's queue, Pump hands them to an SdlPointer that updates the scene's
 * Input, and the next Frame turns that state into OnMouse calls, which a Recorder beside the
 * collider keeps. The order push, pump, frame matters, as an event has no effect on objects before
 * the frame runs. The last test checks the coordinate mapping by itself, without the queue.
 */
#include "engine/BoxCollider.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/sdl/SdlPointer.h"
#include "engine/sdl/SdlSystem.h"
#include "tests/engine/Recorder.h"
#include "tests/sdl/DrawWorld.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Keeps the names that begin with OnMouse, in the order they came; rfind at position 0 is a test
// for the prefix.
std::vector<std::string> PointerCalls(const Recorder* r)
{
    std::vector<std::string> out;
    for (const std::string& s : r->own)
        if (s.rfind("OnMouse", 0) == 0) out.push_back(s);
    return out;
}

class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before Start, because SDL picks its video driver when it is initialised.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(SdlSystem::Start(true));
        // The queue belongs to the whole process, so events from start-up or an earlier test are
        // thrown away first.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // what SDL's queue holds goes through the pointer, as the window's loop does it
    static void Pump(SdlPointer& pointer, Input& input)
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) pointer.Handle(e, input);
    }
    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union in which motion and button events lay out their fields differently,
        // so the position must be written through the member that fits the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        // SDL copies the event into its queue, so a caller may reuse or drop its own.
        SDL_PushEvent(&e);
    }
};

} // namespace

TEST_F(SdlEvents, MouseEventsReachTheColliderUnderThePointer)
{
    DrawWorld w(320, 180);
    Screen::SetSize(320, 180);
    GameObject* card = w.scene().CreateObject("card");
    card->transform()->localPosition = {2, 1, 0};
    card->AddComponent<BoxCollider>()->size = {1.6f, 2.2f, 0.02f};
    auto* rec = card->AddComponent<Recorder>();
    // Window and output sizes are equal here, so one window point is one pixel.
    SdlPointer pointer({320, 180}, {320, 180});
    const glm::vec3 s = w.camera->WorldToScreenPoint({2, 1, 0});
    const int x = static_cast<int>(s.x), y = 180 - static_cast<int>(s.y); // SDL counts rows from the top
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    Pump(pointer, w.scene().Pointer());
    w.Frame();
    // Moves 2 rows down in SDL's terms, which lowers the game's y by 2, as checked below. The card
    // is still under the pointer, so the release counts as a click.
    PushMouse(SDL_MOUSEMOTION, x + 3, y + 2);
    Pump(pointer, w.scene().Pointer());
    w.Frame();
    EXPECT_NEAR(Input::mousePosition().x, static_cast<float>(x + 3), 0.01f);
    EXPECT_NEAR(Input::mousePosition().y, static_cast<float>(180 - y - 2), 0.01f);
    PushMouse(SDL_MOUSEBUTTONUP, x + 3, y + 2);
    Pump(pointer, w.scene().Pointer());
    w.Frame();
    // These three frames give two drags; the touch test below runs two frames and gets one.
    EXPECT_THAT(PointerCalls(rec),
                ElementsAre("OnMouseDown", "OnMouseDrag", "OnMouseEnter", "OnMouseDrag", "OnMouseUp", "OnMouseUpAsButton"));
}

TEST_F(SdlEvents, APressBesideTheColliderReachesNothing)
{
    DrawWorld w(320, 180);
    Screen::SetSize(320, 180);
    GameObject* card = w.scene().CreateObject("card");
    card->transform()->localPosition = {2, 1, 0};
    card->AddComponent<BoxCollider>()->size = {1.6f, 2.2f, 0.02f};
    auto* rec = card->AddComponent<Recorder>();
    SdlPointer pointer({320, 180}, {320, 180});
    // Row 170 from the top is 10 above the bottom, so the press lands in the lower left corner,
    // while the card lies up and right of the centre.
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 170);
    PushMouse(SDL_MOUSEBUTTONUP, 10, 170);
    Pump(pointer, w.scene().Pointer());
    w.Frame();
    EXPECT_TRUE(PointerCalls(rec).empty());
}

TEST_F(SdlEvents, TouchesDriveThePointerOnceAndMouseCopiesOfThemAreIgnored)
{
    DrawWorld w(320, 180);
    Screen::SetSize(320, 180);
    GameObject* card = w.scene().CreateObject("card");
    // The card stays at the origin, which the camera shows at the middle of the screen.
    card->AddComponent<BoxCollider>()->size = {1.6f, 2.2f, 0.02f};
    auto* rec = card->AddComponent<Recorder>();
    SdlPointer pointer({320, 180}, {320, 180});
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, so 0.5 and 0.5 mean the point 160,
    // 90.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    SDL_PushEvent(&e);
    // SDL can report a touch a second time as a mouse event marked with this id. Taking both would
    // press twice.
    PushMouse(SDL_MOUSEBUTTONDOWN, 160, 90, SDL_TOUCH_MOUSEID);
    e.type = SDL_FINGERDOWN; // a second finger does not press again
    e.tfinger.fingerId = 8;
    SDL_PushEvent(&e);
    Pump(pointer, w.scene().Pointer());
    w.Frame();
    e.type = SDL_FINGERUP;
    // Finger 8 is still down, yet the release must go through, because finger 7 is the one that
    // pressed.
    e.tfinger.fingerId = 7;
    SDL_PushEvent(&e);
    Pump(pointer, w.scene().Pointer());
    w.Frame();
    EXPECT_THAT(PointerCalls(rec), ElementsAre("OnMouseDown", "OnMouseDrag", "OnMouseEnter", "OnMouseUp", "OnMouseUpAsButton"));
}

TEST(SdlPointerMapping, WindowPointsBecomeOutputPixelsFromTheBottomLeft)
{
    SdlPointer p({640, 360}, {1280, 720}); // a high-density screen: two pixels per point
    // Each point is two pixels: x is 100 x 2 = 200, and y is 50 x 2 = 100 from the top, which is
    // 720 - 100 = 620 from the bottom.
    const glm::vec2 s = p.ToScreen(100, 50);
    EXPECT_FLOAT_EQ(s.x, 200.0f);
    EXPECT_FLOAT_EQ(s.y, 620.0f);
}
