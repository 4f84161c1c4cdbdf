/*
 * Draws a frame of a scene: the camera's sprites, text and particles in queue order, then bars
 * around the camera's picture, then the interface on top. Sprites and text end up as textured
 * quads in DrawQuad, which projects the corners through a View and hands upright ones to DrawFlat
 * as cheaper copies and the rest to SDL as triangles. Camera space has depth along +z and y
 * upwards, and Project flips y for SDL. The vertex and index lists are shared scratch space, so
 * each user clears them before filling them.
 */
#include "engine/sdl/SdlRenderer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UIRect.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

struct SdlRenderer::View {
    glm::vec3 position;
    glm::mat3 toCamera; // world direction to camera space
    bool orthographic;
    float halfHeight; // orthographic half height, or tan(fov/2) for perspective
    float aspect;
    float nearPlane;
    glm::vec4 rect; // camera's pixels, bottom-left origin
    float outputHeight;

    [[nodiscard]] glm::vec3 ToCamera(glm::vec3 world) const { return toCamera * (world - position); }
    [[nodiscard]] SDL_FPoint Project(glm::vec3 c) const
    {
        // In perspective the visible half height grows with depth, so a point needs c.z above
        // zero; hence the near plane tests in the draw methods.
        const float hh = orthographic ? halfHeight : halfHeight * c.z;
        const float nx = c.x / (hh * aspect), ny = c.y / hh;
        // From -1..1 to pixels: with an orthographic half height of 5 and a rect filling a 1080
        // pixel high output, a height of 2.5 gives ny 0.5, sy 810 and a returned y of 270.
        const float sx = rect.x + (nx + 1.0f) * 0.5f * rect.z;
        const float sy = rect.y + (ny + 1.0f) * 0.5f * rect.w;
        return {sx, outputHeight - sy};
    }
};

namespace {

SDL_Color ToSdl(const Color& c, float alphaScale = 1.0f)
{
    // Clamped before scaling, since a value over 1 would not fit a Uint8; 0.5 becomes 128.
    const auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * alphaScale)};
}

// a fixed hash, so a burst looks the same each time it is drawn at the same progress
float Hash01(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // The low 24 bits divided by 2 to the 24th give a value from 0 up to, but not including, 1,
    // and fit a float exactly.
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}

// Opaque art is drawn without blending, unless this draw fades it.
class FadeScope {
public:
    FadeScope(SDL_Texture* t, Uint8 alpha) : tex(t)
    {
        // The mode found here is put back by the destructor, because a later draw may use the same
        // texture unfaded.
        SDL_GetTextureBlendMode(tex, &before);
        if (alpha < 255 && before == SDL_BLENDMODE_NONE) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    ~FadeScope() { SDL_SetTextureBlendMode(tex, before); }
    FadeScope(const FadeScope&) = delete;
    FadeScope& operator=(const FadeScope&) = delete;

private:
    SDL_Texture* tex;
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
};

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer(renderer), sprites(renderer), texts(renderer)
{
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlRenderer::Draw(Scene& scene)
{
    stats = {};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Screen::SetSize(w, h);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Camera* cam = Camera::main();
    if (!cam) {
        DrawInterface(scene, w, h); // a scene of interface only (the loading display)
        texts.EndFrame();
        sprites.EndFrame();
        return;
    }
    const glm::vec4 r = cam->PixelRect();
    // SDL counts y from the top, so the clip starts at the output height less the rect's top edge:
    // height 800 with r.y 100 and r.w 600 gives 100.
    const SDL_Rect clip{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(static_cast<float>(h) - (r.y + r.w))),
                        static_cast<int>(std::lround(r.z)), static_cast<int>(std::lround(r.w))};
    const SDL_Color bg = ToSdl(cam->backgroundColor);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer, &clip);
    SDL_RenderSetClipRect(renderer, &clip);

