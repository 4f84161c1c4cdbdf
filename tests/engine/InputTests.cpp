/*
 * Checks the way from a screen point to the object that hears about it: camera projection, ray
 * tests against box colliders, and the pointer messages built on them. The tests build a fresh
 * headless world with a camera ten units in front of the z = 0 plane and place thin boxes or
 * interface elements before it. In the message tests, Recorder components append "name.Message" to
 * a shared log, which is cleared after set-up so that the comparison sees pointer messages alone.
 * The log is declared before the world because tear-down can still write to it.
 */
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/UIRect.h"
#include "tests/engine/Recorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {
// The tag is what makes this the main camera. Its distance of 10 is also the depth the tests below
// expect for points at z = 0.
Camera* MakeCamera(Scene& s, bool ortho)
{
    GameObject* o = s.CreateObject("Main Camera");
    o->tag = "MainCamera";
    o->transform()->localPosition = {0, 0, -10};
    auto* c = o->AddComponent<Camera>();
    c->orthographic = ortho;
    return c;
}

// A box centred on the given point, reaching 0.5 to either side and 0.7 up and down, and almost
// flat in z. The hit and miss points in the tests are chosen from these half sizes.
GameObject* MakeBox(Scene& s, const char* name, glm::vec3 at)
{
    GameObject* o = s.CreateObject(name);
    o->transform()->localPosition = at;
    o->AddComponent<BoxCollider>()->size = {1, 1.4f, 0.02f};
    return o;
}
} // namespace

TEST(Camera, ScreenAndWorldRoundTrip)
{
    for (bool ortho : {false, true}) {
        HeadlessWorld w;
        Screen::SetSize(1280, 720);
        Camera* cam = MakeCamera(w.scene(), ortho);
        const glm::vec3 points[] = {{0, 0, 0}, {3, -2, 0}, {-4.5f, 2.5f, 1}};
        for (glm::vec3 p : points) {
            const glm::vec3 s = cam->WorldToScreenPoint(p);
            // The z of a screen point carries its depth, which is what lets a perspective camera
            // find the way back to one world point.
            const glm::vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f) << ortho;
        }
        const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
        EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
        EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
        // Depth is measured from the camera: from z = -10 to z = 0 is 10.
        EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    }
}

TEST(Camera, ANarrowerViewRectShrinksThePicture)
{
    HeadlessWorld w;
    Screen::SetSize(1000, 1000);
    Camera* cam = MakeCamera(w.scene(), true);
    // The rect is in fractions of the screen: here it spans 200 to 800 of 1000 pixels in height,
    // so the middle stays at 500 while the aspect becomes 1000 / 600.
    cam->rect = {0.0f, 0.2f, 1.0f, 0.6f}; // bars above and below
    const glm::vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.y, 500.0f, 1e-3f);
    EXPECT_NEAR(cam->aspect(), 1000.0f / 600.0f, 1e-5f);
}

TEST(Physics, TheRayHitsTheNearestEnabledColliderOfAnActiveObject)
{
    HeadlessWorld w;
    Camera* cam = MakeCamera(w.scene(), false);
    GameObject* back = MakeBox(w.scene(), "back", {0, 0, 1});
    GameObject* front = MakeBox(w.scene(), "front", {0, 0, 0});
    // Aimed off centre but through both boxes: the ray passes x = 0.2 at the front box and 0.2 *
    // 11 / 10 = 0.22 at the back one. Taking the front box away must therefore reveal the back
    // one.
    const Ray ray = cam->ScreenPointToRay(glm::vec2(cam->WorldToScreenPoint({0.2f, 0.3f, 0})));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject(), front);
    EXPECT_NEAR(hit.point.x, 0.2f, 1e-3f);
    front->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject(), back);
    back->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    // a rotated box: turned a quarter about y it is seen edge on
    GameObject* turned = MakeBox(w.scene(), "turned", {3, 0, 0});
    turned->transform()->SetLocalEulerAngles({0, 90, 0});
    // At x = 3.4 the unturned box, covering 2.5 to 3.5, would be hit. Turned, it covers only 2.99
    // to 3.01 in x.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(glm::vec2(cam->WorldToScreenPoint({3.4f, 0, 0}))), hit));
}

TEST(Physics, EachRayTestSeesTheBoxesWhereTheirParentsHaveMovedSinceTheLastOne)
{
    HeadlessWorld w;
    Camera* cam = MakeCamera(w.scene(), false);
    GameObject* table = w.scene().CreateObject("table");
    GameObject* hand = w.scene().CreateObject("hand", table->transform());
    GameObject* left = MakeBox(w.scene(), "left", {-1, 0, 0});
    GameObject* right = MakeBox(w.scene(), "right", {1, 0, 0});
    left->transform()->SetParent(hand->transform(), false);
    right->transform()->SetParent(hand->transform(), false);
    // The same ray serves all three tests, so a changed answer can come only from the boxes having
    // moved.
    const Ray ray = cam->ScreenPointToRay(glm::vec2(cam->WorldToScreenPoint({1.0f, 0.0f, 0})));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject(), right);
    table->transform()->localPosition = {2, 0, 0}; // two levels up, set directly: left now stands at x = 1
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject(), left);
    // The hand now stands at x = 2, so the boxes centre on 1.9 and 2.1 and are 0.1 wide, far from
    // the ray at x = 1.
    hand->transform()->localScale = {0.1f, 0.1f, 1.0f}; // both shrink towards x = 2
    EXPECT_FALSE(Physics::Raycast(ray, hit));
}

