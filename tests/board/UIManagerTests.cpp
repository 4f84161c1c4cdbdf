/*
 * Checks the registry that finds the board's objects and passes display changes on to them,
 * together with the timer and card-building helpers around it. UIManager looks up decks, slots,
 * cards and counters by tag and returns null where there is none. Its display methods then act on
 * the views of the cards found, either for a whole side with Tag::None or for one chosen card.
 * Some effects show at once, while others pass through the message queue or run over time, so the
 * tests step frames before checking those. BoardWorld supplies the scene, and tests that need to
 * know whose side a player is on add a GameBoard themselves.
 */
#include "board/CardCountExt.h"
#include "board/CardExtensions.h"
#include "board/GlobalColorPalette.h"
#include "board/MultiplayerExt.h"
#include "board/ObjectHelper.h"
#include "board/PlayDropZoneSlot.h"
#include "board/PlayerExtensions.h"
#include "board/SpriteImageAnimation.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "flow/AnimationHelper.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/Card.h"
#include "rules/battle/GameBoard.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>

namespace {

bool Shimmering(GameObject* card)
{
    return BoardWorld::View(card)->Mod_Shimmer->activeSelf();
}
bool Shining(GameObject* card)
{
    return BoardWorld::View(card)->Mod_Shine->activeSelf();
}
bool Outlined(GameObject* card)
{
    // The outline is switched through its renderer, whereas shimmer and shine are switched by
    // activating an object.
    return BoardWorld::View(card)->Mod_Highlight->enabled();
}

// The outline colour the view draws for c, read from a scratch card.
Color OutlineColor(BoardWorld& w, CardHighlightColor c)
{
    // Uses a hand card, so no battle slot is taken and the effects under test do not touch it.
    GameObject* scratch = w.PutHandCard(true, 4, 1);
    BoardWorld::View(scratch)->HighlightCard(true, c);
    const Color color = BoardWorld::View(scratch)->Mod_Highlight->color;
    w.scene().Destroy(scratch);
    // Lets the removal finish before the test places its own cards.
    w.Frame();
    return color;
}

} // namespace

TEST(UIManager, FixedObjectsAreCachedAndSearchedAgainOnceDestroyed)
{
    BoardWorld w;
    Transform* deck = w.ui().PlayerDeck();
    ASSERT_NE(deck, nullptr);
    // A new search by tag would now miss the deck, so getting the same pointer back proves that it
    // came from the cache.
    deck->gameObject()->tag = "Untagged"; // still the cached one
    EXPECT_EQ(w.ui().PlayerDeck(), deck);

    w.scene().Destroy(deck->gameObject());
    w.Frame();
    EXPECT_EQ(w.ui().PlayerDeck(), nullptr); // gone, and nothing else carries the tag
    // The search that just failed must not be remembered: a deck added later still has to be
    // found.
    GameObject* replacement = w.scene().CreateObject("NewDeck");
    replacement->tag = "PlayerDeck";
    EXPECT_EQ(w.ui().PlayerDeck(), replacement->transform());
}

TEST(UIManager, HiddenFixedObjectsAreStillFound)
{
    BoardWorld w;
    // the turn timers start hidden; the registry must still reach them to show them
    ASSERT_NE(w.ui().PlayerMultiplayer(), nullptr);
    EXPECT_FALSE(w.ui().PlayerMultiplayer()->gameObject()->activeSelf());
    w.ui().DisplayDecks(false);
    // The second call has to reach objects that the first one made inactive, which a search
    // limited to active objects would miss.
    w.ui().DisplayDecks(true);
    EXPECT_TRUE(w.ui().EnemyDeck()->gameObject()->activeSelf());
    EXPECT_TRUE(w.ui().PlayerCardCount()->gameObject()->activeSelf());
}

TEST(UIManager, LayoutAidsAreHiddenWhenTheRegistryStarts)
{
    // Starts from a world without a board, because the aid must exist before the UIManager is
    // added. BoardWorld already has one.
    HeadlessWorld w;
    GameObject* aid = w.scene().CreateObject("Aid");
    aid->tag = "LayoutDemo";
    w.scene().CreateObject("Board")->AddComponent<UIManager>();
    EXPECT_FALSE(aid->activeSelf());
}

