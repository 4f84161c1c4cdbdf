/*
 * Turns sprite names into SDL textures and caches them. A name goes through the alias map to a
 * file under content/art; its pixels come from the worker threads if ready, or are decoded on the
 * spot, and names without usable art share one placeholder. The kept pixels feed two variants made
 * on demand: the sleeping look and copies resampled to an exact size. The name map and the
 * decoding queue are shared by the whole process, while textures belong to one library and its
 * renderer. EndFrame must follow each frame, because resampled copies are tracked by frame number.
 */
#include "engine/sdl/SpriteLibrary.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <SDL2/SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct NameMap {
    bool loaded = false;
    std::map<std::string, std::string> files; // sprite name -> file under content/art
    std::set<std::string> reported;
};

// Reads the alias map on first use. The loaded flag is set before the file is opened, so a missing
// or broken file is not tried again on each lookup; the map then stays empty and names are used as
// they are. Aliases that are not strings are skipped.
NameMap& Names()
{
    static NameMap map;
    if (!map.loaded) {
        map.loaded = true;
        const std::string path = Paths::Content("art/sprites.json");
        std::ifstream in(path);
        if (in) {
            try {
                const nlohmann::json j = nlohmann::json::parse(in);
                if (j.contains("aliases"))
                    for (const auto& [name, file] : j["aliases"].items())
                        if (file.is_string()) map.files[name] = file.get<std::string>();
            } catch (const std::exception& e) {
                Log::Warning("Sprite name map {0} is not valid JSON: {1}", path, e.what());
            }
        }
    }
    return map;
}

// Takes ownership of its argument: the source is freed whether or not the conversion works. Null
// passes through, so the result of IMG_Load can be handed in directly. The pixel loops below
// depend on this one format, with alpha in the top byte.
SDL_Surface* ToRgba(SDL_Surface* s)
{
    if (!s) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return out;
}

// Desaturated and darkened, with a little blue: a card that dozes, not one that is broken.
SDL_Surface* SleepingLook(SDL_Surface* src)
{
    SDL_Surface* out = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            const uint32_t p = row[x];
            const float r = static_cast<float>((p >> 16) & 0xff), g = static_cast<float>((p >> 8) & 0xff),
                        b = static_cast<float>(p & 0xff);
            // Brightness weighted by how strongly the eye sees each channel, then cut to 62%.
            // White gives 158.1, which the tints below turn into 150, 154, 183; black becomes 0,
            // 0, 6. Alpha is kept, so the outline does not change.
            const float l = (0.299f * r + 0.587f * g + 0.114f * b) * 0.62f;
            const auto c = [](float v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
            row[x] = (p & 0xff000000u) | (c(l * 0.95f) << 16) | (c(l * 0.98f) << 8) | c(l * 1.12f + 6.0f);
        }
    }
    SDL_UnlockSurface(out);
    return out;
}

// One pixel with alpha below 255 settles the answer, so both loops stop there. Expects ARGB8888,
// as the alpha is read from the top byte.
bool Opaque(SDL_Surface* s)
{
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// Compares whole pixels, alpha included, with the first one, and stops at the first difference. An
// empty surface has no first pixel and counts as false.
bool OneColour(SDL_Surface* s)
{
    if (!s || s->w <= 0 || s->h <= 0) return false;
    SDL_LockSurface(s);
    const uint32_t first = *static_cast<const uint32_t*>(s->pixels);
    bool same = true;
    for (int y = 0; y < s->h && same; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] != first) {
                same = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return same;
}

// opaque art (the table) is copied without blending, which is far cheaper in software
SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s)
{
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) SDL_SetTextureBlendMode(t, Opaque(s) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return t;
}

} // namespace

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer) : renderer(renderer) { }

SpriteLibrary::~SpriteLibrary()
{
    // Sprites drawn as placeholders all point at the one shared texture, so they are skipped here
    // and it is destroyed once, below.
    for (auto& [name, s] : sprites) {
        if (s.Texture && !s.Placeholder) SDL_DestroyTexture(s.Texture);
        if (s.Sleeping && !s.Placeholder) SDL_DestroyTexture(s.Sleeping);
        if (s.Pixels) SDL_FreeSurface(s.Pixels);
        if (s.SleepingPixels) SDL_FreeSurface(s.SleepingPixels);
    }
    for (auto& [k, r] : resampled)
        if (r.Texture) SDL_DestroyTexture(r.Texture);
    if (placeholder) SDL_DestroyTexture(placeholder);
    if (dot) SDL_DestroyTexture(dot);
}

