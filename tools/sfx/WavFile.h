#pragma once
// Writes a wave as a 16-bit mono PCM WAV file, through a temporary name, so a half-written
// file never takes the place of a good one.
#include "tools/sfx/Wave.h"

#include <string>

class WavFile {
public:
    static bool Write(const Wave& wave, const std::string& path);
};