TEST(UIManager, BattleSlotQueriesGiveNoneForEmptySlotsAndOtherTags)
{
    BoardWorld w;
    GameObject* card = w.PutBattleCard(Tag::EnemyCard2, 6);
    EXPECT_EQ(w.ui().GetBattleCardInstance(Tag::EnemyCard2), card);
    EXPECT_EQ(w.ui().EnemyCard2(), card);
    EXPECT_EQ(w.ui().GetBattleCardInstanceCard(Tag::EnemyCard2)->CurrHealth(), 6);
    EXPECT_EQ(w.ui().GetBattleCardInstance(Tag::EnemyCard1), nullptr);
    EXPECT_EQ(w.ui().GetBattleCardInstanceCard(Tag::PlayerCard3), nullptr);
    // A hand tag names no battle slot, so the query gives null instead of a card from the hand.
    EXPECT_EQ(w.ui().GetBattleCardInstanceCardExtensions(Tag::PlayerHandInstance), nullptr);
    EXPECT_EQ(w.ui().GetCardSlotLocation(Tag::EnemyCard3), w.ui().EnemyCardSlot3());
    EXPECT_EQ(w.ui().GetCardSlotLocation(Tag::PlayerHand), nullptr);
    EXPECT_FALSE(w.ui().GetCardIsExhausted(Tag::EnemyCard2));

    auto* board = w.scene().CreateObject("GameBoard")->AddComponent<GameBoard>();
    board->Player = std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, "me", false, DeckType::Secret_Agent_Alfie);
    board->Enemy = std::make_shared<Player>(Characters::Lieutenant_Luna, 2, "Luna", true, DeckType::Lieutenant_Luna);
    // EnemyCard1 is empty here. The owner follows from the side that the tag names, not from a
    // card in the slot.
    EXPECT_EQ(w.ui().GetBattleCardInstancePlayer(Tag::EnemyCard1), board->Enemy);
    EXPECT_EQ(w.ui().GetBattleCardInstancePlayer(Tag::PlayerCard3), board->Player);
    EXPECT_EQ(w.ui().GetBattleCardInstancePlayer(Tag::PlayerHandInstance), nullptr);
}

TEST(UIManager, ACardBeingDestroyedNoLongerCountsInItsSlotOrHand)
{
    BoardWorld w;
    GameObject* battle = w.PutBattleCard(Tag::PlayerCard1, 3);
    GameObject* hand = w.PutHandCard(false, 0, 2);
    // Stays in the hand, so the size of 1 below shows that just the destroyed card is left out.
    w.PutHandCard(false, 1, 2);
    w.scene().Destroy(battle);
    w.scene().Destroy(hand);
    // same frame: the objects still exist, but a hand refill must already see the free places
    EXPECT_EQ(w.ui().PlayerCard1(), nullptr);
    EXPECT_EQ(w.ui().PlayerHandInstances().size(), 1u);
}

TEST(UIManager, HandSlotsAndHandCardsComeInNameOrder)
{
    BoardWorld w;
    // The index counts from 0 and the names from 1, so these become Hand4, Hand1 and Hand3.
    // Creating them out of order shows that the result is sorted.
    w.PutHandCard(false, 3, 1);
    w.PutHandCard(false, 0, 1);
    w.PutHandCard(false, 2, 1);
    std::vector<std::string> names;
    for (GameObject* o : w.ui().PlayerHandInstances()) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Hand1", "Hand3", "Hand4"}));
    const auto slots = w.ui().PlayerHandSlots();
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(slots.front()->name, "Hand1");
    EXPECT_EQ(slots.back()->name, "Hand5");
    EXPECT_EQ(w.ui().EnemyHandSlots().size(), 5u);
}

