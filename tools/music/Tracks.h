#pragma once
// The game's seven music tracks, composed here and played on the instruments: the title's and
// one per opponent, each with its own tempo, key, metre and band. Each is one loop: notes that
// ring past its end are folded back onto its start, so it repeats without a seam.
#include <string>
#include <vector>

struct MusicTrack {
    std::string Name; // the clip name the music player asks for
    std::vector<float> (*Make)();
};

class Tracks {
public:
    [[nodiscard]] static const std::vector<MusicTrack>& All();
};
