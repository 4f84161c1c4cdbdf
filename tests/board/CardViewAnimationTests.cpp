/*
 * Runs the card view's animations on simulated time and checks when they start, where they end and
 * when they call back. Each test builds a card, starts an operation and advances the world to
 * moments just before and just after an expected change. Most animations begin with a delay passed
 * by the caller, so the expected times are that delay plus a fixed length. Final transforms,
 * sounds and visible sprites are then read from the view. Some tests start an operation again,
 * while it runs or after it has finished, to check that repeats do no harm.
 */
#include "board/PlayCardDrag.h"
#include "board/UIManager.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Tween.h"
#include "shell/SettingsManager.h"
#include "tests/board/CardViewFixture.h"

#include <functional>
#include <set>

namespace {

// One row of the timing table: how to start an operation on a card, and when its callback is due.
// Operations that need no destination ignore that argument.
struct Timed {
    const char* name;
    std::function<void(CardExtensions&, Transform* destination, CardExtensions::Action)> run;
    double completesAt; // seconds after the call
};

} // namespace

class CardViewAnimation : public CardViewTest {
protected:
    GameObject* destination = nullptr;
    void SetUp() override
    {
        destination = world.scene().CreateObject("Destination");
        destination->transform()->SetPosition({3, -2, 0});
        destination->transform()->SetEulerAngles({0, 0, 10});
    }
    // Runs frame by frame and returns the time the callback came and how often it came.
    std::pair<double, int> RunToCompletion(const std::function<void(CardExtensions::Action)>& start, double maxSeconds = 4.0)
    {
        int calls = 0;
        // Stays -1 if the callback never comes, which then fails the lower time bound as well as
        // the count.
        double at = -1;
        const double t0 = world.Now();
        start([&] {
            ++calls;
            // Only the first call sets the time; later ones still raise the count, so a repeated
            // callback cannot hide behind a good time.
            if (at < 0) at = world.Now() - t0;
        });
        // Runs the full span instead of stopping at the callback, so a second, late call is
        // counted too. The default of 4 seconds is well beyond the longest row, 1.7.
        world.Advance(maxSeconds);
        return {at, calls};
    }
};

TEST_F(CardViewAnimation, EveryOperationCallsBackExactlyOnceWhenItsTimeIsUp)
{
    // Delay given to the operations that take one. CardFlip, for example, is due at 0.25 + 0.9 =
    // 1.15 seconds. FlashToReveal and SlotMachineToReveal are given it too, yet their expected
    // times do not include it.
    const float d = 0.25f;
    const Timed table[] = {
        {"CardFlip", [&](CardExtensions& v, Transform* to, auto cb) { v.CardFlip(to, AnimationType::CardFlipEast, d, cb); },
         d + 0.9},
        {"CardSlide", [&](CardExtensions& v, Transform* to, auto cb) { v.CardSlide(to, d, cb); }, d + 0.5},
        {"CardRotate", [&](CardExtensions& v, Transform*, auto cb) { v.CardRotate(true, d, cb); }, d + 0.5},
        {"CardRaise", [&](CardExtensions& v, Transform*, auto cb) { v.CardRaise(CardHighlightColor::Red, d, cb); }, d + 0.2},
        {"CardExhaustAnim", [&](CardExtensions& v, Transform*, auto cb) { v.CardExhaustAnim(d, cb); }, d},
        {"MoveOffscreenLeft", [](CardExtensions& v, Transform*, auto cb) { v.MoveOffscreenLeft(cb); }, 1.5},
        {"MoveOffscreenRight", [](CardExtensions& v, Transform*, auto cb) { v.MoveOffscreenRight(cb); }, 1.5},
        {"MoveOffscreenDown", [](CardExtensions& v, Transform*, auto cb) { v.MoveOffscreenDown(cb); }, 1.5},
        {"MoveOffscreenUp", [](CardExtensions& v, Transform*, auto cb) { v.MoveOffscreenUp(cb); }, 1.7},
        {"DeathAnimation", [](CardExtensions& v, Transform*, auto cb) { v.DeathAnimation(cb); }, 1.7},
        {"CatScratch", [](CardExtensions& v, Transform*, auto cb) { v.CatScratch(cb); }, 0.3},
        {"CardSpinToReveal", [&](CardExtensions& v, Transform*, auto cb) { v.CardSpinToReveal(d, cb); }, d + 0.8},
        {"SlotMachineToReveal", [&](CardExtensions& v, Transform*, auto cb) { v.SlotMachineToReveal(d, cb); }, 25 * 0.02 + 1.1},
        {"FlashToReveal", [&](CardExtensions& v, Transform*, auto cb) { v.FlashToReveal(d, cb); }, 1.1},
    };
    const double frame = world.runner().FrameLength();
    for (const Timed& row : table) {
        // A new card for each row, so no row starts from the pose or the running tweens of the one
        // before.
        GameObject* root = MakeCard(Plain(5));
        auto [at, calls] =
            RunToCompletion([&](const CardExtensions::Action& cb) { row.run(*View(root), destination->transform(), cb); });
        EXPECT_EQ(calls, 1) << row.name;
        // the slot machine waits 25 times, each wait rounding up to whole frames
        const double slack = std::string(row.name) == "SlotMachineToReveal" ? 26 * frame : 2 * frame;
        // The callback may be late by the slack, because time moves in whole frames, but not
        // early; 1e-6 only absorbs rounding in the sum of frame times.
        EXPECT_GE(at, row.completesAt - 1e-6) << row.name;
        EXPECT_LE(at, row.completesAt + slack) << row.name;
    }
}

