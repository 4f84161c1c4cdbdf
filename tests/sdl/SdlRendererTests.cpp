/*
 * Draws small scenes in software and judges the renderer by the pixels that come out. Each test
 * makes its own DrawWorld, changes sprites, text or the camera, calls Draw and reads the canvas; a
 * change shows only after another Draw. Checks use colour tolerances and ranges of pixel counts
 * instead of exact pictures, except where bars must be pure black. Sorting layers and the sprite
 * name map live outside the world, so tests that alter them must reset them. Text tests are
 * skipped when the font is missing.
 */
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Paths.h"
#include "engine/SortingLayer.h"
#include "engine/TextRenderer.h"
#include "engine/UIRect.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextLibrary.h"
#include "tests/sdl/DrawWorld.h"

#include <SDL2/SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {
// Both lie far from the dark background and from each other, so a tolerance of 20 per channel
// cannot confuse them.
const Color Red = Color::RGB(230, 30, 30);
const Color Blue = Color::RGB(30, 60, 230);
} // namespace

TEST(SdlRenderer, AnEmptyViewShowsTheCameraBackgroundAndADrawnSpriteCoversPixels)
{
    DrawWorld w;
    w.Draw();
    EXPECT_EQ(w.Covered(), 0);
    w.Square("card", {0, 0, 0}, Red);
    w.Draw();
    EXPECT_GT(w.Covered(), 200);
}

TEST(SdlRenderer, ASpriteShowsItsColourWhereTheCameraProjectsIt)
{
    DrawWorld w;
    // Off centre on both axes, so a flipped or swapped axis would put the sprite elsewhere; the
    // mirrored point is checked to be still background.
    const glm::vec3 at{2.5f, -1.5f, 1.0f};
    w.Square("card", at, Red, 0, {0.6f, 0.6f});
    w.Draw();
    EXPECT_TRUE(DrawWorld::Near(w.At(at), Red));
    EXPECT_TRUE(DrawWorld::Near(w.At({-2.5f, 1.5f, 1.0f}), Color::RGB(20, 40, 60)));
    // the same sprite drawn at half strength over the background
    w.Square("ghost", {-2.5f, 1.5f, 1.0f}, Color::white.WithAlpha(0.5f), 0, {0.6f, 0.6f});
    w.Draw();
    // Half white over the background: (255 + 20) / 2 = 137.5, (255 + 40) / 2 = 147.5 and (255 +
    // 60) / 2 = 157.5, each rounded up.
    EXPECT_TRUE(DrawWorld::Near(w.At({-2.5f, 1.5f, 1.0f}), Color::RGB(138, 148, 158), 6));
}

TEST(SdlRenderer, DrawingOrderDecidesWhichOverlappingSpriteIsSeen)
{
    struct Case {
        const char* redLayer;
        int redOrder;
        float redZ;
        const char* blueLayer;
        int blueOrder;
        float blueZ;
        bool redSeen;
    };
    // The cases come in pairs with the two sides swapped. Red is always created first, so a
    // renderer that merely followed creation order would fail one of each pair.
    const Case cases[] = {
        {"Default", 2, 0.0f, "Default", 1, 0.0f, true}, // higher order on top
        {"Default", 1, 0.0f, "Default", 2, 0.0f, false},
        {"Default", 0, 1.0f, "Default", 0, -1.0f, false}, // same order: nearer on top
        {"Default", 0, -1.0f, "Default", 0, 1.0f, true},
        {"Front", -9, 2.0f, "Default", 50, -2.0f, true}, // a later layer beats any order and depth
        {"Default", 50, -2.0f, "Front", -9, 2.0f, false},
    };
    // Layers are listed from back to front. The list is global, so the end of the test puts the
    // single default layer back.
    SortingLayer::SetLayers({"Default", "Front"});
    for (const Case& c : cases) {
        DrawWorld w;
        SpriteRenderer* red = w.Square("red", {0, 0, c.redZ}, Red, c.redOrder, {2, 2});
        red->sortingLayerName = c.redLayer;
        SpriteRenderer* blue = w.Square("blue", {0, 0, c.blueZ}, Blue, c.blueOrder, {2, 2});
        blue->sortingLayerName = c.blueLayer;
        w.Draw();
        // Both squares are centred on the camera's axis, so the origin shows the same pixel for
        // each of them whatever their depth.
        EXPECT_TRUE(DrawWorld::Near(w.At({0, 0, 0}), c.redSeen ? Red : Blue)) << c.redLayer << " " << c.redOrder << " " << c.redZ;
    }
    SortingLayer::SetLayers({"Default"});
}

