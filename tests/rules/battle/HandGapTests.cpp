// A hand closes the gap a card leaves by the names of its own side's slots: "Hand{k}" for the
// player, "EnemyHand{k}" for the opponent (the online receiver closes the opponent's).
#include "tests/rules/battle/BattleBoardFixture.h"

#include "rules/BoardSlots.h"

namespace {

TEST_F(BattleBoardTest, EachSideClosesItsOwnHandsGapAndLeavesTheOthers)
{
    for (const bool enemy : {false, true}) {
        SCOPED_TRACE(enemy ? "opponent's hand" : "player's hand");
        std::vector<GameObject*> mine;
        std::vector<GameObject*> theirs;
        for (int i = 0; i < 4; ++i) {
            mine.push_back(PutInHand(enemy, Plain(i + 1, i + 1), i));
            theirs.push_back(PutInHand(!enemy, Plain(i + 1, i + 1), i));
        }
        world.Frame();
        queue->Clear();
        const std::string vacated = BoardSlots::HandSlotName(enemy, 2);
        ASSERT_EQ(mine[1]->name, vacated);
        mine[1]->tag = ToString(enemy ? Tag::EnemyCard1 : Tag::PlayerCard1); // it went into battle
        ui->CloseHandGap(enemy, vacated);

        EXPECT_EQ(mine[0]->name, BoardSlots::HandSlotName(enemy, 1));
        EXPECT_EQ(mine[2]->name, BoardSlots::HandSlotName(enemy, 2));
        EXPECT_EQ(mine[3]->name, BoardSlots::HandSlotName(enemy, 3));
        EXPECT_EQ(mine[2]->GetComponent<CardExtensions>()->BaseSortOrder, 20); // slot 2's drawing order
        EXPECT_EQ(mine[3]->GetComponent<CardExtensions>()->BaseSortOrder, 30);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(theirs[static_cast<size_t>(i)]->name, BoardSlots::HandSlotName(!enemy, i + 1));
        const std::vector<Posted> slides = Waiting();
        ASSERT_EQ(slides.size(), 2U);
        EXPECT_EQ(slides[0].Animation, AnimationType::CardSlide);
        EXPECT_EQ(slides[0].Object, BoardSlots::HandSlotName(enemy, 2));
        EXPECT_EQ(slides[1].Object, BoardSlots::HandSlotName(enemy, 3));

        for (GameObject* o : mine) world.scene().Destroy(o);
        for (GameObject* o : theirs) world.scene().Destroy(o);
        world.Frame();
    }
}

} // namespace
