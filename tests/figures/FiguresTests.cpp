/*
 * Checks how cat figures, backdrops and the attack arrow's tip respond to calls, in a headless
 * world that the tests step by hand. The fixture puts one figure manager and one backdrop manager
 * into a scene, and its tests then read active flags, animation tracks and captured log entries to
 * see what a call did. The arrow tests build their own world: one drives a bare skeleton with two
 * empty clips, the other an instantiated card. State carries over between the calls of a test, so
 * the order of its steps matters.
 */
#include "board/CardTemplate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "figures/BackgroundManager.h"
#include "figures/CharacterManager.h"
#include "figures/SpineArrow.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

// w must stay the first member: the other two initialisers create their objects in its scene, and
// members are built in declaration order.
struct FigureWorld : ::testing::Test {
    HeadlessWorld w;
    CharacterManager* cats = w.scene().CreateObject("CharacterManager")->AddComponent<CharacterManager>();
    BackgroundManager* backdrops = w.scene().CreateObject("BackgroundManager")->AddComponent<BackgroundManager>();

    GameObject* Left(Characters c) { return cats->CharactersLeft[static_cast<int>(c)].Get(); }
    GameObject* Right(Characters c) { return cats->CharactersRight[static_cast<int>(c)].Get(); }
    // Counts figures on both sides by their own active flag, so one cat on each side gives 2. The
    // loop starts at 1 and leaves slot 0 untouched.
    int Shown()
    {
        int n = 0;
        for (int i = 1; i < CharacterManager::Count; ++i)
            n += (cats->CharactersLeft[i]->activeSelf() ? 1 : 0) + (cats->CharactersRight[i]->activeSelf() ? 1 : 0);
        return n;
    }
    // The text must equal a whole captured entry; a part of one does not count.
    static bool Logged(const std::string& text)
    {
        for (const LogEntry& e : Log::Captured())
            if (e.Text == text) return true;
        return false;
    }
};

} // namespace

TEST_F(FigureWorld, StartsWithOnlyTheTitleLunaAndStagesABattleThenTheTitleAgain)
{
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Left(Characters::Lieutenant_Luna)->activeSelf());
    ASSERT_NE(cats->Luna_Right.Get(), nullptr);
    EXPECT_EQ(cats->Luna_Right->gameObject(), Right(Characters::Lieutenant_Luna));

    cats->ChangeEnemyCharacter(Characters::Major_Mittens);
    cats->ChangePlayerCharacter(Characters::Secret_Agent_Alfie);
    EXPECT_FALSE(Left(Characters::Lieutenant_Luna)->activeSelf());
    EXPECT_TRUE(Right(Characters::Major_Mittens)->activeSelf());
    EXPECT_TRUE(Left(Characters::Secret_Agent_Alfie)->activeSelf());
    EXPECT_EQ(Shown(), 2);
    // the right figure faces the left one
    EXPECT_LT(Right(Characters::Major_Mittens)->transform()->localScale.x, 0.0f);

    // With neither side in battle the title comes back: the left Luna is shown again and also
    // becomes currentEnemy, although she stands on the left.
    cats->HidePlayer();
    cats->ChangeEnemyCharacter(Characters::None);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Left(Characters::Lieutenant_Luna)->activeSelf());
    EXPECT_EQ(cats->currentEnemy.Get(), Left(Characters::Lieutenant_Luna));
}

TEST_F(FigureWorld, TheSpeakingFigureIsTheShownRightOneElseTheLeftOne)
{
    struct Case {
        Characters asked;
        bool rightShown;
        GameObject* (FigureWorld::*side)(Characters);
        Characters owner;
    };
    // In the last row the right Alfie is shown and the left one is still expected, so he is an
    // exception to the rule in the test's name.
    const Case cases[] = {
        {Characters::Major_Mittens, true, &FigureWorld::Right, Characters::Major_Mittens},
        {Characters::Major_Mittens, false, &FigureWorld::Left, Characters::Major_Mittens},
        {Characters::None, false, &FigureWorld::Left, Characters::Lieutenant_Luna},
        {Characters::Secret_Agent_Alfie, true, &FigureWorld::Left, Characters::Secret_Agent_Alfie},
    };
    for (const Case& c : cases) {
        // The None row expects Luna, so it is Luna's right figure that gets hidden. The rows share
        // one world, so each sets the flag it depends on.
        Right(c.asked == Characters::None ? Characters::Lieutenant_Luna : c.asked)->SetActive(c.rightShown);
        SpineCharacter* got = cats->GetSpineCharacterObject(c.asked);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->gameObject(), (this->*c.side)(c.owner)) << ToString(c.asked);
    }
}

TEST_F(FigureWorld, TalkLoopsOnItsTrackAndTheFirstHitsStopClearsTheHurtTrack)
{
    GameObject* mittens = Right(Characters::Major_Mittens);
    mittens->SetActive(true);
    auto* cat = mittens->GetComponent<SpineCharacter>();
    AnimationState& state = mittens->GetComponent<SkeletonAnimation>()->State();
    // Talk runs on track 1 above the idle on track 0, so stopping it empties only its own track.
    cat->StartTalkAnimation();
    EXPECT_TRUE(Logged("START -> Major_Mittens_Right"));
    ASSERT_NE(state.GetCurrent(1), nullptr);
    EXPECT_TRUE(state.GetCurrent(1)->loop);
    cat->StopTalkAnimation();
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    ASSERT_NE(state.GetCurrent(0), nullptr); // the idle goes on

    // The hits fall at 0 and 0.3 s. At 0.5 s the hurt track still plays; at 0.6 s it is empty
    // though the second hit is only 0.3 s old, so a later hit does not put off the first one's
    // stop.
    cat->PlayDamageAnimation();
    w.Advance(0.3);
    cat->PlayDamageAnimation();
    w.Advance(0.2);
    EXPECT_NE(state.GetCurrent(2), nullptr);
    w.Advance(0.1); // 0.6 s after the first hit
    EXPECT_EQ(state.GetCurrent(2), nullptr);
}