TEST(UIManager, CardCountShowsPilePiecesAtOnceByThresholds)
{
    struct Case {
        int count;
        bool top, middle, bottom;
    };
    BoardWorld w;
    const Player enemy(Characters::Lieutenant_Luna, 2, "Luna", true, DeckType::Lieutenant_Luna);
    CardCountExt* display = w.ui().EnemyCardCount();
    // The pieces appear from 4, 5 and 6 cards on, and the counts sit on both sides of each limit.
    // No frame runs between the update and the checks, so the pieces must change during the call.
    for (const Case c : {Case{0, false, false, false}, Case{3, false, false, false}, Case{4, true, false, false},
                         Case{5, true, true, false}, Case{6, true, true, true}, Case{18, true, true, true}}) {
        w.ui().UpdateCardCount(enemy, c.count);
        EXPECT_EQ(display->DeckUI_Top->activeSelf(), c.top) << c.count;
        EXPECT_EQ(display->DeckUI_Middle->activeSelf(), c.middle) << c.count;
        EXPECT_EQ(display->DeckUI_Bottom->activeSelf(), c.bottom) << c.count;
    }
}

TEST(UIManager, CardCountTextChangesHalfASecondLater)
{
    BoardWorld w;
    const Player me(Characters::Secret_Agent_Alfie, 1, "me", false, DeckType::Secret_Agent_Alfie);
    TextRenderer* text = w.ui().PlayerCardCount()->Count.Get();
    // A known old text, so that the moment of change can be seen.
    text->text = "18";
    w.ui().UpdateCardCount(me, 17);
    const double start = w.Now();
    EXPECT_EQ(text->text, "18");
    // Stops at the first change or gives up after 2 s; in that case the text is still 18 and the
    // next check fails.
    w.RunUntil([&] { return text->text != "18"; }, 2.0);
    EXPECT_EQ(text->text, "17");
    EXPECT_NEAR(w.Now() - start, 0.5, 2.0 / 60.0);
    EXPECT_EQ(w.ui().EnemyCardCount()->Count->text, "0"); // the other side is untouched
}

TEST(UIManager, CardCountTextFadesToLightGreyThenBackToRedAndItsPunchSettles)
{
    BoardWorld w;
    const Player me(Characters::Secret_Agent_Alfie, 1, "me", false, DeckType::Secret_Agent_Alfie);
    const GlobalColorPalette* palette = GlobalColorPalette::instance;
    ASSERT_NE(palette, nullptr);
    TextRenderer* text = w.ui().PlayerCardCount()->Count.Get();
    // The fade is compared with palette colours, so it starts from one of them.
    text->color = palette->Red;
    const glm::vec3 scale = text->transform()->localScale;
    // Compares red, green and blue within 0.02 and ignores alpha, since a sampled fade seldom hits
    // a colour exactly.
    const auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    };
    w.ui().UpdateCardCount(me, 12);
    struct Step {
        double at;
        bool lightGrey;
        bool red;
    };
    double now = 0.0;
    // Times count from the update. At 0.6 s the colour is between the two, at 1.19 s it has
    // reached light grey, at 1.45 s it is on its way back and at 1.75 s it is red.
    for (const Step s : {Step{0.6, false, false}, Step{1.19, true, false}, Step{1.45, false, false}, Step{1.75, false, true}}) {
        // The steps hold absolute times, so just the difference is advanced: 0.6 s, then 0.59 s,
        // 0.26 s and 0.30 s.
        w.Advance(s.at - now);
        now = s.at;
        EXPECT_EQ(near(text->color, palette->LightGrey), s.lightGrey) << s.at;
        EXPECT_EQ(near(text->color, palette->Red), s.red) << s.at;
    }
    // The punch changes the scale for a while. Anything left over would add up as the count keeps
    // changing.
    EXPECT_LT(glm::distance(text->transform()->localScale, scale), 1e-4f);
}

TEST(UIManager, CardCountMessageReachesTheDisplayThroughTheQueue)
{
    BoardWorld w;
    auto enemy = std::make_shared<Player>(Characters::Lieutenant_Luna, 2, "Luna", true, DeckType::Lieutenant_Luna);
    // Four cards show the top piece alone, so the two checks below tell this count from both 3 and
    // 5.
    AnimationHelper::QueueUpdateCardCount(4, enemy);
    w.Frame();
    EXPECT_TRUE(w.ui().EnemyCardCount()->DeckUI_Top->activeSelf());
    EXPECT_FALSE(w.ui().EnemyCardCount()->DeckUI_Middle->activeSelf());
}

