/*
 * Checks that the whole board stays visible on screens of different shapes, and that the field of
 * view is widened only when needed. The scene test sets the screen size, builds a BoardWorld and
 * moves the camera to three standpoints. At each one it projects the corners of the board's
 * sprites into the picture, then casts rays back through the picture's corners onto the table. The
 * last test checks the field-of-view arithmetic without a scene.
 */
#include "board/MultiplayerExt.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "scene/BoardLayout.h"
#include "scene/BoardViewFit.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

class BoardOnEveryScreen : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The screen size is static and outlives each test, so it is put back for those that follow.
    void TearDown() override { Screen::SetSize(1280, 720); }
};

// every corner of the sprite's rectangle inside the picture
bool Seen(const Camera& cam, const SpriteRenderer& r)
{
    // Corners lie half a size from the centre in the sprite's own space; the matrix then adds the
    // object's position, rotation and scale. A size of 2 by 3 gives corners at x = ±1 and y =
    // ±1.5.
    const glm::mat4 m = r.transform()->localToWorldMatrix();
    for (float dx : {-0.5f, 0.5f})
        for (float dy : {-0.5f, 0.5f}) {
            const glm::vec3 v = cam.WorldToViewportPoint(glm::vec3(m * glm::vec4(dx * r.size.x, dy * r.size.y, 0, 1)));
            // Viewport coordinates run from 0 to 1 across the picture. A depth of 0 or less lies
            // behind the camera, where x and y could still look valid.
            if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1 || v.z <= 0) return false;
        }
    return true;
}

} // namespace

// From each of the camera's three standpoints, every piece of the board shows whole, and the
// table reaches past every edge of the picture.
TEST_P(BoardOnEveryScreen, EveryBoardPieceShowsWholeAndTheTableFillsTheView)
{
    Screen::SetSize(GetParam().width, GetParam().height);
    BoardWorld w;
    // Inactive objects are skipped below, so the two timers must be switched on to be checked.
    for (auto* timer : {w.ui().PlayerMultiplayer(), w.ui().EnemyMultiplayer()}) timer->gameObject()->SetActive(true);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    GameObject* table = w.scene().Find("Table");
    ASSERT_NE(table, nullptr);
    auto* tableArt = table->GetComponent<SpriteRenderer>();

    for (glm::vec3 at : {BoardLayout::CameraOverview, BoardLayout::CameraPlayerView, BoardLayout::CameraEnemyView}) {
        cam->transform()->SetPosition(at);
        w.Frame();
        int seen = 0;
        for (GameObject* o : w.scene().Objects()) {
            if (!o->activeInHierarchy() || o == table) continue;
            for (SpriteRenderer* r : o->GetComponents<SpriteRenderer>()) {
                // A result of 0 from rfind with start position 0 means that the sprite's name
                // begins with "board/".
                if (r->sprite.rfind("board/", 0) != 0 || r->sprite == "board/coin_tails") continue;
                EXPECT_TRUE(Seen(*cam, *r)) << o->name << " (" << r->sprite << ") from y = " << at.y;
                ++seen;
            }
        }
        // Guards against a loop that passes because it found hardly anything to check.
        EXPECT_GT(seen, 25);
        // the table, behind the board, covers the picture's corners
        const glm::mat4 toTable = glm::inverse(table->transform()->localToWorldMatrix());
        for (glm::vec2 corner : {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{0, 1}, glm::vec2{1, 1}}) {
            const glm::vec4 px = cam->PixelRect();
            // PixelRect holds the origin in x and y and the size in z and w, so corner (1, 0) is
            // the right end of the edge at y = px.y.
            const Ray ray = cam->ScreenPointToRay({px.x + corner.x * px.z, px.y + corner.y * px.w});
            // Distance along the ray to the table's plane, from origin.z + t * direction.z =
            // TableZ.
            const float t = (BoardLayout::TableZ - ray.origin.z) / ray.direction.z;
            const glm::vec3 local = glm::vec3(toTable * glm::vec4(ray.GetPoint(t), 1));
            EXPECT_LE(std::abs(local.x), tableArt->size.x * 0.5f) << corner.x << "," << corner.y;
            EXPECT_LE(std::abs(local.y), tableArt->size.y * 0.5f) << corner.x << "," << corner.y;
        }
    }
    // the table keeps its art's shape
    EXPECT_NEAR(tableArt->size.x / tableArt->size.y, 16.0f / 9.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(SupportedAspects, BoardOnEveryScreen,
                         ::testing::Values(ScreenCase{"4x3", 1024, 768}, ScreenCase{"16x10", 1280, 800},
                                           ScreenCase{"16x9", 1280, 720}, ScreenCase{"19x9", 1560, 720},
                                           ScreenCase{"portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardViewFit, WidensTheViewOnlyWhereTheBoardWouldNotFit)
{
    // Half the board's width and height. The tangent of half the view must reach the larger of 7 /
    // (aspect * 10) and (4 + travel) / 10, and never falls below the base view's tan 25°, about
    // 0.466. At 16:9 the needs are 0.394 and 0.4, so 50 degrees stays; at 4:3 the width needs
    // 0.525.
    const glm::vec2 half{7.0f, 4.0f};
    // wide enough and tall enough: the base view
    EXPECT_FLOAT_EQ(BoardViewFit::FieldOfViewFor(16.0f / 9.0f, 50.0f, half, 0.0f, 10.0f), 50.0f);
    // narrow: the width decides; tall board or travelling camera: the height decides
    EXPECT_NEAR(BoardViewFit::FieldOfViewFor(4.0f / 3.0f, 50.0f, half, 0.0f, 10.0f), glm::degrees(2 * std::atan(0.525f)), 1e-3f);
    // With a travel of 1 the height needs (4 + 1) / 10 = 0.5, more than the width's 7 / 20 = 0.35.
    EXPECT_NEAR(BoardViewFit::FieldOfViewFor(2.0f, 50.0f, half, 1.0f, 10.0f), glm::degrees(2 * std::atan(0.5f)), 1e-3f);
    // a degenerate picture keeps the base view
    EXPECT_FLOAT_EQ(BoardViewFit::FieldOfViewFor(0.0f, 50.0f, half, 0.0f, 10.0f), 50.0f);
}
