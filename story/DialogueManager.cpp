/*
 * Loads a language's dialogue lines into a map by character and scene, then plays one scene at a
 * time. StartDialogue stores the request and schedules Open, which copies the lines and hands over
 * to ContinueDialogue. For each line that method starts the Reveal coroutine, and Update turns
 * taps into finishing the reveal, the next line or EndConversation, which runs the caller's
 * callback. The coroutine and the tap handling meet in allowInput, currentScriptLineFinished and
 * currentScriptIndex, so a change to one side must keep these in step.
 */
#include "story/DialogueManager.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/JsonItems.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/TextRenderer.h"
#include "figures/SpineCharacter.h"
#include "online/services/PlayFabUserSettings.h"
#include "rules/EnumParser.h"
#include "shell/LoadingUI.h"
#include "shell/ReturnToTitle.h"
#include "shell/SettingsManager.h"
#include "shell/SoundFXManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

using json = nlohmann::json;

namespace {

constexpr const char* ItemsKey = "CharacterDialogueItems";
constexpr const char* OpenInvoke = "OpenDialogue";

// Counts code points by skipping UTF-8 continuation bytes (binary 10xxxxxx): "año" has four bytes
// but gives 3. Counting bytes would make accented lines take longer to reveal than they look.
int Utf8Count(const std::string& text)
{
    int n = 0;
    for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// An empty reference is skipped, so a scene may leave any of the panel's parts unwired.
void SetActive(const Ref<GameObject>& o, bool active)
{
    if (GameObject* g = o.Get()) g->SetActive(active);
}

} // namespace

void DialogueManager::Awake()
{
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::Dialogue, this, [this] { Reset(); });
    if (GameObject* text = _Dialogue.Get()) {
        DialogueTxt = text->GetComponent<TextRenderer>();
        if (DialogueTxt) DialogueTxt->text.clear();
    }
}

// ---- content

void DialogueManager::LoadFromXML(Language lang)
{
    CharacterDialogueList.clear();
    // Any language but Spanish is recorded as English, matching the file chosen below. Open names
    // the speaker from this value, so the plate agrees with the lines even if the settings'
    // language has changed since.
    loadedLanguage = lang == Language::Spanish ? Language::Spanish : Language::English;
    const std::string& name = lang == Language::Spanish ? CharacterDialogueFile_Spanish : CharacterDialogueFile_English;
    Log::Info("Loading XML '{0}'...", name);
    try {
        Read(Paths::Content(name));
    } catch (const std::exception& e) {
        Log::Error("Dialogue file '{0}': {1}", name, e.what());
    }
    // Set after a failed read too, so StartDialogue does not try the same file again before each
    // conversation. Only another call of LoadFromXML reads again.
    xmlLoaded = true;
    Log::Info("XML '{0}' Loaded.", name);
}

