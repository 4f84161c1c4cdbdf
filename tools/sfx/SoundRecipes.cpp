/*
 * Builds short sound effects out of seeded noise and gliding tones. Four shared builders (a click,
 * a thump, a slide and a swish) do the synthesis, and small functions without parameters bind
 * pitch, length and seed so that they fit the function pointer in the table at the end. Envelopes
 * and filters act on what the wave already holds, so the order of calls inside a builder is part
 * of the sound. Nothing is rendered until a caller runs an entry's Make.
 */
#include "tools/sfx/SoundRecipes.h"

#include <cmath>

namespace {

Wave Click(double f, uint32_t seed)
{
    Wave w(0.06);
    w.Tone(0, 0.02, f, f * 0.7, 0.7f, 0);
    w.Noise(0, 0.012, 0.5f, seed);
    w.Envelope(0, 0, 0.001, 4.0);
    w.HighPass(400);
    w.Normalize(0.7f);
    return w;
}

// The noise burst gets its own wave so that its filter and 50 ms envelope leave the tone alone;
// Envelope silences whatever lies outside its span.
Wave Thump(double f, double length, uint32_t seed)
{
    Wave w(length);
    w.Tone(0, length, f * 1.6, f, 0.9f, 0);
    Wave n(length);
    n.Noise(0, 0.05, 0.8f, seed);
    // The glide covers the whole wave, not just the burst: at length 0.16 the cutoff has only come
    // down to about 1900 Hz when the noise stops at 0.05 s.
    n.LowPass(2500, 600);
    n.Envelope(0, 0.05, 0.001, 2.0);
    w.Envelope(0, 0, 0.002, 3.0);
    w.Mix(n, 0, 0.8f);
    w.Normalize(0.8f);
    w.FadeEdges(0.002);
    return w;
}

// paper on felt: band-limited noise whose brightness rises and falls
Wave Slide(double length, double low, double high, uint32_t seed)
{
    Wave w(length);
    w.Noise(0, length, 1.0f, seed);
    w.HighPass(low);
    w.LowPass(high, high * 0.4);
    w.Envelope(0, 0, length * 0.25, 1.6);
    w.Normalize(0.6f);
    w.FadeEdges(0.004);
    return w;
}

// With from below to the noise brightens, otherwise it dulls. The high-pass follows from alone, so
// 3500 to 600 puts it at 1050 Hz, above the final low-pass, and the tail thins out.
Wave Swish(double length, double from, double to, uint32_t seed)
{
    Wave w(length);
    w.Noise(0, length, 1.0f, seed);
    w.LowPass(from, to);
    w.HighPass(from * 0.3);
    w.Envelope(0, 0, length * 0.45, 2.2);
    w.Normalize(0.65f);
    w.FadeEdges(0.004);
    return w;
}

Wave Click1()
{
    return Click(2400, 1);
}
Wave Click3()
{
    return Click(1500, 3);
}
Wave CardPlace1()
{
    return Thump(110, 0.16, 11);
}
Wave CardPlace4()
{
    return Thump(90, 0.2, 14);
}
Wave CardSlide3()
{
    return Slide(0.22, 900, 5200, 23);
}
Wave CardSlide5()
{
    return Slide(0.26, 700, 4200, 25);
}
Wave CardSlide8()
{
    return Slide(0.34, 500, 3400, 28);
}
Wave Swish1()
{
    return Swish(0.28, 500, 4000, 31);
}
Wave Swish2()
{
    return Swish(0.36, 3500, 600, 32);
}
Wave Swish3()
{
    return Swish(0.44, 800, 6000, 33);
}
Wave CardWoosh1()
{
    return Swish(0.4, 600, 5000, 41);
}

// a typewriter purr for dialogue text: soft ticks every 55 ms, looping seamlessly
Wave Switch13_Loop()
{
    Wave w(0.44);
    for (int i = 0; i < 8; ++i)
        w.Mix(Click(1800 + 150 * (i % 3), 50 + static_cast<uint32_t>(i)), 0.055 * i, i % 2 ? 0.45f : 0.6f);
    // The last tick starts at 0.385 s and lasts 0.06 s, so Mix has grown the wave to about 0.445
    // s. Cutting it back to 8 x 0.055 s keeps the spacing even across the loop point; the part
    // lost is almost silent by then.
    w.samples.resize(w.At(0.44));
    return w;
}

Wave SelectCard()
{
    Wave w(0.16);
    w.Tone(0, 0.07, 660, 700, 0.5f, 1);
    w.Tone(0.06, 0.1, 990, 1040, 0.5f, 1);
    w.Envelope(0, 0, 0.004, 2.5);
    // Mixed in after the envelope, so the click keeps its own attack and decay.
    w.Mix(Click(2600, 61), 0, 0.4f);
    w.Normalize(0.6f);
    w.FadeEdges(0.003);
    return w;
}

Wave HandCardSelect()
{
    Wave w = Slide(0.14, 1500, 6500, 71);
    Wave t(0.12);
    t.Tone(0, 0.12, 520, 780, 0.4f, 0);
    t.Envelope(0, 0, 0.01, 2.0);
    w.Mix(t, 0.02, 0.5f);
    w.Normalize(0.6f);
    return w;
}

Wave HandCardPlace()
{
    Wave w = Slide(0.12, 800, 4000, 81);
    // The thump runs from 0.07 to 0.25 s, past the end of the 0.12 s slide; Mix lengthens the wave
    // to hold it.
    w.Mix(Thump(120, 0.18, 82), 0.07, 1.0f);
    w.Normalize(0.75f);
    return w;
}

// three quick claw strokes: noisy saw sweeps falling in pitch
Wave Slash1()
{
    Wave w(0.5);
    for (int i = 0; i < 3; ++i) {
        Wave s(0.12);
        s.Tone(0, 0.12, 1400 - 150 * i, 380, 0.5f, 2);
        s.Noise(0, 0.12, 0.7f, 90 + static_cast<uint32_t>(i));
        s.HighPass(700);
        s.Envelope(0, 0, 0.006, 1.8);
        // Strokes start 90 ms apart and last 120 ms, so neighbours overlap by 30 ms. The third
        // ends at 0.3 s, leaving the rest of the wave silent.
        w.Mix(s, 0.09 * i, 1.0f - 0.15f * static_cast<float>(i));
    }
    w.Normalize(0.8f);
    w.FadeEdges(0.003);
    return w;
}

// litter tumbling in a box: grains of noise thinning out
Wave LitterBox_Card()
{
    Wave w(1.1);
    uint32_t x = 12345;
    for (int i = 0; i < 90; ++i) {
        x = x * 1664525u + 1013904223u;
        // The power of 1.4 packs grains closely at first and spreads them later; the top byte of x
        // adds up to 0.064 s of jitter. The latest possible grain ends near 0.98 s, inside the 1.1
        // s wave.
        const double at = 0.9 * std::pow(static_cast<double>(i) / 90.0, 1.4) + (x >> 24) / 4000.0;
        Wave g(0.025);
        g.Noise(0, 0.025, 1.0f, x);
        g.HighPass(1200 + (x >> 20) % 2000);
        g.Envelope(0, 0, 0.001, 3.0);
        w.Mix(g, at, 1.0f - static_cast<float>(i) / 120.0f);
    }
    w.LowPass(9000, 4000);
    w.Normalize(0.6f);
    w.FadeEdges(0.004);
    return w;
}

} // namespace

// The table is built on the first call and lives until the program exits, so references to its
// entries stay valid. Two names may share one function and then give identical samples.
const std::vector<SoundRecipe>& SoundRecipes::All()
{
    static const std::vector<SoundRecipe> all{
        {"Click1", Click1},
        {"Click3", Click3},
        {"CardPlace1", CardPlace1},
        {"CardPlace4", CardPlace4},
        {"CardSlide3", CardSlide3},
        {"CardSlide5", CardSlide5},
        {"CardSlide8", CardSlide8},
        {"Swish1", Swish1},
        {"Swish2", Swish2},
        {"Swish3", Swish3},
        {"Switch13_Loop", Switch13_Loop},
        {"SelectCard", SelectCard},
        {"HandCardSelect", HandCardSelect},
        {"HandCardPlace", HandCardPlace},
        // the card's own sounds, named as the card template asks for them
        {"card_slide_3", CardSlide3},
        {"card_slide_5", CardSlide5},
        {"card_woosh_1", CardWoosh1},
        {"slash_1", Slash1},
        {"litter_box_card", LitterBox_Card},
    };
    return all;
}