TEST(UIManager, PlayerShimmerPicksOneCardAndLeavesSleepingCardsAlone)
{
    BoardWorld w;
    GameObject* c1 = w.PutBattleCard(Tag::PlayerCard1, 2);
    GameObject* c2 = w.PutBattleCard(Tag::PlayerCard2, 3);
    GameObject* c3 = w.PutBattleCard(Tag::PlayerCard3, 4);
    // Tag::None means no single card is chosen, so the effect goes to the whole side.
    w.ui().ShowPlayerCardsInPlayShimmer(true, Tag::None);
    EXPECT_TRUE(Shimmering(c1) && Shimmering(c2) && Shimmering(c3));

    // Changes the card's own state and not its view, so the shimmer switched on above is still
    // there to be kept.
    BoardWorld::View(c3)->Card()->Exhaust(2);
    w.ui().ShowPlayerCardsInPlayShimmer(true, Tag::PlayerCard2);
    EXPECT_FALSE(Shimmering(c1));
    EXPECT_TRUE(Shimmering(c2));
    EXPECT_TRUE(Shimmering(c3)); // asleep: keeps what it had

    w.ui().ShowPlayerCardsInPlayShimmer(false, Tag::None);
    // The third card is left out because it still sleeps, and a sleeping card is passed over when
    // the shimmer is switched off too.
    EXPECT_FALSE(Shimmering(c1) || Shimmering(c2));
}

TEST(UIManager, ShimmerMessageWithoutOnlyShimmerTouchesEveryPlayerCard)
{
    BoardWorld w;
    GameObject* c1 = w.PutBattleCard(Tag::PlayerCard1, 2);
    GameObject* c3 = w.PutBattleCard(Tag::PlayerCard3, 4);
    GlobalMessage m(GlobalMessageType::ShowPlayerCardsInPlayShimmer, false);
    // No single card is named in the message, and that must work like Tag::None. The empty middle
    // slot must also be skipped without trouble.
    m.Params["show"] = true;
    w.queue().PriorityQueue[1].push_back(m);
    w.Frame();
    EXPECT_TRUE(Shimmering(c1) && Shimmering(c3));
}

TEST(UIManager, DimPutsTheGreyOutlineOnChosenCardsAndHidesTheOthers)
{
    BoardWorld w;
    // Reads the colour from a real view, so the test still holds if the shade of grey is changed.
    const Color grey = OutlineColor(w, CardHighlightColor::Grey);
    GameObject* c1 = w.PutBattleCard(Tag::PlayerCard1, 2);
    GameObject* c2 = w.PutBattleCard(Tag::PlayerCard2, 3);
    GameObject* e1 = w.PutBattleCard(Tag::EnemyCard1, 5);

    w.ui().ShowPlayerCardsInPlayDim(true, Tag::None);
    EXPECT_TRUE(Outlined(c1) && Outlined(c2));
    EXPECT_EQ(BoardWorld::View(c2)->Mod_Highlight->color, grey);
    EXPECT_FALSE(Outlined(e1)); // the other side is untouched

    w.ui().ShowPlayerCardsInPlayDim(true, Tag::PlayerCard1);
    EXPECT_TRUE(Outlined(c1));
    EXPECT_EQ(BoardWorld::View(c1)->Mod_Highlight->color, grey);
    // This card was outlined by the call before, so choosing one card must also clear the others.
    EXPECT_FALSE(Outlined(c2));

    w.ui().ShowEnemyCardsInPlayDim(true, Tag::None);
    EXPECT_TRUE(Outlined(e1));
    w.ui().ShowEnemyCardsInPlayDim(false, Tag::None);
    EXPECT_FALSE(Outlined(e1));
}

TEST(UIManager, EnemyShineFollowsTheSameChoice)
{
    BoardWorld w;
    GameObject* e1 = w.PutBattleCard(Tag::EnemyCard1, 5);
    GameObject* e3 = w.PutBattleCard(Tag::EnemyCard3, 5);
    // The middle enemy slot is empty, so the loop over the side has to cope with a missing card.
    w.ui().ShowEnemyCardsInPlayShine(true, Tag::EnemyCard3);
    EXPECT_FALSE(Shining(e1));
    EXPECT_TRUE(Shining(e3));
}

