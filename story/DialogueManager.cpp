#include "story/DialogueManager.h"

void DialogueManager::StartDialogue(Characters character, SpineCharacter* /*spineChar*/, DialogueScene scene,
                                    std::function<void()> callback, float delay, bool /*showLoadUI*/)
{
    currentCharacter = character;
    currentScene = scene;
    if (!callback) return;
    Invoke("StartDialogue", delay, std::move(callback));
}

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
