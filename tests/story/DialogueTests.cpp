// Conversations as the player meets them: the letter-by-letter reveal, taps that finish, advance
// and end, the callback behind the curtain, and the lines files with their placeholders and
// their partial-failure rule.
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/TextRenderer.h"
#include "figures/CharacterManager.h"
#include "scene/DialoguePanel.h"
#include "shell/LoadingUI.h"
#include "shell/SettingsManager.h"
#include "shell/SoundFXManager.h"
#include "story/DialogueManager.h"
#include "tests/support/HeadlessWorld.h"

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Which sources are sounding now.
class HeardSounds : public AudioBackend {
public:
    // Keyed by the source's address, so playing a source twice still counts once and a single Stop
    // removes it.
    std::set<const void*> playing;
    void Play(const std::string&, float, float, bool, const void* source) override { playing.insert(source); }
    void Stop(const void* source) override { playing.erase(source); }
};

// Luna's lines for the tests; Mittens has one line.
constexpr const char* Lines = R"({"CharacterDialogueItems": [
  {"Enum": "Lieutenant_Luna", "SceneDialogue": {
     "StoryMode_Begin": ["First line.", "Second line."],
     "Board_In": ["Hi"]}},
  {"Enum": "Major_Mittens", "SceneDialogue": {"Board_In": ["ATTEN-TION!"]}}
]})";

// A world with just the parts a conversation needs: settings, loading screen, typing sound,
// dialogue manager and its panel. Tests begin a conversation with Start, move it on with Tap or by
// running frames, and then read the panel, the marker, the sounding sources and the callback
// record in called and calledAt.
struct DialogueWorld : ::testing::Test {
    HeadlessWorld w;
    HeardSounds heard;
    DialogueManager* talk = nullptr;
    TextRenderer* text = nullptr;
    GameObject* marker = nullptr;
    AudioSource* typing = nullptr;
    int called = 0;
    double calledAt = -1.0;

    DialogueWorld()
    {
        // Set before any component exists, so sounds started during the build or the first frame
        // are recorded too.
        AudioBackend::current = &heard;
        {
            Scene::BuildScope scope(w.scene());
            w.scene().CreateObject("SettingsManager")->AddComponent<SettingsManager>();
            w.scene().CreateObject("LoadingUI")->AddComponent<LoadingUI>();
            GameObject* fx = w.scene().CreateObject("SoundFXManager");
            typing = w.scene().CreateObject("Switch13_Loop", fx->transform())->AddComponent<AudioSource>();
            typing->clip = "Switch13_Loop";
            typing->loop = true;
            // The same source is kept in typing, which lets Typing() look up this one loop among
            // all sounding sources.
            fx->AddComponent<SoundFXManager>()->Switch13_Loop = typing;
            talk = w.scene().CreateObject("DialogueManager")->AddComponent<DialogueManager>();
            DialoguePanel::Build(w.scene(), *talk);
        }
        // Points the manager at the test's own lines before the first conversation, which is when
        // the file gets read.
        talk->CharacterDialogueFile_English = Write("lines.json", Lines);
        text = talk->_Dialogue->GetComponent<TextRenderer>();
        marker = talk->_TapToContinue.Get();
        w.Frame(); // the first frame resets it
    }
    // Members are destroyed after this body and in reverse order, so heard goes before w. Clearing
    // the pointer here keeps sound calls made during the world's teardown from reaching a
    // destroyed backend.
    ~DialogueWorld() override { AudioBackend::current = nullptr; }

