// The screens' icons: ivory signs with a dark outline and a soft shadow, readable on the wooden
// buttons and on the baize alike, each built from a few shapes.
#include <cmath>
#include <string>
#include <vector>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"
#include "gui/Text.h"

namespace gui {

namespace {

// The signs below are laid out in this 32 by 32 square with y growing downwards, and PaintIcon
// turns these units into pixels through style::kScale.
constexpr float kSize = 32;
constexpr Vec2 kCentre = {kSize * 0.5f, kSize * 0.5f};

using shape::Arc;
using shape::Capsule;
using shape::Circle;
using shape::Ellipse;
using shape::Grown;
using shape::Intersect;
using shape::Outline;
using shape::Polygon;
using shape::RoundBox;
using shape::Subtract;
using shape::Union;

// Shared by Sound and Mute, which draw their marks to the right of it. The cone ends at 15.5 plus
// 0.8 of growth, so x beyond about 16.3 is free for them.
Sdf Speaker() {
  return Union(
      {RoundBox({4, 12}, {10, 20}, 1.2f), Grown(Polygon({{8, 12.5f}, {15.5f, 6}, {15.5f, 26}, {8, 19.5f}}), 0.8f)});
}

Sdf Sound() {
  return Union({Speaker(), Arc({15, 16}, 5.5f, -0.8f, 0.8f, 2.4f), Arc({15, 16}, 10.5f, -0.85f, 0.85f, 2.4f)});
}

Sdf Mute() {
  return Union(
      {Speaker(), Capsule({19.5f, 11.5f}, {27.5f, 20.5f}, 1.4f), Capsule({19.5f, 20.5f}, {27.5f, 11.5f}, 1.4f)});
}

Sdf Music() {
  // Each note head is tilted about its own centre, so the turn does not move it away from its
  // stem.
  const Sdf head1 = shape::Turned(Ellipse({9.5f, 24}, {4.2f, 3.1f}), {9.5f, 24}, -0.4f);
  const Sdf head2 = shape::Turned(Ellipse({23, 21}, {4.2f, 3.1f}), {23, 21}, -0.4f);
  // The stems stand 3.4 right of the head centres, inside the 4.2 half width, and their tops at y
  // 8 and 5 end within the slanted beam, so no gap shows at either joint.
  const Sdf stems = Union({Capsule({12.9f, 23}, {12.9f, 8}, 1.1f), Capsule({26.4f, 20}, {26.4f, 5}, 1.1f)});
  const Sdf beam = Polygon({{11.8f, 6.5f}, {27.5f, 3.2f}, {27.5f, 8.2f}, {11.8f, 11.5f}});
  return Union({head1, head2, stems, beam});
}

Sdf Chat() {
  const Sdf bubble = Union({RoundBox({3, 5}, {29, 22}, 6), Polygon({{8, 20}, {15, 20}, {7, 28.5f}})});
  // The three dots are cut out rather than painted, so whatever lies behind the icon shows through
  // them.
  return Subtract(bubble, Union({Circle({10, 13.5f}, 2), Circle({16, 13.5f}, 2), Circle({22, 13.5f}, 2)}));
}

// Two sleeves meeting in a clasp, the fingers of one hand wrapped over the other.
Sdf Handshake() {
  const Sdf sleeves = Union({shape::Turned(RoundBox({2.5f, 14.5f}, {11, 23.5f}, 1.2f), {5, 19}, 0.35f),
                             shape::Turned(RoundBox({21, 14.5f}, {29.5f, 23.5f}, 1.2f), {27, 19}, -0.35f)});
  // Hands and fingers must keep the same pivot and angle, or the finger grooves would slide off
  // the clasp.
  const Sdf hands = shape::Turned(Union({RoundBox({9, 13}, {23, 22.5f}, 4), RoundBox({14.5f, 9.5f}, {21, 14}, 2.2f)}),
                                  {16, 17}, -0.22f);
  const Sdf fingers =
      shape::Turned(Union({Capsule({11.8f, 15.5f}, {13.2f, 22}, 0.6f), Capsule({15, 15}, {16.4f, 22}, 0.6f),
                           Capsule({18.2f, 15}, {19.6f, 22}, 0.6f), Capsule({13.5f, 14.6f}, {21.5f, 14.6f}, 0.6f)}),
                    {16, 17}, -0.22f);
  // The fingers become grooves in the hands, and the sleeves are cut back by the hands grown 0.8,
  // which leaves a thin gap between cuff and clasp.
  return Union({Subtract(hands, fingers), Subtract(sleeves, Grown(hands, 0.8f))});
}

Sdf Flag() {
  const Sdf pole = Capsule({7, 4}, {7, 27}, 1.4f);
  // The outline runs along the top edge left to right and then back along the bottom, so the 18
  // points form one loop that does not cross itself. Both edges use the same sine, about one full
  // wave, so the cloth stays 12 units high throughout.
  std::vector<Vec2> cloth;
  for (int i = 0; i <= 8; ++i) {
    const float x = 8 + 18.5f * float(i) / 8;
    cloth.push_back({x, 5 + 1.8f * std::sin(float(i) * 0.8f)});
  }
  for (int i = 8; i >= 0; --i) {
    const float x = 8 + 18.5f * float(i) / 8;
    cloth.push_back({x, 17 + 1.8f * std::sin(float(i) * 0.8f)});
  }
  return Union({pole, Grown(Polygon(cloth), 0.6f), Circle({7, 4}, 2)});
}

// An arrow pointing right (dir 1) or left (dir -1).
Sdf Arrow(float dir) {
  // Mirrors x about the centre when dir is -1: the tip at 27.5 becomes 16 - 11.5 = 4.5. Any size
  // other than 1 would also stretch the arrow.
  auto x = [dir](float v) { return kCentre.x + dir * (v - kCentre.x); };
  return Union({Capsule({x(6), 16}, {x(20), 16}, 2.6f), Grown(Polygon({{x(27.5f), 16}, {x(17), 6}, {x(17), 26}}), 1)});
}

Sdf Computer() {
  const Sdf screen = RoundBox({3, 4}, {29, 22}, 2.5f);
  return Union({Subtract(screen, RoundBox({6, 7}, {26, 19}, 1)), RoundBox({14, 21}, {18, 26}, 0),
                RoundBox({9, 25.5f}, {23, 28.5f}, 1.5f)});
}

Sdf Person(Vec2 at, float k) {
  const Sdf head = Circle({at.x, at.y - 7 * k}, 4.6f * k);
  // The box keeps just the upper half of the ellipse, giving round shoulders with a flat base. For
  // k = 1 and at.y = 18 the body spans y 18.5 to 27; the 100s merely keep the sides unclipped.
  const Sdf body = Intersect(Ellipse({at.x, at.y + 9 * k}, {8.5f * k, 8.5f * k}),
                             RoundBox({-100, at.y + 0.5f * k}, {100, at.y + 9 * k}, 0));
  return Union({head, body});
}

Sdf Players() {
  const Sdf back = Person({21, 15}, 0.85f);
  const Sdf front = Person({12, 18}, 1);
  // A gap around the one in front keeps the two apart.
  return Union({Subtract(back, Grown(front, 1.6f)), front});
}

Sdf Network() {
  const Vec2 c = kCentre;
  const float r = 12;
  // Used just to clip the two curved parallels; the disc itself is not returned, so the space
  // between the lines stays open.
  const Sdf globe = Circle(c, r);
  const Sdf lines = Union({Outline(Circle(c, r), 2.2f), Outline(Ellipse(c, {5.2f, r}), 1.8f),
                           Capsule({c.x, c.y - r}, {c.x, c.y + r}, 0.9f), Capsule({c.x - r, c.y}, {c.x + r, c.y}, 0.9f),
                           Intersect(Outline(Circle({c.x, c.y + 14}, 16.5f), 1.6f), globe),
                           Intersect(Outline(Circle({c.x, c.y - 14}, 16.5f), 1.6f), globe)});
  return lines;
}

Sdf Trophy() {
  // Cutting the ellipse at y 4 gives the cup its flat rim. Its bottom reaches y 19, so the stem
  // starting at 18 overlaps it.
  const Sdf cup = Intersect(Ellipse({16, 6}, {9, 13}), RoundBox({0, 4}, {32, 40}, 0));
  const Sdf handles = Union({Arc({7, 11}, 4, kPi * 0.5f, kPi * 1.5f, 2), Arc({25, 11}, 4, -kPi * 0.5f, kPi * 0.5f, 2)});
  return Union({cup, handles, RoundBox({14.4f, 18}, {17.6f, 24}, 0), RoundBox({10, 23.5f}, {22, 28.5f}, 1.5f)});
}

Sdf Gear() {
  // One bar through the centre makes two opposite teeth, so four bars 45 degrees apart make eight.
  // The hub hole has to be cut after the union, or the bars would fill it again.
  Sdf teeth = RoundBox({14, 2.5f}, {18, 29.5f}, 1.2f);
  for (int i = 1; i < 4; ++i)
    teeth = Union({teeth, shape::Turned(RoundBox({14, 2.5f}, {18, 29.5f}, 1.2f), kCentre, float(i) * kPi / 4)});
  return Subtract(Union({Circle(kCentre, 10), teeth}), Circle(kCentre, 4.2f));
}

Sdf Power() {
  // Open at the top, where the bar stands.
  return Union({Arc({16, 17}, 10, -0.22f * kPi, 1.22f * kPi, 3.2f), Capsule({16, 4}, {16, 15}, 1.8f)});
}

Sdf Menu() {
  return Union({Capsule({7, 9}, {25, 9}, 2.2f), Capsule({7, 16}, {25, 16}, 2.2f), Capsule({7, 23}, {25, 23}, 2.2f)});
}

Image PaintIcon(const Sdf& sign) {
  Canvas canvas(kSize, kSize, style::kScale, 2);
  // Drawn a little inside the square, so the outline and shadow fade out before its edge.
  style::Emboss(canvas, canvas.Cover(shape::Turned(sign, kCentre, 0, 0.88f)), style::kIvory, 1.2f);
  return canvas.Finish();
}

Image PaintHelp() {
  Canvas canvas(kSize, kSize, style::kScale, 2);
  const Font font(face::kDisplay);
  // The glyph comes from the font as coverage, not as an Sdf, so it goes straight to Emboss and
  // skips the 0.88 shrink of PaintIcon.
  style::Emboss(canvas, font.Centred(canvas, "?", 33, {16, 16}), style::kIvory, 1.2f);
  return canvas.Finish();
}

void Add(Assets* out, const char* name, Sdf (*sign)()) {
  // Nothing is painted here: the entry keeps the function pointer by value and builds the sign
  // when it is invoked.
  out->push_back({std::string("icon_") + name + ".png", [sign] { return PaintIcon(sign()); }});
}

}  // namespace

void AddIcons(Assets* out) {
  Add(out, "sound", Sound);
  Add(out, "mute", Mute);
  Add(out, "music", Music);
  Add(out, "chat", Chat);
  Add(out, "draw", Handshake);
  Add(out, "resign", Flag);
  // Add takes a plain function pointer, so the direction is fixed inside a lambda that captures
  // nothing.
  Add(out, "back", [] { return Arrow(-1); });
  Add(out, "next", [] { return Arrow(1); });
  Add(out, "computer", Computer);
  Add(out, "players", Players);
  Add(out, "network", Network);
  Add(out, "records", Trophy);
  Add(out, "options", Gear);
  out->push_back({"icon_help.png", PaintHelp});
  Add(out, "quit", Power);
  Add(out, "menu", Menu);
}

}  // namespace gui
