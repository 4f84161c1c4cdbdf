#pragma once
// Draws a scene through its main camera onto an SDL renderer: every active sprite, text and
// particle burst in the engine's drawing order, in perspective (each quad's corners are
// projected and drawn as a grid of textured triangles, so flips and lifts look solid), then
// black bars around the camera's rect. The same code draws into a window and, on SDL's
// software renderer, into a surface with no display at all.
//
// Material properties read from SpriteRenderer:
//   "_EffectAmount" 0..1  the sleeping look (desaturated, darkened)
//   "_Cull"         1     one-sided: not drawn when seen from behind (a card's face or back)
// Text is always one-sided: mirrored writing through the back of a card is never wanted.
//
// Interface: a sprite or text on an object with a UIRect is drawn over the whole screen, after
// the board and the bars, in the UIRect's pixels: the sprite fills the rect, the text is laid
// out in it with its fontSize in pixels per line (see RenderQueue::CollectInterface).
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextLibrary.h"

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <string>
#include <vector>

class Scene;
class Camera;
class Transform;
class SpriteRenderer;
class TextRenderer;
class ParticleSystem;

class SdlRenderer {
public:
    struct Stats {
        int Items = 0; // renderers drawn
        int Triangles = 0;
    };

    explicit SdlRenderer(SDL_Renderer* renderer);

    // Draws one frame of the active scene's main camera; sets Screen to the output size.
    void Draw(Scene& scene);
    [[nodiscard]] const Stats& LastStats() const { return stats; }
    [[nodiscard]] SpriteLibrary& Sprites() { return sprites; }

    // One frame of the scene, drawn without a display into a PNG file; false (and logged) on failure.
    static bool RenderToPng(Scene& scene, int width, int height, const std::string& path);

private:
    struct View;
    void DrawSprite(const View& v, SpriteRenderer& s, const glm::mat4& world, glm::vec2 size);
    void DrawText(const View& v, TextRenderer& t, const glm::mat4& world, glm::vec2 box);
    void DrawInterface(Scene& scene, int width, int height);
    void DrawParticles(const View& v, ParticleSystem& p);
    // A flat quad given by its local corners and the object's matrix; uv rows go top to bottom.
    void DrawQuad(const View& v, SDL_Texture* tex, const glm::mat4& world, glm::vec2 min, glm::vec2 max, SDL_Color color,
                  bool flipX, bool flipY, bool oneSided);
    bool DrawFlat(const View& v, SDL_Texture* tex, glm::vec3 bl, glm::vec3 br, glm::vec3 tl, glm::vec3 tr, SDL_Color color,
                  bool flipX, bool flipY);
    void DrawBars(const glm::vec4& rect, int width, int height);

    SDL_Renderer* renderer;
    SpriteLibrary sprites;
    TextLibrary texts;
    Stats stats;
    bool software = false; // copies 1:1 far faster than it scales
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
