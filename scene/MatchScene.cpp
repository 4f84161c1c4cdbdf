/*
 * Builds the parts of a match that stand beside the board, grouped under four root objects for
 * shell, match, story and online play. Build runs the four builders in turn inside one build
 * scope, and each of them creates its root, hangs its components below it and returns it. The
 * shell part attaches screen fitting to a camera it finds by tag, so the camera has to be in the
 * scene beforehand. The online part takes its time limits from a shared set of counts at the
 * moment it is built.
 */
#include "scene/MatchScene.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Letterbox.h"
#include "engine/Scene.h"
#include "figures/BackgroundManager.h"
#include "figures/CharacterManager.h"
#include "flow/BoardManager.h"
#include "online/match/MultiplayerManager.h"
#include "online/services/AnalyticsManager.h"
#include "online/services/NetworkingService.h"
#include "rules/battle/GameBoard.h"
#include "scene/CampaignMapScene.h"
#include "scene/DialoguePanel.h"
#include "scene/TutorialPointers.h"
#include "shell/MusicManager.h"
#include "shell/ScreenSizeManager.h"
#include "shell/SettingsManager.h"
#include "shell/SoundFXManager.h"
#include "story/DialogueManager.h"
#include "story/PlayerMapUIManager.h"
#include "story/StoryModeManager.h"
#include "story/TutorialHelper.h"

namespace {

// The clip's name also names the new object, so a source can be found in the scene under the name
// of the sound it plays.
Ref<AudioSource> Sound(Scene& scene, Transform* parent, const std::string& clip, bool loop)
{
    GameObject* o = scene.CreateObject(clip, parent);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    return source;
}

} // namespace

// The counts are created on the first call and shared from then on. Because a reference is
// returned, a caller can change them, but BuildOnline copies the values, so a change has to come
// before the scene is built.
MatchScene::OnlineCounts& MatchScene::Online()
{
    static OnlineCounts counts;
    return counts;
}

void MatchScene::Build(Scene& scene)
{
    // The scope lasts until the function returns, so the fields that the builders assign after
    // AddComponent are filled in before the components wake.
    Scene::BuildScope scope(scene);
    BuildShell(scene);
    BuildMatch(scene);
    BuildStory(scene);
    BuildOnline(scene);
}

GameObject* MatchScene::BuildMatch(Scene& scene)
{
    GameObject* match = scene.CreateObject("Match");
    scene.CreateObject("BoardManager", match->transform())->AddComponent<BoardManager>();
    scene.CreateObject("GameBoard", match->transform())->AddComponent<GameBoard>();
    return match;
}

GameObject* MatchScene::BuildShell(Scene& scene)
{
    GameObject* shell = scene.CreateObject("Shell");
    Transform* root = shell->transform();
    scene.CreateObject("SettingsManager", root)->AddComponent<SettingsManager>();

    GameObject* musicObject = scene.CreateObject("MusicManager", root);
    auto* music = musicObject->AddComponent<MusicManager>();
    Transform* tracks = musicObject->transform();
    music->MainMusic = Sound(scene, tracks, "MainMusic", true);
    music->Mittens = Sound(scene, tracks, "Mittens", true);
    music->Princess = Sound(scene, tracks, "Princess", true);
    music->Oscar = Sound(scene, tracks, "Oscar", true);
    music->Cuddles = Sound(scene, tracks, "Cuddles", true);
    music->Snowball = Sound(scene, tracks, "Snowball", true);
    music->Catrat = Sound(scene, tracks, "Catrat", true);

    GameObject* effectsObject = scene.CreateObject("SoundFXManager", root);
    auto* fx = effectsObject->AddComponent<SoundFXManager>();
    Transform* effects = effectsObject->transform();
    fx->Click1 = Sound(scene, effects, "Click1", false);
    fx->Click3 = Sound(scene, effects, "Click3", false);
    fx->CardPlace1 = Sound(scene, effects, "CardPlace1", false);
    fx->CardPlace4 = Sound(scene, effects, "CardPlace4", false);
    fx->CardSlide3 = Sound(scene, effects, "CardSlide3", false);
    fx->CardSlide5 = Sound(scene, effects, "CardSlide5", false);
    fx->CardSlide8 = Sound(scene, effects, "CardSlide8", false);
    fx->Swish1 = Sound(scene, effects, "Swish1", false);
    fx->Swish2 = Sound(scene, effects, "Swish2", false);
    fx->Swish3 = Sound(scene, effects, "Swish3", false);
    // This is the one effect that loops; the others play through once for each start.
    fx->Switch13_Loop = Sound(scene, effects, "Switch13_Loop", true);
    fx->SelectCard = Sound(scene, effects, "SelectCard", false);
    fx->HandCardSelect = Sound(scene, effects, "HandCardSelect", false);
    fx->HandCardPlace = Sound(scene, effects, "HandCardPlace", false);

    // Without a tagged camera the shell is still built and returned, just with no letterbox or
    // fitting. The letterbox is added first because the size manager is handed a pointer to it.
    if (GameObject* cameraObject = scene.FindWithTag("MainCamera")) {
        auto* box = cameraObject->AddComponent<Letterbox>();
        auto* fit = cameraObject->AddComponent<ScreenSizeManager>();
        fit->TargetCamera = cameraObject->GetComponent<Camera>();
        fit->TargetCameraRatio = box;
    }
    return shell;
}

GameObject* MatchScene::BuildStory(Scene& scene)
{
    GameObject* story = scene.CreateObject("Story");
    Transform* root = story->transform();
    // The panel builder takes the manager by reference, so the component is created first and
    // passed on in the same statement.
    DialoguePanel::Build(scene, *scene.CreateObject("DialogueManager", root)->AddComponent<DialogueManager>());
    auto* cats = scene.CreateObject("CharacterManager", root)->AddComponent<CharacterManager>();
    // The figures are built by a direct call because Luna's entry in CharactersLeft is read a few
    // lines below.
    cats->BuildFigures();
    scene.CreateObject("BackgroundManager", root)->AddComponent<BackgroundManager>();
    auto* campaign = scene.CreateObject("StoryModeManager", root)->AddComponent<StoryModeManager>();
    // The list is indexed by the character's enum value. If Luna's entry is empty, the campaign's
    // _SpineLuna is left as it was.
    if (GameObject* luna = cats->CharactersLeft[static_cast<size_t>(Characters::Lieutenant_Luna)].Get())
        campaign->_SpineLuna = luna->GetComponent<SpineCharacter>();
    TutorialPointers::Build(scene, *scene.CreateObject("TutorialHelper", root)->AddComponent<TutorialHelper>());
    CampaignMapScene::Build(scene);
    return story;
}

GameObject* MatchScene::BuildOnline(Scene& scene)
{
    GameObject* online = scene.CreateObject("Online");
    Transform* root = online->transform();
    // first, so every other online component reads what arrived this frame
    scene.CreateObject("NetworkingService", root)->AddComponent<NetworkingService>();
    auto* controller = scene.CreateObject("MultiplayerManager", root)->AddComponent<MultiplayerManager>();
    // Plain numbers are copied here, so this controller keeps them even if the shared counts
    // change afterwards.
    controller->SecondsUntilPlayerTimeOutDuringIntialSetup = Online().InitialSetup;
    controller->SecondsUntilPlayerTimeOut = Online().Turn;
    controller->SecondsToWaitForOpponent = Online().WaitForOpponent;
    scene.CreateObject("AnalyticsManager", root)->AddComponent<AnalyticsManager>();
    return online;
}
