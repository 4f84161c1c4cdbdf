/*
 * Plays the story campaign without a display by stepping the engine's scenes at a fixed virtual
 * frame time and sending pointer presses where a player would. RunCampaign checks the options and
 * sets up the data folder, log, random seed and screen size before CampaignDriver loads a scene.
 * On each frame of the Game scene the driver first records finished talks and battles, then taps,
 * waits, or acts on the title or map. CampaignBattleWatch passes it battle results through a flag
 * that the driver clears, and the count of recorded steps doubles as the sign of progress.
 */
#include "app/dev/game/CampaignCommand.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "drivers/Autoplayer.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/UIRect.h"
#include "flow/BoardManager.h"
#include "menus/MainMenu.h"
#include "rules/CampaignOrder.h"
#include "rules/EnumNames.h"
#include "rules/MyExtensions.h"
#include "rules/RulesLog.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "scene/MenuScene.h"
#include "shell/LoadingUI.h"
#include "shell/SettingsManager.h"
#include "story/DialogueManager.h"
#include "story/PlayerMapUIManager.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
// That is 1800 virtual seconds, or 108,000 frames at 60 a second, so a slow machine does not bring
// the limit nearer.
constexpr double StuckAfterSeconds = 30.0 * 60.0; // virtual, without a step
constexpr int TapEveryFrames = 6;                 // a reader's pace through a conversation
constexpr int SettleFrames = 20;                  // a screen shown this long is taken as ready

// The values stay as text until RunCampaign parses them. The option pointers let it ask count(),
// which tells an option that was given from one left out.
struct CampaignOptions {
    std::string dataDir, seed, log, stopAfter, lose;
    CLI::Option* dataDirOption = nullptr;
    CLI::Option* seedOption = nullptr;
    CLI::Option* logOption = nullptr;
    CLI::Option* stopAfterOption = nullptr;
    CLI::Option* loseOption = nullptr;
};

// Takes the whole text or nothing: "12x" stops at the x, so end differs from last, and an
// overflowing number sets error. Both are refused, as are empty text and values below lowest.
int32_t ParseWhole(const std::string& text, const std::string& option, int32_t lowest)
{
    int32_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last || value < lowest)
        throw CLI::ValidationError(option, fmt::format("\"{}\" is not a whole number from {} to 2147483647", text, lowest));
    return value;
}

void Report(const std::string& line)
{
    std::cout << line << '\n';
    Log::Info(line);
}

// Notes each battle's result the moment the phase machine ends it, before the board is cleared.
class CampaignBattleWatch : public Component {
public:
    // Running spans setup to the empty board. Over is a one-shot signal that NoteBattle clears,
    // while the other fields keep their values until the next battle overwrites them.
    bool Running = false, Over = false, PlayerWon = false;
    int32_t Attacks = 0;
    Characters Opponent = Characters::None;

    void Watch(BoardManager& phases)
    {
        phases.OnGamePhaseEnter_InitialSetup.Subscribe(this, &CampaignBattleWatch::OnSetup);
        phases.OnGamePhaseEnter_EmptyBoard.Subscribe(this, &CampaignBattleWatch::OnEmptyBoard);
    }
    void OnSetup()
    {
        Running = true;
        // Noted at setup, so the result is reported against the character selected when the battle
        // began.
        Opponent = SettingsManager::instance ? SettingsManager::instance->CampaignSelectedCharacter() : Characters::None;
    }
    void OnEmptyBoard()
    {
        const GameBoard* board = GameBoard::instance;
        // Without Running, entering the empty board with no battle behind it would count as a
        // result.
        if (!Running || !board || !board->Player || !board->Enemy) return;
        Running = false;
        Over = true;
        // A tutorial counts as won if the player still holds a card, even when the enemy has cards
        // left. Other battles need the enemy to have none.
        const bool tutorialDone =
            BoardManager::instance && BoardManager::instance->IsTutorial && board->Player->TotalCardCount() > 0;
        PlayerWon = board->Enemy->TotalCardCount() == 0 || tutorialDone;
        // Sums both sides, so 7 rounds by the player and 6 by the enemy are reported as 13.
        Attacks = board->Player->RoundsPlayed + board->Enemy->RoundsPlayed;
    }
};

// Plays the campaign in the real Game scene as a new player would: taps through conversations,
// presses the title's story button, picks the frontier on the map and presses its battle button;
// the Autoplayer plays each battle through drags.
class CampaignDriver {
public:
    CampaignDriver(std::optional<int32_t> stopAfter, std::optional<Characters> lose) : stopAfter(stopAfter), lose(lose) { }

