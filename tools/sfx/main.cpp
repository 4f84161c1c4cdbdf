// clawbrook-sfx OUTDIR [NAME...]: writes the game's sounds as WAV files into OUTDIR (all of
// them, or the ones named). The build runs it, so no audio is downloaded or checked in.
#include "tools/sfx/SoundRecipes.h"
#include "tools/sfx/WavFile.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: clawbrook-sfx OUTDIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::set<std::string> wanted(argv + 2, argv + argc);
    int written = 0;
    for (const SoundRecipe& r : SoundRecipes::All()) {
        if (!wanted.empty() && !wanted.count(r.Name)) continue;
        const Wave w = r.Make();
        if (!WavFile::Write(w, (out / (r.Name + ".wav")).string())) {
            std::fprintf(stderr, "clawbrook-sfx: cannot write %s\n", (out / (r.Name + ".wav")).string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("clawbrook-sfx: %d sounds in %s\n", written, out.string().c_str());
    return 0;
}
