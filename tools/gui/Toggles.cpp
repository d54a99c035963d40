// Check boxes and radio boxes, checked and unchecked in each of the four states: an ivory well in
// a brass rim, marked by a red lacquer tick or by a red draughtsman. An unchecked box under the
// mouse shows a faint mark, so it is plain what a click will do.
#include <string>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"

namespace gui {

namespace {

using style::State;

constexpr float kSize = 32;

// The ivory well, sunk into the rim; darker while pressed.
void Well(Canvas& canvas, const Sdf& well, State state) {
  Paint ivory = Linear({0, 4}, Scale(style::kIvory, 0.9f), {0, kSize - 4}, style::kIvory);
  if (state == State::Pressed) ivory = style::Brightened(ivory, 0.82f);
  if (state == State::Hover) ivory = style::Brightened(ivory, 1.05f);
  if (state == State::Disabled) ivory = style::Greyed(ivory);
  canvas.Fill(well, Beveled(ivory, well, -2.5f, 0.2f));
  style::InnerShadow(canvas, well, 2.5f, 1.5f, WithAlpha(style::kInk, 0.45f));
}

Rgba MarkColour(State state) {
  switch (state) {
    case State::Hover: return Mix(style::kRed, Hex(0xFF6040), 0.25f);
    case State::Pressed: return Scale(style::kRed, 0.8f);
    case State::Disabled: return Desaturate(style::kRed, 0.8f);
    default: return style::kRed;
  }
}

// A lacquered mark with a small shadow; faint is the ghost an unchecked box shows under the mouse.
void Mark(Canvas& canvas, const Sdf& mark, Rgba colour, bool faint, float bevel) {
  const Grid cover = canvas.Cover(mark);
  if (faint) {
    canvas.Fill(Scaled(cover, 0.22f), Solid(colour));
    return;
  }
  canvas.Shadow(cover, {0.4f, 1.0f}, 1.0f, WithAlpha(style::kInk, 0.5f));
  canvas.Fill(cover, Beveled(Solid(colour), mark, bevel, 0.9f, 20));
}

Image PaintToggle(bool radio, bool checked, State state) {
  Canvas canvas(kSize, kSize, style::kScale, 2);
  const Vec2 c = {kSize * 0.5f, kSize * 0.5f};
  const Sdf body = radio ? shape::Circle(c, 12.5f) : shape::RoundBox({3.5f, 3.5f}, {kSize - 3.5f, kSize - 3.5f}, 6);
  canvas.Shadow(canvas.Cover(body), {0, 0.9f}, 1.1f, style::kShadow);
  const float rim = 2.4f;
  style::BrassRim(canvas, body, rim, 3, kSize - 3, state == State::Hover ? 0.5f : 0);
  Well(canvas, shape::Grown(body, -rim), state);

  if (checked || state == State::Hover) {
    const bool faint = !checked;
    const float sink = state == State::Pressed ? 0.6f : 0;
    if (radio) {
      const Vec2 m = {c.x, c.y + sink};
      Mark(canvas, shape::Circle(m, 6.6f), MarkColour(state), faint, 2.4f);
      // The draughtsman's groove.
      if (!faint) canvas.Fill(shape::Outline(shape::Circle(m, 4.1f), 0.7f), Solid(WithAlpha(style::kInk, 0.35f)));
    } else {
      const Vec2 a = {9.5f, 16.5f + sink}, b = {14, 21 + sink}, e = {23, 10.5f + sink};
      Mark(canvas, shape::Union({shape::Capsule(a, b, 2.5f), shape::Capsule(b, e, 2.5f)}), MarkColour(state), faint,
           2.0f);
    }
  }
  if (state == State::Disabled) canvas.Fade(0.75f);
  return canvas.Finish();
}

void AddSet(Assets* out, const std::string& name, bool radio) {
  for (State s : style::kStates) {
    for (bool checked : {true, false}) {
      const std::string file = name + (checked ? "_on_" : "_off_") + style::StateName(s) + ".png";
      out->push_back({file, [=] { return PaintToggle(radio, checked, s); }});
    }
  }
}

}  // namespace

void AddToggles(Assets* out) {
  AddSet(out, "check", false);
  AddSet(out, "radio", true);
}

}  // namespace gui
