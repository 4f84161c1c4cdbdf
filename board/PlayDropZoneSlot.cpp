/*
 * Switches a drop zone's shine, if it has one.
 */
#include "board/PlayDropZoneSlot.h"

#include "board/SpriteImageAnimation.h"

void PlayDropZoneSlot::ShowShine(bool show)
{
    if (Shine) Shine->Show(show);
}
