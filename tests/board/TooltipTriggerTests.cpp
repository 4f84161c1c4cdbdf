/*
 * Checks which tooltip appears when slots, decks and cards are pressed, and when none may appear.
 * Decks and slots write to the TooltipManager panel and cards to the GameboardTooltipManager
 * panel; opening one closes the other. InterfaceTip and CardTip read what is visible on each, and
 * TextOf gives the expected wording from the same TooltipTextManager the triggers use. Some tests
 * press at a board position, while others call a trigger directly to leave out whatever else lies
 * under the pointer. Both panels are reached through static instances, so each test needs its
 * BoardWorld first.
 */
#include "board/ArrowInteract.h"
#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/CardTemplate.h"
#include "board/GameboardTooltipManager.h"
#include "board/HandCardDrag.h"
#include "board/PlayCardDrag.h"
#include "board/TooltipButton.h"
#include "board/TooltipCardExtension.h"
#include "board/TooltipExtension.h"
#include "board/TooltipManager.h"
#include "board/TooltipTextManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextRenderer.h"
#include "engine/Transform.h"
#include "rules/Card.h"
#include "rules/EnumParser.h"
#include "scene/BoardLayout.h"
#include "shell/SettingsManager.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace {

// What a panel shows now: empty while hidden.
std::string Shown(TooltipBase* panel)
{
    // A hidden panel may still hold its last text, so visibility is checked before the text is
    // read.
    if (!panel->Panel->activeInHierarchy() || !panel->Text->gameObject()->activeInHierarchy()) return {};
    return panel->Text->text;
}
std::string InterfaceTip()
{
    return Shown(TooltipManager::instance);
}
std::string CardTip()
{
    return Shown(GameboardTooltipManager::instance);
}
std::string TextOf(TooltipType t)
{
    return TooltipTextManager::instance->GetText(t);
}

glm::vec3 PlayerSlot(int i)
{
    // Slots are numbered from 1 and the array from 0: PlayerSlot(2) reads BattleSlotX[1].
    return {BoardLayout::BattleSlotX[i - 1], BoardLayout::PlayerBattleY, 0.0f};
}

void Tap(BoardWorld& w, glm::vec3 at)
{
    // Cards answer the press and slots the release over them, so a tap needs both at the same
    // place.
    w.PressAt(at);
    w.ReleaseAt(at);
}

TooltipExtension* AreaNamed(BoardWorld& w, const std::string& name)
{
    GameObject* o = w.scene().Find(name);
    // Null when the scene has no object of that name.
    return o ? o->GetComponent<TooltipExtension>() : nullptr;
}

GameObject* CardOf(BoardWorld& w, Tag slot, CardSuit suit)
{
    const bool plain = suit == CardSuit::Health;
    return w.PutBattleCard(slot, std::make_shared<Card>(plain ? 4 : 2, 4, suit, DeckType::Secret_Agent_Alfie));
}

TooltipCardExtension* CardTrigger(GameObject* card)
{
    // The trigger sits on the face child, not on the card's root object.
    return card->transform()->Find(CardTemplate::FaceName)->gameObject()->GetComponent<TooltipCardExtension>();
}

} // namespace

TEST(TooltipSlot, TappingAnEmptyPlayerSlotShowsTheSlotTextAboveItAndAnOccupiedOneNothing)
{
    BoardWorld w;
    Tap(w, PlayerSlot(2));
    EXPECT_EQ(InterfaceTip(), TextOf(TooltipType::Card_Slot));
    const glm::vec3 at = TooltipManager::instance->Panel->transform()->position();
    EXPECT_NEAR(at.x, PlayerSlot(2).x, 1e-4);
    EXPECT_GT(at.y, PlayerSlot(2).y + 1.0f);
    EXPECT_FLOAT_EQ(at.z, BoardLayout::TooltipZ); // its own Z, not added to the slot's
    // Closed by hand so that the empty result below cannot be confused with the tip from the first
    // tap.
    TooltipManager::instance->HideTooltip();

    w.PutBattleCard(Tag::PlayerCard2, 5);
    Tap(w, PlayerSlot(2));
    EXPECT_EQ(InterfaceTip(), "");
    // the slot itself, reached past the card, stays silent too
    AreaNamed(w, "PlayerCardSlot2Tooltip")->OnMouseUpAsButton();
    EXPECT_EQ(InterfaceTip(), "");
    // another slot still speaks
    Tap(w, PlayerSlot(3));
    EXPECT_EQ(InterfaceTip(), TextOf(TooltipType::Card_Slot));
}

