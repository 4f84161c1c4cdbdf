#pragma once
// Stand-in for the analytics events until they land: nothing is reported yet.
#include "engine/SingleInstance.h"
#include "flow/BoardManager.h"

class AnalyticsManager : public SingleInstance<AnalyticsManager> {
public:
    void Awake() override { ClaimInstance(); }
    void MultiplayerGameEnded(bool /*isPublic*/, BoardManager::GameOverReason /*reason*/) { }
};