void DialogueManager::Read(const std::string& path)
{
    // Items are taken as the parser completes them, so those before a syntax error are kept.
    ReadJsonItems(path, ItemsKey, "character", [&](const json& item, size_t index) {
        const auto e = item.find("Enum");
        if (e == item.end() || !e->is_string())
            throw std::runtime_error(fmt::format("character {0} has no text member \"Enum\"", index));
        const Characters c = EnumParser::StringToCharacter(e->get<std::string>());
        if (CharacterDialogueList.count(c))
            throw std::runtime_error(fmt::format("character {0} repeats '{1}'", index, e->get<std::string>()));
        const auto scenes = item.find("SceneDialogue");
        if (scenes == item.end() || !scenes->is_object())
            throw std::runtime_error(fmt::format("character {0} ('{1}') has no object \"SceneDialogue\"", index, c));
        // Built apart from the list and added only after every scene has passed. A fault in a
        // later scene therefore leaves nothing of this character behind, not even its good scenes.
        CharacterDialogueItem entry{c, {}};
        // Goes through the enum's names rather than the file's keys, so a key that names no scene
        // is ignored and a scene the file lacks is simply absent. The loop index is taken as the
        // enumerator's value.
        for (size_t s = 0; s < EnumNames<DialogueScene>::Names.size(); ++s) {
            const auto scene = static_cast<DialogueScene>(s);
            const auto lines = scenes->find(std::string(MemberName(scene)));
            if (lines == scenes->end()) continue;
            if (!lines->is_array()) throw std::runtime_error(fmt::format("'{0}' scene {1} is not a list of lines", c, scene));
            // This creates the scene's entry even for an empty list. Lines then returns a pointer
            // to an empty vector instead of nullptr, and Open treats both alike.
            std::vector<std::string>& out = entry.Dialogue[scene];
            for (const json& line : *lines) {
                // Lines are appended only after their checks, so out.size() in the messages is the
                // zero-based index of the line at fault.
                if (!line.is_string())
                    throw std::runtime_error(fmt::format("'{0}' scene {1} line {2} is not a text", c, scene, out.size()));
                // A trial run whose result is thrown away: a line such as "{2}", which asks for a
                // third argument, fails here at loading and not in the middle of a conversation.
                // The raw line is stored, since the alias is filled in when the line is shown.
                try {
                    (void)ShowLine(line.get<std::string>(), "");
                } catch (const fmt::format_error& error) {
                    throw std::runtime_error(
                        fmt::format("'{0}' scene {1} line {2} is not a valid line: {3}", c, scene, out.size(), error.what()));
                }
                out.push_back(line.get<std::string>());
            }
        }
        CharacterDialogueList.emplace(c, std::move(entry));
    });
}

// Fills in the two arguments, then trims. For "  Hi {1}{0}" and the alias "Ana", the text is "  Hi
// Ana" plus a line break; first is 2, the last kept position is 7, and 7 - 2 + 1 = 6 characters
// remain: "Hi Ana".
std::string DialogueManager::ShowLine(const std::string& line, const std::string& alias)
{
    // the alias is an argument, never part of the pattern, so braces in a name show as typed
    const std::string shown = fmt::format(fmt::runtime(line), "\n", alias);
    constexpr const char* Space = " \t\r\n\f\v";
    const size_t first = shown.find_first_not_of(Space);
    // A line of nothing but blanks becomes empty; without this return, substr would throw for a
    // start at npos.
    if (first == std::string::npos) return {};
    return shown.substr(first, shown.find_last_not_of(Space) - first + 1);
}

// Gives nullptr when either the character or the scene is missing. The pointer leads into
// CharacterDialogueList and dies when LoadFromXML clears it, so use or copy the lines at once and
// don't store it.
const std::vector<std::string>* DialogueManager::Lines(Characters c, DialogueScene s) const
{
    const auto entry = CharacterDialogueList.find(c);
    if (entry == CharacterDialogueList.end()) return nullptr;
    const auto lines = entry->second.Dialogue.find(s);
    return lines == entry->second.Dialogue.end() ? nullptr : &lines->second;
}

// ---- conversation

void DialogueManager::StartDialogue(Characters character, SpineCharacter* spineChar, DialogueScene scene,
                                    std::function<void()> callback, float delay, bool showLoadUI)
{
    if (!xmlLoaded) LoadFromXML(SettingsManager::instance ? SettingsManager::instance->Language() : Language::English);
    // Replaces the callback of a conversation that has not ended yet; that earlier callback is
    // then never run.
    sceneCompletedCallback = std::move(callback);
    currentCharacter = character;
    currentSpineCharacter = spineChar;
    currentScene = scene;
    showLoadingUI = showLoadUI;
    currentScriptIndex = 0;
    CancelInvoke(OpenInvoke); // a newer conversation replaces one still waiting to open
    Invoke(OpenInvoke, delay, [this] { Open(); });
}

void DialogueManager::Open()
{
    const std::vector<std::string>* lines = Lines(currentCharacter, currentScene);
    currentScript = lines ? *lines : std::vector<std::string>{};
    if (currentScript.empty()) {
        Log::Warning("No dialogue lines for {0} in {1}: the conversation ends at once", currentCharacter, currentScene);
        EndConversation();
        return;
    }
    ShowDialoguePanel();
    if (TextRenderer* name = SpeakerNameTxt.Get())
        name->text = DisplayName(Speaker(currentCharacter, currentScene), loadedLanguage);
    ContinueDialogue();
}