TEST(UIManager, SelectingTheSameCardTwiceRaisesThenLowersIt)
{
    BoardWorld w;
    GameObject* c1 = w.PutBattleCard(Tag::PlayerCard1, 2);
    GameObject* c2 = w.PutBattleCard(Tag::PlayerCard2, 3);
    w.ui().SelectPlayerBattleCard(Tag::PlayerCard1);
    w.Frame();
    EXPECT_TRUE(BoardWorld::View(c1)->Raised);
    EXPECT_EQ(w.ui().PlayerCardSelected, Tag::PlayerCard1);

    w.ui().SelectPlayerBattleCard(Tag::PlayerCard2); // swaps the raised card
    // A swap has two parts, lowering one card and raising the other, and gets two frames to do
    // both.
    w.Frames(2);
    EXPECT_FALSE(BoardWorld::View(c1)->Raised);
    EXPECT_TRUE(BoardWorld::View(c2)->Raised);

    // Selecting the card that is already selected works as a switch and clears the selection.
    w.ui().SelectPlayerBattleCard(Tag::PlayerCard2);
    EXPECT_TRUE(Log::Contains("De-selected Card Tag: PlayerCard2"));
    w.Frame();
    EXPECT_FALSE(BoardWorld::View(c2)->Raised);
    EXPECT_EQ(w.ui().PlayerCardSelected, Tag::None);
}

TEST(UIManager, ClearingWithNothingSelectedOnlyLogs)
{
    BoardWorld w;
    w.ui().ClearSelectedPlayerBattleCard();
    EXPECT_TRUE(Log::Contains("De-selected Card Tag: None"));
    // With no card to lower, nothing may be queued, or the queue would hold a message for
    // Tag::None.
    EXPECT_TRUE(w.queue().IsEmpty());
}

TEST(UIManager, HandHighlightRaisesCardsToTheirSlotsOrLowersAndDimsThem)
{
    BoardWorld w;
    GameObject* a = w.PutHandCard(false, 0, 2);
    GameObject* b = w.PutHandCard(false, 1, 3);
    // Heights are measured from the slot, which stays put while the cards move.
    const float slotY = w.ui().PlayerHandSlots()[0]->transform()->position().y;
    // lowering twice still leaves the card the same distance below its slot
    for (int i = 0; i < 2; ++i) {
        w.ui().HighlightPlayerHand(false);
        w.Advance(0.6);
        // The target is worked out from the slot. If it came from the card's current height, the
        // second round would end at twice HandLowerDistance below.
        EXPECT_NEAR(a->transform()->position().y, slotY - CardExtensions::HandLowerDistance, 1e-3f);
    }
    EXPECT_TRUE(Outlined(a) && Outlined(b));
    w.ui().HighlightPlayerHand(true);
    w.Advance(0.6);
    EXPECT_NEAR(b->transform()->position().y, slotY, 1e-3f);
    // Raising the hand also takes away the outline that lowering it had put on.
    EXPECT_FALSE(Outlined(a) || Outlined(b));
}

TEST(UIManager, DropZonesShowAllOrOnlyTheOneAsked)
{
    BoardWorld w;
    // Hides all three first, so that what is visible later comes from the calls below.
    w.ui().DisplayPlayerDropZones(false, nullptr);
    EXPECT_FALSE(w.ui().PlayerDropZone1()->activeSelf() || w.ui().PlayerDropZone2()->activeSelf() ||
                 w.ui().PlayerDropZone3()->activeSelf());
    w.ui().DisplayPlayerDropZones(true, w.ui().PlayerDropZone2());
    EXPECT_FALSE(w.ui().PlayerDropZone1()->activeSelf());
    // The zone was hidden a moment ago and is still found, so the lookup must reach inactive
    // objects.
    EXPECT_TRUE(w.ui().PlayerDropZone2()->activeSelf());
    EXPECT_TRUE(w.ui().PlayerDropZone2()->GetComponent<PlayDropZoneSlot>()->Shine->gameObject()->activeSelf());
    // With no zone given, the call shows all of them, including those the last call left hidden.
    w.ui().DisplayPlayerDropZones(true, nullptr);
    EXPECT_TRUE(w.ui().PlayerDropZone1()->activeSelf() && w.ui().PlayerDropZone3()->activeSelf());
}

