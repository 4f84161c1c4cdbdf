#include "engine/GameObject.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

BoneKey Key(float time, float rotation, Ease ease = Ease::Linear, glm::vec2 position = {0, 0}, glm::vec2 scale = {1, 1})
{
    return BoneKey{time, BonePose{position, rotation, scale}, ease};
}

// a body with a head on it; "sway" turns both, "nod" only the head, "lift" moves the body once
std::shared_ptr<SkeletonData> Figure()
{
    auto d = std::make_shared<SkeletonData>();
    d->bones.push_back(BoneData{"body", "", {0, 0}, 0, {1, 1}, "body", {1, 1}, {0, 0.5f}, 0});
    d->bones.push_back(BoneData{"head", "body", {0, 1}, 0, {1, 1}, "head", {1, 1}, {0, 0.4f}, 1});
    d->clips.push_back(
        SkeletonClip{"sway", 2.0f, {{"body", {Key(0, 0), Key(1, 10), Key(2, 0)}}, {"head", {Key(0, 0), Key(2, 20)}}}});
    d->clips.push_back(SkeletonClip{"nod", 1.0f, {{"head", {Key(0, -30), Key(1, -30)}}}});
    d->clips.push_back(
        SkeletonClip{"lift", 1.0f, {{"body", {Key(0, 0, Ease::Linear, {0, 0}), Key(1, 0, Ease::Linear, {0, 2})}}}});
    d->defaultClip = "sway";
    return d;
}

} // namespace

TEST(SkeletonState, AHigherTrackOverridesOnlyTheBonesItKeysAndClearingItRestoresTheLower)
{
    auto data = Figure();
    AnimationState s(data);
    ASSERT_TRUE(s.SetAnimation(0, "sway", true));
    ASSERT_TRUE(s.SetAnimation(1, "nod", true));
    s.Update(0.5f);
    auto pose = s.Pose();
    EXPECT_FLOAT_EQ(pose[0].rotation, 5.0f);   // body: still the sway
    EXPECT_FLOAT_EQ(pose[1].rotation, -30.0f); // head: the nod
    s.ClearTrack(1);
    pose = s.Pose();
    EXPECT_FLOAT_EQ(pose[1].rotation, 5.0f); // the sway's head at 0.5 s of 2
    EXPECT_EQ(s.GetCurrent(1), nullptr);
    // a lower track does not override a higher one, whatever the order they were set in
    ASSERT_TRUE(s.SetAnimation(3, "nod", false));
    ASSERT_TRUE(s.SetAnimation(2, "lift", false));
    EXPECT_FLOAT_EQ(s.Pose()[1].rotation, -30.0f);
    EXPECT_FALSE(s.SetAnimation(4, "no such clip", true));
    EXPECT_EQ(s.GetCurrent(4), nullptr);
}

TEST(SkeletonState, LoopingWrapsAndAOnceClipHoldsItsLastPose)
{
    auto data = Figure();
    AnimationState s(data);
    s.SetAnimation(0, "sway", true);
    s.SetAnimation(1, "lift", false);
    s.Update(2.5f); // sway wraps to 0.5 s; lift ended at 1 s
    auto pose = s.Pose();
    EXPECT_FLOAT_EQ(pose[0].position.y, 2.0f);
    EXPECT_FLOAT_EQ(pose[1].rotation, 5.0f);
    EXPECT_NEAR(s.GetCurrent(0)->time, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(s.GetCurrent(1)->time, 1.0f);
}

TEST(SkeletonState, EasingShapesTheWayBetweenKeysAndMeetsEveryKeyExactly)
{
    struct Case {
        Ease ease;
        float at;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f, 50.0f},    {Ease::InQuad, 0.5f, 25.0f}, {Ease::OutQuad, 0.5f, 75.0f},
        {Ease::InOutSine, 0.5f, 50.0f}, {Ease::InQuad, 0.0f, 0.0f},  {Ease::InQuad, 1.0f, 100.0f},
        {Ease::OutBack, 1.0f, 100.0f},  {Ease::InQuad, 1.5f, 70.0f}, {Ease::InQuad, 2.0f, 40.0f},
    };
    for (const Case& c : cases) {
        BoneTimeline line{"b", {Key(0, 0, c.ease), Key(1, 100, Ease::Linear), Key(2, 40)}};
        // the ease is the first segment's; the second runs linearly from 100 to 40
        EXPECT_NEAR(line.Sample(c.at).rotation, c.expected, 1e-3f) << static_cast<int>(c.ease) << " at " << c.at;
    }
}

TEST(SkeletonFigure, BuildsNestedBonesWithOrderedPartsAndFollowsTheStateEachFrame)
{
    HeadlessWorld w;
    GameObject* o = w.scene().CreateObject("cat");
    auto* figure = o->AddComponent<SkeletonAnimation>();
    figure->sortingLayerName = "Back";
    figure->sortingOrder = 10;
    figure->Build(Figure());
    Transform* head = figure->Bone("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->parent(), figure->Bone("body"));
    EXPECT_EQ(figure->Part("head")->sprite, "head");
    EXPECT_EQ(figure->Part("head")->sortingOrder, 11);
    EXPECT_EQ(figure->Part("head")->sortingLayerName, "Back");
    EXPECT_FLOAT_EQ(figure->Part("head")->transform()->localPosition.y, 0.4f);
    ASSERT_NE(figure->State().GetCurrent(0), nullptr); // the default clip loops from the start
    w.Advance(0.5);
    EXPECT_EQ(RenderQueue::Collect(w.scene(), nullptr).empty(), false); // drawing poses them too
    EXPECT_NEAR(head->parent()->localEulerAngles().z, 5.0f, 0.6f);
    figure->State().SetAnimation(1, "lift", false);
    w.Advance(1.2);
    // bones are posed when read or drawn
    EXPECT_NEAR(figure->Bone("head")->position().y, 3.0f, 0.3f); // lifted body plus the head's own offset
}