    std::string Write(const std::string& name, const std::string& content)
    {
        std::string path = w.dataDir() + "/" + name;
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read as soon as the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Opens a conversation with no delay; the panel appears in a later frame, so callers run one
    // before checking it. The callback counts its runs and notes the world time, which lets tests
    // check both how often and when it came.
    void Start(Characters c, DialogueScene scene, bool curtain = false, SpineCharacter* figure = nullptr)
    {
        talk->StartDialogue(
            c, figure, scene,
            [this] {
                ++called;
                calledAt = w.Now();
            },
            0.0f, curtain);
    }
    // a press and release anywhere, taken in the next frame
    void Tap(double frameSeconds = 1.0 / 60.0)
    {
        // Press and release are both given before the frame runs, so one frame sees the complete
        // tap. That frame also moves the world's time on by frameSeconds.
        w.scene().Pointer().PointerDown({20.0f, 20.0f});
        w.scene().Pointer().PointerUp({20.0f, 20.0f});
        w.runner().Frame(frameSeconds);
    }
    [[nodiscard]] bool Typing() const { return heard.playing.count(typing) != 0; }
};

} // namespace

// n characters show one per wait; the line counts as fully shown after n + 1 waits, and only
// then does the marker start to blink (0.5 s on, 0.5 s off).
TEST_F(DialogueWorld, RevealsOneCharacterPerWaitAndFinishesAfterNPlusOneWaits)
{
    struct Case {
        std::string line;
        int characters;
    };
    // The counts are written by hand to show that characters are counted, not bytes: the last line
    // has 7 characters in 9 UTF-8 bytes. The empty line still takes one wait.
    for (const Case& c : {Case{"", 0}, Case{"Hi", 2}, Case{"Purr-fect!", 10}, Case{"\xc2\xa1Se\xc3\xb1or!", 7}}) {
        // Loading comes first and the line is replaced afterwards. Otherwise the first
        // conversation would read the file itself and the line set here could be lost.
        talk->LoadFromXML(Language::English);
        talk->CharacterDialogueList[Characters::Lieutenant_Luna].Dialogue[DialogueScene::Board_In] = {c.line};
        const float dt = talk->Speed; // one wait per frame
        Start(Characters::Lieutenant_Luna, DialogueScene::Board_In);
        w.runner().Frame(dt); // the panel opens: nothing shown yet
        ASSERT_TRUE(talk->IsDialogueActive()) << c.line;
        int frames = 0;
        // For "Hi" the loop sees 0, 1 and 2 visible characters and ends with frames at 3, which is
        // n + 1. The limit of 100 makes a reveal that never finishes fail the count below instead
        // of hanging the test.
        for (; !talk->LineFinished() && frames < 100; ++frames) {
            EXPECT_EQ(text->maxVisibleCharacters, frames) << c.line;
            EXPECT_FALSE(marker->activeSelf()) << c.line;
            EXPECT_TRUE(Typing()) << c.line;
            w.runner().Frame(dt);
        }
        EXPECT_EQ(frames, c.characters + 1) << c.line;
        EXPECT_EQ(text->VisibleText(), c.line);
        EXPECT_FALSE(Typing()) << c.line;
        EXPECT_TRUE(marker->activeSelf());
        w.Advance(0.5);
        EXPECT_FALSE(marker->activeSelf());
        w.Advance(0.5);
        EXPECT_TRUE(marker->activeSelf());
        // Closes the panel and drops the conversation, so the next line starts from the same
        // state.
        talk->Reset();
    }
}