TEST_F(CardViewAnimation, MissingCallbacksAreFine)
{
    GameObject* root = MakeCard(Plain(5));
    CardExtensions* v = View(root);
    // Null callbacks are passed both to calls that animate and to a plain refresh. The advance
    // below lets the delayed ends run, which is where a missing callback would be invoked.
    v->CardSlide(destination->transform(), 0, nullptr);
    v->CardRaise(CardHighlightColor::Yellow, 0, nullptr);
    v->CardLower(0, nullptr);
    v->SlotMachineToReveal(0, nullptr);
    v->FlashToReveal(0, nullptr);
    v->UpdateCardDisplay(nullptr, nullptr, true);
    world.Advance(2.0);
    SUCCEED();
}

TEST_F(CardViewAnimation, OffscreenUpWaitsThenWooshesAndLeavesUpward)
{
    GameObject* root = MakeCard(Plain(5), {1, 2, 0});
    CardExtensions* v = View(root);
    v->MoveOffscreenUp(nullptr);
    ASSERT_EQ(v->CardWoosh1->PlayCount(), 1);
    // The sound is queued at the moment of the call and carries the wait as its own delay, so it
    // is heard as the card starts to move.
    EXPECT_FLOAT_EQ(v->CardWoosh1->Plays().back().Delay, 1.1f);
    // Still at rest at 1.09 seconds, moving at 1.19 and arrived at 1.74, which fits a wait of 1.1
    // and an end at 1.7. The card climbs 7 units, from y = 2 to 9, and keeps its x.
    world.Advance(1.09);
    EXPECT_FLOAT_EQ(root->transform()->position().y, 2.0f);
    world.Advance(0.1);
    EXPECT_GT(root->transform()->position().y, 2.0f);
    EXPECT_LT(root->transform()->position().y, 9.0f);
    world.Advance(0.55);
    EXPECT_FLOAT_EQ(root->transform()->position().y, 9.0f);
    EXPECT_FLOAT_EQ(root->transform()->position().x, 1.0f);
}

TEST_F(CardViewAnimation, FlipRisesTowardTheViewerAndLandsOnTheDestination)
{
    GameObject* root = MakeCard(Plain(5), {0, 0, 0});
    CardExtensions* v = View(root);
    v->CardFlip(destination->transform(), AnimationType::CardFlipEast, 0.2f, nullptr);
    // Either of two slide sounds may be chosen, so their counts are added: exactly one must have
    // played.
    const int slides = v->CardSlide3->PlayCount() + v->CardSlide5->PlayCount();
    EXPECT_EQ(slides, 1);
    // At 0.19 the delay of 0.2 is not over. The next check, at 0.54, falls inside the 0.9 seconds
    // of flight, and the last, at 1.14, comes after the end at 1.1.
    world.Advance(0.19);
    EXPECT_EQ(root->transform()->position(), glm::vec3(0.0f));
    world.Advance(0.35);
    EXPECT_LT(root->transform()->position().z, -0.5f); // lifted toward the camera mid-flip
    world.Advance(0.6);
    const glm::vec3 p = root->transform()->position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4);
    EXPECT_NEAR(p.y, -2.0f, 1e-4);
    EXPECT_NEAR(p.z, 0.0f, 1e-4);
    // The angle of the turn that would still be needed to match the destination, so one number
    // covers all axes.
    const float angle =
        glm::degrees(glm::angle(root->transform()->rotation() * glm::inverse(destination->transform()->rotation())));
    EXPECT_NEAR(angle, 0.0f, 0.1f);
}

