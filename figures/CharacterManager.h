#pragma once
// Which cat figure stands on the player's side (left) and on the opponent's (right), and the
// title screen's Luna, who is Luna's left figure.
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "figures/SpineCharacter.h"
#include "rules/Characters.h"

#include <array>

class CharacterManager : public SingleInstance<CharacterManager> {
public:
    static constexpr int Count = 9; // indexed by the Characters value; 0 stays empty
    std::array<Ref<GameObject>, Count> CharactersLeft{};
    std::array<Ref<GameObject>, Count> CharactersRight{};
    Ref<GameObject> currentPlayer;
    Ref<GameObject> currentEnemy;
    Ref<SpineCharacter> Luna_Right; // Luna's figure on the opponent's side, for the tutorial

    void Awake() override;
    void ChangePlayerCharacter(Characters c);
    void ChangeEnemyCharacter(Characters c);
    void ShowPlayer();
    void HidePlayer();
    void HideEnemy();
    void ShowLunaMain() { ShowLunaMain(true); }
    void ShowLunaMain(bool show);
    [[nodiscard]] SpineCharacter* GetSpineCharacterObject(Characters c) const;
    [[nodiscard]] static DeckType GetDecktype(Characters c) { return ::GetDecktype(c); }

    // Every cat's figure on both sides, as children of this object.
    void BuildFigures();

private:
    [[nodiscard]] GameObject* Left(Characters c) const;
    [[nodiscard]] GameObject* Right(Characters c) const;
};
