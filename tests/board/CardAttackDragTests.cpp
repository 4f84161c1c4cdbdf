/*
 * Tests attacking by drag: a press selects the card, the drag picks an enemy tag, and the release
 * attacks or puts the card down. SetUp places a 5-health card as PlayerCard1 with its drag
 * enabled, and the tests use it as the attacker. Selection is read from the UIManager and the
 * target from the drag component, right after each gesture. Outlines get a few frames to follow,
 * and results on the board are judged after Settle has let the queue play.
 */
#include "tests/board/CardBoardFixture.h"

#include "board/ArrowInteract.h"
#include "board/GlobalColorPalette.h"
#include "engine/Log.h"
#include "shell/SettingsManager.h"

class CardAttackDrag : public CardBoardTest {
protected:
    GameObject* attacker = nullptr;
    void SetUp() override
    {
        CardBoardTest::SetUp();
        attacker = BattleCard(Tag::PlayerCard1, Plain(5));
        world.Frame();
        AttackDrag(attacker)->EventEnablePlayCardDrag();
    }
    static bool Outlined(GameObject* card) { return View(card)->Mod_Highlight->enabled(); }
    static bool Shimmering(GameObject* card) { return View(card)->Mod_Shimmer->activeSelf(); }
};

TEST_F(CardAttackDrag, PressSelectsDragTargetsReleaseAttacks)
{
    GameObject* victim = BattleCard(Tag::EnemyCard2, Plain(3, DeckType::Major_Mittens));
    world.PressAt(At(attacker));
    EXPECT_TRUE(Log::Contains("PlayCardDrag.OnMouseDown => PlayerCard1 (CardExtensions)"));
    EXPECT_EQ(ui->PlayerCardSelected, Tag::PlayerCard1);
    world.DragTo(At(victim), 6);
    EXPECT_EQ(AttackDrag(attacker)->currentEnemyCardHitTag, Tag::EnemyCard2);
    // The target tag is set during the drag itself, while the outline and the raised pose are
    // given three frames to catch up.
    world.Frames(3);
    EXPECT_TRUE(Outlined(victim));
    EXPECT_EQ(View(victim)->Mod_Highlight->color, GlobalColorPalette().Red_Highlight);
    EXPECT_TRUE(View(attacker)->Raised);

    world.ReleaseAt(At(victim));
    EXPECT_TRUE(Log::Contains("PlayCardDrag.OnMouseUp"));
    // The attack is logged at the release with the health from before the blow, ahead of its
    // animation in the queue.
    EXPECT_TRUE(Log::Contains("Attack: \tPlayer:[5/5_Health] -> Enemy:[3/3_Health]\n"));
    EXPECT_EQ(ui->PlayerCardSelected, Tag::None);
    // The victim leaves the board only as the queue plays, so this allows 8 seconds instead of the
    // usual 3.
    Settle(8.0);
    EXPECT_EQ(ui->GetBattleCardInstance(Tag::EnemyCard2), nullptr); // the victim died and left the board
    EXPECT_TRUE(View(attacker)->Card()->Exhausted());
}

TEST_F(CardAttackDrag, AnAwakeScratchingPostTakesEveryAttack)
{
    // The same drag over EnemyCard1 runs twice. An awake post in slot 3 draws the attack to
    // itself, while an exhausted one leaves it with the card under the finger.
    for (bool exhausted : {false, true}) {
        SCOPED_TRACE(exhausted ? "exhausted post" : "awake post");
        GameObject* passed = BattleCard(Tag::EnemyCard1, Plain(3, DeckType::Major_Mittens));
        auto post = std::make_shared<Card>(2, 4, CardSuit::ScratchingPost, DeckType::Major_Mittens);
        if (exhausted) post->Exhaust(2);
        GameObject* postCard = BattleCard(Tag::EnemyCard3, post);
        EXPECT_EQ(PlayCardDrag::GetEnemyScratcherCard(), exhausted ? Tag::None : Tag::EnemyCard3);
        ArrowInteract* arrow = Face(attacker)->gameObject()->GetComponent<ArrowInteract>();
        // SetUp enables only the attack drag; the arrow has its own gate and must be opened for
        // its tip to be checked.
        arrow->EventEnableArrowInteract();
        world.PressAt(At(attacker));
        world.DragTo(At(passed), 6);
        world.Frames(3);
        const Tag expected = exhausted ? Tag::EnemyCard1 : Tag::EnemyCard3;
        EXPECT_EQ(AttackDrag(attacker)->currentEnemyCardHitTag, expected);
        EXPECT_EQ(Outlined(postCard), !exhausted);
        EXPECT_EQ(Outlined(passed), exhausted);
        // the arrow points at the card that will be hit, as the camera sees it: the Post, or
        // the card under the finger
        const glm::vec2 tip = world.ToScreen(arrow->ArrowTip->transform()->position());
        EXPECT_LT(glm::distance(tip, world.ToScreen(At(exhausted ? passed : postCard))), 0.5f);
        // leaving the card for the empty table drops the target and its outline
        world.DragTo({0.0f, 5.0f, 0.0f}, 3);
        world.Frames(3);
        EXPECT_EQ(AttackDrag(attacker)->currentEnemyCardHitTag, Tag::None);
        EXPECT_FALSE(Outlined(postCard));
        EXPECT_FALSE(Outlined(passed));
        // Released with no target, the attacker makes no attack and so is still awake for the
        // second round.
        world.ReleaseAt({0.0f, 5.0f, 0.0f});
        // Both enemies go before the next round, which creates new cards under the same two tags.
        world.scene().Destroy(passed);
        world.scene().Destroy(postCard);
        Settle();
    }
}

