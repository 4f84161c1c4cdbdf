#pragma once
// The characters' conversations: a panel with one line at a time, revealed letter by letter
// while a figure talks, a blinking tap-to-continue marker, and a callback once the last line
// has been read. It also keeps the tutorial's progress.
//
// A tap is a primary pointer press anywhere, taken only while a line is up and the game is
// not paused: during the reveal it completes the line, then it shows the next line, and on
// the last line it ends the conversation (its callback behind the loading curtain 1 s later
// when asked, else in the same frame).
//
// Lines file (one per language): {"CharacterDialogueItems": [{"Enum": "<Characters name>",
// "SceneDialogue": {"<DialogueScene name>": ["line", ...], ...}}, ...]}. In a line "{0}" breaks
// the line and "{1}" is the player's alias; "{{" and "}}" are literal braces. Characters are
// taken in file order; the first fault (broken JSON, an unknown or repeated character, a scene
// that is not a list of texts, a malformed line) is logged and ends the reading, and the
// characters read before it stay. A conversation without lines ends at once (with a warning)
// rather than leaving its caller waiting for a tap that can never come.
//
// Sections: scene wiring · content · conversation · tutorial · reads for drivers and tests
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "rules/Characters.h"
#include "rules/Language.h"
#include "story/DialogueScene.h"

class GameObject;
class SpineCharacter;
class TextRenderer;

class DialogueManager : public SingleInstance<DialogueManager> {
public:
    static constexpr float BlinkSeconds = 0.5f; // the marker's half period
    // The full-screen interface element under the panel that takes the taps, so a tap meant for
    // the conversation never reaches the board behind it. Autoplayers look for it by this name.
    static constexpr const char* TapAreaName = "DialogueTapArea";

    // scene wiring
    Ref<GameObject> _Panel;           // NOLINT(bugprone-reserved-identifier): the panel, with the tap area
    Ref<GameObject> _Dialogue;        // NOLINT(bugprone-reserved-identifier): the text; its component is taken at creation
    Ref<GameObject> _TapToContinue;   // NOLINT(bugprone-reserved-identifier): the marker
    Ref<TextRenderer> SpeakerNameTxt; // the name plate's text, when the scene has one

    // content
    std::string CharacterDialogueFile_English = "Dialogue_English.json"; // under the content root, or absolute
    std::string CharacterDialogueFile_Spanish = "Dialogue_Spanish.json";
    struct CharacterDialogueItem {
        Characters Enum = Characters::None;
        std::map<DialogueScene, std::vector<std::string>> Dialogue;
    };
    std::map<Characters, CharacterDialogueItem> CharacterDialogueList;
    // Replaces the lines with the file of lang (Spanish: the Spanish file, else the English one).
    void LoadFromXML(Language lang);
    [[nodiscard]] bool XmlLoaded() const { return xmlLoaded; }
    // A file line as shown: "{0}" a line break, "{1}" the alias, trimmed. format_error for a
    // malformed line.
    [[nodiscard]] static std::string ShowLine(const std::string& line, const std::string& alias);

    // conversation
    float Speed = 0.021f; // seconds per revealed character

    void Awake() override;
    void Start() override { Reset(); }
    void Update() override; // taps

    // Plays scene's lines from character's entry while spineChar (may be none) talks; the panel
    // opens after delay seconds. Loads the file of the settings' language on first use.
    void StartDialogue(Characters character, SpineCharacter* spineChar, DialogueScene scene, std::function<void()> callback,
                       float delay, bool showLoadUI);
    // Stops any conversation, scheduled or shown, without running its callback.
    void Reset();
    void ShowDialoguePanel();
    void HideDialoguePanel();

    // tutorial
    DialogueScene TutorialProgress = DialogueScene::Tutorial_01; // the next tutorial lesson
    void ProgressTutorial(); // Tutorial_01 → 02 → 03 → Tutorial_End; any other value stays

    // reads for drivers and tests
    [[nodiscard]] bool IsDialogueActive() const { return allowInput; } // a line is up and takes taps
    [[nodiscard]] Characters CurrentCharacter() const { return currentCharacter; }
    [[nodiscard]] DialogueScene CurrentScene() const { return currentScene; }
    [[nodiscard]] int LineCount() const;                                          // lines of the current conversation
    [[nodiscard]] int CurrentLineIndex() const { return currentScriptIndex - 1; } // the line shown, -1 before the first
    [[nodiscard]] const std::string& CurrentLine() const { return currentScriptLine; }
    [[nodiscard]] bool LineFinished() const { return currentScriptLineFinished; }
    // Who speaks scene's lines of character: the opponent on the board, Luna everywhere else.
    [[nodiscard]] static Characters Speaker(Characters character, DialogueScene scene);
    // The name plate's text: "Lieutenant Luna", in Spanish "Teniente Luna".
    [[nodiscard]] static std::string DisplayName(Characters c, Language lang = Language::English);

private:
    [[nodiscard]] const std::vector<std::string>* Lines(Characters c, DialogueScene s) const;
    void Open();
    void ContinueDialogue();
    Routine Reveal();
    void StopReveal();
    void EndConversation();
    void Read(const std::string& path);
    void StopTalking();
    static void Typing(bool on);

    TextRenderer* DialogueTxt = nullptr;
    std::function<void()> sceneCompletedCallback;
    bool allowInput = false;
    bool showLoadingUI = false;
    Characters currentCharacter = Characters::None;
    Ref<SpineCharacter> currentSpineCharacter;
    DialogueScene currentScene = DialogueScene::StoryMode_Begin;
    std::vector<std::string> currentScript;
    int currentScriptIndex = 0;
    std::string currentScriptLine;
    bool currentScriptLineFinished = false;
    bool xmlLoaded = false;
    Language loadedLanguage = Language::English;
    RoutineId reveal = 0;
    bool revealing = false; // the reveal has started the talk and the typing and not yet stopped them
};