// Taps finish a line, then advance, then end; paused taps do nothing; the typing loop and the
// figure's talk follow the reveal.
TEST_F(DialogueWorld, TapsFinishALineThenAdvanceThenEndAndPausedTapsAreIgnored)
{
    CharacterManager* cats = nullptr;
    {
        Scene::BuildScope scope(w.scene());
        cats = w.scene().CreateObject("CharacterManager")->AddComponent<CharacterManager>();
    }
    // The manager was added after the fixture's first frame, so it needs a frame of its own to
    // start before a figure is asked of it.
    w.Frame();
    SpineCharacter* luna = cats->GetSpineCharacterObject(Characters::Lieutenant_Luna);
    ASSERT_NE(luna, nullptr);
    // The figure talks while an animation is on its talk track. A figure without a skeleton counts
    // as silent.
    const auto talking = [luna] {
        SkeletonAnimation* s = luna->gameObject()->GetComponent<SkeletonAnimation>();
        return s && s->State().GetCurrent(luna->talkTrackIndex) != nullptr;
    };
    Start(Characters::Lieutenant_Luna, DialogueScene::StoryMode_Begin, false, luna);
    w.Frame();
    ASSERT_TRUE(talk->IsDialogueActive());
    EXPECT_EQ(talk->LineCount(), 2);
    EXPECT_TRUE(talking());
    EXPECT_TRUE(Typing());

    SettingsManager::instance->GlobalPause();
    Tap();
    EXPECT_FALSE(talk->LineFinished()) << "a paused game takes no taps";
    SettingsManager::instance->GlobalUnPause();

    Tap(); // during the reveal: the whole line at once
    // One more frame lets the reveal reach its next step before the text, the talk and the line's
    // state are checked.
    w.Frame();
    EXPECT_TRUE(talk->LineFinished());
    EXPECT_EQ(text->VisibleText(), "First line.");
    EXPECT_FALSE(talking());
    // The tap that completes a line must not also advance, or the reader would miss the rest of
    // it.
    EXPECT_EQ(talk->CurrentLineIndex(), 0);

    Tap(); // the next line
    EXPECT_EQ(talk->CurrentLineIndex(), 1);
    EXPECT_FALSE(talk->LineFinished());
    EXPECT_TRUE(talking());
    // "Second line." has 12 characters and needs 13 waits, which fit into this second at the
    // manager's default speed.
    w.Advance(1.0);
    EXPECT_EQ(text->VisibleText(), "Second line.");
    EXPECT_FALSE(talking());
    EXPECT_EQ(called, 0);

    Tap(); // the last line read: the conversation ends in this frame
    // No extra frame is run here: the callback must come within the frame that took the tap,
    // because the story waits on it.
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(talk->IsDialogueActive());
    EXPECT_FALSE(talk->_Panel->activeSelf());
    Tap();
    EXPECT_EQ(called, 1) << "a tap after the end does nothing";
}

// Two quick taps on a one-line scene end it before the reveal's next step: nothing keeps typing
// or talking over the closed panel.
TEST_F(DialogueWorld, AOneLineSceneEndsOnTwoQuickTapsWithTheTypingAndTalkStopped)
{
    talk->Speed = 1.0f; // the reveal waits long, so the second tap comes first
    CharacterManager* cats = nullptr;
    {
        Scene::BuildScope scope(w.scene());
        cats = w.scene().CreateObject("CharacterManager")->AddComponent<CharacterManager>();
    }
    w.Frame();
    SpineCharacter* mittens = cats->GetSpineCharacterObject(Characters::Major_Mittens);
    ASSERT_NE(mittens, nullptr);
    SkeletonAnimation* figure = mittens->gameObject()->GetComponent<SkeletonAnimation>();
    Start(Characters::Major_Mittens, DialogueScene::Board_In, false, mittens);
    w.Frame();
    ASSERT_TRUE(Typing());
    // The first tap completes the line and the second ends the scene. Together they take two
    // frames, about 0.03 s, while the reveal still waits out its 1 s step. So ending the scene has
    // to stop the typing loop and the talk track itself.
    Tap();
    Tap();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(talk->_Panel->activeSelf());
    EXPECT_FALSE(Typing());
    EXPECT_EQ(figure->State().GetCurrent(mittens->talkTrackIndex), nullptr);
}

// The callback's timing depends on the curtain flag: without it the callback runs in the frame of
// the last tap, with it one second later, once the screen is covered.
TEST_F(DialogueWorld, WithTheCurtainTheCallbackRunsOneSecondAfterTheLastTapWithoutInTheSameFrame)
{
    for (bool curtain : {false, true}) {
        // Both rounds share one fixture, so the count of the first must not carry over.
        called = 0;
        Start(Characters::Major_Mittens, DialogueScene::Board_In, curtain);
        w.Frame();
        Tap();
        Tap();
        // Read after the tap's frame has run, so a callback from that same frame carries exactly
        // this time.
        const double tappedAt = w.Now();
        if (!curtain) {
            EXPECT_EQ(called, 1);
            EXPECT_DOUBLE_EQ(calledAt, tappedAt);
            continue;
        }
        EXPECT_EQ(called, 0);
        // The checks at 0.95 s and 1.05 s enclose the expected second. Callbacks can only run on a
        // frame, hence the tolerance of one frame, 1/60 s, plus a little for rounding.
        w.Advance(0.95);
        EXPECT_EQ(called, 0);
        w.Advance(0.1);
        EXPECT_EQ(called, 1);
        EXPECT_NEAR(calledAt - tappedAt, 1.0, 1.0 / 60.0 + 1e-6);
    }
}

