#pragma once
// The multiplayer menu on the title: a character picker and a stage picker (both wrap round,
// names shown with spaces, the choice stored in the settings for the next match to announce),
// and the public, private, join and back buttons.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/TextRenderer.h"
#include "rules/Characters.h"
#include "rules/Stage.h"

class MiniMapExtension;

class MultiplayerMenu : public SingleInstance<MultiplayerMenu> {
public:
    // scene
    Ref<GameObject> MenuTitle;
    Ref<GameObject> AvatarSelection;
    Ref<TextRenderer> AvatarName;
    std::vector<Characters> AvatarList;
    Ref<MiniMapExtension> MiniMap;
    Ref<GameObject> StageSelection;
    Ref<TextRenderer> StageName;
    std::vector<Stage> StageList;
    Ref<GameObject> PublicMatchButton, PrivateMatchButton, JoinMatchButton, BackButton;

    // lifecycle
    void Awake() override;
    void Start() override;

    // showing
    void OpenMenu();
    void CloseMenu();
    [[nodiscard]] bool IsOpen() const;

    // pickers
    void AvatarRight() { avatarUpdate(+1); }
    void AvatarLeft() { avatarUpdate(-1); }
    void StageRightButton() { stageUpdate(+1); }
    void StageLeftButton() { stageUpdate(-1); }
    [[nodiscard]] int CurrentAvatarIndex() const { return currentAvatarIndex; }
    [[nodiscard]] int CurrentStageIndex() const { return currentStageIndex; }

    // A picker's step: m places on from position in a list of length, wrapping both ways.
    [[nodiscard]] static int Step(int position, int m, int length);
    // An enumeration member's name as the player reads it: every "_" a space.
    [[nodiscard]] static std::string Spaced(std::string_view name);

private:
    void avatarUpdate(int m);
    void stageUpdate(int m);
    void Show(bool show);

    int currentAvatarIndex = 0;
    int currentStageIndex = 0;
};
