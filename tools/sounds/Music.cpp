// Two looping pieces. Each is rendered into a circular buffer whose length is a whole number of
// bars, so the tails of the last bar ring on into the first and the loop has no seam.
#include "sounds/Music.h"

#include <algorithm>
#include <vector>

#include "sounds/Voices.h"
#include "sounds/Writers.h"

namespace music {

namespace {

using synth::Mix;
using synth::NoteHz;

constexpr int kRate = 44100;

struct Chord {
  int notes[4];  // MIDI notes of the chord in the middle octave; notes[0] is the root
};

struct Piece {
  double bpm;
  int bars;
  std::vector<Chord> progression;
  int arpPerBar;  // 8: straight eighths, 12: triplets
  uint32_t seed;
  double melodyDensity;
};

// Feed-forward echoes crossing between the channels; exact on a circular buffer.
void Echo(Mix& mix, double delaySeconds) {
  const long n = (long)mix.Frames();
  const long d = (long)(delaySeconds * mix.rate);
  std::vector<float> dry = mix.samples;
  for (long i = 0; i < n; ++i) {
    long a = ((i - d) % n + n) % n, b = ((i - 2 * d) % n + n) % n;
    mix.samples[2 * i] += 0.28f * dry[2 * a + 1] + 0.12f * dry[2 * b];
    mix.samples[2 * i + 1] += 0.28f * dry[2 * a] + 0.12f * dry[2 * b + 1];
  }
}

Mix Render(const Piece& p) {
  const double beat = 60.0 / p.bpm, bar = 4 * beat;
  Mix mix(kRate, 2, bar * p.bars, true);
  synth::Random random(p.seed);
  int melody = p.progression[0].notes[0] + 12;
  for (int b = 0; b < p.bars; ++b) {
    const Chord& c = p.progression[(size_t)b % p.progression.size()];
    const double t0 = b * bar;
    const bool intro = b < 4, bridge = (b / 4) % 3 == 2;
    // Pad: the chord held over the bar.
    for (int k = 0; k < 3; ++k) voices::Pad(mix, t0, NoteHz(c.notes[k]), bar * 0.92, 0.045, -0.5 + 0.5 * k);
    // Bass: root on the first beat, fifth on the third.
    voices::Bass(mix, t0, NoteHz(c.notes[0] - 24), beat * 1.9, 0.32);
    voices::Bass(mix, t0 + 2 * beat, NoteHz(c.notes[2] - 24), beat * 1.9, 0.24);
    // Arpeggio over the chord, up an octave in the bridge.
    static const int pattern[] = {0, 1, 2, 3, 2, 1, 0, 2, 1, 3, 2, 1};
    for (int i = 0; i < p.arpPerBar; ++i) {
      int note = c.notes[pattern[i % 12] % 4] + (bridge ? 12 : 0);
      double t = t0 + i * bar / p.arpPerBar;
      double accent = (i % (p.arpPerBar / 4) == 0) ? 1.0 : 0.7;
      voices::Pluck(mix, t, NoteHz(note), 0.9, 0.07 * accent, (i % 2) ? 0.35 : -0.35);
    }
    if (intro) continue;
    // Melody: chord tones in the upper octave, moving by small steps.
    for (int slot = 0; slot < 4; ++slot) {
      if (random.Uniform() > p.melodyDensity && slot != 0) continue;
      int best = melody, bestScore = 1000;
      for (int k = 0; k < 4; ++k)
        for (int oct = 12; oct <= 24; oct += 12) {
          int cand = c.notes[k] + oct;
          int score = std::abs(cand - melody) + (int)(random.Uniform() * 5) + (cand == melody ? 3 : 0);
          if (cand < 67 || cand > 88) score += 20;
          if (score < bestScore) bestScore = score, best = cand;
        }
      melody = best;
      double t = t0 + slot * beat + (slot == 3 && random.Uniform() < 0.4 ? beat * 0.5 : 0.0);
      voices::Bell(mix, t, NoteHz(melody), beat * 2.2, 0.11, 0.15);
    }
  }
  Echo(mix, beat * 0.75);
  mix.Normalize(0.7);
  return mix;
}

Chord Major(int root) { return Chord{{root, root + 4, root + 7, root + 12}}; }
Chord Minor(int root) { return Chord{{root, root + 3, root + 7, root + 12}}; }
Chord Seventh(int root) { return Chord{{root, root + 4, root + 7, root + 10}}; }

}  // namespace

bool WriteAll(const std::string& folder) {
  // C major, unhurried: I vi IV V, then iii IV ii V.
  Piece first{90.0, 24, {Major(60), Minor(57), Major(53), Major(55), Minor(52), Major(53), Minor(50), Seventh(55)}, 8, 1234, 0.55};
  // A minor, in triplets: i VI III VII, then i v VI V.
  Piece second{76.0, 20, {Minor(57), Major(53), Major(60), Major(55), Minor(57), Minor(52), Major(53), Major(52)}, 12, 4321, 0.45};
  return writers::WriteOgg(folder + "/theme1.ogg", Render(first), 0.4f) &&
         writers::WriteFlac(folder + "/theme2.flac", Render(second));
}

}  // namespace music