TEST(SdlRenderer, LetterboxBarsAroundTheCameraRectAreBlack)
{
    DrawWorld w(320, 180);
    w.camera->rect = {0.125f, 0.0f, 0.75f, 1.0f}; // pillars of 40 px each side
    // Much larger than the view, so it would spill into the bars if drawing were not cut to the
    // camera's rect.
    w.Square("table", {0, 0, 5}, Red, 0, {100, 100});
    w.Draw();
    for (int y : {2, 90, 177}) {
        EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(5, y), Color::black, 0));
        // The picture takes 0.75 x 320 = 240 columns, from 40 to 279, so column 314 is in the
        // right bar.
        EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(314, y), Color::black, 0));
        EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(160, y), Red));
    }
    EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(41, 90), Red));
    w.camera->rect = {0.0f, 0.1f, 1.0f, 0.8f}; // bars of 18 px above and below
    w.Draw();
    EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(160, 5), Color::black, 0));
    EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(160, 175), Color::black, 0));
    // Rows 0 to 17 are the lower bar, so row 20 is already picture.
    EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(160, 20), Red));
}

TEST(SdlRenderer, ACardTurnedAQuarterAboutYIsEdgeOnAndHalfTurnedShowsPerspective)
{
    DrawWorld w;
    SpriteRenderer* card = w.Square("card", {0, 0, 0}, Red, 0, {1.6f, 2.24f});
    w.Draw();
    const int flat = w.Covered();
    card->transform()->SetLocalEulerAngles({0, 90, 0});
    w.Draw();
    // Leaves room for a thin sliver: a card that covered 800 pixels face on may keep at most 15.
    EXPECT_LT(w.Covered(), flat / 50);
    // turned 60°: the nearer edge is taller on screen than the farther one
    card->transform()->SetLocalEulerAngles({0, 60, 0});
    w.Draw();
    // Height of the card on screen in one column, counted in red pixels.
    const auto column = [&](int x) {
        int n = 0;
        for (int y = 0; y < w.canvas->Height(); ++y) n += DrawWorld::Near(w.canvas->PixelAt(x, y), Red, 20);
        return n;
    };
    // The card is 1.6 wide, so 0.7 is just inside its edge at 0.8 and both columns still cross it.
    const glm::vec3 l = w.camera->WorldToScreenPoint(card->transform()->TransformPoint({-0.7f, 0, 0}));
    const glm::vec3 r = w.camera->WorldToScreenPoint(card->transform()->TransformPoint({0.7f, 0, 0}));
    // Screen z grows with distance from the camera. Reading it here spares the test from assuming
    // which way a positive angle turns.
    const bool leftNearer = l.z < r.z;
    EXPECT_GT(column(static_cast<int>(leftNearer ? l.x : r.x)), column(static_cast<int>(leftNearer ? r.x : l.x)) + 2);
}

TEST(SdlRenderer, AOneSidedSpriteIsHiddenFromBehindAndATwoSidedOneIsNot)
{
    DrawWorld w;
    SpriteRenderer* s = w.Square("face", {0, 0, 0}, Red, 0, {2, 2});
    s->transform()->SetLocalEulerAngles({0, 180, 0});
    w.Draw();
    // Without the cull setting the back is drawn like the front.
    EXPECT_TRUE(DrawWorld::Near(w.At({0, 0, 0}), Red));
    s->SetFloat("_Cull", 1.0f);
    w.Draw();
    EXPECT_EQ(w.Covered(), 0);
    // Turned to the front again with culling still on, to show that it hides the back alone.
    s->transform()->SetLocalEulerAngles({0, 0, 0});
    w.Draw();
    EXPECT_TRUE(DrawWorld::Near(w.At({0, 0, 0}), Red));
}

TEST(SdlRenderer, EffectAmountGivesTheSleepingLookGreyAndDarker)
{
    DrawWorld w;
    SpriteRenderer* s = w.Square("art", {0, 0, 0}, Red, 0, {2, 2});
    s->SetFloat("_EffectAmount", 1.0f);
    w.Draw();
    const SDL_Color c = w.At({0, 0, 0});
    // Red starts with a gap of 200 between its red and green channels; a gap under 20 means the
    // colour is gone.
    EXPECT_LT(std::abs(c.r - c.g), 20);
    EXPECT_LT(c.r, 150);
    // Keeps a plain black result from passing as the darker look.
    EXPECT_GT(c.r + c.g + c.b, 60);
    // The look must go away with the setting and not stick to the sprite's art.
    s->SetFloat("_EffectAmount", 0.0f);
    w.Draw();
    EXPECT_TRUE(DrawWorld::Near(w.At({0, 0, 0}), Red));
}

