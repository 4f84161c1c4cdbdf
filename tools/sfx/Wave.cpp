/*
 * Works directly on one sample buffer: sources add into it, while envelopes, filters and scaling
 * rewrite it in place. Times in seconds become sample indexes by truncation. Tones and noise that
 * run past the end are dropped, whereas Mix lengthens the buffer.
 */
#include "tools/sfx/Wave.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;
}

void Wave::Tone(double start, double length, double f0, double f1, float gain, int shape)
{
    const size_t a = At(start), n = static_cast<size_t>(length * Rate);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        // Summing the frequency step by step keeps the waveform continuous during a glide;
        // computing f * t from a changing f would bend the pitch wrongly.
        phase += (f0 + (f1 - f0) * t) / Rate;
        const double p = phase - std::floor(phase);
        double v = 0.0;
        switch (shape) {
        case 1:
            v = 4.0 * std::abs(p - 0.5) - 1.0;
            break;
        case 2:
            v = 2.0 * p - 1.0;
            break;
        case 3:
            v = p < 0.5 ? 1.0 : -1.0;
            break;
        default:
            v = std::sin(2.0 * Pi * p);
            break;
        }
        Add(a + i, static_cast<float>(v) * gain);
    }
}

void Wave::Noise(double start, double length, float gain, uint32_t seed)
{
    const size_t a = At(start), n = static_cast<size_t>(length * Rate);
    // The multiplication spreads neighbouring seeds apart, and unsigned wrap-around makes the
    // sequence repeatable.
    uint32_t x = seed * 2654435761u + 1u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23, minus 1, give values from -1 up to just under 1.
        Add(a + i, (static_cast<float>(x >> 8) / 8388608.0f - 1.0f) * gain);
    }
}

void Wave::Envelope(double start, double length, double attack, double decayPower)
{
    const size_t a = At(start);
    const size_t n = length > 0 ? static_cast<size_t>(length * Rate) : samples.size() - std::min(a, samples.size());
    const size_t att = std::max<size_t>(1, static_cast<size_t>(attack * Rate));
    // Visits the whole buffer, so samples outside the span are multiplied by zero. Inside it the
    // gain climbs linearly from 0, then falls as a power curve: halfway through the decay, power 2
    // leaves 0.25 and power 4 about 0.06.
    for (size_t i = 0; i < samples.size(); ++i) {
        float g = 0.0f;
        if (i >= a && i < a + n) {
            const size_t k = i - a;
            if (k < att) g = static_cast<float>(k) / static_cast<float>(att);
            else
                g = static_cast<float>(
                    std::pow(1.0 - static_cast<double>(k - att) / static_cast<double>(std::max<size_t>(1, n - att)), decayPower));
        }
        samples[i] *= g;
    }
}

void Wave::LowPass(double c0, double c1)
{
    float y = 0.0f;
    const size_t n = samples.size();
    for (size_t i = 0; i < n; ++i) {
        const double c = c0 + (c1 - c0) * static_cast<double>(i) / static_cast<double>(std::max<size_t>(1, n));
        const float k = static_cast<float>(1.0 - std::exp(-2.0 * Pi * c / Rate));
        y += k * (samples[i] - y);
        samples[i] = y;
    }
}

void Wave::HighPass(double cutoff)
{
    const float k = static_cast<float>(std::exp(-2.0 * Pi * cutoff / Rate));
    float low = 0.0f;
    for (float& s : samples) {
        // Tracks the slow part of the signal with a one-pole low-pass and subtracts it, leaving
        // the fast part.
        low = low * k + s * (1.0f - k);
        s -= low;
    }
}

void Wave::Mix(const Wave& other, double at, float gain)
{
    const size_t a = At(at);
    if (samples.size() < a + other.samples.size()) samples.resize(a + other.samples.size(), 0.0f);
    for (size_t i = 0; i < other.samples.size(); ++i) samples[a + i] += other.samples[i] * gain;
}

void Wave::Normalize(float peak)
{
    float m = 0.0f;
    for (float s : samples) m = std::max(m, std::abs(s));
    // A practically silent wave stays as it is, which avoids dividing by zero.
    if (m <= 1e-6f) return;
    for (float& s : samples) s *= peak / m;
}

void Wave::FadeEdges(double seconds)
{
    // Capped at half the wave so the two ramps never overlap in a very short sound.
    const size_t n = std::min(samples.size() / 2, static_cast<size_t>(seconds * Rate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(std::max<size_t>(1, n));
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}