TEST(MultiplayerExt, WritesEachNewTimeOnceWithGroupSeparators)
{
    BoardWorld w;
    MultiplayerExt* timer = w.ui().PlayerMultiplayer();
    timer->UpdateTimer(15);
    EXPECT_EQ(timer->Timer->text, "15s");
    // A marker text: it survives as long as the timer does not write. Repeating 15 must leave it
    // alone, and a new value must replace it.
    timer->Timer->text = "touched";
    timer->UpdateTimer(15);
    EXPECT_EQ(timer->Timer->text, "touched");
    timer->UpdateTimer(1234);
    EXPECT_EQ(timer->Timer->text, "1,234s");
    EXPECT_EQ(MultiplayerExt::FormatSeconds(0), "0s");
    // Separators go in after every three digits from the right, so a million gets two of them.
    EXPECT_EQ(MultiplayerExt::FormatSeconds(1000000), "1,000,000s");
}

TEST(PlayerExtensions, UpdateTimerPicksTheSideByTheVeryPlayerObject)
{
    BoardWorld w;
    auto* board = w.scene().CreateObject("GameBoard")->AddComponent<GameBoard>();
    board->Player = std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, "me", false, DeckType::Secret_Agent_Alfie);
    // Built with the same arguments as board->Player, so the object's identity is all that tells
    // them apart. board->Enemy stays unset, so the choice rests on the comparison with
    // board->Player.
    const Player sameIdOther(Characters::Secret_Agent_Alfie, 1, "me", false, DeckType::Secret_Agent_Alfie);
    PlayerExtensions::UpdateTimer(*board->Player, true, 30);
    EXPECT_TRUE(w.ui().PlayerMultiplayer()->gameObject()->activeSelf());
    EXPECT_EQ(w.ui().PlayerMultiplayer()->Timer->text, "30s");
    PlayerExtensions::UpdateTimer(sameIdOther, true, 12); // equal but not the same object: the enemy's timer
    EXPECT_EQ(w.ui().EnemyMultiplayer()->Timer->text, "12s");
    PlayerExtensions::UpdateTimer(*board->Player, false, 29);
    EXPECT_FALSE(w.ui().PlayerMultiplayer()->gameObject()->activeSelf());
    // Hiding the timer does not write the new time: 29 was passed, yet the text still says 30.
    EXPECT_EQ(w.ui().PlayerMultiplayer()->Timer->text, "30s");
}

TEST(ObjectHelper, CreateCardBuildsABoundTaggedCardAtThePosition)
{
    BoardWorld w;
    auto card = std::make_shared<Card>(7, 7, CardSuit::Health, DeckType::Lieutenant_Luna);
    // Added before the card gets a view, so that binding has something to settle: 7 - 3 = 4.
    card->AddPendingDamage(3);
    GameObject* o = ObjectHelper::CreateCard(w.ui().EnemyHandInstancesParent(), card, {1, 2, 0}, CardDirection::Down,
                                             Tag::EnemyHandInstance, CardState::Enemy_InHand);
    EXPECT_EQ(o->transform()->parent(), w.ui().EnemyHandInstancesParent());
    EXPECT_EQ(o->tag, "EnemyHandInstance");
    EXPECT_LT(glm::distance(o->transform()->position(), glm::vec3(1, 2, 0)), 1e-5f);
    EXPECT_EQ(BoardWorld::View(o)->Card(), card);
    EXPECT_EQ(card->CurrHealth(), 4); // bound with its pending damage taken
    EXPECT_EQ(BoardWorld::View(o)->State, CardState::Enemy_InHand);
    // Face down is the unrotated pose. The abs accepts q and -q as the same rotation, and 0.999
    // allows about 5 degrees of difference.
    EXPECT_GT(std::abs(glm::dot(o->transform()->rotation(), glm::quat(1, 0, 0, 0))), 0.999f);

    // Binds the same card to a second object, this time face up, which is half a turn about the y
    // axis.
    GameObject* up =
        ObjectHelper::CreateCard(w.ui().CardInstanceParent(), card, {0, 0, 0}, CardDirection::Up, Tag::None, CardState::None);
    EXPECT_GT(std::abs(glm::dot(up->transform()->rotation(), glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)))), 0.999f);
    // Tag::None becomes the engine's tag for objects without one, not the word None.
    EXPECT_EQ(up->tag, "Untagged");
}