TEST(SdlRenderer, AParticleBurstDrawsOnlyWhileItRuns)
{
    DrawWorld w;
    GameObject* o = w.scene().CreateObject("fx");
    auto* p = o->AddComponent<ParticleSystem>();
    p->startColor = Color::RGB(255, 220, 80);
    p->duration = 1.0f;
    p->spread = 2.0f;
    w.Draw();
    EXPECT_EQ(w.Covered(), 0);
    p->Play();
    w.Advance(0.3);
    w.Draw();
    EXPECT_GT(w.Covered(), 50);
    // Brings the time since Play to 1.3 s, past the duration of 1 s.
    w.Advance(1.0);
    w.Draw();
    EXPECT_EQ(w.Covered(), 0);
}

TEST(SdlRenderer, TextIsDrawnInItsColourAndCutToItsVisibleCharacters)
{
    if (TextLibrary::FontFile(true).empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    DrawWorld w;
    GameObject* o = w.scene().CreateObject("label");
    auto* t = o->AddComponent<TextRenderer>();
    // Four equal digits make one visible digit about a quarter of the covered pixels, which the
    // limits of an eighth and a half enclose.
    t->text = "8888";
    t->fontSize = 1.5f;
    t->bold = true;
    t->color = Color::RGB(250, 250, 250);
    w.Draw();
    const int all = w.Covered();
    EXPECT_GT(all, 300);
    t->maxVisibleCharacters = 1;
    w.Draw();
    EXPECT_LT(w.Covered(), all / 2);
    EXPECT_GT(w.Covered(), all / 8);
}

TEST(SdlRenderer, AMissingSpriteIsLoggedOnceAndDrawnAsAPlaceholder)
{
    DrawWorld w;
    SpriteRenderer* s = w.Square("card", {0, 0, 0}, Color::white, 0, {2, 2});
    s->sprite = "card/not_drawn_yet";
    w.Draw();
    // A second frame looks the sprite up again, so a miss that was not remembered would be logged
    // twice.
    w.Draw();
    EXPECT_GT(w.Covered(), 500);
    EXPECT_EQ(Log::Count("card/not_drawn_yet"), 1);
}

TEST(SdlRenderer, RenderToPngWritesAFrameOfTheAskedSize)
{
    DrawWorld w;
    w.Square("card", {0, 0, 0}, Red, 0, {2, 2});
    const std::string file = (std::filesystem::path(w.dataDir()) / "shot.png").string();
    // The size asked for differs from the world's 320 by 180 canvas, so the picture must take it
    // from the arguments.
    ASSERT_TRUE(SdlRenderer::RenderToPng(w.scene(), 200, 120, file));
    SDL_Surface* back = IMG_Load(file.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 200);
    EXPECT_EQ(back->h, 120);
    SDL_FreeSurface(back);
    // The folder does not exist, and the failed write has to come back as false.
    EXPECT_FALSE(
        SdlRenderer::RenderToPng(w.scene(), 200, 120, (std::filesystem::path(w.dataDir()) / "no/such/dir/shot.png").string()));
}

TEST(SpriteNames, AnAliasInTheNameMapDrawsItsFileAndABrokenMapIsReported)
{
    DrawWorld w;
    const std::filesystem::path art = std::filesystem::path(Paths::ContentDir()) / "art";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the name map is reset and read again.
    std::ofstream(art / "sprites.json")
        << R"({"aliases": {"card/portrait_Secret_Agent_Alfie": "test/white", "sneaky": "../../../etc/passwd"}})";
    SpriteLibrary::ResetNameMap();
    EXPECT_EQ(SpriteLibrary::FileFor("card/portrait_Secret_Agent_Alfie"), (art / "test" / "white.svg").string());
    EXPECT_EQ(SpriteLibrary::FileFor("card/portrait_nobody"), "");
    // This path would lead back to a file that exists in the art folder, so it is the step upwards
    // itself that is refused.
    EXPECT_EQ(SpriteLibrary::FileFor("../art/test/white"), "");
    EXPECT_EQ(SpriteLibrary::FileFor("sneaky"), "") << "an alias never leads out of the art folder";
    std::ofstream(art / "sprites.json") << "{ not json";
    SpriteLibrary::ResetNameMap();
    // A map that cannot be parsed costs the aliases, but a name that matches a file directly still
    // resolves.
    EXPECT_EQ(SpriteLibrary::FileFor("test/white"), (art / "test" / "white.svg").string());
    EXPECT_TRUE(Log::Contains("sprites.json"));
}

namespace {
// the covered pixels' bounds: left, bottom, right, top
glm::ivec4 CoveredBounds(const DrawWorld& w, int fromY = 0)
{
    // The minimums start above any pixel and the maximums below, so the first match sets all four.
    // With no match the box comes back inverted, its right and top at -1.
    glm::ivec4 b{1 << 20, 1 << 20, -1, -1};
    for (int y = fromY; y < w.canvas->Height(); ++y)
        for (int x = 0; x < w.canvas->Width(); ++x) {
            const SDL_Color c = w.canvas->PixelAt(x, y);
            // The background sums to 120 and white to 765, so a letter's edge pixel counts once it
            // is a little under half covered.
            if (c.r + c.g + c.b < 400) continue; // white text on the dark background
            b = {std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y)};
        }
    return b;
}
} // namespace

