// The sound effects: mono 22050 Hz, the format of the game's primary buffer, so they can be
// placed in 3D.
#include "sounds/Effects.h"

#include <algorithm>

#include "sounds/Voices.h"
#include "sounds/Writers.h"

namespace effects {

namespace {

using synth::Mix;
using synth::NoteHz;
using voices::Bell;
using voices::Blip;
using voices::Knock;
using voices::Pad;
using voices::Pluck;

constexpr int kRate = 22050;

Mix Move() {
  Mix m(kRate, 1, 0.3, false);
  Knock(m, 0.0, 1.0);
  m.Normalize(0.8);
  return m;
}

Mix Capture() {
  Mix m(kRate, 1, 0.8, false);
  Knock(m, 0.0, 1.0, 1.0, 11);
  Knock(m, 0.08, 0.6, 1.25, 12);  // the taken piece knocked aside
  Pluck(m, 0.12, NoteHz(76), 0.6, 0.35);
  Pluck(m, 0.22, NoteHz(71), 0.55, 0.3);
  m.Normalize(0.8);
  return m;
}

Mix Crown() {
  Mix m(kRate, 1, 1.6, false);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Bell(m, 0.09 * i, NoteHz(notes[i]), 1.2, 0.5);
  Bell(m, 0.4, NoteHz(88), 1.2, 0.25);
  Pad(m, 0.3, NoteHz(60), 0.5, 0.15);
  m.Normalize(0.8);
  return m;
}

Mix Click() {
  Mix m(kRate, 1, 0.05, false);
  Knock(m, 0.0, 0.4, 3.0, 21);
  Blip(m, 0.0, 2200, 0.03, 0.4);
  m.Normalize(0.55);
  return m;
}

Mix Hover() {
  Mix m(kRate, 1, 0.09, false);
  Blip(m, 0.0, 1568, 0.08, 1.0);
  m.Normalize(0.3);
  return m;
}

Mix Win() {
  Mix m(kRate, 1, 2.4, false);
  const int run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) Pluck(m, 0.12 * i, NoteHz(run[i]), 0.8, 0.45);
  const int chord[] = {72, 76, 79, 84};
  for (int n : chord) Bell(m, 0.5, NoteHz(n), 1.8, 0.3);
  Pad(m, 0.45, NoteHz(48), 1.0, 0.25);
  Pad(m, 0.45, NoteHz(55), 1.0, 0.15);
  m.Normalize(0.8);
  return m;
}

Mix Lose() {
  Mix m(kRate, 1, 2.6, false);
  const int fall[] = {69, 67, 65, 62};
  for (int i = 0; i < 4; ++i) Pluck(m, 0.28 * i, NoteHz(fall[i]), 1.0, 0.45);
  Pad(m, 1.0, NoteHz(50), 0.9, 0.25);
  Pad(m, 1.0, NoteHz(53), 0.9, 0.18);
  Pad(m, 1.0, NoteHz(57), 0.9, 0.15);
  m.Normalize(0.75);
  return m;
}

Mix Draw() {
  Mix m(kRate, 1, 2.0, false);
  // A suspended chord that settles on an open fifth: neither bright nor sad.
  const int sus[] = {67, 72, 74};
  for (int n : sus) Bell(m, 0.0, NoteHz(n), 0.9, 0.35);
  const int open[] = {67, 74, 79};
  for (int n : open) Bell(m, 0.55, NoteHz(n), 1.3, 0.35);
  Pad(m, 0.5, NoteHz(55), 0.7, 0.2);
  m.Normalize(0.7);
  return m;
}

}  // namespace

bool WriteAll(const std::string& folder) {
  struct Item {
    const char* name;
    Mix (*make)();
  };
  const Item items[] = {{"move.wav", Move}, {"capture.wav", Capture}, {"crown.wav", Crown},
                        {"click.wav", Click}, {"hover.wav", Hover},    {"win.wav", Win},
                        {"lose.wav", Lose},   {"draw.wav", Draw}};
  for (const Item& item : items) {
    Mix mix = item.make();
    // A few milliseconds of fade, so a voice that rings past the end never stops with a click.
    size_t n = mix.Frames(), fade = std::min<size_t>(n, (size_t)(0.005 * kRate));
    for (size_t i = 0; i < fade; ++i) mix.samples[n - 1 - i] *= (float)i / fade;
    if (!writers::WriteWav(folder + "/" + item.name, mix)) return false;
  }
  return true;
}

}  // namespace effects
