// The battle as the player sees it: a frame drawn mid-battle on the software renderer, and a
// whole battle played through SDL's event queue into the window's pointer handling.
#include "board/BattleResultPanel.h"
#include "board/UIManager.h"
#include "drivers/Autoplayer.h"
#include "drivers/HeadlessCampaignBattle.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "flow/BoardManager.h"
#include "rules/MyExtensions.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "shell/SettingsManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

constexpr std::array<Tag, 6> BattleTags{Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3,
                                        Tag::EnemyCard1,  Tag::EnemyCard2,  Tag::EnemyCard3};

int Distance(SDL_Color a, SDL_Color b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// all six battle cards resting on their slots while a side attacks, the drop zones and the turn
// banner away
bool SixCardsAtRest(Scene& scene, UIManager& ui)
{
    for (GameObject* zone : {ui.PlayerDropZone1(), ui.PlayerDropZone2(), ui.PlayerDropZone3()})
        if (!zone || zone->activeInHierarchy()) return false;
    if (GameObject* banner = scene.Find("TurnSwipe"); banner && banner->activeInHierarchy()) return false;
    const BoardManager* phases = BoardManager::instance;
    if (!phases ||
        (phases->CurrentGamePhase() != GamePhases::Player_AttackOpponent &&
         phases->CurrentGamePhase() != GamePhases::Enemy_AttackOpponent))
        return false;
    for (Tag tag : BattleTags) {
        GameObject* card = ui.GetBattleCardInstance(tag);
        Transform* slot = ui.GetCardSlotLocation(tag);
        if (!card || !slot || glm::distance(card->transform()->position(), slot->position()) > 0.01f) return false;
    }
    return true;
}

// the slots' centres as the main camera projects them, in pixels from the bottom-left
std::array<SDL_Color, 6> SlotPixels(UIManager& ui, const SoftwareCanvas& canvas)
{
    std::array<SDL_Color, 6> out{};
    const Camera* cam = Camera::main();
    for (size_t i = 0; i < BattleTags.size(); ++i) {
        const glm::vec3 p = cam->WorldToScreenPoint(ui.GetCardSlotLocation(BattleTags[i])->position());
        out[i] = canvas.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    return out;
}

// every drawn piece of the card objects switched off (or back on), so the same frame can be
// drawn again with the slots empty
void ShowCards(bool show, std::vector<Component*>& hidden)
{
    if (!show) {
        for (GameObject* o : UIManager::FindAllWithTag(ToString(Tag::CardInstanceParent)))
            for (auto* r : o->GetComponentsInChildren<SpriteRenderer>())
                if (r->enabled()) {
                    r->SetEnabled(false);
                    hidden.push_back(r);
                }
        for (GameObject* o : UIManager::FindAllWithTag(ToString(Tag::CardInstanceParent)))
            for (auto* t : o->GetComponentsInChildren<TextRenderer>())
                if (t->enabled()) {
                    t->SetEnabled(false);
                    hidden.push_back(t);
                }
        return;
    }
    for (Component* c : hidden) c->SetEnabled(true);
    hidden.clear();
}

} // namespace

TEST(BattleOnScreen, AMidBattleFrameShowsTheTableAndACardOnEveryBattleSlot)
{
    MyExtensions::SeedRandom(11);
    constexpr int W = 640, H = 360;
    Screen::SetSize(W, H);
    HeadlessWorld dataDir; // a private data directory and a quiet log for the battle
    SoftwareCanvas canvas(W, H);
    ASSERT_TRUE(canvas.Ok());
    bool checked = false;
    HeadlessCampaignBattle battle;
    battle.AfterFrame = [&](Scene& scene) {
        if (checked || !UIManager::instance || !SixCardsAtRest(scene, *UIManager::instance)) return;
        checked = true;
        UIManager& ui = *UIManager::instance;
        canvas.Draw(scene);

        // not blank: the table covers the whole picture in many colours
        int background = 0;
        std::set<int> colours;
        const Color bg = Camera::main()->backgroundColor;
        const SDL_Color bgPixel{static_cast<Uint8>(std::lround(bg.r * 255)), static_cast<Uint8>(std::lround(bg.g * 255)),
                                static_cast<Uint8>(std::lround(bg.b * 255)), 255};
        for (int y = 0; y < H; y += 2)
            for (int x = 0; x < W; x += 2) {
                const SDL_Color c = canvas.PixelAt(x, y);
                if (Distance(c, bgPixel) < 6) ++background;
                colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            }
        EXPECT_LT(background, W * H / 4 / 100) << "more than 1% of the picture is bare background";
        EXPECT_GT(colours.size(), 300u);

        const std::array<SDL_Color, 6> withCards = SlotPixels(ui, canvas);
        std::vector<Component*> hidden;
        ShowCards(false, hidden);
        canvas.Draw(scene);
        const std::array<SDL_Color, 6> empty = SlotPixels(ui, canvas);
        ShowCards(true, hidden);
        for (size_t i = 0; i < BattleTags.size(); ++i) {
            // the empty slots all look alike; a card's art stands on each of them
            EXPECT_LT(Distance(empty[i], empty[0]), 40) << ToString(BattleTags[i]);
            EXPECT_GT(Distance(withCards[i], empty[i]), 60) << ToString(BattleTags[i]);
        }
    };
    battle.Play(Characters::Major_Mittens, 120.0);
    EXPECT_TRUE(checked) << "no frame with a card resting on each battle slot";
    Screen::SetSize(1280, 720);
}

namespace {

// Notes the game's end the moment the phase machine returns to the empty board.
class GameOverWatch : public Component {
public:
    bool Over = false;
    int32_t PlayerCards = -1;
    int32_t EnemyCards = -1;
    void OnEmptyBoard()
    {
        const GameBoard* board = GameBoard::instance;
        if (Over || !board || !board->Player || !board->Enemy) return;
        Over = true;
        PlayerCards = board->Player->TotalCardCount();
        EnemyCards = board->Enemy->TotalCardCount();
    }
};

} // namespace

TEST(BattleOnScreen, AWholeBattlePlayedWithMouseEventsThroughSdlsQueueEndsAndTheWindowCloses)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MyExtensions::SeedRandom(5);
    HeadlessWorld dataDir;
    constexpr int W = 320, H = 180;
    SdlWindow window;
    ASSERT_TRUE(window.Open("Clawbrook test", W, H));
    window.DrawEvery = 15; // every frame still takes its events; drawing them all only costs time
    Scene scene("Game");
    scene.MakeActive();
    Autoplayer* player = nullptr;
    {
        Scene::BuildScope scope(scene);
        GameScene::Build(scene);
        MatchScene::Build(scene);
        player = scene.CreateObject("Autoplayer")->AddComponent<Autoplayer>();
    }
    // the autoplayer's gestures become mouse events in SDL's queue, rows counted from the top
    int pushed = 0;
    player->Send = [&](Autoplayer::PointerStep step, glm::vec2 screen) {
        SDL_Event e{};
        const int x = static_cast<int>(std::lround(screen.x)), y = H - static_cast<int>(std::lround(screen.y));
        if (step == Autoplayer::PointerStep::Move) {
            e.type = SDL_MOUSEMOTION;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.type = step == Autoplayer::PointerStep::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = step == Autoplayer::PointerStep::Down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        ++pushed;
    };
    auto* watch = scene.CreateObject("GameOverWatch")->AddComponent<GameOverWatch>();
    constexpr double Dt = 1.0 / 60.0;
    ASSERT_TRUE(window.Frame(scene, Dt));
    ASSERT_NE(BoardManager::instance, nullptr);
    BoardManager::instance->OnGamePhaseEnter_EmptyBoard.Subscribe(watch, &GameOverWatch::OnEmptyBoard);
    SettingsManager::instance->SetCampaignSelectedCharacter(Characters::Major_Mittens);
    BoardManager::instance->GameType = GameStartEnum::Story;
    BoardManager::instance->StartCampaign();

    int frames = 0;
    while (!watch->Over && frames < 20 * 60 * 60 && window.Frame(scene, Dt)) ++frames;

    ASSERT_TRUE(watch->Over) << "no game over after " << frames << " frames (" << player->Gestures() << " gestures)";
    EXPECT_TRUE(watch->PlayerCards == 0 || watch->EnemyCards == 0) << watch->PlayerCards << " / " << watch->EnemyCards;
    EXPECT_GT(player->Gestures(), 3);
    EXPECT_GE(pushed, player->Gestures() * 3); // press, moves and release of each, all through the queue

    // the outcome is shown in the window until the player acts; Escape through the queue plays again
    // (after the opponent's closing talk, which the autoplayer taps through, and the curtain)
    ASSERT_NE(BattleResultPanel::instance, nullptr);
    for (int i = 0; i < 60 * 60 && !BattleResultPanel::instance->IsShown() && window.Frame(scene, Dt); ++i) { }
    EXPECT_TRUE(BattleResultPanel::instance->IsShown());
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    ASSERT_TRUE(window.Frame(scene, Dt));
    EXPECT_FALSE(BattleResultPanel::instance->IsShown());
    EXPECT_TRUE(Log::Contains("Playing Major_Mittens again"));

    // closing the window ends the loop at once and quietly
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.Frame(scene, Dt));
    EXPECT_FALSE(Application::QuitRequested());
}