TEST_F(CardAttackDrag, ReleasingOverTheTablePutsTheCardDownAndRestoresTheShimmer)
{
    GameObject* second = BattleCard(Tag::PlayerCard2, Plain(4));
    auto sleeping = Plain(6);
    sleeping->Exhaust(1);
    GameObject* third = BattleCard(Tag::PlayerCard3, sleeping);
    world.PressAt(At(attacker));
    world.Frames(3);
    // While one card is held it keeps its shimmer and the other ready card loses its own, which
    // marks the card in use.
    EXPECT_TRUE(Shimmering(attacker));
    EXPECT_FALSE(Shimmering(second));
    world.DragTo({0.0f, 5.0f, 0.0f}, 4);
    world.ReleaseAt({0.0f, 5.0f, 0.0f});
    EXPECT_EQ(ui->PlayerCardSelected, Tag::None);
    EXPECT_TRUE(Shimmering(attacker));
    EXPECT_TRUE(Shimmering(second));
    EXPECT_FALSE(Shimmering(third)); // a sleeping card keeps its state
    Settle();
    EXPECT_FALSE(View(attacker)->Raised);
    // Putting the card down costs nothing: it isn't exhausted and can still attack.
    EXPECT_FALSE(View(attacker)->Card()->Exhausted());
}

TEST_F(CardAttackDrag, APausedGameIgnoresPressDragAndRelease)
{
    auto* settings = world.scene().CreateObject("Settings")->AddComponent<SettingsManager>();
    GameObject* victim = BattleCard(Tag::EnemyCard2, Plain(3));
    settings->GlobalPause();
    world.PressAt(At(attacker));
    EXPECT_EQ(ui->PlayerCardSelected, Tag::None);
    // Ends the ignored gesture, so the press after the pause starts a new one.
    world.ReleaseAt(At(attacker));
    settings->GlobalUnPause();
    world.PressAt(At(attacker));
    settings->GlobalPause();
    world.DragTo(At(victim), 4);
    EXPECT_EQ(AttackDrag(attacker)->currentEnemyCardHitTag, Tag::None);
    settings->GlobalUnPause();
    // The finger already rests on the victim, so the goal is shifted by 0.1 to give the drag a
    // real movement.
    world.DragTo(At(victim) + glm::vec3(0.1f, 0, 0), 2);
    ASSERT_EQ(AttackDrag(attacker)->currentEnemyCardHitTag, Tag::EnemyCard2);
    settings->GlobalPause();
    world.ReleaseAt(At(victim));
    // The ignored release leaves the selection standing. The log check below covers the first
    // paused release as well, since neither may write the line.
    EXPECT_EQ(ui->PlayerCardSelected, Tag::PlayerCard1);
    EXPECT_FALSE(Log::Contains("PlayCardDrag.OnMouseUp"));
}

TEST_F(CardAttackDrag, EnablesOnlyForABattleCard)
{
    PlayCardDrag* drag = AttackDrag(attacker);
    EXPECT_TRUE(drag->enablePlayCardDrag());
    // SetUp enabled the drag while the card was in battle. It must be switched off before the
    // state changes, or the last check would see the old setting instead of a refused one.
    drag->EventDisablePlayCardDrag();
    View(attacker)->State = CardState::Player_InHand;
    drag->EventEnablePlayCardDrag();
    EXPECT_FALSE(drag->enablePlayCardDrag());
}
