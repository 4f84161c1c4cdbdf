#pragma once
// Stand-in for the character figures until they land: no figure speaks for anyone yet.
#include "engine/SingleInstance.h"
#include "rules/Characters.h"

class SpineCharacter;

class CharacterManager : public SingleInstance<CharacterManager> {
public:
    void Awake() override { ClaimInstance(); }
    [[nodiscard]] SpineCharacter* GetSpineCharacterObject(Characters /*c*/) const { return nullptr; }
};