TEST_F(CardViewAnimation, RotateTurnsAQuarter)
{
    for (bool counter : {true, false}) {
        // Each direction gets its own card; on a shared one the second quarter turn would undo the
        // first.
        GameObject* root = MakeCard(Plain(5));
        View(root)->CardRotate(counter, 0, nullptr);
        world.Advance(0.6);
        const glm::quat expected = EulerToQuat({0, 0, counter ? 90.0f : -90.0f});
        EXPECT_NEAR(glm::degrees(glm::angle(root->transform()->rotation() * glm::inverse(expected))), 0.0f, 0.1f);
    }
}

TEST_F(CardViewAnimation, RaiseAndLowerAreIdempotent)
{
    GameObject* root = MakeCard(Plain(5), {0, 0, 0});
    CardExtensions* v = View(root);
    world.scene().CreateObject("Board")->AddComponent<UIManager>();
    root->tag = "PlayerCard2";
    GameObject* slot = world.scene().CreateObject("Slot");
    slot->tag = "PlayerCardSlot2";
    // The slot's number matches the card's tag, and its depth of 0.3 differs from the card's
    // starting depth of 0. Lowering must therefore look up the slot and not simply return to where
    // the card was.
    slot->transform()->SetPosition({0, 0, 0.3f});

    int calls = 0;
    v->CardRaise(CardHighlightColor::Red, 0, [&] { ++calls; });
    EXPECT_TRUE(v->Raised);
    EXPECT_TRUE(v->Mod_Highlight->enabled());
    v->CardRaise(CardHighlightColor::Red, 0, [&] { ++calls; });
    EXPECT_EQ(calls, 1); // the second one called back at once, without a tween
    // Now the first call's tween, due after 0.2 seconds, has ended and delivered its own callback.
    world.Advance(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(root->transform()->position().z, -0.5f);

    v->CardLower(0, [&] { ++calls; });
    EXPECT_FALSE(v->Raised);
    EXPECT_FALSE(v->Mod_Highlight->enabled());
    world.Advance(0.5);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(root->transform()->position().z, 0.3f); // down to its battle slot's depth
    // Already lowered, so this calls back at once, and the next check confirms that it left no
    // tween behind.
    v->CardLower(0, [&] { ++calls; });
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(world.scene().Tweens().IsTweening(root));
}

TEST_F(CardViewAnimation, SlotMachineFlickersOneToEightThenShowsTheCard)
{
    auto card = std::make_shared<Card>(Card::HiddenValue, Card::HiddenValue, CardSuit::LitterBox, DeckType::Lieutenant_Luna);
    GameObject* root = MakeCard(card);
    CardExtensions* v = View(root);
    v->SlotMachineToReveal(0.3f, nullptr);
    EXPECT_FLOAT_EQ(v->LitterBox_Card->Plays().back().Delay, 0.3f);
    std::set<std::string> seen;
    // Sampled before each frame, so the text right after the call is included. Attack and health
    // must show the same text in every sample.
    for (int i = 0; i < 30; ++i) {
        seen.insert(AttackText(root));
        EXPECT_EQ(AttackText(root), HealthText(root));
        world.Frame();
    }
    for (const std::string& s : seen) {
        if (s == "?") continue; // the rules have not resolved the card in this test
        ASSERT_EQ(s.size(), 1u);
        EXPECT_GE(s[0], '1');
        EXPECT_LE(s[0], '8');
    }
    // At least three different texts; as "?" can be only one of them, at least two different
    // digits were shown.
    EXPECT_GT(seen.size(), 2u);
    world.Advance(0.6);
    EXPECT_EQ(AttackText(root), "?"); // the real (still hidden) values once the flicker is over
}

TEST_F(CardViewAnimation, SpinRefreshesAtAThirdOfASecondOfTheSequence)
{
    auto card = Plain(4);
    GameObject* root = MakeCard(card);
    // Changes the card without redrawing it, so the moment the text turns from 4 to 7 is the
    // moment of the refresh. It falls between 0.3 and 0.4 seconds, although the delay passed is a
    // whole second.
    card->SetDefaultAttack(7);
    View(root)->CardSpinToReveal(1.0f, nullptr);
    world.Advance(0.3);
    EXPECT_EQ(AttackText(root), "4");
    world.Advance(0.1);
    EXPECT_EQ(AttackText(root), "7"); // before the delayed spin has even begun
}

TEST_F(CardViewAnimation, FlashRevealBurstsAtOnceAndRefreshes)
{
    auto card = Plain(4);
    GameObject* root = MakeCard(card);
    card->SetDefaultAttack(8);
    View(root)->FlashToReveal(0.5f, nullptr);
    // No time has passed since the call, so the bursts and the new number do not wait for the 0.5
    // given as delay.
    EXPECT_EQ(View(root)->ParticleEffects->CameraFlash->PlayCount(), 1);
    EXPECT_EQ(View(root)->ParticleEffects->SmokeReveal->PlayCount(), 1);
    EXPECT_EQ(AttackText(root), "8");
}

TEST_F(CardViewAnimation, ScratchShowsTheMarkForGoodAndSlashes)
{
    GameObject* root = MakeCard(Plain(4));
    CardExtensions* v = View(root);
    const glm::vec3 scale = v->Mod_CatScratch->localScale;
    v->CatScratch(nullptr);
    EXPECT_TRUE(v->Mod_CatScratchSprite->enabled());
    EXPECT_EQ(v->Slash1->PlayCount(), 1);
    bool punched = false;
    // The scale is watched over several frames because a single sample could miss the punch.
    // Afterwards it must be exactly the old scale again, while the mark stays visible.
    for (int i = 0; i < 12; ++i) {
        world.Frame();
        punched = punched || v->Mod_CatScratch->localScale != scale;
    }
    EXPECT_TRUE(punched);
    world.Advance(0.5);
    EXPECT_EQ(v->Mod_CatScratch->localScale, scale);
    EXPECT_TRUE(v->Mod_CatScratchSprite->enabled());
    EXPECT_NEAR(glm::degrees(glm::angle(root->transform()->rotation())), 0.0f, 0.1f);
}

TEST_F(CardViewAnimation, LowerAndDimThenRaiseBack)
{
    GameObject* root = MakeCard(Plain(4), {0, -3, 0});
    CardExtensions* v = View(root);
    v->LowerAndDim();
    EXPECT_TRUE(v->Mod_Highlight->enabled());
    world.Advance(0.6);
    EXPECT_FLOAT_EQ(root->transform()->position().y, -3.0f - CardExtensions::HandLowerDistance);
    // Raising takes its target from this transform; it stands where the card began, so the card
    // should return to y = -3.
    GameObject* slot = world.scene().CreateObject("Hand1");
    slot->transform()->SetPosition({0, -3, 0});
    v->RaiseAndRemoveDim(slot->transform());
    EXPECT_FALSE(v->Mod_Highlight->enabled());
    world.Advance(0.6);
    EXPECT_FLOAT_EQ(root->transform()->position().y, -3.0f);
}

TEST_F(CardViewAnimation, ExhaustingWritesTheCardAndTakesAwayTheAttackDrag)
{
    auto card = Plain(4);
    GameObject* root = MakeCard(card);
    View(root)->ExhaustCard(2);
    EXPECT_EQ(card->ExhaustNum(), 2);
    EXPECT_TRUE(Log::Contains("!!! " + card->ToString() + " was Exhausted !!!"));
    world.Frame();
    EXPECT_EQ(Face(root)->gameObject()->GetComponent<PlayCardDrag>(), nullptr);
}

TEST_F(CardViewAnimation, CardSoundsPlayAtTheSoundEffectVolume)
{
    // The settings exist before the sound is played, and the volume must show up in the recorded
    // play itself.
    auto* settings = world.scene().CreateObject("Settings")->AddComponent<SettingsManager>();
    settings->SetVolumeSFX(0.3f);
    GameObject* root = MakeCard(Plain(4));
    View(root)->CatScratch(nullptr);
    ASSERT_EQ(View(root)->Slash1->PlayCount(), 1);
    EXPECT_FLOAT_EQ(View(root)->Slash1->Plays().back().Volume, 0.3f);
    EXPECT_FLOAT_EQ(View(root)->Slash1->Plays().back().Delay, 0.0f);
}

TEST_F(CardViewAnimation, OverlappingPunchesSettleBackToTheRestingScale)
{
    auto card = Plain(4);
    GameObject* root = MakeCard(card);
    CardExtensions* v = View(root);
    // Both resting scales are read before anything punches, as later readings could catch a scale
    // in motion.
    const glm::vec3 textScale = Face(root)->AttackNum->transform()->localScale;
    const glm::vec3 markScale = v->Mod_CatScratch->localScale;
    card->Exhaust(2);
    v->UpdateCardDisplay(nullptr, nullptr, false);
    v->CatScratch(nullptr);
    // The second round starts 0.05 seconds into the first, while the scales are still changing. A
    // punch that took the current scale as its resting one would leave the text or the mark at the
    // wrong size for good.
    world.Advance(0.05);
    v->UpdateCardDisplay(nullptr, nullptr, false);
    v->CatScratch(nullptr);
    world.Advance(2.0);
    EXPECT_EQ(Face(root)->AttackNum->transform()->localScale, textScale);
    EXPECT_EQ(v->Mod_CatScratch->localScale, markScale);
    EXPECT_NEAR(glm::degrees(glm::angle(root->transform()->rotation())), 0.0f, 0.1f);
}
