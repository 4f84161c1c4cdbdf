/*
 * Composes seven looping tracks in code and renders each to samples. A track function sets up a
 * Loop and a Key, writes its accompaniment bar by bar from a repeating chord list, lays Melody
 * over it, and ends with Finish. Chords and tunes are given as scale degrees, which Key turns into
 * MIDI notes, so changing a key moves the whole piece. Melodies come from fixed seeds, so a track
 * is the same on every run. Finish must come last, since it folds the ringing tails back and hands
 * the buffer away.
 */
#include "tools/music/Tracks.h"

#include "tools/music/Instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace Instruments;

namespace {

// ---- the score: where notes go

struct Key {
    int root; // MIDI note of the tonic
    bool minor;
    [[nodiscard]] int Pitch(int degree, int octave = 0) const
    {
        // Semitones above the tonic for each scale degree.
        static const int major[7] = {0, 2, 4, 5, 7, 9, 11}, minorScale[7] = {0, 2, 3, 5, 7, 8, 10};
        const int* s = minor ? minorScale : major;
        // Rounds down for negative degrees, where plain division would round towards zero. Degree
        // -1 gives octave -1 and d = 6, the seventh just below the tonic; degree 9 gives octave 1
        // and d = 2.
        const int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        const int d = degree - oct * 7;
        return root + s[d] + 12 * (octave + oct);
    }
};

// Next returns 0 to n - 1 and needs n above 0. It uses the upper 16 bits because the low bits of
// such a generator repeat quickly. Adding or removing a draw changes everything drawn after it,
// and so the tune.
struct Rng {
    uint32_t x;
    int Next(int n)
    {
        x = x * 1664525u + 1013904223u;
        return static_cast<int>((x >> 16) % static_cast<uint32_t>(n));
    }
};

// One loop being written: its length in bars, and the buffer with room for ringing tails.
struct Loop {
    double bpm;
    int beatsPerBar;
    int bars;
    std::vector<float> out;
    // Raised before each note or hit, so repeated notes get different noise. Inserting a note
    // shifts the seeds of all later ones.
    uint32_t seed = 1;

    Loop(double bpm, int beatsPerBar, int bars) : bpm(bpm), beatsPerBar(beatsPerBar), bars(bars)
    {
        // Four spare seconds hold releases and echoes that ring past the last bar; sound beyond
        // them is dropped.
        out.assign(static_cast<size_t>((Seconds() + 4.0) * Rate), 0.0f);
    }
    [[nodiscard]] double Beat() const { return 60.0 / bpm; }
    [[nodiscard]] double Seconds() const { return bars * beatsPerBar * Beat(); }
    // Bars and beats count from 0: at 100 bpm in 4/4, bar 2 beat 1 is 9 beats, or 5.4 s.
    [[nodiscard]] double At(int bar, double beat) const { return (bar * beatsPerBar + beat) * Beat(); }

    void Play(int bar, double beat, double beats, int note, float gain, Voice v)
    {
        Note(out, At(bar, beat), beats * Beat(), note, gain, v, ++seed);
    }
    // This method's name hides the enum inside Loop, so the parameter type has to be written with
    // its namespace.
    void Drum(int bar, double beat, float gain, Instruments::Drum d) { Hit(out, At(bar, beat), gain, d, ++seed); }
    void Chord(int bar, double beat, double beats, const Key& k, int degree, int octave, float gain, Voice v)
    {
        // Every other scale degree makes a triad that stays in the key: in C major, degree 0 gives
        // C E G and degree 1 gives D F A, a minor chord.
        for (int i : {0, 2, 4}) Play(bar, beat, beats, k.Pitch(degree + i, octave), gain, v);
    }

