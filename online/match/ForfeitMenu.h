#pragma once
// Stand-in for the forfeit confirmation until the online menus land: it records that it was
// asked to open, nothing is shown yet.
#include "engine/SingleInstance.h"

class ForfeitMenu : public SingleInstance<ForfeitMenu> {
public:
    void Awake() override { ClaimInstance(); }
    void OpenMenu() { ++OpenCount; }
    void CloseMenu() { }
    int OpenCount = 0;
};
