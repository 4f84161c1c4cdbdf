/*
 * Drives the online menus, the rematch and quit buttons and the end of a match through a simulated
 * shell and two clients on a fake relay. Tests click buttons or call the manager, pump the relay
 * with Service, advance the world by frames or seconds, and then read the visible labels, the log
 * and the room state. The order matters: a relay message counts only after Service, and a label is
 * read after the world has run a frame. The managers are reached through static instance pointers,
 * so each test builds its world before touching them.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextRenderer.h"
#include "flow/BoardManager.h"
#include "menus/MainMenu.h"
#include "online/match/MultiplayerManager.h"
#include "online/menus/JoinGameMenu.h"
#include "online/menus/MiniMapExtension.h"
#include "online/menus/MultiplayerGameOverManager.h"
#include "online/menus/MultiplayerMenu.h"
#include "online/menus/OnlineButton.h"
#include "online/services/AnalyticsManager.h"
#include "rules/battle/GameBoard.h"
#include "shell/ErrorMenu.h"
#include "shell/SettingsManager.h"
#include "tests/online/OnlineFixture.h"
#include "tests/shell/ShellWorld.h"

namespace {

using Status = MultiplayerManager::RematchRequestStatus;

// an object shown on screen, by its name and the path of names below it
GameObject* Shown(Scene& scene, const std::string& name, const std::string& below = "")
{
    // Null covers three cases alike: no such object, no such path below it, and an object that
    // exists but is inactive itself or under an inactive parent.
    GameObject* o = scene.Find(name);
    if (o && !below.empty()) {
        Transform* t = o->transform()->Find(below);
        o = t ? t->gameObject() : nullptr;
    }
    return o && o->activeInHierarchy() ? o : nullptr;
}

std::string TextOf(Scene& scene, const std::string& name, const std::string& below = "")
{
    GameObject* o = Shown(scene, name, below);
    const TextRenderer* t = o ? o->GetComponent<TextRenderer>() : nullptr;
    // The marker keeps a hidden or missing label distinct from one that is shown with empty text,
    // and makes a failed comparison readable.
    return t ? t->text : "<not shown>";
}

// the Game scene with its controller in a room of two on a fake relay, the game-over screen up
struct FinishedMatch {
    // Members initialise in the order they are declared, so the world must stay above online,
    // which binds to MultiplayerManager::instance.
    ShellWorld s;
    TwoClients two;
    std::vector<uint8_t> seenByB;
    MultiplayerManager& online = *MultiplayerManager::instance;

    FinishedMatch()
    {
        two.MeetIn(7);
        online.Client = two.a;
        online.SetIsPlayingMultiplayer(true);
        // The callback keeps a pointer to this struct, so a FinishedMatch must stay where it was
        // built. It is registered after MeetIn, so seenByB records what B receives from then on.
        two.b->AddEventCallback([this](const EventData& e) { seenByB.push_back(e.Code); });
        MultiplayerGameOverManager::instance->Enable(true);
        s.w.Frame();
    }
    std::string RematchLabel() { return TextOf(s.w.scene(), "RematchGameButton", "Label"); }
};

} // namespace

TEST(MultiplayerMenu, PickersWrapBothWaysAndStoreTheChoiceWithSpacesShown)
{
    struct Step {
        int position, m, length, expected;
    };
    // The position wraps at both ends: 0 - 1 in a list of 8 gives 7, and 7 + 1 gives 0. A move of
    // 0 stays put, and a list of one entry leads back to itself.
    for (const Step& c : {Step{0, -1, 8, 7}, Step{7, +1, 8, 0}, Step{3, 0, 8, 3}, Step{2, +1, 8, 3}, Step{0, -1, 1, 0}})
        EXPECT_EQ(MultiplayerMenu::Step(c.position, c.m, c.length), c.expected) << c.position << " " << c.m;

    ShellWorld s;
    SettingsManager::instance->SetMultiplayerAvatar(Characters::None); // not in the list: the picker opens on the first
    MultiplayerMenu::instance->Start();
    s.Click("MultiplayerButton");
    ASSERT_TRUE(MultiplayerMenu::instance->IsOpen());
    EXPECT_EQ(TextOf(s.w.scene(), "AvatarName"), "Secret Agent Alfie");
    s.Click("AvatarSelect_Left");
    EXPECT_EQ(TextOf(s.w.scene(), "AvatarName"), "Commander Catrat");
    EXPECT_EQ(SettingsManager::instance->MultiplayerAvatar(), Characters::Commander_Catrat);
    s.Click("AvatarSelect_Right");
    EXPECT_EQ(SettingsManager::instance->MultiplayerAvatar(), Characters::Secret_Agent_Alfie);

    const int stages = static_cast<int>(MultiplayerMenu::instance->StageList.size());
    // Counts the clicks from wherever the picker opened to the last entry, so the test doesn't
    // depend on the stored stage: with 7 stages and index 2 it clicks 7 - 1 - 2 = 4 times.
    const int toLast = stages - 1 - MultiplayerMenu::instance->CurrentStageIndex();
    for (int i = 0; i < toLast; ++i) s.Click("StageSelect_Right");
    EXPECT_EQ(SettingsManager::instance->MultiplayerStage(), Stage::Catrat);
    s.Click("StageSelect_Right");
    EXPECT_EQ(TextOf(s.w.scene(), "StageName"), "Headquarters");
    EXPECT_EQ(SettingsManager::instance->MultiplayerStage(), Stage::Headquarters);
    // The picker stands on the first stage after wrapping, so one click left returns to the last,
    // Catrat, and the second reaches Tropics.
    s.Click("StageSelect_Left");
    s.Click("StageSelect_Left");
    EXPECT_EQ(TextOf(s.w.scene(), "StageName"), "Tropics");
    // only the chosen stage's mask glows
    int glowing = 0;
    for (const char* spot : {"Headquarters", "Meowntains", "CatnipForest", "City", "Catscades", "Tropics", "Catrat"})
        glowing += Shown(s.w.scene(), "MiniMap", std::string(spot) + "/Mask") ? 1 : 0;
    EXPECT_EQ(glowing, 1);
    EXPECT_NE(Shown(s.w.scene(), "MiniMap", "Tropics/Mask"), nullptr);
}

TEST(RematchGameButton, ADeclinedRequestReadsSoAndCannotBeAskedAgain)
{
    FinishedMatch m;
    EXPECT_EQ(m.RematchLabel(), "Rematch?");
    m.s.Click("RematchGameButton");
    m.two.Service();
    EXPECT_EQ(m.online.RematchStatus(), Status::RequestSent);
    EXPECT_EQ(m.RematchLabel(), "Requesting Rematch...");
    // The request reaches B as event code 0. The same single entry is expected again after the
    // decline, which shows that the second click sent nothing.
    EXPECT_EQ(m.seenByB, std::vector<uint8_t>{0});

    // The answer is handed straight to the event handler as if actor 2 had sent it. It carries the
    // identity of the current match, which ties the refusal to this game.
    m.online.OnPhotonEvent(2, NetValue(m.online.Identity().Match()), 2); // B declined this match
    m.s.w.Frame();
    EXPECT_EQ(m.RematchLabel(), "Rematch Declined");
    m.s.Click("RematchGameButton");
    m.two.Service();
    // The log is counted rather than searched, since the first click already wrote this line; a
    // second request would make it 2.
    EXPECT_EQ(Log::Count("Requesting rematch..."), 1);
    EXPECT_EQ(m.seenByB, std::vector<uint8_t>{0});

    // the opponent leaves: the button goes
    m.two.b->LeaveRoom();
    m.two.Service();
    m.online.OnPlayerLeftRoom(RoomMember{2, "PLAYERNAMEB", "B", false});
    m.s.w.Frame();
    // Leaving overrides the earlier refusal: the status moves on to NotPossible, whatever the
    // answer was.
    EXPECT_EQ(m.online.RematchStatus(), Status::NotPossible);
    EXPECT_EQ(m.s.w.scene().Find("RematchGameButton"), nullptr);

    // the next match's game-over screen has it back
    m.online.ResetState();
    MultiplayerGameOverManager::instance->Enable(true);
    m.s.w.Frame();
    EXPECT_NE(m.s.w.scene().Find("RematchGameButton"), nullptr);
    EXPECT_EQ(m.RematchLabel(), "Rematch?");
}

TEST(QuitOnlineButton, WaitsWhileARematchIsAskedOrAgreed)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; each one
        // brings the manager into the state under test.
        void (*into)(MultiplayerManager&);
        bool quits;
    };
    const std::vector<Case> cases{
        {"nothing asked", [](MultiplayerManager&) {}, true},
        {"asked", [](MultiplayerManager& o) { o.AskForRematch(); }, false},
        {"agreed", [](MultiplayerManager& o) { o.RespondToRematchRequest(true); }, false},
        {"declined", [](MultiplayerManager& o) { o.OnRematchAnswer(false); }, true},
    };
    for (const Case& c : cases) {
        // Captured log lines would otherwise carry over, and the "Exiting to title" of the first
        // case would make the "asked" case look as if it had quit.
        Log::ClearCapture();
        FinishedMatch m;
        c.into(m.online);
        m.s.Click("QuitOnlineButton");
        m.two.Service();
        // Quitting is seen in three places that must agree: the log line, the room left, and the
        // multiplayer flag cleared. While a request is open or agreed, the click must change none
        // of them.
        EXPECT_EQ(Log::Contains("Exiting to title"), c.quits) << c.what;
        EXPECT_EQ(m.two.a->InRoom(), !c.quits) << c.what;
        EXPECT_EQ(m.online.IsPlayingMultiplayer(), !c.quits) << c.what;
    }
}

TEST(MultiplayerManager, TheOpponentLeavingEndsWhatIsRunningAndReadsNoMissingPlayer)
{
    enum class When { BeforeTheBoard, DuringTheMatch, AfterTheMatch };
    // Each moment gets a new world and a new pair of clients, so a game-over screen or a room left
    // in one pass can't affect the next.
    for (When when : {When::BeforeTheBoard, When::DuringTheMatch, When::AfterTheMatch}) {
        const int which = static_cast<int>(when);
        Log::ClearCapture();
        ShellWorld s;
        TwoClients two;
        two.MeetIn(7);
        MultiplayerManager& online = *MultiplayerManager::instance;
        online.Client = two.a;
        online.SetIsPlayingMultiplayer(true);
        MainMenu::instance->SlideMenuOut();
        // Without a board the leaver is given by actor number 2. Once a board exists the id is
        // taken from the Enemy on it, so that the handler meets a player the board knows.
        int32_t leaver = 2;
        if (when == When::DuringTheMatch) {
            // a board with both players, in a running phase
            SettingsManager::instance->SetCampaignSelectedCharacter(Characters::Major_Mittens);
            BoardManager::instance->GameType = GameStartEnum::Story;
            BoardManager::instance->StartCampaign(); // the board straight away, without the story's talk
            s.w.Advance(3.5);
            // Guards the later check for EmptyBoard, which would prove nothing if the match had
            // never started.
            ASSERT_NE(BoardManager::instance->CurrentGamePhase(), GamePhases::EmptyBoard);
            leaver = GameBoard::instance->Enemy->Id();
        }
        if (when == When::AfterTheMatch) MultiplayerGameOverManager::instance->Enable(true);

        two.b->LeaveRoom();
        two.Service();
        online.OnPlayerLeftRoom(RoomMember{leaver, "PLAYERNAMEB", "B", false});
        s.w.Frame();
        // A second pump after the frame lets a departure triggered by the handler take effect
        // before InRoom is read.
        two.Service();
        EXPECT_TRUE(Log::Contains(fmt::format("Player disconnected: {0}", leaver))) << which;
        EXPECT_EQ(online.RematchStatus(), Status::NotPossible) << which;
        // Before the board there is no result to show, so the player goes back to the title and
        // leaves the room. In the other two cases the game-over screen is up and the player stays
        // in the room.
        EXPECT_EQ(MultiplayerGameOverManager::instance->IsShown(), when != When::BeforeTheBoard) << which;
        EXPECT_EQ(Log::Contains("Exiting to title"), when == When::BeforeTheBoard) << which;
        EXPECT_EQ(two.a->InRoom(), when != When::BeforeTheBoard) << which;
        if (when == When::DuringTheMatch) {
            EXPECT_EQ(BoardManager::instance->CurrentGamePhase(), GamePhases::EmptyBoard);
            // The remaining player wins by default, and the reason label explains why.
            EXPECT_EQ(TextOf(s.w.scene(), "ResultLabel"), "You win!");
            EXPECT_EQ(TextOf(s.w.scene(), "ReasonLabel"), "Your opponent left the match.");
        }
        if (when == When::BeforeTheBoard) {
            // the start that was under way finds the match left and builds nothing
            online.NavigateToGameplay();
            s.w.Advance(3.5);
            EXPECT_EQ(BoardManager::instance->CurrentGamePhase(), GamePhases::EmptyBoard);
            EXPECT_TRUE(MainMenu::instance->IsActive());
        }
    }
}

TEST(JoinGameMenu, EscapeFromAnOpenJoinPanelReturnsToAnUnpausedTitle)
{
    ShellWorld s;
    s.Click("MultiplayerButton");
    JoinGameMenu::instance->OpenMenu();
    s.w.Advance(0.5);
    // The pause must be real at this point, or the final check that it has been lifted would pass
    // without Escape doing anything.
    ASSERT_TRUE(SettingsManager::Paused());
    s.Key(KeyCode::Escape);
    s.w.Advance(0.5);
    EXPECT_TRUE(MainMenu::instance->IsActive());
    EXPECT_FALSE(JoinGameMenu::instance->IsShown());
    EXPECT_FALSE(SettingsManager::Paused());
}

TEST(JoinGameMenu, APenaltyRefusesAJoinByCodeAsItRefusesTheOtherMatches)
{
    ShellWorld s;
    TwoClients two;
    RoomOptions options;
    options.PlayerTtl = 60000;
    // The room really exists on the relay, so a join refused below can't be put down to a wrong
    // room name.
    two.b->CreateRoom("friend-crab-42", options); // a friend's room, waiting for its guest
    two.Service();
    MultiplayerManager& online = *MultiplayerManager::instance;
    online.Client = two.a; // connected; its user data, and so the penalty's end, not read yet
    // A client whose user data hasn't been read counts as unable to start a match, the same as one
    // under a penalty. The whole test rests on this state.
    ASSERT_FALSE(online.CanStartNewMatch());
    s.Click("MultiplayerButton");
    for (const char* button : {"PublicMatchButton", "PrivateMatchButton", "JoinMatchButton"}) {
        s.Click(button);
        s.w.Advance(0.5);
        ASSERT_TRUE(s.Shown("ErrorPanel")) << button;
        EXPECT_EQ(ErrorMenu::instance->errorLabel->text, OnlineButton::PenaltyMessage) << button;
        EXPECT_FALSE(JoinGameMenu::instance->IsShown()) << button;
        // The panel is closed before the next button, so that each pass has to raise the error
        // anew.
        s.Click("CloseButton");
        s.w.Advance(0.5);
    }
    // a panel opened before the penalty began joins nothing either
    JoinGameMenu::instance->OpenMenu();
    JoinGameMenu::instance->roomNameInputField->text = "friend-crab-42";
    JoinGameMenu::instance->TryJoinGameButton();
    s.w.Advance(0.5);
    two.Service();
    EXPECT_TRUE(s.Shown("ErrorPanel"));
    EXPECT_EQ(ErrorMenu::instance->errorLabel->text, OnlineButton::PenaltyMessage);
    EXPECT_FALSE(JoinGameMenu::instance->IsShown());
    EXPECT_FALSE(two.a->InRoom());
}

TEST(MultiplayerGameOverManager, ADrawSaysSoAndStillSendsTheDefeatToAnalytics)
{
    ShellWorld s;
    TwoClients two;
    two.MeetIn(7);
    MultiplayerManager& online = *MultiplayerManager::instance;
    online.Client = two.a;
    online.SetIsPlayingMultiplayer(true);
    MainMenu::instance->SlideMenuOut();
    // The queue may already hold events from the setup, so the test measures growth rather than an
    // absolute size.
    const size_t before = AnalyticsManager::instance->Queue().Size();
    // A null winner together with PlayerDefeated is what makes a draw; the same null with
    // PlayerOutOfTime, further down, is a match won by nobody.
    BoardManager::instance->PrepareForMultiplayerGameOver(BoardManager::GameOverReason::PlayerDefeated, nullptr, {});
    s.w.Frame();
    EXPECT_TRUE(Log::Contains("Online match over: PlayerDefeated, a draw"));
    EXPECT_TRUE(BoardManager::instance->LastMultiplayerGameOver.Draw);
    EXPECT_EQ(TextOf(s.w.scene(), "ResultLabel"), "It's a draw!");
    EXPECT_EQ(TextOf(s.w.scene(), "ReasonLabel"), "Neither side has cards left.");
    ASSERT_EQ(AnalyticsManager::instance->Queue().Size(), before + 1); // the host reports the end
    const nlohmann::json& sent = AnalyticsManager::instance->Queue().Events().back();
    EXPECT_EQ(sent["name"], "multiplayer_game_ended");
    // The reason sent stays player_defeated even though the screen speaks of a draw.
    EXPECT_EQ(sent["props"].dump().find("player_defeated") != std::string::npos, true) << sent.dump();

    // a time-out that leaves nobody the winner is no draw
    BoardManager::instance->PrepareForMultiplayerGameOver(BoardManager::GameOverReason::PlayerOutOfTime, nullptr, {});
    EXPECT_FALSE(BoardManager::instance->LastMultiplayerGameOver.Draw);
    EXPECT_TRUE(Log::Contains("Online match over: PlayerOutOfTime, won by nobody"));
}