// Gives the full path of a sprite's art, or an empty string if there is none. The alias is
// followed once, and its target must pass the same path test as the name itself.
std::string SpriteLibrary::FileFor(const std::string& name)
{
    // names are ours, but a stray "../" must still not leave the art folder
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return {};
    NameMap& map = Names();
    std::string base = name;
    if (auto it = map.files.find(name); it != map.files.end()) base = it->second;
    if (base.empty() || base.find("..") != std::string::npos || base.front() == '/') return {};
    const fs::path art = fs::path(Paths::ContentDir()) / "art";
    std::error_code ec;
    // The bare name is tried only if it already has an extension. So "cards/a" looks for
    // cards/a.svg and then cards/a.png, and the SVG wins when both exist.
    for (const char* ext : {"", ".svg", ".png"}) {
        const fs::path p = art / (base + ext);
        if (*ext == '\0' && !p.has_extension()) continue;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

void SpriteLibrary::ResetNameMap()
{
    // An empty map has loaded false, so the next lookup reads the file again; the list of reported
    // names is emptied too, so missing art is logged anew.
    Names() = NameMap{};
}

namespace {
// art decoded ahead on worker threads: file name -> pixels
struct Decoding {
    std::mutex lock;
    std::map<std::string, SDL_Surface*> done;
    std::vector<std::string> files;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
};
Decoding& Decoded()
{
    static Decoding d;
    return d;
}
// Hands the surface over: it leaves the map, and the caller must free it. Null means it is not
// decoded yet, failed, or was already taken; Load then decodes the file itself.
SDL_Surface* TakeDecoded(const std::string& file)
{
    Decoding& d = Decoded();
    std::lock_guard<std::mutex> hold(d.lock);
    auto it = d.done.find(file);
    if (it == d.done.end()) return nullptr;
    SDL_Surface* s = it->second;
    d.done.erase(it);
    return s;
}
} // namespace

void SpriteLibrary::StartDecoding()
{
    Decoding& d = Decoded();
    if (!d.workers.empty()) return;
    (void)FileFor("app/icon"); // the name map is read here, not by the workers
    const fs::path art = fs::path(Paths::ContentDir()) / "art";
    std::error_code ec;
    for (fs::recursive_directory_iterator it(art, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && (it->path().extension() == ".svg" || it->path().extension() == ".png"))
            d.files.push_back(it->path().string());
    // hardware_concurrency may return 0 when it cannot tell, which becomes one worker; 16 cores
    // still give four.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < n; ++i)
        d.workers.emplace_back([&d] {
            // The atomic counter gives each index to one worker, and a worker ends when its index
            // is past the list.
            for (size_t k = d.next++; k < d.files.size(); k = d.next++) {
                SDL_Surface* s = ToRgba(IMG_Load(d.files[k].c_str()));
                // Taken after decoding, so the slow part runs in parallel and only the insertion
                // waits.
                std::lock_guard<std::mutex> hold(d.lock);
                if (s) d.done[d.files[k]] = s;
            }
        });
}

void SpriteLibrary::StopDecoding()
{
    Decoding& d = Decoded();
    // Moves the counter to the end, so each worker finishes the picture it is on and then leaves
    // its loop. Only after the joins can the map and the list be emptied without the lock.
    // Surfaces nobody took are freed here, and the counter returns to 0 so that StartDecoding can
    // run again.
    d.next = d.files.size();
    for (std::thread& t : d.workers) t.join();
    d.workers.clear();
    for (auto& [file, s] : d.done) SDL_FreeSurface(s);
    d.done.clear();
    d.files.clear();
    d.next = 0;
}

// Returns the cached entry or makes it, and also caches failures, so missing art is not searched
// for on each draw.
SpriteLibrary::Sprite& SpriteLibrary::Load(const std::string& name)
{
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    Sprite s;
    const std::string file = FileFor(name);
    if (!file.empty()) s.Pixels = TakeDecoded(fs::path(file).string());
    if (!file.empty() && !s.Pixels) s.Pixels = ToRgba(IMG_Load(file.c_str()));
    if (s.Pixels) s.Texture = MakeTexture(renderer, s.Pixels);
    // Links the texture back to its pixels for ExactSize. Placeholders get no entry, so they are
    // never resampled.
    if (s.Texture) sourceOf[s.Texture] = s.Pixels;
    if (s.Texture && OneColour(s.Pixels)) plain[s.Texture] = true;
    if (!s.Texture) {
        NameMap& map = Names();
        // insert reports whether the name is new, so each one is logged once, even with several
        // libraries.
        if (map.reported.insert(name).second) {
            if (file.empty())
                Log::Warning("Sprite \"{0}\" has no art in {1}; drawing a placeholder", name, Paths::Content("art"));
            else Log::Warning("Sprite \"{0}\" could not be loaded from {1}: {2}", name, file, IMG_GetError());
        }
        if (s.Pixels) SDL_FreeSurface(s.Pixels);
        // Cleared so that the destructor does not free the surface a second time.
        s.Pixels = nullptr;
        s.Placeholder = true;
        s.Texture = s.Sleeping = Placeholder();
    }
    return sprites.emplace(name, s).first->second;
}

SDL_Texture* SpriteLibrary::Texture(const std::string& name)
{
    return Load(name).Texture;
}

int SpriteLibrary::PreloadAll()
{
    const fs::path art = fs::path(Paths::ContentDir()) / "art";
    std::error_code ec;
    int loaded = 0;
    for (fs::recursive_directory_iterator it(art, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!it->is_regular_file(ec) || (p.extension() != ".svg" && p.extension() != ".png")) continue;
        // The name is the path below art, without extension and with forward slashes:
        // art/cards/a.png becomes "cards/a".
        const std::string name = fs::relative(p, art, ec).replace_extension().generic_string();
        if (!Load(name).Placeholder) ++loaded;
    }
    return loaded;
}

bool SpriteLibrary::PreloadSome(double budgetMs)
{
    // The folder is listed once, on the first call; later calls continue with what is left.
    if (!preloadListed) {
        preloadListed = true;
        const fs::path art = fs::path(Paths::ContentDir()) / "art";
        std::error_code ec;
        for (fs::recursive_directory_iterator it(art, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            if (!it->is_regular_file(ec) || (p.extension() != ".svg" && p.extension() != ".png")) continue;
            toPreload.push_back(fs::relative(p, art, ec).replace_extension().generic_string());
        }
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    while (!toPreload.empty()) {
        const std::string name = std::move(toPreload.back());
        toPreload.pop_back();
        (void)Load(name);
        // The time is checked after a load, so a call with work left loads at least one sprite,
        // even with a budget of 0, and one large picture can overrun it.
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) / perMs >= budgetMs) break;
    }
    return toPreload.empty();
}

// For a name not loaded yet, only the file is looked for; nothing is decoded, so a file that later
// fails to load still counts until then.
bool SpriteLibrary::Exists(const std::string& name)
{
    if (auto it = sprites.find(name); it != sprites.end()) return !it->second.Placeholder;
    return !FileFor(name).empty();
}

// Made on the first request and kept. If it cannot be made, the normal texture is returned;
// placeholders already have Sleeping set and come back unchanged.
SDL_Texture* SpriteLibrary::SleepingTexture(const std::string& name)
{
    Sprite& s = Load(name);
    if (!s.Sleeping && s.Pixels) {
        s.SleepingPixels = SleepingLook(s.Pixels);
        if (s.SleepingPixels) s.Sleeping = MakeTexture(renderer, s.SleepingPixels);
        if (s.Sleeping) sourceOf[s.Sleeping] = s.SleepingPixels;
    }
    return s.Sleeping ? s.Sleeping : s.Texture;
}

SDL_Texture* SpriteLibrary::Placeholder()
{
    if (placeholder) return placeholder;
    // a quiet grey tile with a darker frame and cross: visibly "art to come", never alarming
    constexpr int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 150, 146, 140, 255));
    const SDL_Rect inner{3, 3, n - 6, n - 6};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 196, 192, 186, 255));
    for (int i = 3; i < n - 3; ++i) {
        // Two diagonals of 2x2 dots: a runs down from the left, b mirrors it from the right. At i
        // = 3 they start at x = 3 and x = 59.
        const SDL_Rect a{i, i, 2, 2}, b{n - 1 - i - 1, i, 2, 2};
        SDL_FillRect(s, &a, SDL_MapRGBA(s->format, 160, 156, 150, 255));
        SDL_FillRect(s, &b, SDL_MapRGBA(s->format, 160, 156, 150, 255));
    }
    placeholder = MakeTexture(renderer, s);
    SDL_FreeSurface(s);
    return placeholder;
}

