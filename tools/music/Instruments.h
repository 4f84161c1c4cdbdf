#pragma once
// The voices the game's music is played on, each a small synthesiser that adds one note into a
// buffer: plucked strings (Karplus-Strong), FM bells, detuned-saw pads, brass and square leads,
// a breathy flute, basses and a drum kit. Every voice is deterministic: same note, same samples.
#include <cstdint>
#include <vector>

namespace Instruments {

constexpr int Rate = 44100;

enum class Voice : int32_t {
    Pluck,     // a plucked string: harp, guitar, pizzicato
    Bell,      // an FM bell: music box, glockenspiel
    Pad,       // three detuned saws, softened: held chords
    Brass,     // a saw whose filter opens at the attack
    Square,    // a square lead with vibrato
    Flute,     // a sine with breath and vibrato
    Bass,      // a round triangle bass
    SynthBass, // a darker saw bass
};

enum class Drum : int32_t { Kick, Snare, Hat, Tom, Shaker };

[[nodiscard]] double Midi(int note); // frequency in Hz

// Adds one note starting at sample `at` (seconds of sound: `length`, plus the voice's own release).
void Note(std::vector<float>& out, double at, double length, int midiNote, float gain, Voice voice, uint32_t seed);
void Hit(std::vector<float>& out, double at, float gain, Drum drum, uint32_t seed);

// A feedback echo over the whole buffer (linear, so a wrapped loop stays seamless).
void Echo(std::vector<float>& out, double delaySeconds, float feedback, float mix);

} // namespace Instruments
