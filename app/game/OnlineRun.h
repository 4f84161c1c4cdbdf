#pragma once
// A headless run that plays online matches for clawbrook-dev online: the title comes up as in
// any run, an OnlineDriver takes its commands from standard input, one per line, and writes its
// events to standard output. Virtual time runs at most timeScale times as fast as the wall
// clock, so the relay's clock (turn timers) and the scene's (thinking pauses, animations) keep
// a fixed ratio whatever the machine's speed; frames run as fast as they may within that.
#include <cstdint>
#include <string>

struct OnlineRunOptions {
    int FrameRate = 60;
    double TimeScale = 20.0;    // virtual seconds per real second, at most
    double MaxSeconds = 3600.0; // real seconds the run may take at most
    uint32_t Seed = 1;          // of the driver's thinking pauses and picks
    // a frame of the first match, At virtual seconds after its board came up (nothing when empty)
    std::string Screenshot;
    double At = 5.0;
    int Width = 1280, Height = 720;
};

// The exit status: 0 once told "exit" or at the end of standard input, 1 past MaxSeconds or when
// the screenshot asked for could not be written.
int RunOnlineHeadless(const OnlineRunOptions& options);
