/*
 * Tests carrying a card from the hand to a battle slot, and the ways it comes back. A carried card
 * rides 0.8 above the finger, so a test that wants the card at a certain point aims the finger 0.8
 * below it. Tag, name, state and sort order change at the release and are checked at once, while
 * positions are checked after Settle. A placed card takes its slot's PlayerCard tag, and the cards
 * left in the hand close the gap.
 */
#include "tests/board/CardBoardFixture.h"

#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "flow/AnimationType.h"
#include "shell/SettingsManager.h"

#include <algorithm>
#include <vector>

using CardHandDrag = CardBoardTest;

namespace {
// Rounds to thousandths, so a leftover angle of 0.0002 counts as 0.
float Near(float v)
{
    return std::round(v * 1000.0f) / 1000.0f;
}
} // namespace

TEST_F(CardHandDrag, CarriesTheCardRaisedUnderTheFingerAndStraightensIt)
{
    GameObject* card = HandCard(1, Plain(4));
    card->transform()->SetEulerAngles({0, 180, 12}); // a fanned hand card
    const glm::vec3 start = At(card);
    world.PressAt(start);
    EXPECT_TRUE(View(card)->Mod_Highlight->enabled());
    world.DragTo(start + glm::vec3(1.0f, 1.0f, 0.0f), 3);
    EXPECT_NEAR(At(card).x, start.x + 1.0f, 1e-3);
    EXPECT_NEAR(At(card).y, start.y + 1.0f + 0.8f, 1e-3);
    // The card is lifted in y only; its depth stays, and drawing over other cards is left to the
    // sort orders.
    EXPECT_NEAR(At(card).z, start.z, 1e-3);
    // The 12 degree tilt given above must be gone while the card is carried.
    EXPECT_NEAR(Near(card->transform()->eulerAngles().z), 0.0f, 1e-3);
}

TEST_F(CardHandDrag, ACarriedCardDrawsOverEveryOtherCardAndTakesItsSlotsOrderBack)
{
    GameObject* card = HandCard(1, Plain(4));
    GameObject* enemy = BattleCard(Tag::EnemyCard2, Plain(6));
    // 50 is the order of the fifth hand slot, the highest a resting card gets here, so it is the
    // hardest one to draw over.
    View(enemy)->SetBaseSortOrder(50); // placed from the far end of its hand
    const auto orders = [](GameObject* o) {
        std::vector<int> out;
        // the card's own layer (its arrow draws on the effects layer above every card)
        for (const SpriteRenderer* r : o->GetComponentsInChildren<SpriteRenderer>(true))
            if (r->sortingLayerName == "Default") out.push_back(r->sortingOrder);
        for (const TextRenderer* t : o->GetComponentsInChildren<TextRenderer>(true))
            if (t->sortingLayerName == "Default") out.push_back(t->sortingOrder);
        return out;
    };
    world.PressAt(At(card));
    world.DragTo(At(enemy) - glm::vec3(0.0f, 0.8f, 0.0f), 4); // the card rides 0.8 above the finger
    // The two cards must coincide, otherwise the comparison of their orders would not describe an
    // overlap.
    ASSERT_NEAR(glm::distance(At(card), At(enemy)), 0.0f, 1e-3);
    const std::vector<int> carried = orders(card), under = orders(enemy);
    // The lowest part of the carried card must beat the highest part of the other, so that no
    // parts of the two interleave.
    EXPECT_GT(*std::min_element(carried.begin(), carried.end()), *std::max_element(under.begin(), under.end()));
    world.ReleaseAt(At(enemy) - glm::vec3(0.0f, 0.8f, 0.0f)); // no empty slot near: back to the hand
    EXPECT_EQ(View(card)->BaseSortOrder, 10);
}

