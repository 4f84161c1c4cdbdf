/*
 * Builds a new BoardWorld for each check and measures the finished board: tags and their counts,
 * hand sort orders, what the perspective camera frames, which way cards face and which sprites are
 * drawn. Pieces are found by tag or through the world's UI look-ups, and their transforms are then
 * held against the camera's projection or against no rotation. Placement and facing are read
 * straight from the transforms, while the flip test steps frames to follow a queued animation. The
 * main camera and the screen size are shared state, so a test that changes the size has to put it
 * back.
 */
#include "board/CardCountExt.h"
#include "board/CardExtensions.h"
#include "board/CardExtensionsBaseSortOrder.h"
#include "board/CardTemplate.h"
#include "board/MultiplayerExt.h"
#include "board/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "flow/AnimationHelper.h"
#include "flow/AnimationType.h"
#include "rules/Tag.h"
#include "scene/BoardLayout.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Inside the picture, with the card's corners too when halfSize is given.
bool OnScreen(glm::vec3 world, glm::vec2 halfSize = {0, 0})
{
    Camera* cam = Camera::main();
    // Tries the four corners at world ± halfSize. With the default zero size all four fall on the
    // centre, so the point alone is tested. The offsets run along world x and y, whatever the
    // object's own rotation.
    for (float dx : {-halfSize.x, halfSize.x})
        for (float dy : {-halfSize.y, halfSize.y}) {
            const glm::vec3 v = cam->WorldToViewportPoint(world + glm::vec3(dx, dy, 0));
            // Viewport coordinates run from 0 to 1 across the picture, borders included. Depth has
            // to be positive as well, because a point behind the camera can still project into
            // that range.
            if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1 || v.z <= 0) return false;
        }
    return true;
}

} // namespace

TEST(GameSceneBoard, EveryBoardObjectCarriesItsTag)
{
    BoardWorld w;
    // The counts are exact, so a piece built twice fails just as a missing one does. Hand slots
    // share one tag per side, five each, while every battle slot has a tag of its own.
    const std::vector<std::pair<Tag, size_t>> expected{
        {Tag::Canvas, 1},
        {Tag::CardInstanceParent, 1},
        {Tag::PlayerHandInstances, 1},
        {Tag::EnemyHandInstances, 1},
        {Tag::PlayerDeck, 1},
        {Tag::EnemyDeck, 1},
        {Tag::PlayerHand, 5},
        {Tag::EnemyHand, 5},
        {Tag::PlayerCardSlot1, 1},
        {Tag::PlayerCardSlot2, 1},
        {Tag::PlayerCardSlot3, 1},
        {Tag::EnemyCardSlot1, 1},
        {Tag::EnemyCardSlot2, 1},
        {Tag::EnemyCardSlot3, 1},
        {Tag::PlayerDropZone1, 1},
        {Tag::PlayerDropZone2, 1},
        {Tag::PlayerDropZone3, 1},
        {Tag::PlayerCardCount, 1},
        {Tag::EnemyCardCount, 1},
        {Tag::PlayerMultiplayerUI, 1},
        {Tag::EnemyMultiplayerUI, 1},
        {Tag::Coin, 1},
    };
    for (auto [tag, n] : expected) EXPECT_EQ(UIManager::FindAllWithTag(ToString(tag)).size(), n) << ToString(tag);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FALSE(Camera::main()->orthographic);

    const auto slots = w.ui().PlayerHandSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        // Names count from 1, so index 0 is Hand1. The LoweredHand test pairs a card with its slot
        // by this name.
        EXPECT_EQ(slots[i]->name, "Hand" + std::to_string(i + 1));
        auto* order = slots[i]->GetComponent<CardExtensionsBaseSortOrder>();
        ASSERT_NE(order, nullptr);
        if (i > 0) {
            // Each slot sorts at least 10 above the one before it: orders 0 and 10 pass, 0 and 9
            // fail.
            EXPECT_GE(order->BaseSortOrder - slots[i - 1]->GetComponent<CardExtensionsBaseSortOrder>()->BaseSortOrder, 10);
        }
    }
    for (GameObject* s : w.ui().EnemyHandSlots()) EXPECT_NE(s->GetComponent<CardExtensionsBaseSortOrder>(), nullptr);
    // every registry look-up is answered
    EXPECT_NE(w.ui().Coin(), nullptr);
    EXPECT_NE(w.ui().EnemyMultiplayer(), nullptr);
    EXPECT_NE(w.ui().PlayerCardCount(), nullptr);
}

