/*
 * Turns strings into textures, and measures and wraps them with the same fonts. Get looks first
 * among the texts already baked, then among the opened fonts, and renders only when both the text
 * and every setting are new. EndFrame advances the frame counter that Get stamps on each text, and
 * drops those whose stamp has grown old.
 */
#include "engine/sdl/TextLibrary.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

TextLibrary::TextLibrary(SDL_Renderer* renderer) : renderer(renderer)
{
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error("Text is off: SDL_ttf did not start: {0}", TTF_GetError());
}

TextLibrary::~TextLibrary()
{
    // Textures belong to the renderer, so this must run while the renderer still exists.
    for (auto& [k, b] : baked) SDL_DestroyTexture(b.Texture);
    // Fonts that failed to open are kept as null entries.
    for (auto& [k, f] : fonts)
        if (f) TTF_CloseFont(f);
}

std::string TextLibrary::FontFile(bool bold)
{
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const fs::path candidates[] = {
        fs::path(Paths::ContentDir()) / "fonts" / file,
        fs::path("/usr/share/fonts/truetype/dejavu") / file,
        fs::path("/usr/share/fonts/dejavu") / file,
        fs::path("/usr/local/share/fonts") / file,
    };
    std::error_code ec;
    for (const fs::path& p : candidates)
        if (fs::is_regular_file(p, ec)) return p.string();
    return {};
}

int TextLibrary::SnapSize(float pixels)
{
    // A size may exceed a step by 8 % before it moves to the next: 12.9 gives 12 (limit 12.96),
    // while 13 gives 14.
    static constexpr int ladder[] = {6,  8,  10, 12, 14, 16, 18,  20,  24,  28,  32,  36, 40,
                                     48, 56, 64, 72, 84, 96, 112, 128, 160, 192, 224, 256};
    for (int s : ladder)
        if (pixels <= static_cast<float>(s) * 1.08f) return s;
    return 256;
}

TTF_Font* TextLibrary::Font(int size, bool bold, int outline)
{
    const auto key = std::make_tuple(size, bold, outline);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    const std::string file = FontFile(bold);
    if (file.empty()) {
        static bool reported = false;
        if (!reported)
            Log::Error("No font found for text: install the package fonts-dejavu-core (DejaVuSans{0}.ttf); text is not drawn",
                       bold ? "-Bold" : "");
        reported = true;
    } else if (TTF_WasInit()) {
        font = TTF_OpenFont(file.c_str(), size);
        if (!font) Log::Error("Font {0} could not be opened: {1}", file, TTF_GetError());
        else if (outline > 0) TTF_SetFontOutline(font, outline);
    }
    // A failure is stored too, so a missing font is not searched for and reported on every call.
    fonts[key] = font;
    return font;
}

const TextLibrary::Baked* TextLibrary::Get(const std::string& text, int pixelSize, bool bold, int wrapPixels, int align,
                                           int outline)
{
    if (text.empty() || pixelSize <= 0) return nullptr;
    Key key{text, pixelSize, bold, wrapPixels, align, outline};
    if (auto it = baked.find(key); it != baked.end()) {
        it->second.LastUsed = frame;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, bold, outline);
    if (!font) return nullptr;
    // Set before each render because fonts are shared between alignments; the outline is part of
    // the font's key and is set once at opening.
    TTF_SetFontWrappedAlign(font, align);
    const SDL_Color white{255, 255, 255, 255};
    // With a width of 0, SDL_ttf breaks lines only at newlines.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapPixels > 0 ? wrapPixels : 0));
    if (!s) return nullptr;
    Baked b;
    b.Texture = SDL_CreateTextureFromSurface(renderer, s);
    b.Width = s->w;
    b.Height = s->h;
    b.LineSkip = TTF_FontLineSkip(font);
    b.Outline = outline;
    b.LastUsed = frame;
    SDL_FreeSurface(s);
    if (!b.Texture) return nullptr;
    SDL_SetTextureBlendMode(b.Texture, SDL_BLENDMODE_BLEND);
    // Map entries do not move, so the pointer stays good until EndFrame drops that text.
    return &baked.emplace(key, b).first->second;
}

int TextLibrary::Measure(const std::string& text, int pixelSize, bool bold)
{
    TTF_Font* font = text.empty() ? nullptr : Font(pixelSize, bold, 0);
    int w = 0, h = 0;
    if (font && TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = 0;
    return w;
}

int TextLibrary::LineSkip(int pixelSize, bool bold)
{
    TTF_Font* font = Font(pixelSize, bold, 0);
    // For example, size 20 without a font gives 23.28, rounded to 23.
    return font ? TTF_FontLineSkip(font) : static_cast<int>(std::lround(static_cast<float>(pixelSize) * 1.164f));
}

std::string TextLibrary::Wrap(const std::string& text, int pixelSize, bool bold, int wrapPixels)
{
    if (wrapPixels <= 0) return text;
    std::string out = text;
    size_t lineStart = 0, lastSpace = std::string::npos;
    for (size_t i = 0; i <= out.size(); ++i) {
        const bool end = i == out.size();
        const bool lineBreak = !end && out[i] == '\n';
        // If five characters fit, "aa bb cc" passes at index 5, is too wide at 8, and so breaks at
        // the space at 5. A single word wider than the limit stays whole.
        if (!end && !lineBreak && out[i] != ' ') continue;
        // a word ends at i (at a space, a line break or the end): does the line still fit?
        if (lastSpace != std::string::npos && Measure(out.substr(lineStart, i - lineStart), pixelSize, bold) > wrapPixels) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
        }
        if (lineBreak) {
            lineStart = i + 1;
            // A space before the newline must not serve as a break for the next line.
            lastSpace = std::string::npos;
        } else if (!end) {
            lastSpace = i;
        }
    }
    return out;
}

void TextLibrary::EndFrame()
{
    ++frame;
    // Sweeps only every 120 frames: a text last used at frame 1 survives the sweep at 240 and goes
    // at 360.
    if (frame % 120 != 0) return;
    for (auto it = baked.begin(); it != baked.end();) {
        if (frame - it->second.LastUsed > 240) {
            SDL_DestroyTexture(it->second.Texture);
            it = baked.erase(it);
        } else {
            ++it;
        }
    }
}