TEST_F(FigureWorld, BackdropsFollowTheTableAndTheOnlineMenu)
{
    EXPECT_EQ(backdrops->Current(), backdrops->Title.Get());
    const std::pair<Characters, GameObject*> cases[] = {
        {Characters::Lieutenant_Luna, backdrops->Luna.Get()},
        {Characters::Major_Mittens, backdrops->Mittens.Get()},
        {Characters::Private_Princess, backdrops->Princess.Get()},
        {Characters::Special_Ops_Oscar, backdrops->Oscar.Get()},
        {Characters::Sergeant_Snowball, backdrops->Snowball.Get()},
        {Characters::Captain_Cuddles, backdrops->Cuddles.Get()},
        {Characters::Commander_Catrat, backdrops->Catrat.Get()},
        {Characters::Secret_Agent_Alfie, backdrops->Title.Get()},
        {Characters::None, backdrops->Title.Get()},
    };
    for (const auto& [c, expected] : cases) {
        backdrops->ChangeBackground(c);
        EXPECT_EQ(backdrops->Current(), expected) << ToString(c);
        // Counting the active children catches a backdrop from an earlier row that was left on.
        int shown = 0;
        for (Transform* t : backdrops->transform()->Children()) shown += t->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
    }
    backdrops->ChangeBackground(Characters::Captain_Cuddles);
    backdrops->ChangeBackground(MenusEnum::Options);
    EXPECT_EQ(backdrops->Current(), backdrops->Cuddles.Get());
    backdrops->ChangeBackground(MenusEnum::Multiplayer);
    EXPECT_EQ(backdrops->Current(), backdrops->MultiplayerMenu.Get());
    EXPECT_FALSE(backdrops->Cuddles->activeSelf());
}

TEST(SpineArrowTest, SwitchesColourOnlyOnAChange)
{
    HeadlessWorld w;
    GameObject* o = w.scene().CreateObject("Arrow");
    auto* figure = o->AddComponent<SkeletonAnimation>();
    auto data = std::make_shared<SkeletonData>();
    data->bones.push_back(BoneData{"tip", "", {0, 0}, 0, {1, 1}, "", {1, 1}, {0, 0}, 0});
    data->clips.push_back(SkeletonClip{"white", 1.0f, {}});
    data->clips.push_back(SkeletonClip{"red", 1.0f, {}});
    figure->Build(data);
    auto* arrow = o->AddComponent<SpineArrow>();
    Log::ClearCapture();
    // A new arrow already counts as not red, so this is no change and starts no clip. Track 0
    // would not be empty if the data named a default clip.
    arrow->EnableRedArrow(false);
    EXPECT_EQ(figure->State().GetCurrent(0), nullptr);
    arrow->EnableRedArrow(true);
    ASSERT_NE(figure->State().GetCurrent(0), nullptr);
    EXPECT_EQ(figure->State().GetCurrent(0)->clip->name, "red");
    const size_t logged = Log::Captured().size();
    arrow->EnableRedArrow(true);
    EXPECT_EQ(Log::Captured().size(), logged);
    arrow->EnableRedArrow(false);
    EXPECT_EQ(figure->State().GetCurrent(0)->clip->name, "white");
    EXPECT_EQ(Log::Captured().back().Text, "DEBUG => white ");
}

TEST(SpineArrowTest, TheCardsAttackArrowTipIsTheFigureItRecolours)
{
    HeadlessWorld w;
    GameObject* card = w.scene().Instantiate(CardTemplate::Prefab());
    GameObject* tip = nullptr;
    for (auto* arrow : card->GetComponentsInChildren<SpineArrow>(true)) tip = arrow->gameObject();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->name, "ArrowTip");
    auto* figure = tip->GetComponent<SkeletonAnimation>();
    ASSERT_NE(figure, nullptr);
    // Visibility is read from the part's world scale, not from an active flag: the colour not in
    // use must be shrunk to almost nothing.
    const auto shown = [&](const char* part) { return figure->Part(part)->transform()->lossyScale().x > 0.01f; };
    w.Frame();            // the arrow hides itself on its first frame
    tip->SetActive(true); // as an attack shows it
    w.Frame();
    EXPECT_TRUE(shown("red"));
    EXPECT_FALSE(shown("white"));
    auto* arrow = tip->GetComponent<SpineArrow>();
    // A new arrow ignores a request for white, as the test above shows, so it is turned red first
    // to make the next call a real change.
    arrow->EnableRedArrow(true);
    arrow->EnableRedArrow(false);
    w.Frame();
    EXPECT_TRUE(shown("white"));
    EXPECT_FALSE(shown("red"));
    arrow->EnableRedArrow(true);
    w.Frame();
    EXPECT_TRUE(shown("red"));
    EXPECT_FALSE(shown("white"));
}