TEST(Pointer, PressDragAndReleaseReachTheObjectUnderThePointer)
{
    std::vector<std::string> log;
    HeadlessWorld w;
    MakeCamera(w.scene(), false);
    GameObject* a = MakeBox(w.scene(), "a", {0, 0, 0});
    GameObject* b = MakeBox(w.scene(), "b", {3, 0, 0});
    a->AddComponent<Recorder>(&log, "a")->SetEnabled(false); // messages reach disabled handlers too
    b->AddComponent<Recorder>(&log, "b");
    log.clear();
    w.Frame();
    // The frame before this lets the components start, so no Start message is left to mix with the
    // pointer's.
    log.clear();
    w.PressAt({0, 0, 0});
    w.DragTo({3, 0, 0}, 2);
    // The expected log has the exit from a and the entry into b in separate steps, because
    // halfway, at x = 1.5, the pointer is over neither box. Released over b, a hears OnMouseUp but
    // no OnMouseUpAsButton.
    w.ReleaseAt({3, 0, 0});
    // the pressed object keeps the drag and the release; hover follows the pointer
    EXPECT_THAT(log,
                ElementsAre("a.OnMouseDown", "a.OnMouseDrag", "a.OnMouseEnter", "a.OnMouseDrag", "a.OnMouseExit", "a.OnMouseDrag",
                            "b.OnMouseEnter", "a.OnMouseUp"));
}

TEST(Pointer, AClickOnAnInterfaceElementWinsOverColliders)
{
    std::vector<std::string> log;
    HeadlessWorld w;
    Screen::SetSize(1280, 720);
    MakeCamera(w.scene(), false);
    GameObject* box = MakeBox(w.scene(), "box", {0, 0, 0});
    GameObject* button = w.scene().CreateObject("button");
    // In pixels, centred on (640, 360), which is where the world origin and so the box's middle
    // appears.
    button->AddComponent<UIRect>()->rect = {600, 340, 80, 40};
    box->AddComponent<Recorder>(&log, "box");
    button->AddComponent<Recorder>(&log, "button");
    w.Frame();
    log.clear();
    w.PressAt({0, 0, 0});
    w.ReleaseAt({0, 0, 0});
    // the element hides the box from the pointer: it takes the hover and the click
    EXPECT_THAT(log, ElementsAre("button.OnMouseEnter", "button.OnPointerClick"));
    // The button state must be released even though an element took the click.
    EXPECT_FALSE(Input::GetMouseButton());
}

TEST(Pointer, AnInterfaceElementOverAWorldObjectFollowsItAsTheCameraSeesIt)
{
    std::vector<std::string> log;
    HeadlessWorld w;
    Screen::SetSize(1280, 720);
    Camera* cam = MakeCamera(w.scene(), false);
    GameObject* behind = MakeBox(w.scene(), "behind", {2, 1, 0});
    behind->AddComponent<Recorder>(&log, "behind");
    GameObject* button = w.scene().CreateObject("button");
    button->transform()->localPosition = {2, 1, -2};
    button->transform()->localScale = {0.5f, 0.5f, 1.0f};
    button->AddComponent<UIRect>()->worldSize = {1.0f, 1.0f}; // 0.5 x 0.5 in the world
    button->AddComponent<Recorder>(&log, "button");
    w.Frame();
    log.clear();

    w.PressAt({2, 1, -2});
    w.ReleaseAt({2, 1, -2});
    EXPECT_THAT(log, ElementsAre("button.OnMouseEnter", "button.OnPointerClick"));
    log.clear();
    // beside the button (which covers x 2.19 to 2.81 of the box's plane) the box takes the press;
    // colliders never see the element
    w.PressAt({1.8f, 1, 0});
    w.ReleaseAt({1.8f, 1, 0});
    EXPECT_THAT(log, Contains("behind.OnMouseUpAsButton"));
    EXPECT_THAT(log, Not(Contains("button.OnPointerClick")));
    RaycastHit hit;
    // This hit is a narrow one: the ray through the button's centre reaches the box's front face
    // at x = 2 * 9.99 / 8 = 2.4975, just inside its edge at 2.5. Moving either object can turn it
    // into a miss.
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(w.ToScreen({2, 1, -2})), hit));
    EXPECT_EQ(hit.collider->gameObject(), behind);
    log.clear();

    // the camera moves: the area goes with the object on screen
    cam->transform()->localPosition = {1, 0, -10};
    // The same world point now falls elsewhere on the screen, outside the area the button covered
    // before, so an area kept from the earlier frames would miss this press.
    w.PressAt({2, 1, -2});
    w.ReleaseAt({2, 1, -2});
    EXPECT_THAT(log, Contains("button.OnPointerClick"));
    // and behind the camera it covers nothing
    button->transform()->localPosition = {2, 1, -12};
    // The camera stands at z = -10, so the button at -12 has no screen area, and the result is
    // empty rather than a mirrored rectangle.
    EXPECT_FALSE(button->GetComponent<UIRect>()->ScreenRect().has_value());
}

TEST(Pointer, ADestroyedPressedObjectIsForgotten)
{
    HeadlessWorld w;
    MakeCamera(w.scene(), false);
    GameObject* a = MakeBox(w.scene(), "a", {0, 0, 0});
    a->AddComponent<Recorder>();
    w.PressAt({0, 0, 0});
    // The object goes at the end of the next frame, while the button is still held down.
    w.scene().Destroy(a);
    w.Frame();
    w.ReleaseAt({0, 0, 0}); // nothing left to tell, and nothing breaks
    EXPECT_EQ(w.scene().Pointer().Pressed(), nullptr);
}
