/*
 * Requests to play start at once or wait in a list until Update finds them due by the clock.
 * Starting one loads its clip, once per name, and claims a mixer channel. Two tables tie sources
 * and channels together, and a source owns a channel only while both agree, since a finished sound
 * leaves its entries behind. When the device does not open, requests to play do nothing.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/sdl/SdlSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {
constexpr int Channels = 32;
double WallClock()
{
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}
} // namespace

SdlAudio::SdlAudio() : clock(WallClock)
{
    SdlSystem::Start(false);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Sound is off: no audio device ({0})", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("Sound is off: the mixer did not open ({0})", Mix_GetError());
        // SDL counts subsystem starts, so the one that succeeded above is given back here; the
        // destructor returns early when nothing opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(Channels);
    sourceOn.assign(Channels, nullptr);
    open = true;
}

SdlAudio::~SdlAudio()
{
    if (AudioBackend::current == this) AudioBackend::current = nullptr;
    if (!open) return;
    // Channels are halted before their chunks are freed, and the chunks go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::FileFor(const std::string& clip)
{
    // A name that contains ".." or starts at the root gets the same empty result as a clip with no
    // file.
    if (clip.empty() || clip.find("..") != std::string::npos || clip.front() == '/') return {};
    // The content folder comes first, then a sounds folder at each level from the executable up
    // to, but not including, the root. In each folder .wav wins over .ogg.
    std::vector<fs::path> dirs{fs::path(Paths::ContentDir()) / "sounds"};
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        for (fs::path d = exe.parent_path(); !d.empty() && d != d.root_path(); d = d.parent_path()) dirs.push_back(d / "sounds");
    for (const fs::path& d : dirs)
        for (const char* ext : {".wav", ".ogg"})
            if (fs::is_regular_file(d / (clip + ext), ec)) return (d / (clip + ext)).string();
    return {};
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip)
{
    if (auto it = chunks.find(clip); it != chunks.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::string file = FileFor(clip);
    if (file.empty()) Log::Warning("Sound \"{0}\" has no file in {1}", clip, Paths::Content("sounds"));
    else if (!(c = Mix_LoadWAV(file.c_str()))) Log::Warning("Sound {0} could not be loaded: {1}", file, Mix_GetError());
    chunks[clip] = c; // a missing clip is reported once, then stays silent
    return c;
}

void SdlAudio::Play(const std::string& clip, float volume, float delaySeconds, bool loop, const void* source)
{
    if (!open) return;
    Pending p{clip, volume, clock() + std::max(delaySeconds, 0.0f), loop, source};
    // a source asked to play again starts over: its earlier, still waiting request is dropped
    pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const Pending& q) { return q.Source == source; }),
                  pending.end());
    if (delaySeconds <= 0.0f) Start(p);
    else pending.push_back(p);
}

void SdlAudio::Start(const Pending& p)
{
    Mix_Chunk* chunk = Chunk(p.Clip);
    if (!chunk) return;
    int channel = -1;
    // A source that still holds its channel restarts there; otherwise -1 lets the mixer pick a
    // free one.
    if (auto it = channelOf.find(p.Source); it != channelOf.end() && sourceOn[it->second] == p.Source) {
        channel = it->second;
        Mix_HaltChannel(channel);
    }
    channel = Mix_PlayChannel(channel, chunk, p.Loop ? -1 : 0);
    if (channel < 0) {
        static bool reported = false;
        if (!reported) Log::Warning("Too many sounds at once; \"{0}\" was skipped", p.Clip);
        reported = true;
        return;
    }
    // A volume of 0.5 gives 64 of the mixer's 128. It is set after the start, when the channel is
    // known.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(p.Volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // The channel's former source loses its entry, or the table would go on naming a channel that
    // now plays something else.
    if (const void* before = sourceOn[channel]; before && before != p.Source) channelOf.erase(before);
    sourceOn[channel] = p.Source;
    channelOf[p.Source] = channel;
}

void SdlAudio::Stop(const void* source)
{
    pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const Pending& q) { return q.Source == source; }),
                  pending.end());
    if (!open) return;
    if (auto it = channelOf.find(source); it != channelOf.end()) {
        if (sourceOn[it->second] == source) {
            Mix_HaltChannel(it->second);
            sourceOn[it->second] = nullptr;
        }
        channelOf.erase(it);
    }
}

void SdlAudio::SetVolume(const void* source, float volume)
{
    // A waiting sound takes the new volume along when it starts.
    for (Pending& p : pending)
        if (p.Source == source) p.Volume = volume;
    if (IsPlaying(source))
        Mix_Volume(channelOf.at(source), static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

int SdlAudio::MixerVolume(const void* source) const
{
    return IsPlaying(source) ? Mix_Volume(channelOf.at(source), -1) : -1;
}

void SdlAudio::Update()
{
    if (pending.empty()) return;
    const double now = clock();
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->Due <= now) {
            due.push_back(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // The due requests have already left the waiting list, so each one starts once.
    for (const Pending& p : due) Start(p);
}

bool SdlAudio::IsPlaying(const void* source) const
{
    if (!open) return false;
    auto it = channelOf.find(source);
    // Mix_Playing is needed as well because the tables still name a source after its sound has run
    // out.
    return it != channelOf.end() && sourceOn[it->second] == source && Mix_Playing(it->second);
}
