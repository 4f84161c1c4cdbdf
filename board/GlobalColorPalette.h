#pragma once
// The named colours of the board. The scene may author others; these are the board's defaults.
#include "engine/Color.h"
#include "engine/SingleInstance.h"

class GlobalColorPalette : public SingleInstance<GlobalColorPalette> {
public:
    // card outlines (CardHighlightColor Yellow, Red, Grey)
    Color Yellow_Highlight = Color::RGB(255, 214, 10);
    Color Red_Highlight = Color::RGB(235, 45, 45);
    Color DarkGrey_Highlight = Color::RGB(60, 60, 66, 220);
    // texts and accents
    Color Red = Color::RGB(205, 30, 35);
    Color DarkGrey = Color::RGB(48, 48, 52);
    Color LightGrey = Color::RGB(205, 205, 210);
    Color Yellow = Color::RGB(255, 221, 64);
    Color LightBlue = Color::RGB(120, 190, 255);
    Color LimeGreen = Color::RGB(140, 220, 60);

    void Awake() override { ClaimInstance(); }
};
