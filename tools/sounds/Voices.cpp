/*
 * Renders notes into a mix one sample at a time, after turning times in seconds into frame
 * numbers. Bell, Pluck, Bass and Blip fill a fresh Partials for each note and hand it to Play,
 * which adds the attack and the closing fade. Knock and Pad run loops of their own, because their
 * pitch sweep and sustained envelope don't fit that scheme.
 */
#include "sounds/Voices.h"

#include <algorithm>

namespace voices {

using synth::Decay;
using synth::kTwoPi;
using synth::Osc;

namespace {

long FrameOf(const synth::Mix& mix, double t) { return (long)std::lround(t * mix.rate); }

// Partials with their own levels and decays, a short linear attack, and a fade to silence at
// the very end so nothing is cut off.
struct Partials {
  std::vector<Osc> osc;
  std::vector<Decay> decay;
  std::vector<double> level;
  void Add(double hz, int rate, double lvl, double tau, double phase = 0.0) {
    // Tones near or above half the sample rate would alias, so they are dropped: at 44100 the
    // cutoff is 19845 Hz. Returning before the first push keeps the three vectors equally long,
    // which Next relies on.
    if (hz >= rate * 0.45) return;
    osc.emplace_back(hz, rate, phase);
    decay.emplace_back(tau, rate);
    level.push_back(lvl);
  }
  double Next() {
    double v = 0;
    for (size_t k = 0; k < osc.size(); ++k) v += level[k] * osc[k].Next() * decay[k].Next();
    return v;
  }
};

void Play(synth::Mix& mix, double start, double seconds, double attack, double amp, double pan, Partials& p) {
  // The minimum of one frame, here and for the attack, keeps the divisions below from dividing by
  // zero.
  long first = FrameOf(mix, start), n = std::max(1L, FrameOf(mix, seconds));
  long a = std::max(1L, FrameOf(mix, attack));
  for (long i = 0; i < n; ++i) {
    // The closing ramp spans the whole note, on top of each partial's own decay. With a = 88 and n
    // = 44100, frame 44 gets 0.5 * 0.999.
    double env = (i < a ? (double)i / a : 1.0) * (1.0 - (double)i / n);
    mix.Add(first + i, amp * env * p.Next(), pan);
  }
}

}  // namespace

void Bell(synth::Mix& mix, double start, double hz, double seconds, double amp, double pan) {
  static const double ratio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  static const double level[] = {1.0, 0.45, 0.3, 0.12, 0.08};
  Partials p;
  // For a one second bell the decay times run 0.5, 0.22, 0.14, 0.11 and 0.08.
  for (int k = 0; k < 5; ++k) p.Add(hz * ratio[k], mix.rate, level[k], seconds / (2.0 + 2.5 * k));
  Play(mix, start, seconds, 0.002, amp, pan, p);
}

void Pluck(synth::Mix& mix, double start, double hz, double seconds, double amp, double pan) {
  Partials p;
  for (int k = 1; k <= 6; ++k) p.Add(hz * k, mix.rate, 1.0 / std::pow(k, 1.4), seconds / (1.0 + 0.9 * k));
  Play(mix, start, seconds, 0.004, amp, pan, p);
}

void Knock(synth::Mix& mix, double start, double amp, double pitch, uint32_t seed) {
  synth::Random random(seed);
  synth::LowPass soft(2500.0 * pitch, mix.rate);
  long first = FrameOf(mix, start), n = FrameOf(mix, 0.25);
  double phase = 0, body = 0;
  for (long i = 0; i < n; ++i) {
    double t = (double)i / mix.rate;
    double thumpHz = (95.0 + 140.0 * std::exp(-t / 0.015)) * pitch;
    // The pitch falls from 235 to 95 Hz (times pitch), so phase is summed step by step;
    // multiplying the current frequency by t would bend the sweep.
    phase += kTwoPi * thumpHz / mix.rate;
    body += kTwoPi * 610.0 * pitch / mix.rate;
    double v = 0.8 * std::sin(phase) * synth::Strike(t, 0.001, 0.045);
    v += 0.35 * std::sin(body) * synth::Strike(t, 0.0005, 0.02);
    v += 0.5 * soft(random.Signed()) * synth::Strike(t, 0.0003, 0.006);
    v *= 1.0 - (double)i / n;
    mix.Add(first + i, amp * v);
  }
}

void Pad(synth::Mix& mix, double start, double hz, double seconds, double amp, double pan) {
  const double attack = std::min(0.8, seconds * 0.3), release = 1.2;
  // The release is added to the length, so a pad sounds 1.2 seconds past its nominal end.
  long first = FrameOf(mix, start), n = FrameOf(mix, seconds + release);
  std::vector<Osc> osc;
  std::vector<double> weight;
  for (int k = 1; k <= 4; ++k) {
    osc.emplace_back(hz * k, mix.rate);
    // Each harmonic pushes two oscillators and then two weights, so index k matches in both
    // vectors. At 440 Hz the pair beats about 1.3 times a second.
    osc.emplace_back(hz * 1.003 * k, mix.rate, 0.7 * k);
    weight.push_back(1.0 / (k * k));
    weight.push_back(1.0 / (k * k));
  }
  Osc shimmer(0.23, mix.rate, 1.0);
  for (long i = 0; i < n; ++i) {
    double t = (double)i / mix.rate, v = 0;
    for (size_t k = 0; k < osc.size(); ++k) v += weight[k] * osc[k].Next();
    double env = synth::Adsr(t, attack, 0.5, 0.8, seconds, release);
    mix.Add(first + i, amp * 0.5 * v * env * (1.0 + 0.08 * shimmer.Next()), pan);
  }
}

void Bass(synth::Mix& mix, double start, double hz, double seconds, double amp) {
  Partials p;
  p.Add(hz, mix.rate, 1.0, seconds * 0.5);
  p.Add(2 * hz, mix.rate, 0.25, seconds * 0.35);
  Play(mix, start, seconds, 0.01, amp, 0.0, p);
}

void Blip(synth::Mix& mix, double start, double hz, double seconds, double amp, double pan) {
  Partials p;
  p.Add(hz, mix.rate, 1.0, seconds / 4);
  p.Add(1.5 * hz, mix.rate, 0.3, seconds / 4);
  Play(mix, start, seconds, 0.003, amp, pan, p);
}

}  // namespace voices
