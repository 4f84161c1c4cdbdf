#pragma once
// Stand-in for the character figures until they land: no figure is shown or speaks yet.
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "rules/Characters.h"
#include "story/SpineCharacter.h"

class CharacterManager : public SingleInstance<CharacterManager> {
public:
    Ref<SpineCharacter> Luna_Right; // Luna's figure on the opponent's side, for the tutorial

    void Awake() override { ClaimInstance(); }
    [[nodiscard]] SpineCharacter* GetSpineCharacterObject(Characters /*c*/) const { return nullptr; }
    [[nodiscard]] static DeckType GetDecktype(Characters c) { return ::GetDecktype(c); }
    void ChangeEnemyCharacter(Characters /*c*/) { }
    void ChangePlayerCharacter(Characters /*c*/) { }
    void ShowPlayer() { }
    void HidePlayer() { }
};