TEST(GameSceneBoard, TheWholeBoardFitsALandscapePhoneScreenWithThePlayerBelow)
{
    BoardWorld w;
    // The aspect enters the projection, so the size is set before anything is looked at through
    // the camera.
    Screen::SetSize(1920, 1080);
    const glm::vec2 half = BoardLayout::CardSize * 0.5f;
    // The outer slots of each battle row are tried; a middle slot between them is inside whenever
    // both ends are.
    for (Tag t :
         {Tag::PlayerCardSlot1, Tag::PlayerCardSlot3, Tag::EnemyCardSlot1, Tag::EnemyCardSlot3, Tag::PlayerDeck, Tag::EnemyDeck})
        EXPECT_TRUE(OnScreen(UIManager::FindOneWithTag(ToString(t))->transform()->position(), half)) << ToString(t);
    for (GameObject* s : w.ui().PlayerHandSlots()) EXPECT_TRUE(OnScreen(s->transform()->position(), half)) << s->name;
    for (GameObject* s : w.ui().EnemyHandSlots()) EXPECT_TRUE(OnScreen(s->transform()->position(), half)) << s->name;
    EXPECT_TRUE(OnScreen(w.ui().PlayerMultiplayer()->transform()->position(), BoardLayout::TimerSize * 0.5f));
    EXPECT_TRUE(OnScreen(w.ui().EnemyCardCount()->Count->transform()->position(), {0.3f, 0.25f}));

    // the player's side is the bottom of the picture, rows in order
    Camera* cam = Camera::main();
    // Screen y grows upwards from the bottom edge, so a smaller value means lower in the picture.
    auto screenY = [&](Transform* t) { return cam->WorldToScreenPoint(t->position()).y; };
    EXPECT_LT(screenY(w.ui().PlayerHandSlots()[0]->transform()), screenY(w.ui().PlayerCardSlot1()));
    EXPECT_LT(screenY(w.ui().PlayerCardSlot1()), screenY(w.ui().EnemyCardSlot1()));
    EXPECT_LT(screenY(w.ui().EnemyCardSlot1()), screenY(w.ui().EnemyHandSlots()[0]->transform()));
    // slot 1 is on the left
    EXPECT_LT(cam->WorldToScreenPoint(w.ui().PlayerCardSlot1()->position()).x,
              cam->WorldToScreenPoint(w.ui().PlayerCardSlot3()->position()).x);

    // the off-screen moves leave the picture
    // (a card's nearest edge at x = 12 - 0.5 or y = 9 - 0.7)
    for (glm::vec3 edge : {glm::vec3{11.5f, 0, 0}, glm::vec3{-11.5f, 0, 0}, glm::vec3{0, 8.3f, 0}, glm::vec3{0, -8.3f, 0}})
        EXPECT_FALSE(OnScreen(edge)) << edge.x << "," << edge.y;
    // The size is static and outlives this world, so it is put back for the tests that follow in
    // the same process. The checks above are all EXPECTs, which lets a failing run reach this line
    // too.
    Screen::SetSize(1280, 720);
}

TEST(GameSceneBoard, CardsInSlotsShowTheirFaceUprightAndFaceDownPlacementShowsTheBack)
{
    BoardWorld w;
    auto facesCameraUpright = [](Transform* t) {
        // a sprite faces the camera (at -z) upright when its world rotation is none
        return std::abs(glm::dot(t->rotation(), glm::quat(1, 0, 0, 0))) > 0.999f;
    };
    // Looks at the forward axis alone, so a picture standing on its head passes too.
    auto facesCamera = [](Transform* t) { return t->forward().z > 0.999f; };
    for (Transform* slot : {w.ui().PlayerCardSlot2(), w.ui().EnemyCardSlot1(), w.ui().PlayerHandSlots()[2]->transform()}) {
        GameObject* card = w.PutHandCard(false, 4, 3);
        // The card takes the slot's world rotation, so its child face comes out unrotated only if
        // the face's local turn cancels the slot's.
        card->transform()->SetRotation(slot->rotation());
        Transform* face = card->transform()->Find(CardTemplate::FaceName);
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(facesCameraUpright(face)) << slot->gameObject()->name;
        EXPECT_FALSE(facesCamera(BoardWorld::View(card)->CardBackSprite->transform())) << slot->gameObject()->name;

        // the computer's face-down placement: the slot's Euler angles with Y set to 0
        glm::vec3 down = slot->eulerAngles();
        // Only Y changes, so that one angle decides what is seen: the slot's own Y shows the face,
        // 0 shows the back.
        down.y = 0.0f;
        card->transform()->SetEulerAngles(down);
        EXPECT_TRUE(facesCamera(BoardWorld::View(card)->CardBackSprite->transform())) << slot->gameObject()->name;
        EXPECT_FALSE(facesCamera(face)) << slot->gameObject()->name;
        w.scene().Destroy(card);
        // Runs a frame so that the scene can finish removing this card before the next slot's card
        // is made.
        w.Frame();
    }
    for (Transform* t : {w.ui().PlayerDeck(), w.ui().EnemyDeck(), w.ui().EnemyHandSlots()[0]->transform()})
        EXPECT_GT(std::abs(glm::dot(t->rotation(), glm::quat(1, 0, 0, 0))), 0.999f) << t->gameObject()->name;
    // the slots' own pictures face the camera
    for (GameObject* s : w.ui().PlayerHandSlots()) EXPECT_TRUE(facesCameraUpright(s->transform()->Find("Image")));
}

