// Every tooltip text, drawn in its bubble on the board at the usual and the smallest screens,
// stays inside the bubble's body.
#include "board/GameboardTooltipManager.h"
#include "board/TooltipManager.h"
#include "board/TooltipTextManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "rules/EnumNames.h"
#include "scene/BoardLayout.h"
#include "scene/GameScene.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <string>

namespace {

struct ScreenSize {
    int Width, Height;
};

// the bubble's body in its art (600 x 300, from the top-left): inside the outline, above the tail
constexpr float ArtWidth = 600.0f, ArtHeight = 300.0f;
constexpr float BodyLeft = 14.0f, BodyRight = 586.0f, BodyTop = 24.0f, BodyBottom = 246.0f;

int Distance(SDL_Color a, SDL_Color b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

} // namespace

class TooltipFit : public ::testing::TestWithParam<ScreenSize> { };

TEST_P(TooltipFit, EveryTextOfTheFileStaysInsideItsBubble)
{
    const ScreenSize size = GetParam();
    Screen::SetSize(size.Width, size.Height);
    HeadlessWorld w;
    GameScene::Build(w.scene());
    w.Frames(3); // the camera has fitted the screen
    SoftwareCanvas canvas(size.Width, size.Height);
    ASSERT_TRUE(canvas.Ok());
    TooltipBase* panel = GameboardTooltipManager::instance;
    ASSERT_NE(panel, nullptr);
    TooltipTextManager& texts = *TooltipTextManager::instance;
    (void)texts.GetText(TooltipType::Player_Deck); // loads the file
    ASSERT_GE(texts.TooltipTypeLookup.size(), 11u);
    // CLAWBROOK_TEST_SHOTS=DIR keeps a picture of every bubble there, to look at
    const char* shots = std::getenv("CLAWBROOK_TEST_SHOTS");

    // shown as a card's tooltip is, above a player battle card in the middle of the board
    const glm::vec3 at{0.0f, BoardLayout::PlayerBattleY + 1.4f, BoardLayout::TooltipZ};
    for (const auto& [type, text] : texts.TooltipTypeLookup) {
        SCOPED_TRACE(std::string(MemberName(type)));
        panel->ShowTooltip(at, 0.55f, false);
        TextRenderer* shown = panel->Text.Get();
        shown->text = "";
        canvas.Draw(w.scene()); // twice: the renderer settles on its sized copy of the art
        canvas.Draw(w.scene());
        SDL_Surface* bare = SDL_ConvertSurface(canvas.Surface(), canvas.Surface()->format, 0);
        shown->text = text;
        canvas.Draw(w.scene());
        if (shots && *shots)
            canvas.SavePng(fmt::format("{0}/tooltip_{1}_{2}x{3}.png", shots, MemberName(type), size.Width, size.Height));

        // the bubble's body in screen pixels, from the panel's corners as the camera sees them
        const Transform* bubble = panel->Panel->transform();
        const glm::vec2 half = BoardLayout::TooltipPanelSize * 0.5f;
        const auto screen = [&](float artX, float artY) {
            const glm::vec3 local{(artX / ArtWidth - 0.5f) * 2.0f * half.x, (0.5f - artY / ArtHeight) * 2.0f * half.y, 0.0f};
            return glm::vec2(Camera::main()->WorldToScreenPoint(bubble->TransformPoint(local)));
        };
        const glm::vec2 lo = glm::min(screen(BodyLeft, BodyBottom), screen(BodyRight, BodyTop));
        const glm::vec2 hi = glm::max(screen(BodyLeft, BodyBottom), screen(BodyRight, BodyTop));
        int changed = 0, outside = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                const Uint8* p = static_cast<const Uint8*>(bare->pixels) +
                    static_cast<ptrdiff_t>(canvas.Height() - 1 - y) * bare->pitch +
                    static_cast<ptrdiff_t>(x) * bare->format->BytesPerPixel;
                SDL_Color before{};
                SDL_GetRGB(*reinterpret_cast<const Uint32*>(p), bare->format, &before.r, &before.g, &before.b);
                if (Distance(before, canvas.PixelAt(x, y)) < 24) continue;
                ++changed;
                const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
                if (fx < lo.x || fx > hi.x || fy < lo.y || fy > hi.y) ++outside;
            }
        SDL_FreeSurface(bare);
        EXPECT_GT(changed, 50) << "the text was not drawn";
        EXPECT_EQ(outside, 0) << text << ": " << outside << " of its pixels lie outside the bubble at " << size.Width << "x"
                              << size.Height;
    }
    Screen::SetSize(1280, 720);
}

INSTANTIATE_TEST_SUITE_P(Screens, TooltipFit,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });
