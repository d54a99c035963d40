// Buttons in their four states: lacquered mahogany in a brass rim, lifted off the screen by a
// soft shadow; the label is the screen's own text. The small square ones carry their sign.
#include <algorithm>
#include <functional>
#include <string>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"

namespace gui {

namespace {

using style::State;

// Draws a sign centred on the face into a coverage grid.
using Sign = std::function<Grid(const Canvas&, Vec2 centre)>;

Image PaintButton(float w, float h, State state, const Sign& sign) {
  Canvas canvas(w, h, style::kScale, 2);
  const bool pressed = state == State::Pressed;
  const float drop = pressed ? 1.5f : 0;  // a pressed button sits lower, its shadow tucked under it
  const float radius = std::min(10.0f, (h - 10) * 0.3f);
  // Room is left round the body for the glow and below it for the shadow, which fade out inside the image.
  const Sdf body = shape::RoundBox({4, 3.5f + drop}, {w - 4, h - 6.5f + drop}, radius);

  canvas.Shadow(canvas.Cover(body), {0, pressed ? 0.8f : 1.8f}, pressed ? 1.2f : 2.2f, style::kShadow);
  const float rim = 2.5f;
  style::BrassRim(canvas, body, rim, 3.5f + drop, h - 6.5f + drop, state == State::Hover ? 0.9f : 0);

  const Sdf face = shape::Grown(body, -rim);
  Paint wood = style::Wood(style::kMahogany, 17, 0.11f);
  switch (state) {
    case State::Normal: break;
    case State::Hover: wood = style::Brightened(wood, 1.22f); break;
    case State::Pressed: wood = style::Brightened(wood, 0.78f); break;
    case State::Disabled: wood = style::Greyed(wood); break;
  }
  canvas.Fill(face, Beveled(wood, face, pressed ? -3.0f : 5.0f, 0.35f));
  if (pressed) {
    style::InnerShadow(canvas, face, 3, 2, WithAlpha(style::kInk, 0.55f));
  } else {
    style::Lacquer(canvas, shape::Grown(face, -1.5f), 3.5f + rim, (h - 6.5f) * 0.5f,
                   state == State::Hover ? 0.3f : 0.2f);
  }
  if (sign) {
    const Rgba ivory = state == State::Disabled
                           ? Desaturate(style::kIvoryShade, 0.6f)
                           : (state == State::Hover ? Mix(style::kIvory, style::kGold, 0.25f) : style::kIvory);
    style::Emboss(canvas, sign(canvas, {w * 0.5f, (h - 3) * 0.5f + drop}), ivory, 1.0f);
  }
  if (state == State::Disabled) canvas.Fade(0.8f);
  return canvas.Finish();
}

Grid MinusSign(const Canvas& c, Vec2 m) { return c.Cover(shape::Capsule({m.x - 7, m.y}, {m.x + 7, m.y}, 2.3f)); }

Grid PlusSign(const Canvas& c, Vec2 m) {
  return c.Cover(shape::Union(
      {shape::Capsule({m.x - 7, m.y}, {m.x + 7, m.y}, 2.3f), shape::Capsule({m.x, m.y - 7}, {m.x, m.y + 7}, 2.3f)}));
}

// A rounded triangle pointing left (dir -1) or right (dir 1).
Grid Arrow(const Canvas& c, Vec2 m, float dir) {
  const float x0 = m.x - dir * 6, x1 = m.x + dir * 5.5f;
  return c.Cover(shape::Grown(shape::Polygon({{x1, m.y}, {x0, m.y - 7.5f}, {x0, m.y + 7.5f}}), 1.2f));
}

void AddSet(Assets* out, const std::string& name, float w, float h, Sign sign) {
  for (State s : style::kStates)
    out->push_back({name + "_" + style::StateName(s) + ".png", [=] { return PaintButton(w, h, s, sign); }});
}

}  // namespace

void AddButtons(Assets* out) {
  AddSet(out, "button", 240, 48, nullptr);
  AddSet(out, "button_small", 160, 40, nullptr);
  AddSet(out, "button_square", 40, 40, nullptr);
  AddSet(out, "button_minus", 40, 40, MinusSign);
  AddSet(out, "button_plus", 40, 40, PlusSign);
  AddSet(out, "button_left", 40, 40, [](const Canvas& c, Vec2 m) { return Arrow(c, m, -1); });
  AddSet(out, "button_right", 40, 40, [](const Canvas& c, Vec2 m) { return Arrow(c, m, 1); });
}

}  // namespace gui