    // Folds the tails onto the start and levels the loop.
    std::vector<float> Finish(float echoSeconds = 0.0f, float echoFeedback = 0.0f, float echoMix = 0.0f)
    {
        // Echo runs before the fold so that its own tail wraps round to the start as well.
        if (echoSeconds > 0.0f) Echo(out, echoSeconds, echoFeedback, echoMix);
        const size_t n = static_cast<size_t>(Seconds() * Rate);
        // What rings on after the last bar is added to the opening, so the jump back to the start
        // does not cut it off.
        for (size_t i = n; i < out.size(); ++i) out[i % n] += out[i];
        out.resize(n);
        // every track about as loud as the others, none clipping
        float peak = 1e-6f;
        double energy = 0.0;
        for (float v : out) {
            peak = std::max(peak, std::abs(v));
            energy += static_cast<double>(v) * v;
        }
        const float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(std::max<size_t>(out.size(), 1))));
        // Aims for an RMS of 0.13 unless that would lift the peak above 0.9. With RMS 0.2 and peak
        // 1.5 the choices are 0.65 and 0.6, so 0.6 wins. The 1e-6 floors keep a silent loop from
        // dividing by zero.
        const float gain = std::min(0.13f / std::max(rms, 1e-6f), 0.9f / peak);
        for (float& v : out) v *= gain;
        // A member is not moved from on its own when returned, so the move avoids copying the
        // whole track. The Loop has no usable audio afterwards.
        return std::move(out);
    }
};

// A melody: a rhythm cell and steps, repeated over the chords with a variation every fourth bar.
struct Phrase {
    std::vector<double> onsets;  // beats within the bar
    std::vector<double> lengths; // beats
    std::vector<int> steps;      // scale steps from the chord's root, one per onset
};

Phrase MakePhrase(Rng& rng, int beatsPerBar, double grain, int notes)
{
    Phrase p;
    const int slots = static_cast<int>(beatsPerBar / grain);
    // Slot 0 is always taken, so each bar of a phrase opens with a note.
    std::vector<int> chosen{0};
    while (static_cast<int>(chosen.size()) < notes) {
        const int s = rng.Next(slots);
        if (std::find(chosen.begin(), chosen.end(), s) == chosen.end()) chosen.push_back(s);
    }
    std::sort(chosen.begin(), chosen.end());
    int step = rng.Next(3) * 2; // a chord tone to start
    for (size_t i = 0; i < chosen.size(); ++i) {
        // A note lasts until the next onset, the last one until the bar line. Slots 0, 3 and 5 at
        // grain 0.5 give lengths 1.5, 1 and 1.5.
        const double next = i + 1 < chosen.size() ? chosen[i + 1] * grain : beatsPerBar;
        p.onsets.push_back(chosen[i] * grain);
        p.lengths.push_back(next - chosen[i] * grain);
        p.steps.push_back(step);
        // Moves by at most two scale steps either way, and the clamp keeps the line from wandering
        // out of range.
        step += rng.Next(5) - 2;
        step = std::clamp(step, -2, 9);
    }
    return p;
}

// Plays bars firstBar up to, but not including, lastBar; a negative lastBar means the end of the
// loop. Phrase steps are relative to the bar's chord, so the same phrase moves along with the
// harmony.
void Melody(Loop& l, const Key& k, const std::vector<int>& chords, const Phrase& a, const Phrase& b, int octave, float gain,
            Voice v, int firstBar = 0, int lastBar = -1)
{
    if (lastBar < 0) lastBar = l.bars;
    for (int bar = firstBar; bar < lastBar; ++bar) {
        const Phrase& p = bar % 4 == 3 ? b : a;
        const int chord = chords[static_cast<size_t>(bar) % chords.size()];
        for (size_t i = 0; i < p.onsets.size(); ++i) {
            int step = p.steps[i];
            if (p.onsets[i] == 0.0) step -= step % 2; // strong beats sit on chord tones
            // Stopping at 0.9 of the length leaves a small gap between notes.
            l.Play(bar, p.onsets[i], p.lengths[i] * 0.9, k.Pitch(chord + step, octave), gain, v);
        }
    }
}

// ---- the tracks