// A scene the file has no lines for ends at once, so the story that waits on it goes on.
TEST_F(DialogueWorld, AMissingSceneEndsAtOnceWithAWarning)
{
    Start(Characters::Major_Mittens, DialogueScene::StoryMode_Win);
    EXPECT_EQ(called, 0) << "never inside the call";
    w.Frame();
    // A scene without lines counts as a finished conversation: the callback still runs, though the
    // panel is closed.
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(talk->_Panel->activeSelf());
    EXPECT_FALSE(talk->IsDialogueActive());
    EXPECT_TRUE(Log::Contains("No dialogue lines for Major_Mittens in StoryMode_Win", LogLevel::Warning));
}

// Covers both states a conversation can be dropped in: first one already on screen, with the
// curtain asked for, then one still waiting for its opening delay of 1 s.
TEST_F(DialogueWorld, ResetStopsAShownOrScheduledConversationWithoutItsCallback)
{
    Start(Characters::Lieutenant_Luna, DialogueScene::StoryMode_Begin, true);
    w.Frame();
    talk->Reset();
    EXPECT_FALSE(talk->_Panel->activeSelf());
    EXPECT_FALSE(talk->IsDialogueActive());
    // Had the first conversation survived the reset, this tap would still act on it.
    Tap();
    talk->StartDialogue(
        Characters::Lieutenant_Luna, nullptr, DialogueScene::Board_In, [this] { ++called; }, 1.0f, false);
    talk->Reset(); // before it opens
    // Three seconds outlast the opening delay, so a conversation that was still scheduled would
    // have opened by now.
    w.Advance(3.0);
    EXPECT_FALSE(talk->_Panel->activeSelf());
    EXPECT_EQ(called, 0);
}

TEST(DialogueLines, PlaceholdersBreakTheLineAndShowTheAliasThenTheLineIsTrimmed)
{
    struct Case {
        const char* line;
        const char* alias;
        const char* shown;
    };
    // {0} becomes a line break and {1} the alias, doubled braces become single ones, and trimming
    // comes last. So "{0}Hello{0}" first turns into Hello between two line breaks and then into
    // plain Hello. The alias is inserted as text and not formatted again, which is why "{0}{2}"
    // comes out unchanged.
    for (const Case& c : {
             Case{"Two{0}lines", "", "Two\nlines"}, Case{"  Welcome, {1}!  ", "Agent Alfie", "Welcome, Agent Alfie!"},
             Case{"{0}Hello{0}", "", "Hello"}, Case{"Braces {{like this}}", "", "Braces {like this}"},
             Case{"Hi {1}", "{0}{2}", "Hi {0}{2}"}, // an alias is shown as typed
         })
        EXPECT_EQ(DialogueManager::ShowLine(c.line, c.alias), c.shown) << c.line;
    // An index beyond the two arguments and a lone brace both throw, so a faulty line is never
    // shown half formatted.
    for (const char* bad : {"{2}", "a { b", "} c"})
        EXPECT_THROW((void)DialogueManager::ShowLine(bad, "x"), fmt::format_error) << bad;
}