TEST(GameSceneBoard, AFlippingCardsFaceComesIntoViewUprightAndStaysUpright)
{
    // the two flips the game makes: dealing into the hand, and turning the enemy's cards over
    struct Case {
        const char* name;
        bool enemy;
        AnimationType flip;
    };
    for (const Case c : {Case{"deal", false, AnimationType::CardFlipWest}, Case{"reveal", true, AnimationType::CardFlipEast}}) {
        // A new world for each case keeps the first flip's card and animation out of the second.
        BoardWorld w;
        Transform* slot = c.enemy ? w.ui().EnemyCardSlot2() : w.ui().PlayerHandSlots()[2]->transform();
        // starts face down, as dealt from the deck or placed by the computer
        GameObject* card = c.enemy ? w.PutBattleCard(Tag::EnemyCard2, 5) : w.PutHandCard(false, 2, 5);
        // The dealt card travels from the deck to its slot, while the revealed one already stands
        // on its target and turns in place.
        card->transform()->SetPosition(c.enemy ? slot->position() : w.ui().PlayerDeck()->position());
        card->transform()->SetEulerAngles(BoardLayout::FaceDown);
        Transform* face = card->transform()->Find(CardTemplate::FaceName);
        ASSERT_NE(face, nullptr);
        AnimationHelper::QueueAnimateCard(card, slot, c.flip, 0.0f, false);

        int framesFaceSeen = 0;
        for (int f = 0; f < 90; ++f) {
            w.Frame();
            // forward.z is the cosine of the angle to the view axis, so below 0.1 the face is
            // within about 6 degrees of edge-on, or turned away.
            if (face->forward().z < 0.1f) continue; // edge-on or showing the back
            ++framesFaceSeen;
            // Checked on every frame in view, not just the last: a flip about the wrong axis would
            // bring the face in upside down, with up.y near -1, even if it ended upright. 0.99
            // allows a tilt of about 8 degrees.
            EXPECT_GT(face->up().y, 0.99f) << c.name << " frame " << f;
        }
        // Without this count, a face that never came into view would skip every check in the loop
        // and pass.
        EXPECT_GT(framesFaceSeen, 30) << c.name; // the face shows well before the card lands
        EXPECT_GT(std::abs(glm::dot(face->rotation(), glm::quat(1, 0, 0, 0))), 0.999f) << c.name;
    }
}

TEST(GameSceneBoard, EverySeenBoardPieceHasABoardSpriteAndASize)
{
    BoardWorld w;
    std::set<std::string> sprites;
    for (GameObject* o : w.scene().Objects())
        for (SpriteRenderer* r : o->GetComponents<SpriteRenderer>()) {
            // A search that may start no later than position 0 can only match there, so this keeps
            // names that begin with "board/".
            if (r->sprite.rfind("board/", 0) != 0) continue;
            sprites.insert(r->sprite);
            EXPECT_GT(r->size.x, 0.1f);
            EXPECT_GT(r->size.y, 0.1f);
        }
    for (const char* s : {"board/battle_slot", "board/hand_slot", "board/deck", "board/deck_pile", "board/drop_zone",
                          "board/card_count", "board/turn_timer", "board/coin_heads"})
        EXPECT_TRUE(sprites.count(s)) << s;
}