// the title: warm and open, plucked harp over a pad, a bell tune, brushed drums
std::vector<float> MainMusic()
{
    // 80 beats at 100 bpm make 48 s. The chord list has 8 entries, so bar 19 falls on entry 3,
    // degree 4, which leads back to the tonic of bar 0.
    Loop l(100, 4, 20);
    const Key k{60, false}; // C major
    const std::vector<int> chords{0, 5, 3, 4, 0, 5, 1, 4};
    Rng rng{11};
    // The draws happen in this order, so swapping a and b would change both phrases.
    const Phrase a = MakePhrase(rng, 4, 0.5, 5), b = MakePhrase(rng, 4, 0.5, 3);
    for (int bar = 0; bar < l.bars; ++bar) {
        const int c = chords[static_cast<size_t>(bar) % chords.size()];
        l.Chord(bar, 0, 4, k, c, -1, 0.05f, Voice::Pad);
        // Climbs root, third, fifth, seventh twice a bar: 60, 64, 67, 71 over the first chord.
        for (int e = 0; e < 8; ++e) l.Play(bar, e * 0.5, 0.5, k.Pitch(c + (e % 4) * 2 % 7, 0), 0.16f, Voice::Pluck);
        l.Play(bar, 0, 1.5, k.Pitch(c, -2), 0.3f, Voice::Bass);
        l.Play(bar, 2, 1.5, k.Pitch(c + 4, -2), 0.25f, Voice::Bass);
        // Drums and the tune both wait until bar 4, so each pass of the loop opens with four
        // quieter bars.
        if (bar >= 4) {
            l.Drum(bar, 0, 0.5f, Drum::Kick);
            l.Drum(bar, 2.5, 0.3f, Drum::Kick);
            for (int e = 1; e < 8; e += 2) l.Drum(bar, e * 0.5, 0.12f, Drum::Shaker);
        }
    }
    Melody(l, k, chords, a, b, 1, 0.16f, Voice::Bell, 4, 20);
    return l.Finish(0.36f, 0.35f, 0.25f);
}

// Major Mittens: a brisk military march in B flat, brass and a snare that rolls
std::vector<float> Mittens()
{
    Loop l(116, 4, 20);
    const Key k{58, false};
    const std::vector<int> chords{0, 3, 4, 0, 0, 3, 4, 4};
    Rng rng{23};
    const Phrase a = MakePhrase(rng, 4, 0.5, 6), b = MakePhrase(rng, 4, 1.0, 3);
    for (int bar = 0; bar < l.bars; ++bar) {
        const int c = chords[static_cast<size_t>(bar) % chords.size()];
        // Alternates the chord's root with the fifth above it.
        for (int q = 0; q < 4; ++q) l.Play(bar, q, 0.7, k.Pitch(c + (q % 2 ? 4 : 0), -2), 0.35f, Voice::Bass); // the tuba
        l.Chord(bar, 1, 0.4, k, c, 0, 0.07f, Voice::Brass);
        l.Chord(bar, 3, 0.4, k, c, 0, 0.07f, Voice::Brass);
        l.Drum(bar, 0, 0.5f, Drum::Kick);
        l.Drum(bar, 2, 0.45f, Drum::Kick);
        l.Drum(bar, 1, 0.35f, Drum::Snare);
        l.Drum(bar, 3, 0.35f, Drum::Snare);
        // Every fourth bar the roll climbs in gain from 0.12 to 0.33 over the last two beats, on
        // top of the regular snare; the other bars get two light off-beat taps.
        if (bar % 4 == 3)
            for (int s = 0; s < 8; ++s) l.Drum(bar, 2 + s * 0.25, 0.12f + 0.03f * static_cast<float>(s), Drum::Snare); // the roll
        else
            for (double e : {1.5, 3.5}) l.Drum(bar, e, 0.15f, Drum::Snare);
    }
    Melody(l, k, chords, a, b, 1, 0.17f, Voice::Brass, 2, 20);
    return l.Finish(0.25f, 0.2f, 0.12f);
}