// The first fault ends the reading: the characters before it stay, the fault is logged, and the
// file counts as loaded either way.
TEST_F(DialogueWorld, ABrokenFileKeepsTheCharactersReadBeforeTheFault)
{
    // The unknown scene name is there on purpose: it is no fault, since the whole file below must
    // load without an error.
    const std::string luna = R"({"Enum": "Lieutenant_Luna", "SceneDialogue": {"Board_In": ["Hi"], "Not_A_Scene": ["x"]}})";
    const std::string mittens = R"({"Enum": "Major_Mittens", "SceneDialogue": {"Board_In": ["Ha"]}})";
    struct Case {
        const char* what;
        std::string content;
        std::vector<Characters> kept;
        bool error;
    };
    // The array is left open, so each case either closes it with "]}" or stops in the middle.
    const auto list = [](const std::string& items) { return R"({"CharacterDialogueItems": [)" + items; };
    // Where the fault sits decides what stays. Cut short after Mittens, both characters are kept;
    // with an unknown or repeated character before Mittens, she is never reached. A character
    // whose own entry is faulty, by a bad placeholder or a scene that is not a list, is left out
    // entirely.
    const std::vector<Case> cases{
        {"whole", list(luna + "," + mittens + "]}"), {Characters::Lieutenant_Luna, Characters::Major_Mittens}, false},
        {"cut short",
         list(luna + "," + mittens + ", {\"Enum\": \"Private_Pri"),
         {Characters::Lieutenant_Luna, Characters::Major_Mittens},
         true},
        {"unknown character",
         list(luna + R"(, {"Enum": "Sir_Fluffy", "SceneDialogue": {}}, )" + mittens + "]}"),
         {Characters::Lieutenant_Luna},
         true},
        {"repeated", list(luna + "," + luna + "," + mittens + "]}"), {Characters::Lieutenant_Luna}, true},
        {"malformed line",
         list(luna + R"(, {"Enum": "Major_Mittens", "SceneDialogue": {"Board_In": ["{7}"]}}]})"),
         {Characters::Lieutenant_Luna},
         true},
        {"scene not a list",
         list(luna + R"(, {"Enum": "Major_Mittens", "SceneDialogue": {"Board_In": "Ha"}}]})"),
         {Characters::Lieutenant_Luna},
         true},
        {"not JSON", "<xml/>", {}, true},
        {"missing file", "", {}, true},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        // For the missing file the path is one that was never written, and the content of the case
        // is not used.
        talk->CharacterDialogueFile_English =
            std::string(c.what) == "missing file" ? w.dataDir() + "/none.json" : Write("case.json", c.content);
        talk->LoadFromXML(Language::English);
        std::vector<Characters> kept;
        for (const auto& [character, entry] : talk->CharacterDialogueList) kept.push_back(character);
        // The comparison is ordered, so the expected characters must stand in the order in which
        // the list is walked.
        EXPECT_EQ(kept, c.kept) << c.what;
        // Each case that keeps anything has Luna first, so her line must still be there unharmed.
        // Cases that keep nothing are skipped because front() needs an element.
        if (!kept.empty()) {
            EXPECT_EQ(talk->CharacterDialogueList[kept.front()].Dialogue[DialogueScene::Board_In],
                      std::vector<std::string>{"Hi"});
        }
        EXPECT_EQ(Log::Contains("Dialogue file '", LogLevel::Error), c.error) << c.what;
        EXPECT_TRUE(talk->XmlLoaded()) << c.what;
        EXPECT_TRUE(Log::Contains("XML '" + talk->CharacterDialogueFile_English + "' Loaded.")) << c.what;
    }
}

