#pragma once
// The characters' conversations and the tutorial's progress. Until the conversation panel
// exists, a conversation shows nothing and ends as soon as its delay has run out, so the
// story flow that hangs on its callbacks keeps moving.
#include <functional>

#include "engine/SingleInstance.h"
#include "rules/Characters.h"
#include "story/DialogueScene.h"

class SpineCharacter;

class DialogueManager : public SingleInstance<DialogueManager> {
public:
    DialogueScene TutorialProgress = DialogueScene::Tutorial_01; // the next tutorial lesson

    void Awake() override { ClaimInstance(); }

    // The callback runs in a later frame, never inside this call.
    void StartDialogue(Characters character, SpineCharacter* spineChar, DialogueScene scene, std::function<void()> callback,
                       float delay, bool showLoadUI);
    void ProgressTutorial();
    // Stops any conversation without running its callback (the first frame, the return to the title).
    void Reset() { CancelInvoke(); }

    // For drivers that tap through conversations (a tap = a primary pointer press anywhere).
    [[nodiscard]] bool IsDialogueActive() const { return false; } // the panel is up and takes taps
    [[nodiscard]] Characters CurrentCharacter() const { return currentCharacter; }
    [[nodiscard]] DialogueScene CurrentScene() const { return currentScene; }
    [[nodiscard]] int LineCount() const { return 0; } // lines of the current conversation

private:
    Characters currentCharacter = Characters::None;
    DialogueScene currentScene = DialogueScene::StoryMode_Begin;
};