    // Runs until the campaign is completed (0), stopped after --stop-after battles (0) or stuck (1).
    int Run()
    {
        MenuScene::RegisterScenes();
        SceneManager::LoadScene(0);
        const auto began = std::chrono::steady_clock::now();
        double lastProgress = 0.0;
        // Negative means keep going. Zero or more ends the loop and becomes the return value.
        int status = -1;
        while (status < 0) {
            SceneManager::Frame(FrameSeconds);
            now += FrameSeconds;
            if (Scene* scene = SceneManager::ActiveScene(); scene && scene->name == MenuScene::GameSceneName) {
                // A change in steps during this frame is what counts as progress. Taps and clicks
                // alone do not push back the stuck limit.
                const int before = steps;
                status = Step(*scene);
                if (steps != before) lastProgress = now;
            }
            // The status test keeps a run that has just finished from also being reported as
            // stuck.
            if (status < 0 && now - lastProgress > StuckAfterSeconds) {
                Report(fmt::format("campaign=stuck step={} battles={} virtual_s={:.2f}", Waiting(), battles, now));
                status = 1;
            }
        }
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (status == 0)
            Report(fmt::format("campaign={} battles={} real_s={:.3f} virtual_s={:.2f}", completed ? "completed" : "stopped",
                               battles, real, now));
        SceneManager::Reset();
        return status;
    }

private:
    // One frame's look at the screen and, when it asks for one, a player's action.
    int Step(Scene& scene)
    {
        if (&scene != current) Attach(scene);
        NoteConversation();
        NoteBattle();
        if (talkOpen) return Tap(scene), -1;
        // Undoes the switch-off made by Tap once the talk has closed.
        if (autoplayer) autoplayer->SetEnabled(true);
        // A loading screen or a battle in progress restarts the settling count, so a click needs a
        // fresh run of quiet frames afterwards.
        if (Covered() || (BoardManager::instance && BoardManager::instance->CurrentGamePhase() != GamePhases::EmptyBoard))
            return settled = 0, -1;
        // The first 19 quiet frames do nothing and the 20th may act. Each click attempt below sets
        // the count back to zero, which also spaces out retries.
        if (++settled < SettleFrames) return -1;
        PlayerMapUIManager* map = PlayerMapUIManager::instance;
        if (map && map->IsEnabled()) return OnMap(scene, *map);
        if (MainMenu::instance && MainMenu::instance->IsActive() && !pressedStory) {
            // If the button could not be clicked this stays false, and the press is tried again
            // after another settling period.
            pressedStory = Click(scene, "StoryButton");
            settled = 0;
        }
        return -1;
    }

    // Runs when the active scene's address changes, since the helper objects belong to the scene
    // they were created in. The driver's own counters and flags carry over.
    void Attach(Scene& scene)
    {
        current = &scene;
        autoplayer = scene.CreateObject("Autoplayer")->AddComponent<Autoplayer>();
        autoplayer->TapsConversations = false; // this driver reads the talks itself
        watch = scene.CreateObject("CampaignBattleWatch")->AddComponent<CampaignBattleWatch>();
        // The subscription is made just here, so the BoardManager must already exist when the
        // driver first sees the scene.
        if (BoardManager::instance) watch->Watch(*BoardManager::instance);
    }

    // Turns the manager's current state into one step per talk. If one talk replaces another with
    // no idle frame between, the change of character or scene closes the first, and the second
    // block then opens the next in the same call.
    void NoteConversation()
    {
        const DialogueManager* talk = DialogueManager::instance;
        const bool active = talk && talk->IsDialogueActive();
        const bool another =
            active && talkOpen && (talk->CurrentCharacter() != talkCharacter || talk->CurrentScene() != talkScene);
        if (talkOpen && (!active || another)) {
            Report(fmt::format("step=dialogue character={} scene={} lines={}", MemberName(talkCharacter), MemberName(talkScene),
                               talkLines));
            ++steps;
            talkOpen = false;
        }
        if (active && !talkOpen) {
            talkOpen = true;
            talkCharacter = talk->CurrentCharacter();
            talkScene = talk->CurrentScene();
            // Read at the opening, because the report is written after the talk has ended.
            talkLines = talk->LineCount();
            tapWait = TapEveryFrames;
        }
    }

    void NoteBattle()
    {
        if (!watch || !watch->Over) return;
        // Clearing the flag keeps the same battle from being counted again on the next frame.
        watch->Over = false;
        ++battles;
        ++steps;
        Report(fmt::format("step=battle opponent={} winner={} attacks={}", MemberName(watch->Opponent),
                           watch->PlayerWon ? "player" : "enemy", watch->Attacks));
        // The wish to lose survives a battle that was won by accident, so the next meeting with
        // that opponent tries again.
        if (lose && *lose == watch->Opponent && !watch->PlayerWon) lose.reset(); // lost once, as asked
        if (autoplayer) autoplayer->Losing = false;
    }

