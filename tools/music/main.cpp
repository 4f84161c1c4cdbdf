// clawbrook-music OUTDIR [NAME...]: composes and writes the game's music tracks as WAV files into
// OUTDIR (all of them, or the ones named), one thread per track. The build runs it when the tool
// changes, so no music is downloaded or checked in.
#include "tools/music/Tracks.h"
#include "tools/sfx/WavFile.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: clawbrook-music OUTDIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const std::set<std::string> wanted(argv + 2, argv + argc);
    std::atomic<int> failed{0}, written{0};
    std::vector<std::thread> workers;
    for (const MusicTrack& t : Tracks::All()) {
        if (!wanted.empty() && !wanted.count(t.Name)) continue;
        workers.emplace_back([&out, &failed, &written, &t] {
            Wave w;
            w.samples = t.Make();
            const std::string path = (out / (t.Name + ".wav")).string();
            if (WavFile::Write(w, path)) ++written;
            else {
                std::fprintf(stderr, "clawbrook-music: cannot write %s\n", path.c_str());
                ++failed;
            }
        });
    }
    for (std::thread& w : workers) w.join();
    std::printf("clawbrook-music: %d tracks in %s\n", written.load(), out.string().c_str());
    return failed ? 1 : 0;
}
