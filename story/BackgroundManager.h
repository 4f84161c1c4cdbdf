#pragma once
// Stand-in for the backdrops until they land: no backdrop changes yet.
#include "engine/SingleInstance.h"
#include "rules/Characters.h"
#include "rules/Stage.h"

class BackgroundManager : public SingleInstance<BackgroundManager> {
public:
    void Awake() override { ClaimInstance(); }
    void ChangeBackground(Characters /*c*/) { }
    [[nodiscard]] static Characters GetCharacterFromStage(Stage stage) { return ::GetCharacterFromStage(stage); }
};