TEST_F(CardHandDrag, TheFirstCloseEmptySlotWinsNotTheNearest)
{
    // released 1.4 from slot 2 and 1.0 from slot 3
    GameObject* card = HandCard(1, Plain(4));
    const glm::vec3 s2 = At(playerSlots[1]), s3 = At(playerSlots[2]);
    ASSERT_FLOAT_EQ(glm::distance(s2, s3), 2.0f);
    const float x = s2.x + 1.24f;
    // 1.96 is 1.4 squared. With 1.24 across, the height is sqrt(0.4224), about 0.65. Slot 3 is
    // then 0.76 across, and 0.5776 + 0.4224 makes exactly 1.0.
    const glm::vec3 drop{x, s2.y + std::sqrt(1.96f - 1.24f * 1.24f), 0.0f};
    ASSERT_NEAR(glm::distance(drop, s2), 1.4f, 1e-3);
    ASSERT_NEAR(glm::distance(drop, s3), 1.0f, 1e-3);
    world.PressAt(At(card));
    world.DragTo(drop - glm::vec3(0.0f, 0.8f, 0.0f), 4); // the card rides 0.8 above the finger
    world.ReleaseAt(drop - glm::vec3(0.0f, 0.8f, 0.0f));
    // Slot 3 is nearer, but slot 2 comes first in order and is close enough. Slot 1, about 3.3
    // away, is out of reach.
    EXPECT_EQ(card->tag, "PlayerCard2");
    EXPECT_EQ(card->name, "PlayerCard2");
    EXPECT_EQ(View(card)->State, CardState::Player_InBattle);
    EXPECT_EQ(View(card)->BaseSortOrder, 0);
    EXPECT_EQ(card->transform()->parent(), cardParent->transform());
    // The drag component is looked up a frame after the release, once its removal has taken
    // effect.
    world.Frame();
    EXPECT_EQ(HandDrag(card), nullptr); // its work is done
    Settle();
    EXPECT_NEAR(glm::distance(At(card), s2), 0.0f, 1e-3);
    EXPECT_LT(View(card)->CardFront->transform()->TransformDirection({0, 0, -1}).z, -0.99f); // still face up
}

TEST_F(CardHandDrag, NearAnOccupiedOrInactiveSlotTheCardGoesBackToItsHandSlot)
{
    for (bool occupied : {true, false}) {
        SCOPED_TRACE(occupied ? "occupied" : "inactive");
        GameObject* card = HandCard(2, Plain(4));
        GameObject* other = nullptr;
        if (occupied) other = BattleCard(Tag::PlayerCard1, Plain(2));
        else playerSlots[0]->SetActive(false);
        // Aims the card exactly at slot 1, so distance can't be the reason for it being turned
        // away.
        const glm::vec3 drop = At(playerSlots[0]) - glm::vec3(0.0f, 0.8f, 0.0f);
        world.PressAt(At(card));
        world.DragTo(drop, 4);
        world.ReleaseAt(drop);
        EXPECT_EQ(card->tag, "PlayerHandInstance");
        EXPECT_FALSE(View(card)->Mod_Highlight->enabled());
        Settle();
        // handSlots[1] is hand slot 2, where HandCard(2) first put the card.
        EXPECT_NEAR(glm::distance(At(card), At(handSlots[1])), 0.0f, 1e-3);
        // The slot is switched on again and the cards are removed, so neither round leaves
        // anything behind for the next.
        playerSlots[0]->SetActive(true);
        world.scene().Destroy(card);
        if (other) world.scene().Destroy(other);
        world.Frame();
    }
}

