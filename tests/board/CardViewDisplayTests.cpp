/*
 * Checks what a card's face shows after UpdateCardDisplay: numbers, art, effect indicators, draw
 * order and outline. The usual pattern is to bind a card through MakeCard, change the rules card
 * directly, and refresh with a null card, which redraws the one already bound. Some changes appear
 * within the call and others after a delay, so several tests look again on both sides of the
 * expected moment. Refreshing repeatedly must neither replay a reveal nor restart a running one.
 */
#include "board/GlobalColorPalette.h"
#include "board/SpriteImageAnimation.h"
#include "engine/ParticleSystem.h"
#include "rules/RandomNumbers.h"
#include "tests/board/CardViewFixture.h"

using CardViewDisplay = CardViewTest;

TEST_F(CardViewDisplay, RefreshWithPendingDamageAppliesItOnlyWhenPositiveAndAsked)
{
    struct Case {
        int pending;
        bool include;
        int health;
    };
    // With health 7, a pending 3 gives 4 when asked for and leaves 7 when not. The -2 would give 9
    // if it were simply subtracted, so the expected 7 shows that negative amounts are skipped.
    for (const Case c : {Case{3, true, 4}, Case{0, true, 7}, Case{-2, true, 7}, Case{3, false, 7}}) {
        auto card = Plain(7);
        GameObject* root = MakeCard(card);
        // Added after MakeCard, whose own refresh already asks for pending damage and would have
        // used it up.
        card->AddPendingDamage(c.pending);
        View(root)->UpdateCardDisplay(nullptr, nullptr, c.include);
        EXPECT_EQ(card->CurrHealth(), c.health) << c.pending << " " << c.include;
        EXPECT_EQ(HealthText(root), std::to_string(c.health));
    }
}

TEST_F(CardViewDisplay, BindingACardShowsItsValuesArtAndLabel)
{
    auto card = Plain(5, DeckType::Major_Mittens);
    GameObject* root = MakeCard(card);
    EXPECT_EQ(View(root)->Card(), card);
    EXPECT_EQ(AttackText(root), "5");
    EXPECT_EQ(HealthText(root), "5");
    EXPECT_TRUE(Face(root)->Mittens->enabled());
    EXPECT_FALSE(Face(root)->Alfie->enabled());
    EXPECT_FALSE(Face(root)->Ability_Name->enabled());

    // Passing a card rebinds the view. The deck is the same but the suit is now an ability, so the
    // deck's portrait gives way to the ability's art and label.
    View(root)->UpdateCardDisplay(std::make_shared<Card>(2, 3, CardSuit::WaterGun, DeckType::Major_Mittens), nullptr, false);
    EXPECT_FALSE(Face(root)->Mittens->enabled());
    EXPECT_TRUE(Face(root)->Ability_WaterGun->enabled());
    EXPECT_TRUE(Face(root)->Ability_Name->enabled());
    EXPECT_EQ(Face(root)->Ability_Name->text, "WATER GUN");
}

TEST_F(CardViewDisplay, HiddenCardsShowQuestionMarksUntilRevealed)
{
    for (CardSuit suit : {CardSuit::LitterBox, CardSuit::CopyCat}) {
        auto card = std::make_shared<Card>(Card::HiddenValue, Card::HiddenValue, suit, DeckType::Lieutenant_Luna);
        GameObject* root = MakeCard(card);
        EXPECT_EQ(AttackText(root), "?");
        EXPECT_EQ(HealthText(root), "?");
        // A hidden value must not be mistaken for a health of zero, which would show the death
        // mark.
        EXPECT_FALSE(Face(root)->Death->enabled());
        RandomNumbers random(4);
        card->ResolveLitterBox(random);
        View(root)->UpdateCardDisplay(nullptr, nullptr, false);
        // The expected text comes from the card itself, so the test does not depend on which
        // values were drawn.
        EXPECT_EQ(AttackText(root), std::to_string(card->CurrentAttack()));
        EXPECT_EQ(HealthText(root), std::to_string(card->CurrHealth()));
    }
}