// The shipped files: both read without a fault, the one of the settings' language on the first
// conversation, and hold every scene the campaign and the tutorial play, for every character.
TEST(DialogueContent, TheShippedFilesHoldEveryConversationTheStoryPlays)
{
    // The two lists differ by role: Luna opens the story and teaches the tutorial, while the
    // opponents have the talk around the character sheet instead. A scene newly played by the
    // story has to be added here to be covered.
    const std::vector<DialogueScene> luna{
        DialogueScene::StoryMode_Begin, DialogueScene::Board_In,      DialogueScene::Tutorial_01,
        DialogueScene::Tutorial_02,     DialogueScene::Tutorial_03,   DialogueScene::Board_Win,
        DialogueScene::Board_Lose,      DialogueScene::StoryMode_Win, DialogueScene::StoryMode_Lose};
    const std::vector<DialogueScene> opponent{DialogueScene::CharacterSheet_In, DialogueScene::CharacterSheet_Out,
                                              DialogueScene::Board_In,          DialogueScene::Board_Win,
                                              DialogueScene::Board_Lose,        DialogueScene::StoryMode_Win,
                                              DialogueScene::StoryMode_Lose};
    for (Language lang : {Language::English, Language::Spanish}) {
        SCOPED_TRACE(fmt::format("{0}", lang));
        // A new world for each language makes the conversation below the first one its manager
        // starts, and that is the one that reads the file.
        HeadlessWorld w;
        DialogueManager* talk = nullptr;
        {
            Scene::BuildScope scope(w.scene());
            w.scene().CreateObject("SettingsManager")->AddComponent<SettingsManager>();
            talk = w.scene().CreateObject("DialogueManager")->AddComponent<DialogueManager>();
        }
        w.Frame();
        // Must come before StartDialogue, since the language set at that moment decides which file
        // is read.
        SettingsManager::instance->SetLanguage(lang);
        // Started only to trigger the loading. No frame follows, so the conversation is not
        // played, and neither a figure nor a callback is needed.
        talk->StartDialogue(Characters::Lieutenant_Luna, nullptr, DialogueScene::StoryMode_Begin, nullptr, 0.0f, false);
        const std::string file = lang == Language::Spanish ? "Dialogue_Spanish.json" : "Dialogue_English.json";
        EXPECT_TRUE(Log::Contains("Loading XML '" + file + "'..."));
        // A fault would end the reading early and drop every character after it.
        EXPECT_FALSE(Log::Contains("Dialogue file '", LogLevel::Error));
        for (Characters c :
             {Characters::Lieutenant_Luna, Characters::Major_Mittens, Characters::Private_Princess, Characters::Special_Ops_Oscar,
              Characters::Captain_Cuddles, Characters::Sergeant_Snowball, Characters::Commander_Catrat}) {
            // Looked up with find because the index operator would add an empty entry instead of
            // showing that one is missing.
            const auto entry = talk->CharacterDialogueList.find(c);
            ASSERT_NE(entry, talk->CharacterDialogueList.end()) << ToString(c);
            for (DialogueScene s : c == Characters::Lieutenant_Luna ? luna : opponent) {
                const auto lines = entry->second.Dialogue.find(s);
                ASSERT_NE(lines, entry->second.Dialogue.end()) << ToString(c) << " " << ToString(s);
                EXPECT_FALSE(lines->second.empty()) << ToString(c) << " " << ToString(s);
                // A line of only spaces and {0} would be trimmed to nothing and leave an empty
                // panel. A malformed placeholder throws out of ShowLine and fails the test as
                // well.
                for (const std::string& line : lines->second)
                    EXPECT_FALSE(DialogueManager::ShowLine(line, "Agent Alfie").empty()) << ToString(c) << " " << ToString(s);
            }
        }
    }
}

// Each lesson leads to the next and the third to Tutorial_End, which then stays. A scene outside
// the tutorial, such as Board_In, is left unchanged too.
TEST(DialogueTutorial, ProgressAdvancesThroughTheLessonsAndStopsAtTheEnd)
{
    HeadlessWorld w;
    auto* talk = w.scene().CreateObject("DialogueManager")->AddComponent<DialogueManager>();
    struct Case {
        DialogueScene from, to;
    };
    for (const Case& c : {Case{DialogueScene::Tutorial_01, DialogueScene::Tutorial_02},
                          Case{DialogueScene::Tutorial_02, DialogueScene::Tutorial_03},
                          Case{DialogueScene::Tutorial_03, DialogueScene::Tutorial_End},
                          Case{DialogueScene::Tutorial_End, DialogueScene::Tutorial_End},
                          Case{DialogueScene::Board_In, DialogueScene::Board_In}}) {
        // Set afresh for every case, so a wrong step in one does not spoil the next.
        talk->TutorialProgress = c.from;
        talk->ProgressTutorial();
        EXPECT_EQ(talk->TutorialProgress, c.to) << ToString(c.from);
    }
}
