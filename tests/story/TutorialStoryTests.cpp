#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "flow/BoardManager.h"
#include "menus/MainMenu.h"
#include "shell/SettingsManager.h"
#include "story/DialogueManager.h"
#include "story/TutorialHelper.h"
#include "tests/shell/ShellWorld.h"

#include <gtest/gtest.h>

namespace {

// From the title's story button into the tutorial's first lesson, reading through every talk
// on the way as a player would; the lesson's first line is up when it returns.
void IntoTheFirstLesson(ShellWorld& s)
{
    s.Click("StoryButton");
    ASSERT_TRUE(s.ReadUntil(
        [] {
            const DialogueManager& talk = *DialogueManager::instance;
            return BoardManager::instance->IsTutorial && talk.CurrentScene() == DialogueScene::Tutorial_01 &&
                talk.IsDialogueActive();
        },
        120.0));
}

bool Shown(const Ref<GameObject>& pointer)
{
    return pointer->activeSelf();
}

int PointersShown()
{
    const TutorialHelper& h = *TutorialHelper::instance;
    int n = 0;
    for (const Ref<GameObject>& p : {h.Hand1_to_Slot2, h.Slot2_to_Enemey2, h.Enemy2_PointHealth, h.Enemy2_PointAttack})
        n += p->activeSelf() ? 1 : 0;
    return n;
}

} // namespace

TEST(TutorialStory, ThePawsAtTheValuesCome1_8SecondsIntoTheLessonUnlessItIsReadFirst)
{
    for (bool readQuickly : {false, true}) {
        SCOPED_TRACE(readQuickly ? "read at once" : "left on screen");
        ShellWorld s;
        IntoTheFirstLesson(s);
        const TutorialHelper& h = *TutorialHelper::instance;
        const double begun = s.w.Now();
        if (readQuickly) {
            ASSERT_TRUE(s.ReadUntil([] { return !DialogueManager::instance->IsDialogueActive(); }, 1.7));
            EXPECT_LT(s.w.Now() - begun, 1.7);
            s.w.Advance(3.0);
            EXPECT_FALSE(Shown(h.Enemy2_PointHealth) || Shown(h.Enemy2_PointAttack));
            EXPECT_TRUE(Shown(h.Hand1_to_Slot2));
        } else {
            s.w.Advance(1.6);
            EXPECT_FALSE(Shown(h.Enemy2_PointHealth) || Shown(h.Enemy2_PointAttack));
            s.w.Advance(0.4);
            EXPECT_TRUE(Shown(h.Enemy2_PointHealth) && Shown(h.Enemy2_PointAttack));
            EXPECT_FALSE(Shown(h.Hand1_to_Slot2));
            EXPECT_TRUE(DialogueManager::instance->IsDialogueActive());
        }
    }
}

TEST(TutorialStory, ALostTutorialLeavesTheFrontierAtLunaAndEveryPlayerSlotBack)
{
    ShellWorld s;
    IntoTheFirstLesson(s);
    UIManager& ui = *UIManager::instance;
    EXPECT_FALSE(ui.PlayerCardSlot1()->gameObject()->activeSelf());
    EXPECT_FALSE(ui.PlayerCardSlot3()->gameObject()->activeSelf());

    // a loss ends the match as the game-over check does: the machine back at the empty board,
    // then the closing talk's callback
    BoardManager::instance->ProgressGamePhases(0);
    BoardManager::instance->EndCampaign_Lose();
    s.w.Advance(1.0);
    EXPECT_EQ(SettingsManager::instance->CampaignProgressCharacter(), Characters::Lieutenant_Luna);
    EXPECT_FALSE(SettingsManager::instance->CampaignCompleted());
    EXPECT_FALSE(BoardManager::instance->IsTutorial);
    for (Transform* slot : {ui.PlayerCardSlot1(), ui.PlayerCardSlot2(), ui.PlayerCardSlot3()})
        EXPECT_TRUE(slot->gameObject()->activeSelf()) << slot->gameObject()->name;
}

TEST(TutorialStory, TheTitleHidesEveryPointerAndTheNextTutorialStartsAtItsFirstLesson)
{
    ShellWorld s;
    IntoTheFirstLesson(s);
    s.w.Advance(2.0); // the value pointers are up while the first lesson is read (or the paw at the hand after it)
    EXPECT_GT(PointersShown(), 0);
    s.Click("QuitGameButton"); // back to the title mid-lesson
    s.w.Advance(1.5);
    ASSERT_TRUE(MainMenu::instance->IsActive());
    EXPECT_EQ(PointersShown(), 0);
    s.w.Advance(3.0); // no pending show comes back on the title
    EXPECT_EQ(PointersShown(), 0);

    BoardManager::instance->StartTutorial();
    EXPECT_EQ(DialogueManager::instance->TutorialProgress, DialogueScene::Tutorial_01);
}