TEST(TooltipSlot, EveryDeckAndEmptySlotHasItsText)
{
    BoardWorld w;
    struct Case {
        glm::vec3 at;
        TooltipType shows;
    };
    const Case cases[] = {
        {{BoardLayout::DeckX, BoardLayout::PlayerHandY, 0}, TooltipType::Player_Deck},
        {{BoardLayout::DeckX, BoardLayout::EnemyHandY, 0}, TooltipType::Enemy_Deck},
        {PlayerSlot(1), TooltipType::Card_Slot},
        {{BoardLayout::BattleSlotX[2], BoardLayout::EnemyBattleY, 0}, TooltipType::Card_Slot},
    };
    for (const Case& c : cases) {
        // Two neighbouring cases expect the same slot text. Without this, the second could pass on
        // what the first left open.
        TooltipManager::instance->HideTooltip();
        Tap(w, c.at);
        EXPECT_EQ(InterfaceTip(), TextOf(c.shows)) << ToString(c.shows);
    }
}

TEST(TooltipPanel, HidesAfterItsTimeAndAnotherTapRestartsIt)
{
    BoardWorld w;
    Tap(w, PlayerSlot(1));
    w.Advance(2.0);
    Tap(w, PlayerSlot(3));
    w.Advance(2.0);
    EXPECT_NE(InterfaceTip(), ""); // 4 s after the first tap, 2 s after the second
    // This makes 3.1 s since the second tap, so a panel stays open for more than 2 s and at most
    // 3.1 s.
    w.Advance(1.1);
    EXPECT_EQ(InterfaceTip(), "");
    EXPECT_FALSE(TooltipManager::instance->Panel->activeSelf());
}

TEST(TooltipPanel, AMirroredPanelKeepsItsTextReadingForward)
{
    BoardWorld w;
    TooltipBase* panel = TooltipManager::instance;
    Transform* text = panel->Text->transform();
    const glm::vec3 before = text->localScale;
    panel->ShowTooltip({1, 2, -2}, 0.5f, true);
    // Mirroring negates x on the panel, and the text is a child of it. Negating the text's own x
    // as well makes the product positive again, so the letters are not reversed.
    EXPECT_EQ(panel->Panel->transform()->localScale, glm::vec3(-0.5f, 0.5f, 0.5f));
    EXPECT_EQ(text->localScale, glm::vec3(-before.x, before.y, before.z));
    EXPECT_GT(text->lossyScale().x, 0.0f);
    panel->ShowTooltip({1, 2, -2}, 0.5f, false);
    EXPECT_EQ(panel->Panel->transform()->localScale, glm::vec3(0.5f));
    // Going back restores the original scale. Flipping the sign on each call instead would go
    // wrong when two calls in a row ask for the same side.
    EXPECT_EQ(text->localScale, before);
}

TEST(TooltipPanel, OnlyOneTooltipIsOpenAtATime)
{
    BoardWorld w;
    GameObject* card = w.PutBattleCard(Tag::EnemyCard1, 5);
    Tap(w, PlayerSlot(2)); // an empty slot: the interface panel
    ASSERT_EQ(InterfaceTip(), TextOf(TooltipType::Card_Slot));
    // Calls the card's trigger directly, so the test does not depend on what a press at that
    // position would hit.
    CardTrigger(card)->OnMouseDown(); // then a card: the card panel, and the other closes
    EXPECT_EQ(CardTip(), TextOf(TooltipType::CardSuit_Health));
    EXPECT_EQ(InterfaceTip(), "");
    Tap(w, PlayerSlot(3)); // and back
    EXPECT_EQ(InterfaceTip(), TextOf(TooltipType::Card_Slot));
    EXPECT_EQ(CardTip(), "");
    w.Advance(4.0); // the one left open still hides after its time
    EXPECT_EQ(InterfaceTip(), "");
}

TEST(TooltipPanel, TheCloseButtonHidesItAtOnce)
{
    BoardWorld w;
    Tap(w, PlayerSlot(1));
    ASSERT_NE(InterfaceTip(), "");
    Transform* close = TooltipManager::instance->Panel->transform()->Find("CloseButton");
    ASSERT_NE(close, nullptr);
    w.PressAt(close->position());
    // Checked before the release, which shows that the press alone closes the panel.
    EXPECT_EQ(InterfaceTip(), "");
    w.ReleaseAt(close->position());
}