    // A tap anywhere, once the reader has had a moment and no drag is under way.
    void Tap(Scene& scene)
    {
        // Returns before the countdown, so a drag under way is finished first and the wait for the
        // next tap starts after it.
        if (autoplayer && autoplayer->Busy()) return;
        if (autoplayer) autoplayer->SetEnabled(false);
        // Starting from 6, the count reaches 0 on the sixth call, and that call taps.
        if (--tapWait > 0) return;
        tapWait = TapEveryFrames;
        const glm::vec2 centre{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f};
        // Down and up at the same point within one frame make a tap rather than a drag. On the
        // 1280 by 720 screen that point is (640, 360).
        scene.Pointer().PointerDown(centre);
        scene.Pointer().PointerUp(centre);
    }

    int OnMap(Scene& scene, PlayerMapUIManager& map)
    {
        SettingsManager* settings = SettingsManager::instance;
        if (!settings) return -1;
        const Characters frontier = settings->CampaignProgressCharacter();
        // Reports once per visit and checks for the end at the same moment. Completion is tested
        // before the battle limit, so a run that meets both is reported as completed. The limit
        // counts battles of this run, lost ones included.
        if (!mapReported) {
            Report(fmt::format("step=map frontier={}", MemberName(frontier)));
            ++steps;
            mapReported = true;
            if (settings->CampaignCompleted()) return completed = true, 0;
            if (stopAfter && battles >= *stopAfter) return 0;
        }
        // the frontier's icon, then the battle button
        if (map.CharacterSelected() != frontier) {
            PlayerMapIconExtension* icon = map.Icon(frontier);
            if (icon) ClickChild(scene, *icon->gameObject(), "Touch");
            settled = 0;
            return -1;
        }
        // Must be set before the battle button is pressed, as NoteBattle switches it off after
        // each battle.
        if (autoplayer) autoplayer->Losing = lose && *lose == frontier;
        if (Click(scene, "StartBattleButton")) {
            // Cleared only after a successful press, so the next map visit is reported anew and
            // the title's story button may be pressed again.
            mapReported = false;
            pressedStory = false;
        }
        settled = 0;
        return -1;
    }

    [[nodiscard]] static bool Covered()
    {
        const LoadingUI* curtain = LoadingUI::instance;
        const GameObject* cloth = curtain ? curtain->LoadingScreen.Get() : nullptr;
        return cloth && cloth->activeSelf();
    }

    // True means that the press was sent, not that a control reacted to it. An area with no screen
    // rectangle or on an inactive object gets no press.
    static bool ClickAt(Scene& scene, const UIRect* area)
    {
        const std::optional<glm::vec4> r = area ? area->ScreenRect() : std::nullopt;
        if (!r || !area->gameObject()->activeInHierarchy()) return false;
        // z and w are width and height: x = 100 with z = 40 gives a centre at 120.
        const glm::vec2 centre{r->x + r->z * 0.5f, r->y + r->w * 0.5f};
        scene.Pointer().PointerDown(centre);
        scene.Pointer().PointerUp(centre);
        return true;
    }
    static bool Click(Scene& scene, const std::string& name)
    {
        GameObject* o = scene.Find(name);
        return o && ClickAt(scene, o->GetComponent<UIRect>());
    }
    static bool ClickChild(Scene& scene, GameObject& parent, const std::string& name)
    {
        for (UIRect* area : parent.GetComponentsInChildren<UIRect>())
            if (area->gameObject()->name == name) return ClickAt(scene, area);
        return false;
    }

    // What the campaign waits for now, for a stuck report.
    [[nodiscard]] std::string Waiting() const
    {
        if (talkOpen) return fmt::format("dialogue character={} scene={}", MemberName(talkCharacter), MemberName(talkScene));
        if (watch && watch->Running) return fmt::format("battle opponent={}", MemberName(watch->Opponent));
        if (PlayerMapUIManager::instance && PlayerMapUIManager::instance->IsEnabled()) return "map";
        if (MainMenu::instance && MainMenu::instance->IsActive()) return "title";
        return "between";
    }

    std::optional<int32_t> stopAfter;
    std::optional<Characters> lose;
    Scene* current = nullptr;
    Ref<Autoplayer> autoplayer;
    Ref<CampaignBattleWatch> watch;
    // Virtual seconds, advanced by one fixed frame time per loop and independent of the real
    // clock.
    double now = 0.0;
    int steps = 0, battles = 0, settled = 0, tapWait = 0;
    bool talkOpen = false, mapReported = false, pressedStory = false, completed = false;
    // The talk fields describe a conversation only while talkOpen is set; before that they hold
    // placeholders.
    Characters talkCharacter = Characters::None;
    DialogueScene talkScene = DialogueScene::StoryMode_Begin;
    int talkLines = 0;
};

