#pragma once
// Stand-in for the character sheet until it lands: nothing is shown yet.
#include "engine/SingleInstance.h"
#include "rules/Characters.h"

class CharacterSheet : public SingleInstance<CharacterSheet> {
public:
    void Awake() override { ClaimInstance(); }
    void DisplayCharacter(Characters /*c*/) { }
    void HideCharacterSheet() { }
};
