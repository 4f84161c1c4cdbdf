/*
 * Checks tweens and sequences by moving a world's clock and reading the card's transform, colours
 * or callback times. A tween starts playing once it is made, unless it is put into a sequence,
 * which then decides when it runs. Most tests use Advance, which goes in sixtieths of a second, so
 * callback times are compared with one frame of slack. Where an exact fraction of a tween matters,
 * a few frames of chosen length are run instead.
 */
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {
constexpr double Frame = 1.0 / 60.0;

// The order of the members matters: card is created in w, and t is taken from card, so each must
// be initialised after the one above.
struct TweenWorld : ::testing::Test {
    HeadlessWorld w;
    GameObject* card = w.scene().CreateObject("card");
    Transform* t = card->transform();
};
} // namespace

TEST_F(TweenWorld, AMoveInsertedAtAnOffsetEndsAtOffsetPlusDuration)
{
    std::vector<double> completedAt;
    auto seq = Tweens::NewSequence();
    seq->Insert(0.4f, Tweens::Move(t, {5, 0, 0}, 0.5f));
    seq->OnComplete([&] { completedAt.push_back(w.Now()); });
    // The move covers 0.4 to 0.9 s. The clock is read at 0.38, before it; at 0.65, inside it; and
    // one frame past 0.9.
    w.Advance(0.38);
    EXPECT_FLOAT_EQ(t->position().x, 0.0f); // nothing moves before its time
    w.Advance(0.27);
    EXPECT_GT(t->position().x, 0.0f);
    EXPECT_LT(t->position().x, 5.0f);
    w.Advance(0.25 + Frame);
    EXPECT_FLOAT_EQ(t->position().x, 5.0f);
    ASSERT_EQ(completedAt.size(), 1u);
    EXPECT_NEAR(completedAt[0], 0.9, Frame + 1e-9);
    EXPECT_FALSE(seq->IsActive()); // finished sequences are let go
}

TEST_F(TweenWorld, CallbacksFireOnceAtTheirTimesInOrder)
{
    std::vector<std::pair<int, double>> fired;
    auto seq = Tweens::NewSequence();
    // Added out of order on purpose: the time decides which callback fires first, not the order of
    // insertion.
    seq->InsertCallback(0.3f, [&] { fired.push_back({2, w.Now()}); });
    seq->InsertCallback(0.0f, [&] { fired.push_back({1, w.Now()}); });
    seq->InsertCallback(1.0f, [&] { fired.push_back({3, w.Now()}); });
    w.Advance(2.0);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].first, 1);
    EXPECT_NEAR(fired[0].second, Frame, 1e-9); // a sequence made between frames starts with the next one
    EXPECT_EQ(fired[1].first, 2);
    EXPECT_NEAR(fired[1].second, 0.3, Frame + 1e-9);
    EXPECT_EQ(fired[2].first, 3);
    EXPECT_NEAR(fired[2].second, 1.0, Frame + 1e-9);
}

TEST_F(TweenWorld, AppendedTweensChainFromWhereThePreviousEnded)
{
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::Move(t, {1, 0, 0}, 0.2f));
    seq->Append(Tweens::Move(t, {1, 2, 0}, 0.2f));
    // Join starts together with the tween appended last, so it adds no length: 0.2 + 0.2 stays
    // 0.4.
    seq->Join(Tweens::Scale(t, {2, 2, 2}, 0.2f));
    EXPECT_FLOAT_EQ(seq->Duration(), 0.4f);
    w.Advance(0.3);
    EXPECT_FLOAT_EQ(t->position().x, 1.0f); // the second move starts from the first one's end
    EXPECT_GT(t->position().y, 0.0f);
    w.Advance(0.2);
    EXPECT_EQ(t->position(), glm::vec3(1, 2, 0));
    EXPECT_EQ(t->localScale, glm::vec3(2, 2, 2));
}