// A soft white disc, made once; only its alpha varies.
SDL_Texture* SpriteLibrary::Dot()
{
    if (dot) return dot;
    constexpr int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_LockSurface(s);
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < n; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f,
                        dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Fades with the square of the distance left to the rim. The factor 1.4 pushes the
            // middle above 1, where it is clamped to solid; halfway out, 0.25 * 1.4 = 0.35 gives
            // an alpha of 89, and the corners beyond the rim are clear.
            const float a = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d) * 1.4f;
            const auto alpha = static_cast<uint32_t>((a > 1.0f ? 1.0f : a) * 255.0f);
            row[x] = (alpha << 24) | 0x00ffffffu;
        }
    }
    SDL_UnlockSurface(s);
    dot = MakeTexture(renderer, s);
    SDL_FreeSurface(s);
    return dot;
}

// Looks for a copy of the art at exactly w by h pixels. Null means none is ready. When a
// neighbouring size is returned instead, w and h are changed to match it, so the caller must use
// them afterwards.
SDL_Texture* SpriteLibrary::ExactSize(SDL_Texture* art, int& w, int& h)
{
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    auto src = sourceOf.find(art);
    if (src == sourceOf.end() || !src->second) return nullptr;
    Resampled& r = resampled[{art, w, h}];
    // Counts consecutive frames in which this size was asked for. Several requests in one frame
    // count once, and a gap starts again at 1: asked for in frames 10 and 11 it reaches 2, asked
    // for in 10 and 12 it stays at 1. A size that changes on every frame therefore never costs a
    // resampling.
    r.Streak = r.LastAsked == frame - 1 ? r.Streak + 1 : r.LastAsked == frame ? r.Streak : 1;
    r.LastAsked = frame;
    if (!r.Texture && r.Streak < 2) {
        // not made yet: a neighbour one pixel off serves while the size settles
        for (int dw = -1; dw <= 1; ++dw)
            for (int dh = -1; dh <= 1; ++dh) {
                if (dw == 0 && dh == 0) continue;
                auto near = resampled.find({art, w + dw, h + dh});
                if (near == resampled.end() || !near->second.Texture) continue;
                // Marks the neighbour as used, so EndFrame does not discard it while it stands in.
                near->second.LastAsked = frame;
                w += dw;
                h += dh;
                return near->second.Texture;
            }
    }
    if (!r.Texture && r.Streak >= 2) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) return nullptr;
        SDL_SetSurfaceBlendMode(src->second, SDL_BLENDMODE_NONE);
        if (SDL_SoftStretchLinear(src->second, nullptr, out, nullptr) == 0) {
            r.Texture = SDL_CreateTextureFromSurface(renderer, out);
            // The copy takes the art's blend mode, so opaque art stays cheap to draw; blending is
            // the default if the query fails.
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetTextureBlendMode(art, &mode);
            if (r.Texture) SDL_SetTextureBlendMode(r.Texture, mode);
        }
        SDL_FreeSurface(out);
    }
    return r.Texture;
}

void SpriteLibrary::EndFrame()
{
    // Advancing the number is what lets ExactSize tell a repeat within a frame from a request in
    // the next one.
    ++frame;
    // The sweep over all copies runs once in 60 frames, so an unused copy may outlive the limit
    // below by up to a sweep.
    if (frame % 60 != 0) return;
    for (auto it = resampled.begin(); it != resampled.end();) {
        if (frame - it->second.LastAsked > 600) { // ten seconds: a looping animation finds its frames again
            if (it->second.Texture) SDL_DestroyTexture(it->second.Texture);
            // erase returns the next entry, so the iterator stays valid; the texture goes first,
            // as the entry holds the only record of it here.
            it = resampled.erase(it);
        } else {
            ++it;
        }
    }
}