    const Transform* ct = cam->transform();
    // The inverse rotation turns world directions into the camera's axes. A field of view of 60
    // degrees gives tan(30), about 0.577, as the half height per unit of depth. The near plane is
    // held at 0.01 or more, which keeps a zero depth out of the division in Project.
    View v{ct->position(),
           glm::mat3_cast(glm::inverse(ct->rotation())),
           cam->orthographic,
           cam->orthographic ? cam->orthographicSize : std::tan(glm::radians(cam->fieldOfView) * 0.5f),
           r.w > 0 ? r.z / r.w : 1.0f,
           std::max(cam->nearClipPlane, 0.01f),
           r,
           static_cast<float>(h)};
    for (const RenderItem& item : RenderQueue::Collect(scene, cam)) {
        if (SpriteRenderer* s = item.Sprite()) DrawSprite(v, *s, s->transform()->localToWorldMatrix(), s->size);
        else if (TextRenderer* t = item.Text()) DrawText(v, *t, t->transform()->localToWorldMatrix(), t->box);
        else if (ParticleSystem* p = item.Particles()) DrawParticles(v, *p);
    }
    // Bars and interface reach outside the camera's rect, so the clip is lifted first. The
    // interface comes last and so can lie over the bars.
    SDL_RenderSetClipRect(renderer, nullptr);
    DrawBars(r, w, h);
    DrawInterface(scene, w, h);
    texts.EndFrame();
    sprites.EndFrame();
}

void SdlRenderer::DrawInterface(Scene& scene, int w, int h)
{
    const std::vector<RenderItem> items = RenderQueue::CollectInterface(scene);
    if (items.empty()) return;
    // screen pixels as the world: a straight-on orthographic view of the whole output
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Half the output height as the half height makes one world unit one pixel: on 800x600 the
    // point (100, 50) projects to x 100 and, counted from the top, y 550.
    const View v{{fw * 0.5f, fh * 0.5f, -10.0f}, glm::mat3(1.0f), true, fh * 0.5f, fw / fh, 0.01f, {0, 0, fw, fh}, fh};
    for (const RenderItem& item : items) {
        const UIRect* ui = item.Interface;
        const glm::vec3 scale = ui->transform()->lossyScale();
        if (ui->InCanvas()) {
            // canvas units: the element's own size and font sizes, scaled to the picture
            const std::optional<glm::vec4> r = ui->ScreenRect();
            if (!r) continue;
            // The matrix carries the pixels per unit, so an element 100 units wide at 2 pixels per
            // unit and scale 1 covers 200 pixels. The absolute values keep a negative scale from
            // mirroring it.
            const float k = ui->PixelsPerUnit();
            const glm::mat4 at =
                glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(r->x + r->z * 0.5f, r->y + r->w * 0.5f, 0.0f)),
                           glm::vec3(k * std::abs(scale.x), k * std::abs(scale.y), 1.0f));
            if (SpriteRenderer* s = item.Sprite()) DrawSprite(v, *s, at, ui->size);
            else if (TextRenderer* t = item.Text()) DrawText(v, *t, at, {ui->size.x, 0.0f}); // centred on the element
            continue;
        }
        // the rect grows and shrinks with the object's scale, about its centre, so a button can punch
        const glm::vec2 size{ui->rect.z * scale.x, ui->rect.w * scale.y};
        const glm::vec3 centre{ui->rect.x + ui->rect.z * 0.5f, ui->rect.y + ui->rect.w * 0.5f, 0.0f};
        // This matrix only moves, so here the scale changes a sprite's size and the text's box but
        // not the size of the letters.
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), centre);
        if (SpriteRenderer* s = item.Sprite()) DrawSprite(v, *s, at, size);
        else if (TextRenderer* t = item.Text()) DrawText(v, *t, at, size);
    }
}

void SdlRenderer::DrawBars(const glm::vec4& r, int w, int h)
{
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    const int left = static_cast<int>(std::lround(r.x)), right = static_cast<int>(std::lround(r.x + r.z));
    const int top = static_cast<int>(std::lround(static_cast<float>(h) - (r.y + r.w))),
              bottom = static_cast<int>(std::lround(static_cast<float>(h) - r.y));
    const SDL_Rect bars[] = {{0, 0, w, std::max(top, 0)},
                             {0, bottom, w, std::max(h - bottom, 0)},
                             {0, 0, std::max(left, 0), h},
                             {right, 0, std::max(w - right, 0), h}};
    for (const SDL_Rect& b : bars)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer, &b);
}

