/*
 * Follows analytics events from the calls that create them, through a bounded queue, to a fake
 * HTTP backend. Events wait in the queue until the client has logged in, then go out in batches; a
 * failed batch is tried again after a growing pause. Tests move a simulated world step by step,
 * wait on the Delivered count, and compare the JSON the backend received. The last test has no
 * backend and reads the queue directly, to check which events the menus and story battles raise.
 */
#include <gtest/gtest.h>

#include "online/services/AnalyticsManager.h"
#include "rules/ArgumentExceptions.h"
#include "tests/online/services/FakeBackend.h"
#include "tests/online/services/ServiceWorld.h"

namespace {

// Flattens the batches into one list in the order received. Requests the backend answered with an
// error are recorded too, so after a retry the same event would appear more than once.
std::vector<nlohmann::json> Received(const FakeBackend& backend)
{
    std::vector<nlohmann::json> all;
    for (const auto& r : backend.Requests("/v1/analytics"))
        for (const auto& e : r.Body["events"]) all.push_back(e);
    return all;
}

// The backend is declared first because the world needs its URL, and members are destroyed in
// reverse, so the world goes before the server it talks to.
struct AnalyticsWorld {
    FakeBackend backend;
    ServiceWorld world{backend.Url()};
    AnalyticsManager* analytics = world.scene().CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();

    // The match counter is static and survives from one test to the next; without the reset,
    // nth_game would not start at 1.
    AnalyticsWorld() { AnalyticsManager::gameCount = 0; }
    void LogIn()
    {
        world.client().Login(BackendClient::LoginKind::Custom, "device", true, nullptr, nullptr);
        world.StepUntil([&] { return world.client().IsClientLoggedIn(); }, 1.0);
    }
};

TEST(AnalyticsManager, EventsCarryTheirNamesAndPropertiesAndCountOnlineMatches)
{
    AnalyticsWorld a;
    a.LogIn();
    a.analytics->FirstInteraction(AnalyticsManager::InteractionType::Story);
    a.analytics->LevelStart(3);
    a.analytics->LevelComplete(3);
    a.analytics->LevelFail(4);
    a.analytics->MultiplayerGameStarted(true, Characters::Major_Mittens, Stage::City, Characters::Private_Princess,
                                        Stage::Tropics, false);
    a.analytics->MultiplayerGameStarted(false, Characters::Major_Mittens, Stage::City, Characters::Private_Princess,
                                        Stage::Tropics, false);
    a.analytics->MultiplayerGameStarted(false, Characters::Major_Mittens, Stage::City, Characters::Private_Princess,
                                        Stage::Tropics, true);
    a.analytics->MultiplayerGameEnded(true, GameOverReason::PlayerOutOfTime);
    // Sending takes several steps of the world, so the test waits until all eight events are
    // confirmed, for 2 seconds at most, before looking at the backend.
    a.world.StepUntil([&] { return a.analytics->Delivered() == 8; }, 2.0);
    const auto got = Received(a.backend);
    ASSERT_EQ(got.size(), 8u);
    const char* names[] = {"first_interaction",        "level_start",
                           "level_complete",           "level_fail",
                           "multiplayer_game_started", "multiplayer_game_started",
                           "multiplayer_game_started", "multiplayer_game_ended"};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(got[i]["name"], names[i]);
        EXPECT_TRUE(got[i]["time"].is_string());
    }
    // Whole objects are compared, so an extra property fails the test just as a missing one does.
    EXPECT_EQ(got[0]["props"], (nlohmann::json{{"action_id", "story"}}));
    EXPECT_EQ(got[1]["props"], (nlohmann::json{{"level_index", 3}}));
    EXPECT_EQ(got[3]["props"], (nlohmann::json{{"level_index", 4}}));
    EXPECT_EQ(got[4]["props"],
              (nlohmann::json{{"is_public", true},
                              {"host_character", "Major_Mittens"},
                              {"host_stage", "City"},
                              {"guest_character", "Private_Princess"},
                              {"guest_stage", "Tropics"},
                              {"nth_game", 1},
                              {"is_rematch", false}}));
    // The counter runs across public, private and rematch games alike: the three starts above give
    // 1, 2 and 3.
    EXPECT_EQ(got[5]["props"]["nth_game"], 2);
    EXPECT_EQ(got[6]["props"]["nth_game"], 3);
    EXPECT_EQ(got[6]["props"]["is_rematch"], true);
    // The reason has its own wire name: PlayerOutOfTime is sent as player_did_not_move.
    EXPECT_EQ(got[7]["props"], (nlohmann::json{{"is_public", true}, {"reason", "player_did_not_move"}}));
}

TEST(AnalyticsManager, UnknownValuesAreArgumentErrorsAndSendNothing)
{
    AnalyticsWorld a;
    try {
        // The cast makes a value outside the named ones; the error must quote its number, 7.
        a.analytics->FirstInteraction(static_cast<AnalyticsManager::InteractionType>(7));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("Unknown interaction type: 7"), std::string::npos) << e.what();
    }
    try {
        a.analytics->MultiplayerGameEnded(true, static_cast<GameOverReason>(9));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("Unknown GameOverReason: 9"), std::string::npos) << e.what();
    }
    // Both calls must throw before anything is queued, so that no half-built event is left to be
    // sent later.
    EXPECT_TRUE(a.analytics->Queue().Empty());
}