TEST(SdlRenderer, TextWrapsInItsBoxAndRevealingLettersNeverMovesTheOnesShown)
{
    if (TextLibrary::FontFile(false).empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    DrawWorld w(640, 360);
    auto* t = w.scene().CreateObject("dialogue")->AddComponent<TextRenderer>();
    t->text = "The quick cat jumps over the lazy dog";
    t->fontSize = 0.6f;
    t->color = Color::white;
    t->box = {4.0f, 3.0f};
    // Centred text is the harder case: placed by its shown letters alone, a partly revealed line
    // would start further right and move as it grew.
    for (TextAlignment a : {TextAlignment::Left, TextAlignment::Center}) {
        t->alignment = a;
        t->maxVisibleCharacters = -1;
        w.Draw();
        const glm::ivec4 all = CoveredBounds(w);
        EXPECT_GT(all.w - all.y, 40) << "wrapped onto several lines";
        EXPECT_LT(all.z - all.x, 4.0f / 11.5f * 640 + 8) << "kept inside the box";
        // Looks at the top rows alone, which hold the first line, because a lower line may start
        // further left when centred.
        const glm::ivec4 firstLine = CoveredBounds(w, all.w - 10);
        // Shows just the first word, "The".
        t->maxVisibleCharacters = 3;
        w.Draw();
        const glm::ivec4 some = CoveredBounds(w);
        EXPECT_NEAR(some.x, firstLine.x, 2) << "the first letter stays where the whole text puts it";
        EXPECT_NEAR(some.w, all.w, 2) << "the first line stays at the top";
    }
}

TEST(SdlRenderer, InterfaceSpritesFillTheirRectOverTheBoardAndTheBarsInTheirOrder)
{
    DrawWorld w(320, 180);
    w.camera->rect = {0.125f, 0.0f, 0.75f, 1.0f};
    // Its order of 100 is higher than that of any panel below, so a panel seen over it proves that
    // interface sprites are drawn after the board.
    w.Square("board card", {0, 0, 0}, Blue, 100, {50, 50});
    const auto panel = [&](const char* name, glm::vec4 rect, Color color, int order) {
        GameObject* o = w.scene().CreateObject(name);
        auto* ui = o->AddComponent<UIRect>();
        ui->rect = rect;
        ui->order = order;
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = "test/white";
        s->color = color;
        return s;
    };
    // Spans the bars as well as the picture. Over the blue board, half black gives (15, 30, 115);
    // over a bar, black stays black.
    panel("dim", {0, 0, 320, 180}, Color::black.WithAlpha(0.5f), 0);
    panel("button", {0, 100, 100, 40}, Red, 5);
    // Overlaps the button between columns 50 and 100 and is created after it, so at column 80 the
    // order 5 must win over 2 despite creation order.
    panel("under", {50, 100, 100, 40}, Color::green, 2);
    w.Draw();
    EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(160, 20), Color::RGB(15, 30, 115), 4)); // the board, dimmed by half
    EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(10, 120), Red));                        // over the left bar
    EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(80, 120), Red));                        // the higher order on top
    EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(120, 120), Color::green));
    // The button starts at row 100 counted from the bottom, so row 95 is just below it.
    EXPECT_TRUE(DrawWorld::Near(w.canvas->PixelAt(10, 95), Color::black, 0)); // the bar, outside the button
}

TEST(SdlRenderer, InterfaceTextIsLaidOutInItsRectInPixels)
{
    if (TextLibrary::FontFile(true).empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    DrawWorld w(320, 180);
    GameObject* o = w.scene().CreateObject("label");
    // With a UIRect the text is measured in pixels from the lower left corner: the left edge is at
    // 20 and the top at 20 + 60 = 80, which the bounds below follow.
    o->AddComponent<UIRect>()->rect = {20, 20, 120, 60};
    auto* t = o->AddComponent<TextRenderer>();
    t->text = "PLAY";
    t->fontSize = 24.0f;
    t->alignment = TextAlignment::Left;
    w.Draw();
    const glm::ivec4 b = CoveredBounds(w);
    EXPECT_NEAR(b.x, 21, 3); // from the rect's left edge
    EXPECT_NEAR(b.w, 78, 5); // from its top
    // A font size of 24 is taken as pixels here, so the capitals must stand somewhat lower than 24
    // rows, with some room either way.
    EXPECT_GT(b.w - b.y, 12);
    EXPECT_LT(b.w - b.y, 26);
}
