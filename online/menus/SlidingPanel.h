#pragma once
// What the online prompts share: a sliding panel with the dimmer behind it, that may pause the
// game while it is shown (the buttons under it then do nothing).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "shell/MenuSlide.h"

class SlidingPanel : public Component {
public:
    Ref<::MenuSlide> MenuSlide;

    [[nodiscard]] bool IsShown() const;

protected:
    void Open(bool pause);
    void Close(bool unpause);
};
