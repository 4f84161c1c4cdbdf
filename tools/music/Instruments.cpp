/*
 * Synthesises single notes and drum hits and mixes them into a caller's buffer, sample by sample.
 * Note and Hit turn a start time in seconds into a sample index, and Note picks the voice function
 * that computes the sound. The voices share the table sine, most shape their loudness with
 * Envelope, and all of them write through Add, so overlapping notes sum. Nothing here limits the
 * level, which is left to the caller. Echo works on the finished mix, so it belongs after the last
 * note.
 */
#include "tools/music/Instruments.h"

#include <algorithm>
#include <cmath>

namespace Instruments {

namespace {
constexpr double Pi = 3.14159265358979323846;

// a sine from a table: the music is made of millions of them
double Sin(double x)
{
    // One entry more than the 4096 steps, so the interpolation can read table[i + 1] when i is
    // 4095.
    static const std::vector<float> table = [] {
        std::vector<float> t(4097);
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(std::sin(2 * Pi * static_cast<double>(i) / 4096.0));
        return t;
    }();
    double u = x / (2 * Pi);
    // Wraps any phase into one turn, negatives too: -0.25 minus its floor of -1 gives 0.75.
    u -= std::floor(u);
    const double k = u * 4096.0;
    const size_t i = static_cast<size_t>(k);
    const double frac = k - static_cast<double>(i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// A linear congruential generator that wraps at 32 bits. Next skips the lowest 8 bits, whose
// patterns repeat soonest, and maps the next 16 to -1 up to just under 1.
struct Rng {
    uint32_t x;
    float Next() // -1..1
    {
        x = x * 1664525u + 1013904223u;
        return static_cast<float>((x >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

// Mixes rather than overwrites. Samples past the end are dropped, so a tail longer than the buffer
// is cut off, not an error.
void Add(std::vector<float>& out, size_t i, float v)
{
    if (i < out.size()) out[i] += v;
}

// attack, then exponential decay towards the end of the note, then a short release
float Envelope(double t, double length, double attack, double decay, double release)
{
    if (t < attack) return static_cast<float>(t / attack);
    const double held = std::exp(-(t - attack) * decay);
    if (t < length) return static_cast<float>(held);
    // The release falls in a straight line from the level reached at length, so there is no jump.
    // For a 2 s Pad note that level is exp(-1.65 * 0.15), about 0.78, and 0.4 s into its 0.8 s
    // release it is half that.
    const double r = (t - length) / release;
    return r >= 1.0 ? 0.0f : static_cast<float>(std::exp(-(length - attack) * decay) * (1.0 - r));
}

void Pluck(std::vector<float>& out, size_t a, double length, double f, float gain, uint32_t seed)
{
    // One cycle of noise, rounded down to whole samples: 440 Hz gives 100. At least 2, because
    // each sample is averaged with a different neighbour.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(Rate / f));
    std::vector<float> line(period);
    Rng rng{seed};
    for (float& v : line) v = rng.Next();
    const size_t n = static_cast<size_t>((length + 0.4) * Rate);
    // Short notes lose energy faster on each pass, which makes them sound muted.
    const double damp = length < 0.3 ? 0.985 : 0.996;
    float last = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const size_t k = i % period;
        const float v = line[k];
        // Averaging neighbours on every pass wears away the high harmonics first, turning the
        // noise into a string tone.
        line[k] = static_cast<float>(damp * 0.5 * (v + line[(k + 1) % period]));
        last = 0.7f * last + 0.3f * v; // a softer tone
        const double t = static_cast<double>(i) / Rate;
        const float fade = (t < length ? 1.0f : static_cast<float>(std::max(0.0, 1.0 - (t - length) / 0.4))) *
            std::min(1.0f, static_cast<float>(t / 0.003)); // no click at the pluck
        Add(out, a + i, last * gain * fade);
    }
}

void Bell(std::vector<float>& out, size_t a, double length, double f, float gain)
{
    // The length only decides how many samples are made; the decay below runs at the same rate for
    // short and long notes.
    const size_t n = static_cast<size_t>((length + 1.2) * Rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        // The modulation depth fades faster than the volume, from 2.2 to about 0.9 after 0.3 s, so
        // a bright strike settles into a nearly pure tone.
        const double index = 2.2 * std::exp(-t * 3.0);
        const double v = Sin(2 * Pi * f * t + index * Sin(2 * Pi * f * 3.5 * t));
        Add(out, a + i, static_cast<float>(v * std::exp(-t * 2.2)) * gain * std::min(1.0f, static_cast<float>(t / 0.002)));
    }
}

// band-limited enough for our registers: a saw from a few harmonics
double Saw(double phase, int harmonics)
{
    // The phase counts cycles, not radians. Harmonic h has strength 1/h, as in a true saw.
    double v = 0.0;
    for (int h = 1; h <= harmonics; ++h) v += Sin(2 * Pi * phase * h) / h;
    return v * 0.6;
}

void Pad(std::vector<float>& out, size_t a, double length, double f, float gain)
{
    const size_t n = static_cast<size_t>((length + 0.8) * Rate);
    // The two copies drift in and out of step at 0.009 * f, about twice a second at 220 Hz, which
    // gives the slow shimmer.
    const double detune[2] = {0.995, 1.004};
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        double v = 0.0;
        for (double d : detune) v += Saw(f * d * t, 4);
        Add(out, a + i, static_cast<float>(v / 2.0) * gain * Envelope(t, length, 0.35, 0.15, 0.8));
    }
}

void Brass(std::vector<float>& out, size_t a, double length, double f, float gain)
{
    const size_t n = static_cast<size_t>((length + 0.15) * Rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        // Adding harmonics stands in for opening a filter: 2 at the start, 9 at 0.06 s, back to 4
        // by 0.5 s.
        const int harmonics = 2 + static_cast<int>(8.0 * std::min(1.0, t / 0.06) * std::exp(-t * 2.0));
        const double v = Saw(f * t + 0.003 * Sin(2 * Pi * 5.5 * t), harmonics);
        Add(out, a + i, static_cast<float>(v) * gain * Envelope(t, length, 0.03, 0.6, 0.15));
    }
}

void Square(std::vector<float>& out, size_t a, double length, double f, float gain)
{
    const size_t n = static_cast<size_t>((length + 0.1) * Rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        // Vibrato waits 0.15 s so that the attack is steady.
        const double ph = f * t + (t > 0.15 ? 0.004 * Sin(2 * Pi * 6.0 * t) : 0.0);
        double v = 0.0;
        // Odd harmonics alone make the square shape.
        for (int h = 1; h <= 7; h += 2) v += Sin(2 * Pi * ph * h) / h;
        Add(out, a + i, static_cast<float>(v * 0.7) * gain * Envelope(t, length, 0.01, 1.2, 0.1));
    }
}

void Flute(std::vector<float>& out, size_t a, double length, double f, float gain, uint32_t seed)
{
    const size_t n = static_cast<size_t>((length + 0.2) * Rate);
    Rng rng{seed};
    float breath = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double vib = t > 0.2 ? 0.006 * Sin(2 * Pi * 5.0 * t) : 0.0;
        // A one-pole low-pass turns white noise into soft breath.
        breath = 0.97f * breath + 0.03f * rng.Next();
        // The vibrato shifts time rather than phase, so the pitch swings by the same share, about
        // 3.8%, on high and low notes alike.
        const double v = Sin(2 * Pi * f * (t + vib / 5.0)) + 0.25 * Sin(4 * Pi * f * t) + breath * 1.5;
        Add(out, a + i, static_cast<float>(v * 0.7) * gain * Envelope(t, length, 0.08, 0.3, 0.2));
    }
}

void Bass(std::vector<float>& out, size_t a, double length, double f, float gain, bool dark)
{
    const size_t n = static_cast<size_t>((length + 0.08) * Rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double p = f * t - std::floor(f * t);
        // The triangle runs from 1 at p = 0 to -1 at p = 0.5 and back.
        const double v = dark ? Saw(f * t, 4) : 4.0 * std::abs(p - 0.5) - 1.0 + 0.3 * Sin(2 * Pi * f * t);
        Add(out, a + i, static_cast<float>(v) * gain * Envelope(t, length, 0.005, 1.5, 0.08));
    }
}

} // namespace

// Note 69 is 440 Hz and 12 notes double it, so 57 gives 220.
double Midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The start time must not be negative, as it becomes an unsigned index. The seed matters only to
// Pluck and Flute, the voices that use noise.
void Note(std::vector<float>& out, double at, double length, int midiNote, float gain, Voice voice, uint32_t seed)
{
    const size_t a = static_cast<size_t>(at * Rate);
    const double f = Midi(midiNote);
    switch (voice) {
    case Voice::Pluck:
        Pluck(out, a, length, f, gain, seed);
        break;
    case Voice::Bell:
        Bell(out, a, length, f, gain);
        break;
    case Voice::Pad:
        Pad(out, a, length, f, gain);
        break;
    case Voice::Brass:
        Brass(out, a, length, f, gain);
        break;
    case Voice::Square:
        Square(out, a, length, f, gain);
        break;
    case Voice::Flute:
        Flute(out, a, length, f, gain, seed);
        break;
    case Voice::Bass:
        Bass(out, a, length, f, gain, false);
        break;
    case Voice::SynthBass:
        Bass(out, a, length, f, gain, true);
        break;
    }
}

void Hit(std::vector<float>& out, double at, float gain, Drum drum, uint32_t seed)
{
    const size_t a = static_cast<size_t>(at * Rate);
    Rng rng{seed};
    const double seconds = drum == Drum::Kick ? 0.35 : drum == Drum::Tom ? 0.4 : drum == Drum::Snare ? 0.25 : 0.08;
    const size_t n = static_cast<size_t>(seconds * Rate);
    float hp = 0.0f, prev = 0.0f, lp = 0.0f;
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const float noise = rng.Next();
        float v = 0.0f;
        switch (drum) {
        case Drum::Kick:
            // The pitch glides from 155 Hz down towards 45, so the phase is summed step by step;
            // multiplying the current frequency by t would bend the glide.
            phase += (45.0 + 110.0 * std::exp(-t * 30.0)) / Rate;
            v = static_cast<float>(Sin(2 * Pi * phase) * std::exp(-t * 9.0));
            break;
        case Drum::Tom:
            phase += (90.0 + 60.0 * std::exp(-t * 12.0)) / Rate;
            v = static_cast<float>(Sin(2 * Pi * phase) * std::exp(-t * 8.0));
            break;
        case Drum::Snare:
            lp = 0.6f * lp + 0.4f * noise;
            phase += 190.0 / Rate;
            v = static_cast<float>((lp * 0.8 + 0.4 * Sin(2 * Pi * phase)) * std::exp(-t * 18.0));
            break;
        case Drum::Hat:
        case Drum::Shaker:
            hp = 0.85f * (hp + noise - prev); // a simple high-pass
            prev = noise;
            v = static_cast<float>(hp * std::exp(-t * (drum == Drum::Hat ? 60.0 : 35.0)));
            break;
        }
        Add(out, a + i, v * gain);
    }
}

void Echo(std::vector<float>& out, double delaySeconds, float feedback, float mix)
{
    const size_t d = static_cast<size_t>(delaySeconds * Rate);
    std::vector<float> wet(out.size(), 0.0f);
    // Each repeat is 0.9 * feedback times the one before, so that product must stay below 1 for
    // the echo to die out. The wet signal has its own buffer so that out still holds the dry mix
    // while it is read.
    for (size_t i = d; i < out.size(); ++i) wet[i] = (out[i - d] + wet[i - d] * feedback) * 0.9f;
    for (size_t i = 0; i < out.size(); ++i) out[i] += wet[i] * mix;
}

} // namespace Instruments