// Accepts the names of opponents in the campaign order, spelled as MemberName gives them, which is
// also how the report lines print them.
Characters ParseOpponent(const std::string& text)
{
    for (const CampaignOrder::Step& s : CampaignOrder::Steps)
        if (MemberName(s.Opponent) == text) return s.Opponent;
    throw CLI::ValidationError("--lose", fmt::format("\"{}\" is not a campaign opponent", text));
}

int RunCampaign(const CampaignOptions& options)
{
    std::optional<int32_t> seed, stopAfter;
    std::optional<Characters> lose;
    // The option values are parsed before any folder is made, so a bad number or name leaves
    // nothing on disk.
    if (options.seedOption->count() > 0) seed = ParseWhole(options.seed, "--seed", INT32_MIN);
    if (options.stopAfterOption->count() > 0) stopAfter = ParseWhole(options.stopAfter, "--stop-after", 1);
    if (options.loseOption->count() > 0) lose = ParseOpponent(options.lose);

    // a new player by default: a fresh data folder of its own, removed at the end
    namespace fs = std::filesystem;
    std::optional<fs::path> scratch;
    fs::path data;
    if (options.dataDirOption->count() > 0) {
        data = options.dataDir;
    } else {
        std::string pattern = (fs::temp_directory_path() / "clawbrook-campaign-XXXXXX").string();
        // mkdtemp replaces the six X characters inside pattern itself, so the path is copied from
        // it only after the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch data folder");
        data = pattern;
        // Set just for the folder made here, which keeps the cleanup at the end from deleting a
        // folder the user named.
        scratch = data;
    }
    std::error_code ec;
    fs::create_directories(data, ec);
    // The outcome of the creation is judged by whether a folder is there now, so one that already
    // existed is accepted.
    if (!fs::is_directory(data, ec))
        throw CLI::ValidationError("--data-dir", fmt::format("\"{}\" is not a folder", data.string()));
    // Both paths must be set before the driver loads a scene, so that progress is read from and
    // written to this folder.
    Paths::SetDataDir(data.string());
    PlayerPrefs::SetPath((data / "prefs.json").string());

    Log::SetConsole(false);
    Log::SetCaptureLimit(0);
    if (options.logOption->count() > 0) {
        // The old file goes first because the log is opened for appending. The stream then creates
        // the file and proves it writable before the game starts.
        fs::remove(options.log, ec);
        if (!std::ofstream(options.log, std::ios::app))
            throw CLI::ValidationError("--log", fmt::format("cannot write \"{}\"", options.log));
        Log::OpenFile(options.log);
    }
    // The cast carries the number over unchanged, so the two level enums must keep their values in
    // step.
    RulesLog::SetSink([](RulesLog::Level level, std::string_view text) { Log::Write(static_cast<LogLevel>(level), text); });
    if (seed) MyExtensions::SeedRandom(*seed);
    Screen::SetSize(1280, 720);

    // The driver is a temporary and is destroyed at the end of this statement, before the log is
    // closed and the scratch folder removed.
    const int status = CampaignDriver(stopAfter, lose).Run();
    Log::CloseFile();
    std::cout.flush();
    if (scratch) fs::remove_all(*scratch, ec);
    return status;
}

} // namespace

void RegisterCampaignCommand(CLI::App& app)
{
    // Shared because the parser writes into these strings and runs the callback after this
    // function has returned; the lambda's copy keeps them alive.
    auto options = std::make_shared<CampaignOptions>();
    CLI::App* campaign = app.add_subcommand(
        "campaign",
        "Play the story campaign headless as a new player, through taps and drags on the game's own screens: "
        "prints 'step=dialogue character=C scene=S lines=N', 'step=battle opponent=C winner=player|enemy attacks=N' and "
        "'step=map frontier=C' lines, then 'campaign=completed battles=N real_s=S virtual_s=S'. 30 virtual minutes "
        "without a step end it with 'campaign=stuck step=...' and status 1.");
    options->dataDirOption =
        campaign->add_option("--data-dir", options->dataDir, "Data folder (progress is kept there; default: a fresh one)")
            ->type_name("DIR");
    options->seedOption =
        campaign->add_option("--seed", options->seed, "Seed of the shared random source, so a run repeats exactly")
            ->type_name("S");
    options->logOption = campaign->add_option("--log", options->log, "Write the game's log to FILE")->type_name("FILE");
    options->stopAfterOption =
        campaign
            ->add_option("--stop-after", options->stopAfter,
                         "Stop on the map after N battles ('campaign=stopped ...'); a later run on the data folder continues")
            ->type_name("N");
    options->loseOption = campaign->add_option("--lose", options->lose, "Lose the first battle against this opponent on purpose")
                              ->type_name("CHARACTER");
    campaign->callback([options] {
        // The callback returns no value, so a stuck run is passed on to the caller as an
        // exception.
        if (const int status = RunCampaign(*options); status != 0)
            throw std::runtime_error("the campaign stopped making progress");
    });
}