// Shows the line at currentScriptIndex and moves the index on, so while a line is up the index
// already names the next one. With three lines it reads 1, 2 and 3 as they show; at 3 Update finds
// no line left and the next tap ends the conversation.
void DialogueManager::ContinueDialogue()
{
    // The previous line's coroutine never ends by itself, since it blinks the marker until
    // stopped. Left running, it would switch the marker on during the new reveal.
    StopReveal();
    SetActive(_TapToContinue, false);
    currentScriptLineFinished = false;
    const std::vector<std::string>* lines = Lines(currentCharacter, currentScene);
    // Taken afresh for each line, so a reload between two taps shows from the next line on. If the
    // reload has no such scene, the earlier copy plays to its end; if it has fewer lines, the
    // range check below ends the conversation.
    if (lines) currentScript = *lines;
    if (currentScriptIndex < 0 || currentScriptIndex >= static_cast<int>(currentScript.size())) {
        EndConversation();
        return;
    }
    const std::string& raw = currentScript[static_cast<size_t>(currentScriptIndex)];
    try {
        currentScriptLine = ShowLine(raw, PlayFabUserSettings::PlayFabUserAlias());
    } catch (const fmt::format_error&) {
        currentScriptLine = raw; // only lines put in by hand can get here; the reader refuses them
    }
    ++currentScriptIndex;
    reveal = StartCoroutine(Reveal());
    if (SpineCharacter* figure = currentSpineCharacter.Get()) figure->StartTalkAnimation();
}

// Works in two phases: it uncovers the line one character per Speed seconds, then blinks the
// marker until StopReveal stops it. Input opens here, with the line, so taps during
// StartDialogue's delay before a first conversation do nothing.
Routine DialogueManager::Reveal()
{
    revealing = true;
    allowInput = true;
    Typing(true);
    if (DialogueTxt) DialogueTxt->text = currentScriptLine;
    // One step more than the characters. "Hola" gives 5: the limit runs from 0 to 5 with five
    // waits between, about 0.105 s at the default Speed, and the last letter gets a wait of its
    // own before the marker appears.
    const int total = Utf8Count(currentScriptLine) + 1;
    int shown = 0;
    while (!currentScriptLineFinished) {
        if (DialogueTxt) DialogueTxt->maxVisibleCharacters = shown;
        if (shown >= total) break;
        ++shown;
        co_await WaitForSeconds{Speed};
    }
    // A tap leaves the loop with the limit partway through the line; -1 replaces that count so
    // that the whole text shows.
    if (DialogueTxt) DialogueTxt->maxVisibleCharacters = -1;
    currentScriptLineFinished = true;
    StopTalking();
    Typing(false);
    revealing = false;
    for (;;) {
        SetActive(_TapToContinue, true);
        co_await WaitForSeconds{BlinkSeconds};
        SetActive(_TapToContinue, false);
        co_await WaitForSeconds{BlinkSeconds};
    }
}

// May be called with nothing running: a reveal id of 0 means no coroutine, and revealing is true
// only while the talk and typing still have to be stopped.
void DialogueManager::StopReveal()
{
    if (reveal) StopCoroutine(reveal);
    reveal = 0;
    // a reveal cut short by a quick second tap never reached its own stop: the figure would
    // talk and the typing loop on over a closed panel
    if (revealing) {
        StopTalking();
        Typing(false);
        revealing = false;
    }
}

void DialogueManager::Update()
{
    if (!allowInput || SettingsManager::Paused() || !Input::GetMouseButtonDown(0)) return;
    if (!currentScriptLineFinished) {
        currentScriptLineFinished = true; // the reveal shows the whole line at its next step
    } else if (currentScriptIndex < static_cast<int>(currentScript.size())) {
        ContinueDialogue();
    } else {
        EndConversation();
    }
}