// Private Princess: a waltz in F on a music box and harp, light and twirling
std::vector<float> Princess()
{
    // Three beats to the bar, so grain 0.5 below gives MakePhrase 6 slots and grain 1.0 gives 3.
    Loop l(138, 3, 32);
    const Key k{65, false};
    const std::vector<int> chords{0, 0, 3, 4, 0, 5, 1, 4};
    Rng rng{37};
    const Phrase a = MakePhrase(rng, 3, 0.5, 4), b = MakePhrase(rng, 3, 1.0, 2);
    for (int bar = 0; bar < l.bars; ++bar) {
        const int c = chords[static_cast<size_t>(bar) % chords.size()];
        l.Play(bar, 0, 1, k.Pitch(c, -2), 0.3f, Voice::Pluck); // oom
        l.Chord(bar, 1, 0.8, k, c, -1, 0.08f, Voice::Pluck);   // pah
        l.Chord(bar, 2, 0.8, k, c, -1, 0.07f, Voice::Pluck);   // pah
        // Six beats span two bars, so a pad is started only on even bars.
        if (bar % 2 == 0) l.Chord(bar, 0, 6, k, c, 0, 0.03f, Voice::Pad);
    }
    Melody(l, k, chords, a, b, 1, 0.2f, Voice::Bell, 0, 32);
    // The phrases are swapped for the second voice: in most bars the flute plays the sparse
    // two-note phrase under the bell's four, and they change roles every fourth bar.
    Melody(l, k, chords, b, a, 0, 0.08f, Voice::Flute, 16, 32);
    return l.Finish(0.33f, 0.4f, 0.3f);
}

// Special Ops Oscar: a spy theme in A minor, walking bass, muted plucks, a square lead
std::vector<float> Oscar()
{
    Loop l(124, 4, 24);
    const Key k{57, true};
    const std::vector<int> chords{0, 0, 5, 4, 0, 0, 3, 4};
    Rng rng{41};
    const Phrase a = MakePhrase(rng, 4, 0.5, 5), b = MakePhrase(rng, 4, 0.25, 6);
    for (int bar = 0; bar < l.bars; ++bar) {
        const int c = chords[static_cast<size_t>(bar) % chords.size()];
        // Root, third, fifth and seventh of the chord, one per beat: 33, 36, 40, 43 in the first
        // bar.
        const int walk[4] = {0, 2, 4, 6};
        for (int q = 0; q < 4; ++q) l.Play(bar, q, 0.45, k.Pitch(c + walk[q], -2), 0.38f, Voice::Bass);
        // 0.2 beats last about 0.1 s here, short enough for Pluck to choose its faster damping,
        // which gives the muted sound.
        for (double e : {0.5, 1.5, 2.5, 3.5}) l.Chord(bar, e, 0.2, k, c, -1, 0.06f, Voice::Pluck);
        l.Drum(bar, 0, 0.45f, Drum::Kick);
        l.Drum(bar, 2.75, 0.3f, Drum::Kick);
        // The off-beat hats are the louder ones.
        for (int s = 0; s < 8; ++s) l.Drum(bar, s * 0.5, s % 2 ? 0.12f : 0.07f, Drum::Hat);
        l.Drum(bar, 1, 0.25f, Drum::Snare);
        l.Drum(bar, 3, 0.25f, Drum::Snare);
    }
    Melody(l, k, chords, a, b, 0, 0.11f, Voice::Square, 4, 24);
    return l.Finish(0.24f, 0.3f, 0.2f);
}

// Captain Cuddles (and Luna's tutorial): a slow, cosy lullaby in G on flute and pizzicato
std::vector<float> Cuddles()
{
    Loop l(84, 4, 16);
    const Key k{67, false};
    const std::vector<int> chords{0, 3, 0, 4, 5, 3, 1, 4};
    Rng rng{53};
    const Phrase a = MakePhrase(rng, 4, 1.0, 3), b = MakePhrase(rng, 4, 0.5, 4);
    for (int bar = 0; bar < l.bars; ++bar) {
        const int c = chords[static_cast<size_t>(bar) % chords.size()];
        l.Chord(bar, 0, 4, k, c, -1, 0.05f, Voice::Pad);
        // Root low, then fifth, root and third an octave higher: 43, 62, 55, 59 on the first
        // chord.
        for (int q = 0; q < 4; ++q)
            l.Play(bar, q, 0.3, k.Pitch(c + (q == 1 ? 4 : q == 3 ? 2 : 0), q ? -1 : -2), 0.18f, Voice::Pluck);
    }
    Melody(l, k, chords, a, b, 0, 0.2f, Voice::Flute, 0, 16);
    return l.Finish(0.42f, 0.45f, 0.3f);
}