TEST_F(CardViewDisplay, ADeadCardBurstsLosesItsArtAndShowsTheMarkAfterATenthOfASecond)
{
    auto card = Plain(3);
    GameObject* root = MakeCard(card);
    // 5 damage against 3 health: the display must stop at 0 and not show -2.
    card->AddPendingDamage(5);
    View(root)->UpdateCardDisplay(nullptr, nullptr, true);
    EXPECT_EQ(HealthText(root), "0");
    EXPECT_FALSE(Face(root)->Luna->enabled());
    EXPECT_EQ(View(root)->ParticleEffects->CardDeath->PlayCount(), 1);
    // Looks at 0.08 and again at 0.12 seconds, on either side of the tenth of a second after which
    // the mark appears.
    world.Advance(0.08);
    EXPECT_FALSE(Face(root)->Death->enabled());
    world.Advance(0.04);
    EXPECT_TRUE(Face(root)->Death->enabled());

    // once the mark shows, the card is drawn with its own suit again and the burst is not repeated
    View(root)->UpdateCardDisplay(nullptr, nullptr, true);
    EXPECT_TRUE(Face(root)->Luna->enabled());
    EXPECT_EQ(View(root)->ParticleEffects->CardDeath->PlayCount(), 1);
}

TEST_F(CardViewDisplay, ExhaustedCardLooksAsleepWithARedPunchedZeroAndWakesBack)
{
    auto card = Plain(6);
    GameObject* root = MakeCard(card);
    CardFrontExtension* f = Face(root);
    card->Exhaust(2);
    View(root)->UpdateCardDisplay(nullptr, nullptr, false);
    EXPECT_TRUE(f->BackgroundSleepSprite->enabled());
    EXPECT_FALSE(f->BackgroundSprite->enabled());
    EXPECT_TRUE(f->SleepIndicator->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(f->Luna->GetFloat(CardFrontExtension::EffectAmount), 1.0f);
    EXPECT_FLOAT_EQ(f->Alfie->GetFloat(CardFrontExtension::EffectAmount, -1.0f), -1.0f); // only the art in use
    // The sleeping card shows 0 in place of its attack of 6, and the 6 returns once it wakes.
    EXPECT_EQ(AttackText(root), "0");
    world.Advance(0.3);
    EXPECT_NE(f->AttackNum->transform()->localScale, glm::vec3(1.0f)); // punching
    // In all 1.1 seconds have passed, so the punch is over: the scale must be exactly 1 again,
    // while the red stays until the card wakes.
    world.Advance(0.8);
    EXPECT_EQ(f->AttackNum->color, GlobalColorPalette().Red);
    EXPECT_EQ(f->AttackNum->transform()->localScale, glm::vec3(1.0f));

    // An exhaust count of 0 wakes the card, and one refresh must undo every sign of sleep without
    // any waiting.
    card->Exhaust(0);
    View(root)->UpdateCardDisplay(nullptr, nullptr, false);
    EXPECT_TRUE(f->BackgroundSprite->enabled());
    EXPECT_FALSE(f->BackgroundSleepSprite->enabled());
    EXPECT_FALSE(f->SleepIndicator->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(f->Luna->GetFloat(CardFrontExtension::EffectAmount), 0.0f);
    EXPECT_EQ(f->AttackNum->color, GlobalColorPalette().DarkGrey);
    EXPECT_EQ(AttackText(root), "6");
}

TEST_F(CardViewDisplay, AContinuingEffectRevealsOnceAndAgainAfterItEnded)
{
    auto card = Plain(4);
    GameObject* root = MakeCard(card);
    CardParticleEffects* fx = View(root)->ParticleEffects;
    CardFrontExtension* f = Face(root);
    card->AddAbilityEffect(CardSuit::Catnip);
    View(root)->UpdateCardDisplay(nullptr, nullptr, false);
    world.Advance(0.2);
    // This refresh comes while the reveal is under way. If it restarted the half second, the swap
    // would move to 0.7 and the check at 0.55 would still find the plain sprite.
    View(root)->UpdateCardDisplay(nullptr, nullptr, false);
    EXPECT_EQ(fx->AttackPoweredReveal_1->PlayCount(), 1);
    EXPECT_EQ(fx->AttackPoweredReveal_2->PlayCount(), 1);
    EXPECT_TRUE(f->AttackSprite->enabled()); // the swap waits half a second
    world.Advance(0.35);
    EXPECT_FALSE(f->AttackSprite->enabled());
    EXPECT_TRUE(f->AttackPoweredSprite->enabled());
    world.Advance(1.0);
    EXPECT_TRUE(f->Indicator_Catnip->enabled()); // faded out but still on: already revealed
    EXPECT_NEAR(f->Indicator_Catnip->color.a, 0.0f, 1e-4);

    // Ending the effect swaps the sprites back within the refresh, but the indicator is only
    // required to be gone 0.4 seconds later.
    card->RemoveAbilityEffect(CardSuit::Catnip);
    View(root)->UpdateCardDisplay(nullptr, nullptr, false);
    EXPECT_TRUE(f->AttackSprite->enabled());
    EXPECT_FALSE(f->AttackPoweredSprite->enabled());
    world.Advance(0.4);
    EXPECT_FALSE(f->Indicator_Catnip->enabled());

    card->AddAbilityEffect(CardSuit::Catnip);
    View(root)->UpdateCardDisplay(nullptr, nullptr, false);
    // The second burst shows that ending the effect also cleared the memory of having revealed it.
    EXPECT_EQ(fx->AttackPoweredReveal_1->PlayCount(), 2);
}

TEST_F(CardViewDisplay, EachEffectRevealsItsOwnIndicatorAndSwap)
{
    // Pointers to members name the parts to look at, so one loop body can test effects that use
    // different bursts, indicators and sprites.
    struct Case {
        CardSuit effect;
        ParticleSystem* CardParticleEffects::*burst;
        SpriteRenderer* CardFrontExtension::*indicator;
        SpriteRenderer* CardFrontExtension::*swappedOn;
        double swapAfter;
    };
    const Case cases[] = {
        {CardSuit::WaterGun, &CardParticleEffects::AttackReduceReveal, &CardFrontExtension::Indicator_WaterGun,
         &CardFrontExtension::AttackReducedSprite, 0.6},
        {CardSuit::Cheese, &CardParticleEffects::HeartPoweredReveal, &CardFrontExtension::Indicator_Cheese,
         &CardFrontExtension::HeartPoweredSprite, 0.5},
    };
    for (const Case& c : cases) {
        auto card = Plain(4);
        GameObject* root = MakeCard(card);
        card->AddAbilityEffect(c.effect);
        View(root)->UpdateCardDisplay(nullptr, nullptr, false);
        EXPECT_EQ((View(root)->ParticleEffects->*c.burst)->PlayCount(), 1);
        EXPECT_TRUE((Face(root)->*c.indicator)->enabled());
        // Stops 0.05 seconds short of the swap and then goes 0.05 past it. For the water gun that
        // means 0.55 and 0.65, around its swap at 0.6.
        world.Advance(c.swapAfter - 0.05);
        EXPECT_FALSE((Face(root)->*c.swappedOn)->enabled());
        world.Advance(0.1);
        EXPECT_TRUE((Face(root)->*c.swappedOn)->enabled());
    }
}

TEST_F(CardViewDisplay, TheShieldPunchesInStaysAndShrinksAwayOverAThirdOfASecond)
{
    auto card = Plain(4);
    GameObject* root = MakeCard(card);
    SpriteRenderer* shield = Face(root)->Indicator_ScratcherShield;
    // Read before the effect is added, because the reveal sets the scale to zero and has to grow
    // back to exactly this size.
    const glm::vec3 full = shield->transform()->localScale;
    card->AddAbilityEffect(CardSuit::ScratchingPost);
    View(root)->UpdateCardDisplay(nullptr, nullptr, false);
    EXPECT_EQ(shield->transform()->localScale, glm::vec3(0.0f));
    world.Advance(0.5);
    EXPECT_TRUE(shield->enabled());
    EXPECT_EQ(shield->transform()->localScale, full);
    EXPECT_FLOAT_EQ(shield->color.a, 1.0f);

    card->RemoveAbilityEffect(CardSuit::ScratchingPost);
    View(root)->UpdateCardDisplay(nullptr, nullptr, false);
    world.Advance(0.15);
    // Called 0.15 seconds into the shrinking. At the last check, 0.32 seconds after the removal, a
    // restarted shrink would be only 0.17 along and the shield would still be enabled.
    View(root)->UpdateCardDisplay(nullptr, nullptr, false); // a refresh meanwhile does not postpone it
    EXPECT_TRUE(shield->enabled());
    EXPECT_LT(shield->transform()->localScale.x, full.x);
    world.Advance(0.17);
    EXPECT_FALSE(shield->enabled());
}

TEST_F(CardViewDisplay, SortOrdersFollowTheBase)
{
    GameObject* root = MakeCard(Plain(2));
    CardExtensions* v = View(root);
    CardFrontExtension* f = Face(root);
    // The parts checked here take the base plus a fixed offset from 0 to 9, so with 20 they fill
    // 20 to 29, and a card based at 30 would lie wholly in front of them. The two backgrounds can
    // share 21 because a refresh shows one or the other.
    v->SetBaseSortOrder(20);
    EXPECT_EQ(v->BaseSortOrder, 20);
    EXPECT_EQ(v->Mod_ShimmerSprite->sortingOrder, 20);
    EXPECT_EQ(f->BackgroundSprite->sortingOrder, 21);
    EXPECT_EQ(f->BackgroundSleepSprite->sortingOrder, 21);
    EXPECT_EQ(f->Oscar->sortingOrder, 22);
    EXPECT_EQ(f->Ability_Name->sortingOrder, 22);
    EXPECT_EQ(f->Death->sortingOrder, 22);
    EXPECT_EQ(f->AttackNum->sortingOrder, 23);
    EXPECT_EQ(f->HeartSprite->sortingOrder, 23);
    EXPECT_EQ(f->AttackReducedSprite->sortingOrder, 24);
    EXPECT_EQ(f->Indicator_ScratcherShield->sortingOrder, 24);
    EXPECT_EQ(f->Indicator_Cheese->sortingOrder, 25);
    EXPECT_EQ(f->AttackPoweredSprite->sortingOrder, 25);
    EXPECT_EQ(f->SleepIndicatorSprite->sortingOrder, 26);
    EXPECT_EQ(v->Mod_Highlight->sortingOrder, 27);
    EXPECT_EQ(v->Mod_ShineSprite->sortingOrder, 28);
    EXPECT_EQ(v->Mod_CatScratchSprite->sortingOrder, 29);
}

TEST_F(CardViewDisplay, ShimmerAnimatesItsFramesWhileShownAndStopsWhenHidden)
{
    GameObject* root = MakeCard(Plain(2));
    CardExtensions* v = View(root);
    auto* anim = v->Mod_Shimmer->GetComponent<SpriteImageAnimation>();
    v->ShowShimmer(true);
    world.Frame();
    EXPECT_TRUE(anim->playing());
    EXPECT_EQ(v->Mod_ShimmerSprite->sprite, anim->sprites.front());
    // Two and a half picture lengths land in the middle of the third picture, index 2, so the
    // rounding to whole frames does not tip the result into a neighbour.
    world.Advance(anim->animationSpeed * 2.5);
    EXPECT_EQ(v->Mod_ShimmerSprite->sprite, anim->sprites[2]);
    v->ShowShimmer(false);
    EXPECT_FALSE(v->Mod_Shimmer->activeSelf());
    EXPECT_FALSE(anim->playing());
}

TEST_F(CardViewDisplay, HighlightColoursTheOutline)
{
    GameObject* root = MakeCard(Plain(2));
    CardExtensions* v = View(root);
    // Created after the card, so the view has to find the palette when it highlights and cannot
    // rely on one found while the card was being made.
    auto* palette = world.scene().CreateObject("Palette")->AddComponent<GlobalColorPalette>();
    // Three colours that differ from one another, so a mix-up between the highlight kinds would
    // show. Grey is the one whose palette entry has another name, DarkGrey_Highlight.
    palette->Red_Highlight = Color::RGB(1, 2, 3);
    palette->DarkGrey_Highlight = Color::RGB(4, 5, 6);
    palette->Yellow_Highlight = Color::RGB(7, 8, 9);
    v->HighlightCard(true, CardHighlightColor::Red);
    EXPECT_TRUE(v->Mod_Highlight->enabled());
    EXPECT_EQ(v->Mod_Highlight->color, palette->Red_Highlight);
    v->HighlightCard(true, CardHighlightColor::Grey);
    EXPECT_EQ(v->Mod_Highlight->color, palette->DarkGrey_Highlight);
    v->HighlightCard(true, CardHighlightColor::Yellow);
    EXPECT_EQ(v->Mod_Highlight->color, palette->Yellow_Highlight);
    // Switching off still takes a colour argument, but only the outline's visibility is checked.
    v->HighlightCard(false, CardHighlightColor::Yellow);
    EXPECT_FALSE(v->Mod_Highlight->enabled());
}