// Input and panel are closed before the callback runs, so a conversation started by the callback
// is not hidden again by the end of this one.
void DialogueManager::EndConversation()
{
    allowInput = false;
    HideDialoguePanel();
    // taken out first: the callback often starts the next conversation, which sets a new one
    std::function<void()> callback = std::move(sceneCompletedCallback);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    sceneCompletedCallback = nullptr;
    if (showLoadingUI && LoadingUI::instance) LoadingUI::instance->ShowLoadScreen(std::move(callback));
    else if (callback) callback();
}

void DialogueManager::ShowDialoguePanel()
{
    SetActive(_Panel, true);
    SetActive(_Dialogue, true);
    // Shown only for a moment when Open calls this: ContinueDialogue hides the marker again until
    // the line is complete.
    SetActive(_TapToContinue, true);
}

void DialogueManager::HideDialoguePanel()
{
    // Must come first, or the blinking coroutine would switch the marker back on after the panel
    // is gone.
    StopReveal();
    SetActive(_Panel, false);
    SetActive(_Dialogue, false);
    SetActive(_TapToContinue, false);
}

void DialogueManager::Reset()
{
    StopTalking();
    CancelInvoke(OpenInvoke); // a conversation still waiting to open must not open later
    allowInput = false;
    currentScriptIndex = 0;
    currentScriptLineFinished = false;
    showLoadingUI = false;
    // Dropped and not run: callbacks such as the story's LoadBoard would carry on a flow the
    // player has just left.
    sceneCompletedCallback = nullptr;
    Typing(false);
    HideDialoguePanel();
}

void DialogueManager::StopTalking()
{
    if (SpineCharacter* figure = currentSpineCharacter.Get()) figure->StopTalkAnimation();
}

void DialogueManager::Typing(bool on)
{
    SoundFXManager* fx = SoundFXManager::instance;
    if (!fx) return;
    if (on) fx->Play_Switch13_Loop(0.0f);
    else fx->Stop_Switch13_Loop(0.0f);
}

// ---- tutorial

void DialogueManager::ProgressTutorial()
{
    switch (TutorialProgress) {
    case DialogueScene::Tutorial_01:
        TutorialProgress = DialogueScene::Tutorial_02;
        break;
    case DialogueScene::Tutorial_02:
        TutorialProgress = DialogueScene::Tutorial_03;
        break;
    case DialogueScene::Tutorial_03:
        TutorialProgress = DialogueScene::Tutorial_End;
        break;
    default:
        break;
    }
}

// ---- reads

int DialogueManager::LineCount() const
{
    // Read from the loaded list and not from currentScript, so the count is right even before Open
    // has copied the lines.
    const std::vector<std::string>* lines = Lines(currentCharacter, currentScene);
    return lines ? static_cast<int>(lines->size()) : 0;
}

// Open uses this for the name plate only; the lines are still looked up under the character
// itself, even when Luna speaks them.
Characters DialogueManager::Speaker(Characters character, DialogueScene scene)
{
    switch (scene) {
    case DialogueScene::Board_In:
    case DialogueScene::Board_Lose:
    case DialogueScene::Board_Win:
        return character;
    default:
        return Characters::Lieutenant_Luna;
    }
}

std::string DialogueManager::DisplayName(Characters c, Language lang)
{
    if (lang == Language::Spanish) {
        switch (c) {
        case Characters::Lieutenant_Luna:
            return "Teniente Luna";
        case Characters::Secret_Agent_Alfie:
            return "Agente secreto Alfie";
        case Characters::Major_Mittens:
            return "Mayor Mittens";
        case Characters::Private_Princess:
            return "Soldado Princess";
        case Characters::Special_Ops_Oscar:
            return "Agente especial Oscar";
        case Characters::Sergeant_Snowball:
            return "Sargento Snowball";
        case Characters::Captain_Cuddles:
            return "Capitana Cuddles";
        case Characters::Commander_Catrat:
            return "Comandante Catrat";
        default:
            break;
        }
    }
    // Derived from the enum name, so Special_Ops_Oscar becomes "Special Ops Oscar". A character
    // without a Spanish title above falls through to this form as well.
    std::string name(MemberName(c));
    for (char& ch : name)
        if (ch == '_') ch = ' ';
    return name;
}