TEST(TooltipCard, ASuitShowsItsTextAndASleepingCardTheSleepTextWhateverItsSuit)
{
    for (CardSuit suit :
         {CardSuit::Health, CardSuit::Catnip, CardSuit::WaterGun, CardSuit::ScratchingPost, CardSuit::LitterBox}) {
        // A new world for each suit, so neither the tip nor the sleep of the last card carries
        // over.
        BoardWorld w;
        GameObject* card = CardOf(w, Tag::EnemyCard2, suit);
        w.PressAt(card->transform()->position());
        // The expected type is built from the suit's name: Catnip becomes CardSuit_Catnip. This
        // also fails if the names in the two enums drift apart.
        EXPECT_EQ(CardTip(), TextOf(EnumParser::StringToTooltipType("CardSuit_" + ToString(suit)))) << ToString(suit);
        w.ReleaseAt(card->transform()->position());

        // The card keeps its suit while it sleeps, so the different text below shows that sleep is
        // considered before the suit.
        BoardWorld::View(card)->ExhaustCard(2);
        w.Frame();
        w.PressAt(card->transform()->position());
        EXPECT_EQ(CardTip(), TextOf(TooltipType::CardSuit_Sleeping)) << ToString(suit);
        w.ReleaseAt(card->transform()->position());
    }
}

TEST(TooltipCard, AHandCardIsSilentWhileItCanBeDraggedAndSpeaksOnceItCannot)
{
    BoardWorld w;
    GameObject* card = w.PutHandCard(false, 2, 6);
    auto* drag = card->transform()->Find(CardTemplate::FaceName)->gameObject()->AddComponent<HandCardDrag>();
    drag->EventEnableHandCardDrag();
    const glm::vec3 at = card->transform()->position();
    w.PressAt(at);
    EXPECT_EQ(CardTip(), "");
    w.ReleaseAt(at);
    // Gives the released card time to settle. The panel's x is later compared with the position
    // taken before the press, so the card must be back there.
    w.Advance(1.0);

    drag->EventDisableHandCardDrag();
    w.PressAt(card->transform()->position());
    EXPECT_EQ(CardTip(), TextOf(TooltipType::CardSuit_Health));
    const glm::vec3 panel = GameboardTooltipManager::instance->Panel->transform()->position();
    EXPECT_NEAR(panel.x, at.x, 1e-4);
    EXPECT_GT(panel.y, at.y + 1.0f);
    EXPECT_FLOAT_EQ(panel.z, BoardLayout::TooltipZ);
}

TEST(TooltipCard, ABattleCardIsSilentWhileItCanAttackAndSpeaksOnceItsAttackInputIsGone)
{
    BoardWorld w;
    GameObject* card = w.PutBattleCard(Tag::PlayerCard1, 5);
    GameObject* face = card->transform()->Find(CardTemplate::FaceName)->gameObject();
    face->GetComponent<PlayCardDrag>()->EventEnablePlayCardDrag();
    CardTrigger(card)->OnMouseDown();
    EXPECT_EQ(CardTip(), "");

    // Drag is switched off before the arrow is switched on, so the second silence is due to the
    // arrow alone.
    face->GetComponent<PlayCardDrag>()->EventDisablePlayCardDrag();
    face->GetComponent<ArrowInteract>()->EventEnableArrowInteract();
    CardTrigger(card)->OnMouseDown();
    EXPECT_EQ(CardTip(), "");

    // a sleeping card loses its attack input and draws no arrow: pressed in the attack phase it
    // says it is napping, wobbles and pulses its sleep mark, then rests as it was
    BoardWorld::View(card)->ExhaustCard(1);
    w.Frame();
    // Taken once the card is asleep and before the press, as the pose that the wobble must return
    // to.
    const glm::quat pose = card->transform()->rotation();
    Transform* mark = BoardWorld::View(card)->CardFront->SleepIndicator;
    const glm::vec3 markScale = mark->localScale;
    // Undoing the resting pose first leaves just the added rotation, so the result is 0 degrees
    // when the card is at rest.
    const auto tilt = [&] { return glm::degrees(glm::angle(glm::inverse(pose) * card->transform()->rotation())); };
    CardTrigger(card)->OnMouseDown();
    EXPECT_EQ(CardTip(), TextOf(TooltipType::CardSuit_Sleeping));
    // The largest values over twelve frames are kept, since a single sample could fall where the
    // wobble passes through its resting pose.
    float mostTilt = 0.0f, mostScale = 0.0f;
    for (int i = 0; i < 12; ++i) {
        w.Frame();
        mostTilt = std::max(mostTilt, tilt());
        mostScale = std::max(mostScale, mark->localScale.x);
        // A press while the card is tilted must not record the tilted pose or the enlarged mark as
        // the new resting state; the last two checks would show the difference.
        if (i == 6) CardTrigger(card)->OnMouseDown(); // pressed again mid-wobble
    }
    EXPECT_GT(mostTilt, 2.0f);
    EXPECT_GT(mostScale, markScale.x * 1.1f);
    // Counted from after the second press, so that nudge too has run its full length.
    w.Advance(TooltipCardExtension::NudgeSeconds + 0.1);
    EXPECT_LT(tilt(), 0.01f);
    EXPECT_NEAR(glm::distance(mark->localScale, markScale), 0.0f, 1e-4);
}