TEST(AnalyticsManager, OfflineEventsWaitInABoundedQueueDroppingTheOldestAndGoOutOnceOnline)
{
    AnalyticsWorld a;
    a.analytics->SetQueueBound(3);
    // With room for 3, the fourth and fifth events push out levels 1 and 2. Levels 3, 4 and 5
    // remain, and Dropped reads 2.
    for (int level = 1; level <= 5; ++level) a.analytics->LevelStart(level);
    a.world.StepFor(0.5);
    EXPECT_TRUE(a.backend.Requests("/v1/analytics").empty()) << "nothing is sent before a login";
    ASSERT_EQ(a.analytics->Queue().Size(), 3u);
    EXPECT_EQ(a.analytics->Queue().Dropped(), 2u);

    a.LogIn();
    a.world.StepUntil([&] { return a.analytics->Delivered() == 3; }, 2.0);
    const auto got = Received(a.backend);
    ASSERT_EQ(got.size(), 3u);
    // Index 0 should hold level 3, the oldest survivor, and index 2 level 5.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[static_cast<size_t>(i)]["props"]["level_index"], i + 3);
    EXPECT_TRUE(a.analytics->Queue().Empty());
}

TEST(AnalyticsManager, ABatchTheBackendCouldNotTakeIsSentAgainLaterInOrder)
{
    AnalyticsWorld a;
    // Atomic, so the handler can count requests even when it is called from another thread than
    // the test's.
    std::atomic<int> calls{0};
    a.backend.On("/v1/analytics", [&](const FakeBackend::Request& r) {
        // The counter is raised after the comparison, so calls 0 and 1 get a 503 and the third is
        // the first to be accepted.
        if (calls++ < 2) return FakeBackend::Error(503, 1200, "busy");
        return FakeBackend::Answer{200, {{"accepted", r.Body["events"].size()}}};
    });
    a.LogIn();
    const double started = a.world.Now();
    a.analytics->LevelStart(1);
    a.analytics->LevelStart(2);
    // These steps let the batch with levels 1 and 2 go out before level 3 is added.
    a.world.Step();
    a.world.Step();
    a.analytics->LevelStart(3); // queued while the first batch is out
    ASSERT_TRUE(a.world.StepUntil([&] { return a.analytics->Delivered() == 3; }, 10.0));
    // a pause of 1 s after the first failure, 2 s after the second
    EXPECT_GE(a.world.Now() - started, 3.0);
    // The two pauses add up to 1 + 2 = 3 s. The extra half second leaves room for the steps and
    // requests themselves, but not for a third pause.
    EXPECT_LT(a.world.Now() - started, 3.5);
    const auto requests = a.backend.Requests("/v1/analytics");
    ASSERT_EQ(requests.size(), 3u);
    std::vector<int> levels;
    for (const auto& e : requests.back().Body["events"]) levels.push_back(e["props"]["level_index"]);
    // The accepted request holds the failed events first and then the one queued meanwhile, so a
    // retry neither loses nor reorders anything.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3}));
}

} // namespace

#include "engine/GameObject.h"
#include "menus/NewGameButton.h"
#include "menus/SettingsMenu.h"
#include "shell/MenuSlide.h"
#include "shell/SettingsManager.h"
#include "story/StoryModeManager.h"

namespace {

TEST(AnalyticsManager, TheStoryButtonTheSettingsMenuAndCampaignBattlesReportThemselves)
{
    HeadlessWorld world;
    Scene& scene = world.scene();
    auto* settings = scene.CreateObject("SettingsManager")->AddComponent<SettingsManager>();
    auto* analytics = scene.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    auto* story = scene.CreateObject("StoryModeManager")->AddComponent<StoryModeManager>();
    auto* storyButton = scene.CreateObject("StoryButton")->AddComponent<NewGameButton>();
    GameObject* panel = scene.CreateObject("SettingsPanel");
    auto* slide = panel->AddComponent<MenuSlide>();
    auto* menu = scene.CreateObject("SettingsMenu")->AddComponent<SettingsMenu>();
    // The slide is wired up before the first frame, so the menu has it from the start.
    menu->MenuSlide = slide;
    world.Frame();

    storyButton->OnClick();
    // The battle result takes its level from the campaign progress character: Commander_Catrat
    // gives level 7 for the win, Private_Princess level 2 for the loss.
    settings->SetCampaignProgressCharacter(Characters::Commander_Catrat);
    story->StoryMode_Win();
    settings->SetCampaignProgressCharacter(Characters::Private_Princess);
    story->StoryMode_Lose();
    menu->OpenMenu();
    std::vector<std::string> got;
    // No login takes place, so the events are still in the queue. Name and properties are joined
    // into one string, which checks content and order in a single comparison; the story button
    // alone accounts for the first two entries.
    for (const auto& e : analytics->Queue().Events()) got.push_back(e["name"].get<std::string>() + " " + e["props"].dump());
    EXPECT_EQ(got,
              (std::vector<std::string>{R"(first_interaction {"action_id":"story"})", R"(level_start {"level_index":0})",
                                        R"(level_complete {"level_index":7})", R"(level_fail {"level_index":2})",
                                        R"(first_interaction {"action_id":"settings"})"}));
}

} // namespace