void SdlRenderer::DrawQuad(const View& v, SDL_Texture* tex, const glm::mat4& world, glm::vec2 min, glm::vec2 max, SDL_Color color,
                           bool flipX, bool flipY, bool oneSided)
{
    const glm::vec3 bl = v.ToCamera(glm::vec3(world * glm::vec4(min.x, min.y, 0, 1)));
    const glm::vec3 br = v.ToCamera(glm::vec3(world * glm::vec4(max.x, min.y, 0, 1)));
    const glm::vec3 tl = v.ToCamera(glm::vec3(world * glm::vec4(min.x, max.y, 0, 1)));
    const glm::vec3 tr = v.ToCamera(glm::vec3(world * glm::vec4(max.x, max.y, 0, 1)));
    const float zmin = std::min({bl.z, br.z, tl.z, tr.z}), zmax = std::max({bl.z, br.z, tl.z, tr.z});
    // Quads are not cut at the near plane: one corner too near drops the whole quad, which also
    // keeps the depths divided by below positive.
    if (!v.orthographic && zmin < v.nearPlane) return;
    // seen from behind when the camera is on the quad's back side (its front faces -z)
    if (oneSided && glm::dot(bl, glm::cross(br - bl, tl - bl)) <= 0.0f) return;
    // a quad seen at a slant gets a finer grid, so the art keeps its perspective
    int n = 1;
    // Depths of 10 and 10.5 give a ratio of 1.05 and so 2 + 1 = 3 cells a side; steeper slants
    // stop at 8. Texture is mapped linearly within each triangle, so a single cell would bend the
    // art.
    if (!v.orthographic && zmax / zmin > 1.01f) n = std::min(8, 2 + static_cast<int>((zmax / zmin - 1.0f) * 30.0f));
    if (n == 1 && DrawFlat(v, tex, bl, br, tl, tr, color, flipX, flipY)) return;
    vertices.clear();
    indices.clear();
    for (int j = 0; j <= n; ++j) {
        const float fv = static_cast<float>(j) / static_cast<float>(n);
        // Points are interpolated in camera space and projected one by one, which is what brings
        // the perspective into the grid.
        const glm::vec3 left = bl + (tl - bl) * fv, right = br + (tr - br) * fv;
        for (int i = 0; i <= n; ++i) {
            const float fu = static_cast<float>(i) / static_cast<float>(n);
            const glm::vec3 c = left + (right - left) * fu;
            // fv runs up from the bottom edge while texture rows run down, hence 1 - fv for the
            // unflipped picture.
            vertices.push_back({v.Project(c), color, {flipX ? 1.0f - fu : fu, flipY ? fv : 1.0f - fv}});
        }
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Each row holds n + 1 points: with n = 2 the first cell has corners 0, 1, 3 and 4,
            // split into triangles 0 1 3 and 1 4 3.
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    FadeScope fade(tex, color.a);
    SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    stats.Triangles += 2 * n * n;
}

bool SdlRenderer::DrawFlat(const View& v, SDL_Texture* tex, glm::vec3 bl, glm::vec3 br, glm::vec3 tl, glm::vec3 tr,
                           SDL_Color color, bool flipX, bool flipY)
{
    // a quad square to the screen is a plain copy, which the software renderer does much faster
    const SDL_FPoint a = v.Project(bl), b = v.Project(br), c = v.Project(tl), d = v.Project(tr);
    // An edge that tilts by more than this many pixels makes the method return false, and DrawQuad
    // then draws the quad as triangles.
    constexpr float eps = 0.05f;
    if (std::abs(a.y - b.y) > eps || std::abs(c.y - d.y) > eps || std::abs(a.x - c.x) > eps || std::abs(b.x - d.x) > eps)
        return false;
    // The minimum and the absolute values give a positive rectangle even for a mirrored quad; the
    // mirroring is picked up again in flip.
    SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, c.y), std::abs(b.x - a.x), std::abs(c.y - a.y)};
    // Under half a pixel counts as drawn, so the caller does not try again with triangles.
    if (dst.w < 0.5f || dst.h < 0.5f) return true;
    if (sprites.IsPlainColour(tex)) {
        // one colour all over: a filled rectangle (the renderer clips it to the screen)
        SDL_Color texel{255, 255, 255, 255};
        if (SDL_Surface* px = sprites.PixelsOf(tex))
            SDL_GetRGBA(*static_cast<const Uint32*>(px->pixels), px->format, &texel.r, &texel.g, &texel.b, &texel.a);
        SDL_SetRenderDrawBlendMode(renderer, color.a < 255 || texel.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // The tint multiplies the texel: 128 with 128 gives 128 * 128 / 255 = 64.
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(texel.r * color.r / 255), static_cast<Uint8>(texel.g * color.g / 255),
                               static_cast<Uint8>(texel.b * color.b / 255), static_cast<Uint8>(texel.a * color.a / 255));
        SDL_RenderFillRectF(renderer, &dst);
        stats.Triangles += 2;
        return true;
    }
    // Projected y runs down, so c.y > a.y means the quad is upside down. Each test is an exclusive
    // or: a mirrored quad with flipX set comes out unmirrored.
    const int flip = ((b.x < a.x) != flipX ? SDL_FLIP_HORIZONTAL : 0) | ((c.y > a.y) != flipY ? SDL_FLIP_VERTICAL : 0);
    if (software && flip == 0) {
        // the size from the quad's own extent, not from its rounded edges, so a quad that only
        // moves (the table under a moving camera) keeps one size and its resampled art
        const int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
        int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
        if (SDL_Texture* exact = sprites.ExactSize(tex, w, h)) {
            const SDL_Rect r{x0, y0, w, h};
            FadeScope fade(exact, color.a);
            SDL_SetTextureColorMod(exact, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(exact, color.a);
            SDL_RenderCopy(renderer, exact, nullptr, &r);
            stats.Triangles += 2;
            return true;
        }
    }
    FadeScope fade(tex, color.a);
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    SDL_RenderCopyExF(renderer, tex, nullptr, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Colour and alpha mods stay on a texture, so they go back to neutral for its next use.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    stats.Triangles += 2;
    return true;
}

void SdlRenderer::DrawSprite(const View& v, SpriteRenderer& s, const glm::mat4& world, glm::vec2 size)
{
    const glm::vec2 half = size * 0.5f;
    // An amount of 0.3 draws the coloured sprite in full and the grey one over it at 0.3 alpha,
    // which mixes them 70 to 30 where the sprite is opaque. Close to either end one of the two
    // draws is skipped.
    const float effect = std::clamp(s.GetFloat("_EffectAmount"), 0.0f, 1.0f);
    const bool oneSided = s.GetFloat("_Cull") >= 0.5f;
    if (effect < 0.999f) DrawQuad(v, sprites.Texture(s.sprite), world, -half, half, ToSdl(s.color), s.flipX, s.flipY, oneSided);
    if (effect > 0.001f) {
        // the tint loses its colour too, or a tinted sprite would stay bright under the grey
        const float l = 0.299f * s.color.r + 0.587f * s.color.g + 0.114f * s.color.b;
        const Color grey{l, l, l, s.color.a};
        DrawQuad(v, sprites.SleepingTexture(s.sprite), world, -half, half, ToSdl(grey, effect < 0.999f ? effect : 1.0f), s.flipX,
                 s.flipY, oneSided);
    }
    ++stats.Items;
}

namespace {
// bytes of the first n characters of a UTF-8 text
size_t Utf8Prefix(const std::string& text, int n)
{
    size_t i = 0;
    for (int shown = 0; i < text.size() && shown < n; ++shown) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xC3 shifted right by 5 is 0x6, so a character that
        // starts with it takes 2 bytes.
        i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    }
    // A text that ends inside a character would otherwise push i past its end.
    return std::min(i, text.size());
}
int Utf8Count(const std::string& text)
{
    int n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted, so the two bytes C3 A9 add 1.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

void SdlRenderer::DrawText(const View& v, TextRenderer& t, const glm::mat4& world, glm::vec2 box)
{
    // A negative character count means the whole text, so only zero hides it.
    if (t.text.empty() || t.fontSize <= 0.0f || t.maxVisibleCharacters == 0) return;
    const glm::vec3 o = v.ToCamera(glm::vec3(world * glm::vec4(0, 0, 0, 1)));
    if (!v.orthographic && o.z < v.nearPlane) return;
    // the size on screen picks the font size, so text stays crisp as cards lift and zoom
    const auto px = [&](glm::vec3 local) {
        const SDL_FPoint a = v.Project(o), b = v.Project(v.ToCamera(glm::vec3(world * glm::vec4(local, 1))));
        return std::hypot(b.x - a.x, b.y - a.y);
    };
    // The longer of the two directions is taken, so text turned about one axis keeps the size of
    // its unshortened side.
    const float linePixels = std::max(px({0, t.fontSize, 0}), px({t.fontSize, 0, 0}));
    if (linePixels < 3.0f) return;
    const int size = TextLibrary::SnapSize(linePixels / 1.164f);
    // A baked line of LineSkip pixels covers fontSize local units: font size 2 and a skip of 40
    // give k 0.05, so a box 10 wide wraps at 200 pixels. The drawn height thus follows fontSize
    // whichever size SnapSize picks.
    const float k = t.fontSize / static_cast<float>(texts.LineSkip(size, t.bold)); // local units per pixel
    // The whole text is laid out and only its first characters are drawn, so revealing
    // letter by letter never moves a letter already shown.
    const std::string laid = texts.Wrap(t.text, size, t.bold, box.x > 0.0f ? static_cast<int>(box.x / k) : 0);
    int visible = t.maxVisibleCharacters < 0 ? Utf8Count(laid) : t.maxVisibleCharacters;
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t nl = laid.find('\n', start);
        lines.push_back(laid.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // With a box height the text starts at the box's top; without one the block is centred, so
    // three lines of size 2 start at 3.
    const float top = box.y > 0.0f ? box.y * 0.5f : static_cast<float>(lines.size()) * t.fontSize * 0.5f;
    const int outline = t.outlineColor.a > 0.0f ? std::max(1, size / 12) : 0;
    bool drawn = false;
    for (size_t i = 0; i < lines.size() && visible > 0; ++i) {
        const std::string& full = lines[i];
        const std::string shown = full.substr(0, Utf8Prefix(full, visible));
        // With 8 characters to show of "Hello" and "World", the first line uses 5 + 1, so 2 remain
        // and the second shows "Wo".
        visible -= Utf8Count(full) + 1; // the line's newline counts as a character too
        if (shown.empty()) continue;
        const TextLibrary::Baked* body = texts.Get(shown, size, t.bold, 0, TTF_WRAPPED_ALIGN_LEFT, 0);
        if (!body) return;
        // Alignment uses the width of the whole line, or a centred line would slide sideways as
        // its letters appear.
        const float fullW = static_cast<float>(shown.size() == full.size() ? body->Width : texts.Measure(full, size, t.bold)) * k;
        float x0 = -fullW * 0.5f;
        if (t.alignment == TextAlignment::Left) x0 = box.x > 0 ? -box.x * 0.5f : 0.0f;
        if (t.alignment == TextAlignment::Right) x0 = box.x > 0 ? box.x * 0.5f - fullW : -fullW;
        const float lineTop = top - static_cast<float>(i) * t.fontSize;
        const glm::vec2 min{x0, lineTop - static_cast<float>(body->Height) * k},
            max{x0 + static_cast<float>(body->Width) * k, lineTop};
        if (outline > 0)
            if (const TextLibrary::Baked* edge = texts.Get(shown, size, t.bold, 0, TTF_WRAPPED_ALIGN_LEFT, outline)) {
                // Growing by half the difference on each side, 3 pixels for widths of 106 and 100,
                // keeps the outline centred on the body, which is drawn afterwards and covers its
                // middle.
                const glm::vec2 grow{static_cast<float>(edge->Width - body->Width) * 0.5f * k,
                                     static_cast<float>(edge->Height - body->Height) * 0.5f * k};
                DrawQuad(v, edge->Texture, world, min - grow, max + grow, ToSdl(t.outlineColor, t.color.a), false, false, true);
            }
        DrawQuad(v, body->Texture, world, min, max, ToSdl(t.color), false, false, true);
        drawn = true;
    }
    if (drawn) ++stats.Items;
}

void SdlRenderer::DrawParticles(const View& v, ParticleSystem& p)
{
    const float progress = p.Progress();
    if (progress < 0.0f) return;
    const glm::vec3 origin = v.ToCamera(p.transform()->position());
    if (!v.orthographic && origin.z < v.nearPlane) return;
    // effect names pick a motion: bursts fly out, puffs rise and grow, splashes fall, rings and
    // flashes are one quad that grows
    const std::string& fx = p.effect;
    const bool puff = fx == "smoke" || fx == "dust" || fx == "puff";
    const bool single = fx == "flash" || fx == "ring";
    const bool splash = fx == "splash";
    const std::string art = "fx/" + (fx.empty() ? std::string("sparkle") : fx);
    SDL_Texture* tex = sprites.Exists(art) ? sprites.Texture(art) : sprites.Dot();
    SDL_SetTextureBlendMode(tex, puff || splash ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
    // Fast at first and slow at the end: halfway through, ease is already 0.875.
    const float ease = 1.0f - (1.0f - progress) * (1.0f - progress) * (1.0f - progress);
    const float fade = std::pow(1.0f - progress, puff ? 1.0f : 1.4f);
    const glm::vec3 scale = p.transform()->lossyScale();
    const float spread = p.spread * std::max({std::abs(scale.x), std::abs(scale.y), 0.0001f});
    vertices.clear();
    indices.clear();
    // Corners are offset in camera space, so a particle faces the screen however its object is
    // turned.
    const auto add = [&](glm::vec3 c, float half, SDL_Color col) {
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({v.Project(c + glm::vec3(-half, -half, 0)), col, {0, 1}});
        vertices.push_back({v.Project(c + glm::vec3(half, -half, 0)), col, {1, 1}});
        vertices.push_back({v.Project(c + glm::vec3(-half, half, 0)), col, {0, 0}});
        vertices.push_back({v.Project(c + glm::vec3(half, half, 0)), col, {1, 0}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    };
    if (single) {
        // A ring's half size grows from 0.2 to 1.1 times spread, a flash's from 0.6 to 1.5.
        add(origin, spread * (fx == "ring" ? 0.2f + 0.9f * ease : 0.6f + 0.9f * ease), ToSdl(p.startColor, fade * fade));
    } else {
        // The play count seeds the burst, so the frames of one play agree and another play
        // scatters differently. No particle is stored; each frame works the positions out afresh
        // from progress.
        const uint32_t seed = static_cast<uint32_t>(p.PlayCount()) * 2654435761u;
        for (int i = 0; i < std::max(p.burstCount, 0); ++i) {
            // Each particle has its own k, and k to k + 3 yield its angle, reach, size and alpha.
            const uint32_t k = seed + static_cast<uint32_t>(i) * 40503u;
            // A splash fans upwards between 0.15 and 0.85 of a half turn, or 27 to 153 degrees;
            // other bursts use the full circle.
            const float angle = splash ? 3.1415927f * (0.15f + 0.7f * Hash01(k)) : Hash01(k) * 6.2831853f;
            const float reach = spread * (0.3f + 0.7f * Hash01(k + 1)) * ease;
            float size = spread * (0.09f * (1.0f - 0.6f * progress)) * (0.6f + 0.8f * Hash01(k + 2));
            glm::vec3 c = origin + glm::vec3(std::cos(angle) * reach, std::sin(angle) * reach, 0.0f);
            if (puff) {
                size = spread * (0.16f + 0.3f * progress) * (0.6f + 0.8f * Hash01(k + 2));
                c.y += 0.3f * spread * progress; // camera space: y is up on screen
            }
            // The fall reaches 1.6 times spread at the end, more than the longest reach of 1.0, so
            // a droplet finishes below its start.
            if (splash) c.y -= 1.6f * spread * progress * progress; // droplets arc up, then fall
            add(c, size, ToSdl(p.startColor, fade * (0.7f + 0.3f * Hash01(k + 3))));
        }
    }
    // The particles go out in one call; a burst count of zero or less leaves nothing to draw.
    if (!indices.empty())
        SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    stats.Triangles += static_cast<int>(indices.size() / 3);
    ++stats.Items;
}

// Draws the scene into a canvas of the asked size and saves it. A canvas that is not Ok or a
// picture that cannot be saved gives false, and only a saved one is logged.
bool SdlRenderer::RenderToPng(Scene& scene, int width, int height, const std::string& path)
{
    SdlSystem::Start(false);
    SoftwareCanvas canvas(width, height);
    if (!canvas.Ok()) return false;
    canvas.Draw(scene);
    if (!canvas.SavePng(path)) return false;
    Log::Info("Screenshot written to {0} ({1}x{2})", path, width, height);
    return true;
}