TEST_F(TweenWorld, KillingStopsMovesAndCallbacks)
{
    bool called = false, completed = false;
    auto seq = Tweens::NewSequence();
    seq->Insert(0.0f, Tweens::Move(t, {10, 0, 0}, 1.0f));
    seq->InsertCallback(0.8f, [&] { called = true; });
    seq->OnComplete([&] { completed = true; });
    w.Advance(0.5);
    const float x = t->position().x;
    // A plain Kill leaves the card where it is and does not report completion.
    seq->Kill();
    w.Advance(1.0);
    EXPECT_FLOAT_EQ(t->position().x, x);
    EXPECT_FALSE(called);
    EXPECT_FALSE(completed);
}

TEST_F(TweenWorld, KillWithCompleteJumpsToTheEnd)
{
    bool completed = false;
    auto move = Tweens::Move(t, {3, 0, 0}, 1.0f);
    move->OnComplete([&] { completed = true; });
    w.Advance(0.1);
    // With true, the end position is set and OnComplete runs inside this call, with no further
    // frame needed.
    move->Kill(true);
    EXPECT_FLOAT_EQ(t->position().x, 3.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenWorld, ATweenEndsQuietlyWhenItsTargetIsDestroyed)
{
    bool completed = false;
    auto move = Tweens::Move(t, {3, 0, 0}, 1.0f);
    move->OnComplete([&] { completed = true; });
    auto seq = Tweens::NewSequence();
    // The empty callback gives the sequence a length of 0.5 s, so it is still playing when the
    // card is destroyed at 0.2 s. It has no target of its own, and SetLink ties it to the card.
    seq->InsertCallback(0.5f, [] {});
    seq->SetLink(card);
    w.Advance(0.2);
    w.scene().Destroy(card);
    w.Advance(1.5);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(seq->IsActive());
    EXPECT_FALSE(completed);
    // Neither the tween nor the linked sequence may remain in the scene's list after the target is
    // gone.
    EXPECT_EQ(w.scene().Tweens().PlayingCount(), 0);
}

TEST_F(TweenWorld, LinearEaseOnRequestDefaultEaseOtherwise)
{
    GameObject* other = w.scene().CreateObject("other");
    Tweens::Move(t, {1, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    Tweens::Move(other->transform(), {1, 0, 0}, 1.0f);
    // Two frames of 0.25 s reach the halfway point exactly; one of 0.5 s would be cut to a third
    // of a second.
    w.runner().Frame(0.25);
    w.runner().Frame(0.25);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(other->transform()->position().x, Evaluate(DefaultEase, 0.5f), 1e-5f);
    // At half time the default ease is already ahead of the linear 0.5.
    EXPECT_GT(other->transform()->position().x, 0.5f);
}

TEST_F(TweenWorld, AdditiveTurnsGoTheWholeWayAboutTheOwnAxis)
{
    t->SetLocalEulerAngles({0, 0, 30});
    // A full turn ends in the pose it began with, so blending between the two poses would not move
    // at all. The angle itself has to run from 0 to 360.
    Tweens::RotateAdd(t, {0, 360, 0}, 1.0f)->SetEase(Ease::Linear);
    w.runner().Frame(0.25);
    w.runner().Frame(0.25);
    const glm::vec3 f = t->localRotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.z, -1.0f, 1e-4f); // half of a full turn: facing away
    w.runner().Frame(0.3);
    w.runner().Frame(0.3);
    // After 1.1 s the turn is over and the starting tilt of 30 degrees about z is back.
    EXPECT_NEAR(std::abs(glm::dot(t->localRotation, EulerToQuat({0, 0, 30}))), 1.0f, 1e-5f);
}

TEST_F(TweenWorld, LoopsRewindToTheStartEachTime)
{
    int laps = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::MoveLocal(t, {0, 1, 0}, 0.5f));
    seq->AppendCallback([&] { ++laps; });
    // Three is the total number of passes, the first included.
    seq->SetLoops(3, LoopType::Restart);
    // At 0.75 s the first pass of 0.5 s is done and the second is halfway; the last ends at 1.5 s.
    w.Advance(0.75);
    EXPECT_EQ(laps, 1);
    EXPECT_LT(t->localPosition.y, 1.0f); // started again from the bottom
    w.Advance(1.0);
    EXPECT_EQ(laps, 3);
    EXPECT_FLOAT_EQ(t->localPosition.y, 1.0f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenWorld, PunchesAndShakesComeBackToWhereTheyStarted)
{
    t->localPosition = {1, 1, 0};
    Tweens::PunchPosition(t, {0, 0.5f, 0}, 0.4f);
    Tweens::ShakeRotation(t, 0.4f, {0, 0, 20});
    // Halfway through the 0.4 s the card must be off its starting place; the next 0.3 s go past
    // the end.
    w.Advance(0.2);
    EXPECT_NE(t->localPosition, glm::vec3(1, 1, 0));
    w.Advance(0.3);
    EXPECT_NEAR(glm::length(t->localPosition - glm::vec3(1, 1, 0)), 0.0f, 1e-5f);
    // A w of 1 or -1 means no rotation.
    EXPECT_NEAR(std::abs(t->localRotation.w), 1.0f, 1e-5f);
}

TEST_F(TweenWorld, AShakeWithoutFadeOutKeepsItsStrengthToTheEnd)
{
    float lateFaded = 0, lateFull = 0;
    for (bool fade : {true, false}) {
        // Both shakes must begin from the same unturned pose, since the measured angle is the
        // distance from it.
        t->localRotation = glm::quat(1, 0, 0, 0);
        Tweens::ShakeRotation(t, 1.0f, {0, 0, 40}, 10, fade);
        float late = 0;
        for (int i = 0; i < 60; ++i) {
            w.Frame();
            // Keeps the largest angle seen in the last ten of the 60 frames, since in a single
            // frame a shake may be passing through zero.
            if (i >= 50) late = std::max(late, glm::degrees(glm::angle(t->localRotation)));
        }
        (fade ? lateFaded : lateFull) = late;
        w.Advance(0.2);
        EXPECT_NEAR(std::abs(t->localRotation.w), 1.0f, 1e-5f);
    }
    EXPECT_GT(lateFull, 2.0f * lateFaded);
}

TEST_F(TweenWorld, PathsPauseAndRestart)
{
    // From the origin the two legs are 1 long each, so half of the length is the corner at
    // (1,0,0).
    auto path = Tweens::Path(t, {{1, 0, 0}, {1, 1, 0}}, 1.0f);
    path->SetEase(Ease::Linear).SetAutoKill(false);
    w.Advance(0.5);
    EXPECT_NEAR(t->position().x, 1.0f, 0.05f); // half the length: the corner
    path->Pause();
    const glm::vec3 held = t->position();
    w.Advance(0.5);
    EXPECT_EQ(t->position(), held);
    path->Restart();
    // Restart puts the card back at once, before a frame has run, and also ends the pause, as the
    // finished path below shows.
    EXPECT_EQ(t->position(), glm::vec3(0, 0, 0));
    w.Advance(1.1);
    EXPECT_EQ(t->position(), glm::vec3(1, 1, 0));
}

TEST_F(TweenWorld, FadesChangeOnlyAlpha)
{
    auto* s = card->AddComponent<SpriteRenderer>();
    s->color = {1, 0, 0, 1};
    // Fade leaves red as it was and moves only alpha, while ColorTo below brings the other sprite
    // to the full target colour.
    Tweens::Fade(s, 0.0f, 0.3f);
    auto* s2 = w.scene().CreateObject("b")->AddComponent<SpriteRenderer>();
    Tweens::ColorTo(s2, {0, 0, 1, 0.5f}, 0.3f);
    w.Advance(0.4);
    EXPECT_EQ(s->color, (Color{1, 0, 0, 0}));
    EXPECT_EQ(s2->color, (Color{0, 0, 1, 0.5f}));
}

TEST_F(TweenWorld, KillByTargetFindsEveryTweenOfTheObject)
{
    Tweens::Move(t, {1, 0, 0}, 1.0f);
    Tweens::Scale(t, {2, 2, 2}, 1.0f);
    EXPECT_TRUE(w.scene().Tweens().IsTweening(card));
    // Both tweens were made on the transform but are found through its object; the result is the
    // number killed.
    EXPECT_EQ(w.scene().Tweens().Kill(card), 2);
    w.Advance(1.0);
    // No frame ran before the kill, so the card has not left the origin.
    EXPECT_EQ(t->position(), glm::vec3(0, 0, 0));
}