TEST_F(CardHandDrag, PlacingTheSecondOfFourRepacksTheHand)
{
    GameObject* cards[4];
    for (int k = 1; k <= 4; ++k) cards[k - 1] = HandCard(k, Plain(k + 1));
    // Aims at slot 3. Slot 2 is empty too and comes earlier, but at 2.0 away it is too far to take
    // the card.
    const glm::vec3 drop = At(playerSlots[2]) - glm::vec3(0.0f, 0.8f, 0.0f);
    world.PressAt(At(cards[1]));
    world.DragTo(drop, 4);
    world.ReleaseAt(drop);
    EXPECT_EQ(cards[1]->name, "PlayerCard3");
    EXPECT_EQ(cards[0]->name, "Hand1");
    // The third and fourth cards each move down one slot, taking the names Hand2 and Hand3 and the
    // orders 20 and 30. The first card stays as it was.
    EXPECT_EQ(cards[2]->name, "Hand2");
    EXPECT_EQ(cards[3]->name, "Hand3");
    EXPECT_EQ(View(cards[2])->BaseSortOrder, 20);
    EXPECT_EQ(View(cards[3])->BaseSortOrder, 30);
    EXPECT_EQ(View(cards[0])->BaseSortOrder, 10);
    // Names and orders are already right at the release, but the cards still have to slide to
    // their new places.
    Settle();
    EXPECT_NEAR(glm::distance(At(cards[2]), At(handSlots[1])), 0.0f, 1e-3);
    EXPECT_NEAR(glm::distance(At(cards[3]), At(handSlots[2])), 0.0f, 1e-3);
    EXPECT_NEAR(glm::distance(At(cards[0]), At(handSlots[0])), 0.0f, 1e-3);
    EXPECT_NEAR(glm::distance(At(cards[1]), At(playerSlots[2])), 0.0f, 1e-3);
    ASSERT_EQ(ui->PlayerHandInstances().size(), 3u);
    EXPECT_EQ(ui->GetBattleCardInstance(Tag::PlayerCard3), cards[1]);
}

TEST_F(CardHandDrag, ADisabledOrPausedDragIgnoresTheGesture)
{
    auto* settings = world.scene().CreateObject("Settings")->AddComponent<SettingsManager>();
    GameObject* card = HandCard(1, Plain(4));
    const glm::vec3 start = At(card);
    const glm::vec3 drop = At(playerSlots[0]) - glm::vec3(0.0f, 0.8f, 0.0f);
    // The paused round has to come first: the other one disables the drag for good, which would
    // hide what the pause does.
    for (bool paused : {true, false}) {
        if (paused) settings->GlobalPause();
        else {
            settings->GlobalUnPause();
            HandDrag(card)->EventDisableHandCardDrag();
        }
        world.PressAt(start);
        world.DragTo(drop, 4);
        world.ReleaseAt(drop);
        // Compared exactly, without a tolerance, because an ignored card must not have moved at
        // all.
        EXPECT_EQ(At(card), start);
        EXPECT_EQ(card->tag, "PlayerHandInstance");
        EXPECT_FALSE(View(card)->Mod_Highlight->enabled());
    }
}

TEST_F(CardHandDrag, EnablesOnlyInTheHand)
{
    GameObject* card = HandCard(1, Plain(4));
    HandCardDrag* drag = HandDrag(card);
    EXPECT_TRUE(drag->enableHandCardDrag());
    // Switched off before the state changes, so a true value at the end could only come from the
    // second enable call.
    drag->EventDisableHandCardDrag();
    View(card)->State = CardState::Player_InBattle;
    drag->EventEnableHandCardDrag();
    EXPECT_FALSE(drag->enableHandCardDrag());
}

TEST_F(CardHandDrag, ACardGrabbedWhileStillBeingDealtStaysWhereItIsPlaced)
{
    // the last card of a deal waits at the deck before its flip to hand slot 1 begins
    GameObject* card = HandCard(1, Plain(4));
    const glm::vec3 deck{5.0f, -3.5f, 0.0f};
    card->transform()->SetPosition(deck);
    card->transform()->SetEulerAngles({0, 0, 0});
    // The flip towards the hand lasts 0.8 seconds and is barely under way after three frames, so
    // the card can still be grabbed at the deck.
    View(card)->CardFlip(handSlots[0]->transform(), AnimationType::CardFlipWest, 0.8f, nullptr);
    world.Frames(3);
    const glm::vec3 finger = At(playerSlots[0]) - glm::vec3(0.0f, 0.8f, 0.0f); // the card rides 0.8 above it
    world.PressAt(deck);
    world.DragTo(finger, 6);
    world.ReleaseAt(finger);
    // Settle runs at least a second, longer than the flip, so a flip still alive would have pulled
    // the card off its slot by now.
    Settle();
    EXPECT_EQ(card->tag, "PlayerCard1");
    EXPECT_LT(glm::distance(At(card), At(playerSlots[0])), 1e-3f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared: a value near 1 means the card lies just as its slot does.
    EXPECT_GT(std::abs(glm::dot(card->transform()->rotation(), playerSlots[0]->transform()->rotation())), 0.999f);
}
