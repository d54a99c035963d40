// Small building blocks of the sound generator: envelopes, voices and a mixing buffer.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr double kTwoPi = 6.283185307179586;

inline double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A deterministic generator, so every build writes the same files.
struct Random {
  uint32_t state;
  explicit Random(uint32_t seed) : state(seed ? seed : 1) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  double Uniform() { return (Next() & 0xFFFFFF) / double(0x1000000); }  // [0, 1)
  double Signed() { return Uniform() * 2.0 - 1.0; }
};

// Attack, decay to a sustain level, and a release once the held time is over; t in seconds.
inline double Adsr(double t, double attack, double decay, double sustain, double held, double release) {
  auto level = [&](double u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < 0) return 0;
  if (t <= held) return level(t);
  double r = (t - held) / release;
  return r >= 1 ? 0.0 : level(held) * (1.0 - r) * (1.0 - r);
}

// A struck sound: short attack, exponential decay with time constant tau.
inline double Strike(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Interleaved stereo floats, optionally circular so tails wrap to the start of a loop.
struct Mix {
  int rate;
  int channels;
  bool circular;
  std::vector<float> samples;

  Mix(int rate_, int channels_, double seconds, bool circular_)
      : rate(rate_), channels(channels_), circular(circular_),
        samples((size_t)(seconds * rate_ + 0.5) * channels_, 0.0f) {}
  size_t Frames() const { return samples.size() / channels; }

  // Adds one frame at an absolute frame index; pan -1 left, +1 right (equal power).
  void Add(long frame, double value, double pan = 0.0) {
    size_t n = Frames();
    if (circular) {
      frame %= (long)n;
      if (frame < 0) frame += (long)n;
    } else if (frame < 0 || (size_t)frame >= n) {
      return;
    }
    if (channels == 1) {
      samples[(size_t)frame] += (float)value;
      return;
    }
    double a = (pan + 1.0) * 0.25 * 3.141592653589793;
    samples[(size_t)frame * 2] += (float)(value * std::cos(a));
    samples[(size_t)frame * 2 + 1] += (float)(value * std::sin(a));
  }

  // Scales so the loudest sample sits at peak.
  void Normalize(double peak) {
    float m = 0;
    for (float s : samples) m = std::fmax(m, std::fabs(s));
    if (m > 0)
      for (float& s : samples) s = (float)(s * peak / m);
  }
};

// A sine by recurrence (no sin() per sample): s[n+1] = 2cos(w) s[n] - s[n-1].
struct Osc {
  double k, s1, s2;
  Osc(double hz, int rate, double phase = 0.0) {
    double w = kTwoPi * hz / rate;
    k = 2.0 * std::cos(w);
    s1 = std::sin(phase - w);
    s2 = std::sin(phase - 2.0 * w);
  }
  double Next() {
    double s0 = k * s1 - s2;
    s2 = s1;
    s1 = s0;
    return s0;
  }
};

// An exponential decay with time constant tau, by repeated multiplication.
struct Decay {
  double level = 1.0, factor;
  Decay(double tau, int rate) : factor(std::exp(-1.0 / (tau * rate))) {}
  double Next() { return level *= factor; }
};

// A one-pole low-pass, for softening noise and bright voices.
struct LowPass {
  double a, y = 0;
  LowPass(double cutoffHz, int rate) : a(1.0 - std::exp(-kTwoPi * cutoffHz / rate)) {}
  double operator()(double x) { return y += a * (x - y); }
};

}  // namespace synth
