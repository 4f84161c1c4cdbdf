/*
 * Runs the coin flip on a simulated board and checks how far the coin turns, that it comes toward
 * the viewer, which face it lands on and when HasFlipped turns true. Each test builds its own
 * BoardWorld and takes the coin from the UIManager. The scene keeps the coin hidden, so the flip
 * tests go through ShownCoin, which activates it before Flip is called. Delays are measured on the
 * world's clock.
 */
#include "board/CoinFlipAnimation.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "scene/BoardLayout.h"
#include "tests/support/BoardWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

// The coin of the Game scene, shown as the coin phase shows it.
CoinFlipAnimation& ShownCoin(BoardWorld& w)
{
    CoinFlipAnimation* coin = w.ui().Coin();
    if (!coin) throw std::logic_error("no coin");
    coin->gameObject()->SetActive(true);
    return *coin;
}

// A one-sided face is seen when its front (-z side) points at the camera.
bool Seen(Transform* face)
{
    // 0.999 is the cosine of about 2.6 degrees, so a face counts as seen when it is almost square
    // to the z axis.
    return face->forward().z > 0.999f;
}

float AngleBetween(glm::quat a, glm::quat b)
{
    // q and -q are the same rotation, hence the abs. The min keeps a dot product rounded just
    // above 1 from making acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

struct FlipCase {
    bool heads;
    int halfTurns;
    double landsAfter; // seconds until HasFlipped
    const char* shownFace;
    const char* hiddenFace;
};

class CoinFlip : public ::testing::TestWithParam<FlipCase> { };

} // namespace

TEST_P(CoinFlip, SpinsItsHalfTurnsLandsOnItsFaceAndReportsAfterTheShowingDelay)
{
    const FlipCase c = GetParam();
    BoardWorld w;
    CoinFlipAnimation& coin = ShownCoin(w);
    Transform* t = coin.transform();
    t->SetLocalEulerAngles({180.0f, 0.0f, 0.0f}); // wherever the last flip left it
    const glm::vec3 rest = t->localPosition;

    coin.Flip(c.heads);
    EXPECT_FALSE(coin.HasFlipped());
    const double start = w.Now();
    float turned = 0.0f, nearest = rest.z;
    glm::quat last = t->localRotation;
    // Stops 0.05 s early; the Advance(0.1) below then ends about 0.05 s late, which brackets the
    // moment of landing.
    while (w.Now() - start < c.landsAfter - 0.05) {
        w.Frame();
        // Summed frame by frame, because the end pose alone cannot tell six half turns from none.
        turned += AngleBetween(last, t->localRotation);
        last = t->localRotation;
        nearest = std::min(nearest, t->localPosition.z);
        ASSERT_FALSE(coin.HasFlipped()) << "at " << w.Now() - start;
    }
    EXPECT_NEAR(turned, 180.0f * static_cast<float>(c.halfTurns), 1.0f);
    EXPECT_LT(nearest, rest.z - 1.0f); // lifted toward the viewer on the way
    w.Advance(0.1);
    EXPECT_TRUE(coin.HasFlipped());

    EXPECT_NEAR(t->localPosition.z, rest.z, 1e-4);
    EXPECT_TRUE(Seen(t->Find(c.shownFace))) << c.shownFace;
    EXPECT_FALSE(Seen(t->Find(c.hiddenFace))) << c.hiddenFace;
}

// An even number of half turns ends on the starting face and an odd number on the other, so six
// and seven fit a flip that begins with Heads up.
INSTANTIATE_TEST_SUITE_P(HeadsAndTails, CoinFlip,
                         ::testing::Values(FlipCase{true, 6, 2.7, "Heads", "Tails"}, FlipCase{false, 7, 2.9, "Tails", "Heads"}));

TEST(CoinFlipAgain, ANewFlipDuringAFlipRestartsTheWaitAndKeepsTheRestingPlace)
{
    BoardWorld w;
    CoinFlipAnimation& coin = ShownCoin(w);
    const glm::vec3 rest = coin.transform()->localPosition;
    coin.Flip(false);
    w.Advance(1.0);
    coin.Flip(true);
    w.Advance(2.6); // the first flip would have reported at 2.9
    EXPECT_FALSE(coin.HasFlipped());
    // Now 2.8 s after the second flip, just past the 2.7 s that heads takes.
    w.Advance(0.2);
    EXPECT_TRUE(coin.HasFlipped());
    // The second flip began in mid-air; taking that height as the resting place would leave the
    // coin displaced.
    EXPECT_NEAR(glm::distance(coin.transform()->localPosition, rest), 0.0f, 1e-4);
    EXPECT_TRUE(Seen(coin.transform()->Find("Heads")));
}

TEST(CoinFlipScene, TheCoinWaitsHiddenInTheMiddleOfTheBoard)
{
    BoardWorld w;
    CoinFlipAnimation* coin = w.ui().Coin();
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(coin->transform()->position(), BoardLayout::CoinPosition);
    EXPECT_TRUE(Seen(coin->transform()->Find("Heads")));
}