TEST(TooltipCard, ACardShowingItsBackKeepsItsKindToItself)
{
    BoardWorld w;
    GameObject* hidden = w.PutHandCard(true, 1, 7); // the opponent's hand lies face down
    w.PressAt(hidden->transform()->position());
    EXPECT_EQ(CardTip(), "");
    w.ReleaseAt(hidden->transform()->position());

    GameObject* placed = CardOf(w, Tag::EnemyCard3, CardSuit::WaterGun);
    glm::vec3 down = placed->transform()->eulerAngles();
    down.y = 0.0f; // how a card is put down face down
    // The suit still has a text and the card is awake with no attack input switched on here, so
    // the silence can be traced to the turned card.
    placed->transform()->SetEulerAngles(down);
    CardTrigger(placed)->OnMouseDown();
    EXPECT_EQ(CardTip(), "");
}

TEST(TooltipCard, ACardOfAKindWithoutTextLogsAnErrorAndThePanelKeepsItsText)
{
    BoardWorld w;
    // Fills the panel with a known text first, so that a failed lookup has something it could
    // wrongly replace.
    GameObject* cheese = CardOf(w, Tag::EnemyCard1, CardSuit::Cheese);
    CardTrigger(cheese)->OnMouseDown();
    ASSERT_EQ(CardTip(), TextOf(TooltipType::CardSuit_Cheese));
    GameObject* odd = CardOf(w, Tag::EnemyCard2, CardSuit::DropHere);
    // Drops earlier entries, so the count of one below belongs to the next press.
    Log::ClearCapture();
    CardTrigger(odd)->OnMouseDown();
    EXPECT_EQ(CardTip(), TextOf(TooltipType::CardSuit_Cheese));
    EXPECT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured().front().Level, LogLevel::Error);
}

TEST(TooltipCard, NothingAnswersWhileTheGameIsPaused)
{
    BoardWorld w;
    auto* settings = w.scene().CreateObject("Settings")->AddComponent<SettingsManager>();
    w.Frame();
    settings->GlobalPause();
    GameObject* card = CardOf(w, Tag::EnemyCard1, CardSuit::Catnip);
    w.PressAt(card->transform()->position());
    w.ReleaseAt(card->transform()->position());
    Tap(w, PlayerSlot(2));
    EXPECT_EQ(CardTip(), "");
    EXPECT_EQ(InterfaceTip(), "");
    settings->GlobalUnPause();
    // The same tap that was ignored now answers, which shows that the pause caused the silence and
    // not a missed target.
    Tap(w, PlayerSlot(2));
    EXPECT_NE(InterfaceTip(), "");
}

TEST(TooltipSlot, ATypeWithoutATextLogsAnErrorAndTheShownPanelKeepsItsText)
{
    BoardWorld w;
    // Set before any lookup in this world, so the tap below triggers the load and its failure.
    TooltipTextManager::instance->TooltipFile_English = "no/such/Tooltips.json";
    TooltipManager::instance->Text->text = "earlier text";
    Log::ClearCapture();
    Tap(w, PlayerSlot(1));
    // InterfaceTip returns text from a visible panel only, so this also shows that the panel is
    // open.
    EXPECT_EQ(InterfaceTip(), "earlier text");
    int errors = 0;
    for (const LogEntry& e : Log::Captured()) errors += e.Level == LogLevel::Error;
    EXPECT_EQ(errors, 2); // the missing file, then the missing text
    EXPECT_TRUE(Log::Contains("No tooltip text for 'Card_Slot'", LogLevel::Error));
}
