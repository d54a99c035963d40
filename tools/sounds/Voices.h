// The instruments the effects and the music are played on.
#pragma once

#include "sounds/Synth.h"

namespace voices {

// A small bell: slightly inharmonic partials, the higher ones dying first.
void Bell(synth::Mix& mix, double start, double hz, double seconds, double amp, double pan = 0);
// A plucked string: harmonics with a bright, quickly softening attack.
void Pluck(synth::Mix& mix, double start, double hz, double seconds, double amp, double pan = 0);
// A wooden piece set down on a wooden board: a falling thump, a body resonance and a tap.
void Knock(synth::Mix& mix, double start, double amp, double pitch = 1.0, uint32_t seed = 7);
// A soft sustained chord voice: two slightly detuned tones with gentle harmonics.
void Pad(synth::Mix& mix, double start, double hz, double seconds, double amp, double pan = 0);
// A round bass: sine with a little second harmonic.
void Bass(synth::Mix& mix, double start, double hz, double seconds, double amp);
// A short, soft sine blip.
void Blip(synth::Mix& mix, double start, double hz, double seconds, double amp, double pan = 0);

}  // namespace voices
