/*
 * Builds a canvas under a letterboxed camera and checks where elements land on screen and how
 * buttons and toggles answer clicks and keys. Positions start as canvas units from an anchor, pass
 * through any parent's scale and move, and end as pixels inside the 16:9 picture. The tests set
 * the screen size before building the world and run a frame before clicking, so the camera's view
 * is fitted by then. At 1280 x 720 one canvas unit is one pixel.
 */
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Letterbox.h"
#include "engine/Screen.h"
#include "engine/UIButton.h"
#include "engine/UIRect.h"
#include "engine/UIToggle.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

struct CanvasWorld {
    HeadlessWorld w;
    Canvas* canvas = nullptr;
    Letterbox* box = nullptr;

    explicit CanvasWorld(glm::vec2 anchor)
    {
        GameObject* cam = w.scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        box = cam->AddComponent<Letterbox>();
        box->SetRatio(16, 9);
        canvas = w.scene().CreateObject("Canvas")->AddComponent<Canvas>();
        canvas->anchor = anchor;
    }
    // Without a parent the element hangs directly on the canvas, so its position counts from the
    // anchor; with one it counts from the parent and takes on its scale.
    GameObject* Element(const std::string& name, glm::vec2 at, glm::vec2 size, Transform* parent = nullptr)
    {
        GameObject* o = w.scene().CreateObject(name, parent ? parent : canvas->transform());
        o->transform()->localPosition = {at, 0.0f};
        o->AddComponent<UIRect>()->size = size;
        return o;
    }
    // Press and release both arrive before the frame runs, so a click shorter than a frame has to
    // count.
    void ClickAt(glm::vec2 pixel)
    {
        w.scene().Pointer().PointerDown(pixel);
        w.scene().Pointer().PointerUp(pixel);
        w.Frame();
    }
};

} // namespace

TEST(Canvas, ElementsStayOnTheLetterboxedPictureWhateverTheScreensShape)
{
    // a 4:3 screen shows a 16:9 picture 1024 x 576 with bars above and below (96 px each)
    struct Case {
        int width, height;
        glm::vec2 anchor, at; // canvas units from the anchor
        glm::vec2 expectedCentre;
    };
    // The picture's scale is its width over 1280, so 1024 gives 0.8: 100 units become 80 px and 60
    // become 48. In the top left case the picture's top edge is 96 + 576 = 672, and 48 below it is
    // 624. On the 1920 wide screen the picture is 1280 wide and centred, so its right edge is at
    // 1600 and the button at 1540.
    for (const Case c :
         {Case{1280, 720, {0.5f, 0.5f}, {100, 0}, {640 + 100, 360}}, Case{1024, 768, {0.5f, 0.5f}, {100, 0}, {512 + 80, 384}},
          Case{1024, 768, {0.0f, 1.0f}, {60, -60}, {48, 96 + 576 - 48}},
          Case{1920, 720, {1.0f, 1.0f}, {-60, -60}, {(1920 + 1280) / 2.0f - 60, 720 - 60}}}) {
        Screen::SetSize(c.width, c.height);
        CanvasWorld cw(c.anchor);
        GameObject* button = cw.Element("button", c.at, {80, 40});
        int clicks = 0;
        button->AddComponent<UIButton>()->OnClick.AddListener([&] { ++clicks; });
        cw.w.Frame(); // the letterbox fits the camera
        const glm::vec4 r = *button->GetComponent<UIRect>()->ScreenRect();
        EXPECT_NEAR(r.x + r.z * 0.5f, c.expectedCentre.x, 0.5f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.y + r.w * 0.5f, c.expectedCentre.y, 0.5f) << c.width << "x" << c.height;
        cw.ClickAt(c.expectedCentre);
        // A whole height above the centre is half a height past the edge, so this click must not
        // count and the total stays at 1.
        cw.ClickAt(c.expectedCentre + glm::vec2(0, r.w)); // just off it
        EXPECT_EQ(clicks, 1) << c.width << "x" << c.height;
    }
}

TEST(Canvas, AParentsScaleAndMoveCarryItsElements)
{
    Screen::SetSize(1280, 720);
    CanvasWorld cw({0.5f, 0.5f});
    GameObject* panel = cw.Element("panel", {0, 0}, {400, 300});
    GameObject* child = cw.Element("child", {100, 0}, {50, 50}, panel->transform());
    // The child's offset of 100 and its size of 50 are both halved, to 50 and 25. The panel's own
    // move of 200 is not, because its scale applies to what is inside it.
    panel->transform()->localScale = glm::vec3(0.5f);
    panel->transform()->localPosition = {0, 200, 0};
    cw.w.Frame();
    const glm::vec4 r = *child->GetComponent<UIRect>()->ScreenRect();
    EXPECT_NEAR(r.x + r.z * 0.5f, 640 + 50, 0.5f);
    EXPECT_NEAR(r.y + r.w * 0.5f, 360 + 200, 0.5f);
    EXPECT_NEAR(r.z, 25, 0.5f);
}

TEST(UIToggle, AGroupKeepsOneOnAndTellsOfEachChange)
{
    Screen::SetSize(1280, 720);
    CanvasWorld cw({0.5f, 0.5f});
    auto* group = cw.w.scene().CreateObject("group")->AddComponent<UIToggleGroup>();
    std::vector<std::string> changes;
    UIToggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        // The toggles are 100 wide and 200 apart, so a click at one centre cannot reach a
        // neighbour.
        GameObject* o = cw.Element("t" + std::to_string(i), {static_cast<float>(i) * 200.0f, 0}, {100, 100});
        toggles[i] = o->AddComponent<UIToggle>();
        toggles[i]->SetGroup(group);
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs.
        toggles[i]->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    toggles[0]->SetIsOn(true);
    cw.w.Frame();
    cw.ClickAt({640 + 200, 360}); // the second
    // The old toggle reports going off before the new one reports coming on, so a listener never
    // hears of two being on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "1+"}));
    ASSERT_EQ(group->ActiveToggles().size(), 1u);
    EXPECT_EQ(group->ActiveToggles().front(), toggles[1]);
    cw.ClickAt({640 + 200, 360}); // the one that is on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(changes.size(), 3u);
}

TEST(UIButton, EnterOrSpaceClicksTheHighestSubmitTargetShown)
{
    Screen::SetSize(1280, 720);
    CanvasWorld cw({0.5f, 0.5f});
    std::vector<std::string> clicked;
    // All three share one place, so only the order can decide. The hidden one has the highest, 9,
    // but is inactive and must be passed over for the 5.
    for (const auto& [name, order] : {std::pair<std::string, int>{"low", 1}, {"high", 5}, {"hidden", 9}}) {
        GameObject* o = cw.Element(name, {0, 0}, {100, 100});
        o->GetComponent<UIRect>()->order = order;
        o->GetComponent<UIRect>()->submitTarget = true;
        o->AddComponent<UIButton>()->OnClick.AddListener([&clicked, n = name] { clicked.push_back(n); });
        if (name == "hidden") o->SetActive(false);
    }
    cw.w.Frame();
    // Return and Space give one click each and Escape gives none, hence two entries.
    for (KeyCode key : {KeyCode::Return, KeyCode::Space, KeyCode::Escape}) {
        cw.w.scene().Pointer().KeyDown(key);
        cw.w.Frame();
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"high", "high"}));
}
