#pragma once
// Starts the SDL libraries once per process. Without video, drawing still works on the
// software renderer; the dummy video driver lets tests push input events with no display.
class SdlSystem {
public:
    // video: also start the video and event subsystems (a window, or events in tests).
    // Returns false (and logs) when SDL cannot start what was asked.
    static bool Start(bool video);
    static bool VideoStarted();
};
