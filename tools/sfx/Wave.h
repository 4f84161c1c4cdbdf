#pragma once
// A mono sound being synthesised: samples in -1..1 at a fixed rate, with the few building
// blocks the game's effects are made of (tones, noise, filters, envelopes, mixing).
#include <cstdint>
#include <functional>
#include <vector>

class Wave {
public:
    static constexpr int Rate = 44100;

    explicit Wave(double seconds = 0.0) : samples(static_cast<size_t>(seconds * Rate), 0.0f) { }
    std::vector<float> samples;

    [[nodiscard]] double Seconds() const { return static_cast<double>(samples.size()) / Rate; }
    [[nodiscard]] size_t At(double seconds) const { return static_cast<size_t>(seconds * Rate); }

    // sources, added into the wave from a start time; freq may glide from f0 to f1
    void Tone(double start, double length, double f0, double f1, float gain,
              int shape = 0); // 0 sine, 1 triangle, 2 saw, 3 square
    void Noise(double start, double length, float gain, uint32_t seed);
    // shapes and filters over a span (the whole wave when length <= 0)
    void Envelope(double start, double length, double attack, double decayPower);
    void LowPass(double cutoffStart, double cutoffEnd); // one-pole, cutoff gliding over the wave
    void HighPass(double cutoff);
    void Mix(const Wave& other, double at, float gain);
    void Normalize(float peak);
    void FadeEdges(double seconds); // no clicks at the ends

private:
    void Add(size_t i, float v)
    {
        if (i < samples.size()) samples[i] += v;
    }
};
