/*
 * Turns float samples into a 44-byte header plus 16-bit data, putting out each number low byte
 * first whatever the host's byte order. False means the file could not be opened, written or
 * renamed.
 */
#include "tools/sfx/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
void U32(std::ofstream& o, uint32_t v)
{
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void U16(std::ofstream& o, uint16_t v)
{
    o.put(static_cast<char>(v & 0xff));
    o.put(static_cast<char>(v >> 8));
}
} // namespace

bool WavFile::Write(const Wave& wave, const std::string& path)
{
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        if (!o) return false;
        const uint32_t bytes = static_cast<uint32_t>(wave.samples.size() * 2);
        o.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
        U32(o, 36 + bytes);
        o.write("WAVEfmt ", 8);
        U32(o, 16);
        U16(o, 1);
        U16(o, 1);
        U32(o, Wave::Rate);
        U32(o, Wave::Rate * 2);
        U16(o, 2);
        U16(o, 16);
        o.write("data", 4);
        U32(o, bytes);
        for (float s : wave.samples)
            U16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
        if (!o.good()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}