// Sergeant Snowball: icy and sparse in E minor, glockenspiel sparkles over a cold pad
std::vector<float> Snowball()
{
    Loop l(96, 4, 20);
    const Key k{64, true};
    const std::vector<int> chords{0, 5, 2, 6, 0, 5, 3, 4};
    Rng rng{67};
    const Phrase a = MakePhrase(rng, 4, 0.5, 4), b = MakePhrase(rng, 4, 0.25, 5);
    for (int bar = 0; bar < l.bars; ++bar) {
        const int c = chords[static_cast<size_t>(bar) % chords.size()];
        l.Chord(bar, 0, 4, k, c, -1, 0.06f, Voice::Pad);
        l.Play(bar, 0, 3.5, k.Pitch(c, -2), 0.3f, Voice::Bass);
        // The test scatters the sparkles: eighths 0, 2, 5 and 7 in bar 0, then 0, 3 and 5 in bar
        // 1. The pattern repeats every 5 bars, which divides the 20-bar loop evenly, so it also
        // runs on across the loop point.
        for (int e = 0; e < 8; ++e)
            if ((e * 3 + bar) % 5 < 2) l.Play(bar, e * 0.5, 0.25, k.Pitch(c + 2 * (e % 3), 2), 0.07f, Voice::Bell);
        if (bar >= 4) {
            l.Drum(bar, 0, 0.3f, Drum::Kick);
            l.Drum(bar, 2, 0.2f, Drum::Snare);
        }
    }
    Melody(l, k, chords, a, b, 1, 0.13f, Voice::Bell, 4, 20);
    return l.Finish(0.45f, 0.5f, 0.35f);
}

// Commander Catrat: the last boss in D minor, fast, a driving octave bass, brass stabs and toms
std::vector<float> Catrat()
{
    Loop l(144, 4, 28);
    const Key k{50, true};
    const std::vector<int> chords{0, 0, 5, 6, 0, 0, 3, 4};
    Rng rng{79};
    const Phrase a = MakePhrase(rng, 4, 0.5, 6), b = MakePhrase(rng, 4, 0.5, 8);
    for (int bar = 0; bar < l.bars; ++bar) {
        const int c = chords[static_cast<size_t>(bar) % chords.size()];
        // Jumps between two octaves on every eighth note, 26 and 38 on the first chord.
        for (int e = 0; e < 8; ++e) l.Play(bar, e * 0.5, 0.4, k.Pitch(c, e % 2 ? -1 : -2), 0.3f, Voice::SynthBass);
        l.Chord(bar, 0, 0.3, k, c, 0, 0.09f, Voice::Brass);
        l.Chord(bar, 1.5, 0.3, k, c, 0, 0.08f, Voice::Brass);
        l.Drum(bar, 0, 0.55f, Drum::Kick);
        l.Drum(bar, 1.5, 0.4f, Drum::Kick);
        l.Drum(bar, 2, 0.5f, Drum::Kick);
        l.Drum(bar, 1, 0.35f, Drum::Snare);
        l.Drum(bar, 3, 0.35f, Drum::Snare);
        for (int s = 0; s < 8; ++s) l.Drum(bar, s * 0.5, 0.08f, Drum::Hat);
        // Four tom hits fill the last beat of every fourth bar, the same bars in which Melody
        // switches to its second phrase.
        if (bar % 4 == 3)
            for (int t = 0; t < 4; ++t) l.Drum(bar, 3 + t * 0.25, 0.3f, Drum::Tom);
    }
    Melody(l, k, chords, a, b, 1, 0.12f, Voice::Square, 4, 28);
    return l.Finish(0.21f, 0.25f, 0.15f);
}

} // namespace

const std::vector<MusicTrack>& Tracks::All()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The entries name the track functions without calling them, so building the list
    // renders no music.
    static const std::vector<MusicTrack> all{
        {"MainMusic", MainMusic}, {"Mittens", Mittens},   {"Princess", Princess}, {"Oscar", Oscar},
        {"Cuddles", Cuddles},     {"Snowball", Snowball}, {"Catrat", Catrat},
    };
    return all;
}
