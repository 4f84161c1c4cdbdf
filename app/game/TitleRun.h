#pragma once
// The game as a player starts it: the first scene loads "Game" behind its loading display and
// the title comes up; --screen then opens a screen by pressing its controls.
#include <string>

// In a window until it is closed or the game quits (or quitAfter seconds, when above 0).
int RunTitleWindowed(const std::string& screen, int width, int height, double quitAfter);
// Headless in virtual time until `at` seconds from the start; writes the frame at that moment
// to screenshot (when given) and prints one summary line.
int RunTitleHeadless(const std::string& screen, double at, const std::string& screenshot, int width, int height, int frameRate);
