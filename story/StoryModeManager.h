#pragma once
// The campaign's road between battles: Luna's opening before the tutorial, the opponent's
// character sheet with Luna's two talks before a battle, Luna's talk after it, and the map
// behind the loading curtain. A battle the campaign did not start (the --battle switch, a
// headless battle) ends on the battle result panel instead of the talk and the map.
//
// Sections: scene fields · the road · queries
#include <cstdint>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "figures/SpineCharacter.h"

class StoryModeManager : public SingleInstance<StoryModeManager> {
public:
    // scene fields
    // Luna's figure, who narrates the whole campaign; named as the scene knows it
    Ref<SpineCharacter> _SpineLuna; // NOLINT(bugprone-reserved-identifier)

    void Awake() override;

    // the road
    void StoryMode_Begin();    // start or restart the campaign from the title
    void StoryMode_Continue(); // the next step for the selected opponent
    void CharacterSheet_In();
    void CharacterSheet_Out();
    void LoadBoard();
    void StoryMode_Win(); // from BoardManager::EndCampaign_Win
    void StoryMode_Lose();
    void LoadMap();

    // queries
    // The frontier's level number as the analytics events report it; -1 for none.
    [[nodiscard]] static int32_t StoryModeLevelId();
    // The battle now ending was started by the campaign's LoadBoard.
    [[nodiscard]] bool InCampaignBattle() const { return campaignBattle; }

private:
    void AfterBattle(bool won);
    bool campaignBattle = false;
};
