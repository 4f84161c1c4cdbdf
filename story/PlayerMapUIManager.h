#pragma once
// Stand-in for the campaign map until it lands: the map is never shown yet.
#include "engine/SingleInstance.h"

class PlayerMapUIManager : public SingleInstance<PlayerMapUIManager> {
public:
    void Awake() override { ClaimInstance(); }
    void Enable(bool /*enable*/) { }
};
