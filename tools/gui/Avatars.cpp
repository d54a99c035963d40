// Player avatars: friendly animal faces in a brass medallion, each on its own colour so that the
// two players of a game are told apart at a glance.
#include <cmath>
#include <string>
#include <utility>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"

namespace gui {

namespace {

using shape::Arc;
using shape::Capsule;
using shape::Circle;
using shape::Ellipse;
using shape::Grown;
using shape::Intersect;
using shape::MirroredX;
using shape::Polygon;
using shape::RoundBox;
using shape::Turned;
using shape::Union;

// Every face is drawn in this 64 by 64 space, with y growing downwards. The faces also write the
// middle as a plain 32, so changing kSize alone would move some parts and leave others behind.
constexpr float kSize = 64;
constexpr float kMid = kSize * 0.5f;

const Rgba kDark = Hex(0x2A1C14);
const Rgba kPink = Hex(0xEE9AA8);
const Rgba kWhite = Hex(0xF7F3EA);

// Drawing parts of a face, each softly rounded and lit like the rest of the set.
class Face {
 public:
  explicit Face(Canvas& canvas) : m_canvas(canvas) {}

  // The shape is passed twice: once as the area to fill and once for the bevel, which follows its
  // edge. Parts are painted at once, so later calls cover earlier ones and each animal must be
  // drawn from back to front.
  void Part(const Sdf& s, Rgba colour, float bevel = 3, float gloss = 0.15f) {
    m_canvas.Fill(s, Beveled(Solid(colour), s, bevel, gloss, 10));
  }
  // A part with a soft shadow below it, for what stands out of the face.
  void Raised(const Sdf& s, Rgba colour, float bevel = 3) {
    // The shadow has to go down before the part, which then covers all of it but the rim that
    // shows below.
    m_canvas.Shadow(m_canvas.Cover(s), {0, 1.2f}, 1.6f, WithAlpha(kDark, 0.35f));
    Part(s, colour, bevel);
  }
  void Flat(const Sdf& s, Rgba colour) { m_canvas.Fill(s, Solid(colour)); }
  // A shining dark eye.
  void Eye(Vec2 at, float r) {
    Part(Ellipse(at, {r, r * 1.12f}), kDark, r * 0.6f, 0.3f);
    // Both glints keep their side in either eye, the large one up and to the left, as one lamp
    // would make them. A mirrored pair would turn them round, so eyes are drawn by two calls to
    // Eye and not through Pair.
    Flat(Circle({at.x - r * 0.33f, at.y - r * 0.38f}, r * 0.34f), kWhite);
    Flat(Circle({at.x + r * 0.3f, at.y + r * 0.35f}, r * 0.14f), WithAlpha(kWhite, 0.8f));
  }
  void Eyes(float y, float apart, float r) {
    Eye({kMid - apart, y}, r);
    Eye({kMid + apart, y}, r);
  }
  // Rosy cheeks; on a green face they need to be stronger to read as pink.
  void Cheeks(float y, float apart, float r, float alpha = 0.55f) {
    Flat(Circle({kMid - apart, y}, r), WithAlpha(kPink, alpha));
    Flat(Circle({kMid + apart, y}, r), WithAlpha(kPink, alpha));
  }
  // A small "w" of a mouth below the nose.
  void Smile(Vec2 at, float r, Rgba colour = kDark) {
    // Two arcs side by side that meet at the given point. With y downwards, the angles from 0 to
    // pi run through the lower half of each circle, so both hang down. For the bear, r = 2.6 puts
    // their centres at x = 29.4 and 34.6.
    Flat(Union({Arc({at.x - r, at.y}, r, 0.1f, kPi - 0.1f, 1.1f), Arc({at.x + r, at.y}, r, 0.1f, kPi - 0.1f, 1.1f)}),
         colour);
  }

 private:
  Canvas& m_canvas;
};

// Both ears from the left one.
Sdf Pair(Sdf left) { return MirroredX(std::move(left), kMid); }

void Fox(Face& f) {
  const Rgba orange = Hex(0xE27A30);
  f.Raised(Pair(Grown(Polygon({{13, 24}, {16, 5}, {29, 15}}), 1.5f)), orange);
  f.Flat(Pair(Polygon({{16.5f, 19}, {18, 9.5f}, {25, 15}})), Hex(0x4A2A1A));
  // Only the left half is outlined. Its points reach the centre line at x = 32, so the mirrored
  // half joins it without a gap.
  const Sdf head = Pair(Grown(Polygon({{11, 26}, {20, 16}, {32, 15}, {32, 52}, {19, 40}}), 3));
  f.Raised(head, orange, 5);
  // The white fur is cut to the head because its own outline goes lower: to y = 57 with its
  // growth, against 55 for the chin.
  f.Part(Intersect(head, Pair(Grown(Polygon({{9, 30}, {25, 35}, {32, 42}, {32, 56}, {18, 44}}), 1))), kWhite, 3);
  f.Eyes(30, 8.5f, 3);
  f.Part(Ellipse({kMid, 49.5f}, {3.2f, 2.5f}), kDark, 1.5f, 0.5f);
}

void Owl(Face& f) {
  const Rgba brown = Hex(0x8C5B36), light = Hex(0xDDB88C);
  f.Raised(Pair(Grown(Polygon({{13, 22}, {15, 7}, {25, 16}}), 1)), brown);
  const Sdf body = Ellipse({kMid, 37}, {20, 21});
  f.Raised(body, brown, 6);
  // Two rows of three hanging arcs suggest feathers. They come before the eye discs and the beak,
  // which may overlap them.
  for (float y : {46.0f, 51.5f})
    for (float x : {25.0f, 32.0f, 39.0f})
      f.Flat(Intersect(Arc({x, y - 3}, 3.2f, 0.3f, kPi - 0.3f, 1.3f), body), WithAlpha(light, 0.9f));
  f.Part(Pair(Circle({23.5f, 30}, 9.5f)), light, 3);
  f.Part(Pair(Circle({23.5f, 30}, 6.5f)), Hex(0xF2B630), 2, 0.3f);
  // The second eye is the mirror of the first: 64 - 23.5 = 40.5, which keeps both in the middle of
  // the discs made by Pair.
  f.Eye({23.5f, 30}, 3.6f);
  f.Eye({40.5f, 30}, 3.6f);
  f.Raised(Grown(Polygon({{29, 36}, {35, 36}, {32, 43}}), 0.8f), Hex(0xE8922A), 1.5f);
}

void Bear(Face& f) {
  const Rgba brown = Hex(0x8E5D3D), light = Hex(0xD9B48C);
  f.Raised(Pair(Circle({16, 17}, 7.5f)), brown);
  f.Part(Pair(Circle({16, 17}, 4)), Hex(0xC39470), 2);
  f.Raised(Ellipse({kMid, 35}, {20, 18}), brown, 6);
  f.Part(Ellipse({kMid, 42}, {9.5f, 7.5f}), light, 3);
  f.Eyes(30, 8, 2.7f);
  f.Part(Grown(Polygon({{28.5f, 37}, {35.5f, 37}, {32, 41}}), 1.2f), kDark, 1.5f, 0.5f);
  f.Smile({kMid, 43}, 2.6f);
}

void Cat(Face& f) {
  const Rgba grey = Hex(0x9DA4AC), stripe = Hex(0x656C75);
  f.Raised(Pair(Grown(Polygon({{12, 28}, {14, 8}, {28, 18}}), 1.5f)), grey);
  f.Flat(Pair(Polygon({{16, 23}, {16.5f, 13}, {24, 18.5f}})), kPink);
  f.Raised(Ellipse({kMid, 36}, {21, 16.5f}), grey, 6);
  f.Flat(Union({Capsule({32, 21}, {32, 26}, 1.2f), Capsule({27, 22}, {28, 26}, 1), Capsule({37, 22}, {36, 26}, 1)}),
         stripe);
  f.Part(Ellipse({kMid, 44}, {8, 5.5f}), Hex(0xE8E6E2), 3);
  // A loop over the two sides instead of Pair, because the glint must stay on the left of both
  // eyes while the whiskers are mirrored.
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 eye = {kMid + side * 8.5f, 33};
    f.Part(Ellipse(eye, {4, 4.3f}), Hex(0x92C95A), 2, 0.3f);
    f.Part(Ellipse(eye, {1.2f, 3.4f}), kDark, 1);
    f.Flat(Circle({eye.x - 1.4f, eye.y - 1.6f}, 1), kWhite);
    // The whiskers run past the edge of the fur: the upper one ends 22 from the middle, where the
    // head is only about 20 wide to each side.
    f.Flat(Union({Capsule({kMid + side * 10, 43}, {kMid + side * 22, 41}, 0.45f),
                  Capsule({kMid + side * 10, 45}, {kMid + side * 21, 47}, 0.45f)}),
           WithAlpha(kWhite, 0.9f));
  }
  f.Part(Grown(Polygon({{30.2f, 40}, {33.8f, 40}, {32, 42.3f}}), 0.6f), kPink, 1);
  f.Smile({kMid, 43}, 2.2f);
}

void Rabbit(Face& f) {
  const Rgba fur = Hex(0xEDE6DC);
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 at = {kMid + side * 8, 16};
    f.Raised(Turned(Ellipse(at, {5.5f, 13.5f}), at, side * 0.18f), fur);
    // The pink ellipse sits one unit lower but turns about the centre of the whole ear, so it
    // stays in line with the fur at any tilt.
    f.Part(Turned(Ellipse({at.x, at.y + 1}, {2.8f, 10}), at, side * 0.18f), kPink, 2);
  }
  f.Raised(Ellipse({kMid, 39}, {18.5f, 16}), fur, 6);
  f.Cheeks(44, 11.5f, 3.5f);
  f.Eyes(36, 7.5f, 2.9f);
  f.Part(Grown(Polygon({{30, 41}, {34, 41}, {32, 43.5f}}), 0.8f), kPink, 1);
  // The gap from x = 31.8 to 32.2 parts the two teeth. The mouth is drawn after them, so its line
  // crosses their upper ends.
  f.Part(Union({RoundBox({29.6f, 45.5f}, {31.8f, 49.5f}, 0.5f), RoundBox({32.2f, 45.5f}, {34.4f, 49.5f}, 0.5f)}),
         kWhite, 0.8f);
  f.Smile({kMid, 44.5f}, 2.2f);
}

void Frog(Face& f) {
  const Rgba green = Hex(0x6DB33F);
  f.Raised(Pair(Circle({21, 23}, 8.5f)), green, 4);
  f.Raised(Ellipse({kMid, 39}, {23, 15}), green, 6);
  // The whites wait until the head is drawn. The head covers the lower part of the green bumps and
  // would cut off the whites too.
  f.Part(Pair(Circle({21, 23}, 5.6f)), kWhite, 2, 0.3f);
  f.Eye({21, 23.5f}, 3.2f);
  f.Eye({43, 23.5f}, 3.2f);
  f.Flat(Union({Circle({29.5f, 34}, 0.9f), Circle({34.5f, 34}, 0.9f)}), Hex(0x2E5A1A));
  // The mouth is the bottom of a circle of radius 13: it runs from about (42, 41) through (32, 46)
  // to (22, 41), just inside the cheeks.
  f.Flat(Arc({kMid, 33}, 13, 0.22f * kPi, 0.78f * kPi, 1.6f), Hex(0x2E5A1A));
  f.Cheeks(41, 15, 3, 0.85f);
}

void Penguin(Face& f) {
  const Rgba black = Hex(0x2B303B);
  f.Raised(Circle({kMid, 34}, 21), black, 6);
  // The two circles leave a dark peak between them that comes down to about y = 29 on the centre
  // line.
  f.Part(Union({Circle({25, 37}, 10.5f), Circle({39, 37}, 10.5f), Ellipse({kMid, 45}, {12, 7.5f})}), kWhite, 4);
  f.Eyes(34, 6.5f, 2.8f);
  f.Raised(Grown(Polygon({{27.5f, 40}, {36.5f, 40}, {32, 46}}), 1), Hex(0xF29A2E), 2);
  f.Cheeks(43, 11, 2.6f);
}

void Panda(Face& f) {
  const Rgba black = Hex(0x272727);
  f.Raised(Pair(Circle({15.5f, 18}, 7.5f)), black, 3);
  f.Raised(Ellipse({kMid, 36}, {20.5f, 18.5f}), kWhite, 6);
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 at = {kMid + side * 9, 34};
    // The tilt has the opposite sign on each side, so the patches mirror each other. A dark eye
    // would be lost on them, which is why a white disc goes under the pupil.
    f.Part(Turned(Ellipse(at, {5.2f, 7}), at, -side * 0.6f), black, 2);
    f.Flat(Circle({at.x + side * 0.5f, at.y - 0.5f}, 2.3f), kWhite);
    f.Flat(Circle({at.x + side * 0.5f, at.y - 0.2f}, 1.3f), black);
  }
  f.Part(Ellipse({kMid, 42}, {3.6f, 2.6f}), black, 1.2f, 0.5f);
  f.Smile({kMid, 45}, 2.4f, black);
}

void Lion(Face& f) {
  const Rgba mane = Hex(0xB4622A), face = Hex(0xE9B252), light = Hex(0xF7E1B2);
  Sdf maneShape = Circle({kMid, 34}, 19);
  // Twelve circles, one every 30 degrees, give the mane its scalloped edge. Their centres are
  // about 9.3 apart and their radius is 7, so neighbours overlap. The union is finished before it
  // is drawn, so that one shadow and one bevel go round the whole mane.
  for (int i = 0; i < 12; ++i) {
    const float a = float(i) * kPi / 6;
    maneShape = Union({maneShape, Circle({kMid + std::cos(a) * 18, 34 + std::sin(a) * 18}, 7)});
  }
  f.Raised(maneShape, mane, 5);
  f.Raised(Pair(Circle({21, 22}, 4.5f)), face, 2);
  f.Raised(Circle({kMid, 36}, 14.5f), face, 5);
  f.Part(Union({Circle({28.5f, 42}, 5), Circle({35.5f, 42}, 5)}), light, 2.5f);
  f.Eyes(32, 6, 2.5f);
  f.Part(Grown(Polygon({{29, 37.5f}, {35, 37.5f}, {32, 41}}), 1), Hex(0x5A3020), 1.2f, 0.5f);
}

void Mouse(Face& f) {
  const Rgba grey = Hex(0xA9A9B3);
  f.Raised(Pair(Circle({15, 21}, 10.5f)), grey, 4);
  f.Part(Pair(Circle({15, 21}, 7)), kPink, 3);
  // Growing the triangle by 8 rounds its corners into a head from x = 10 to 54 and y = 24 to 58.
  f.Raised(Grown(Polygon({{18, 32}, {46, 32}, {32, 50}}), 8), grey, 6);
  f.Eyes(36, 6.5f, 2.8f);
  for (float side : {-1.0f, 1.0f})
    f.Flat(Union({Capsule({kMid + side * 6, 46}, {kMid + side * 19, 43.5f}, 0.45f),
                  Capsule({kMid + side * 6, 48}, {kMid + side * 18, 50}, 0.45f)}),
           WithAlpha(kDark, 0.7f));
  f.Part(Circle({kMid, 47.5f}, 2.6f), kPink, 1.2f, 0.5f);
}

// One avatar: the function that paints the face, and the medallion's colour as a plain hex number
// that PaintAvatar converts.
struct Animal {
  void (*draw)(Face&);
  uint32_t background;
};

// In the order of their numbers.
const Animal kAnimals[] = {
    {Fox, 0x5FA3A0},  {Owl, 0x80619A},     {Bear, 0x8FB07A},  {Cat, 0xD98E73},  {Rabbit, 0x7FA8D0},
    {Frog, 0xE3C46A}, {Penguin, 0x9CC9E0}, {Panda, 0x9DBF6A}, {Lion, 0xB5523A}, {Mouse, 0xA99BD3},
};

Image PaintAvatar(const Animal& animal) {
  Canvas canvas(kSize, kSize, style::kScale, 2);
  const Vec2 c = {kMid, kMid};
  const Sdf medal = Circle(c, kMid - 2.5f);
  canvas.Shadow(canvas.Cover(medal), {0, 0.8f}, 1.0f, style::kShadow);

  // The same width sets the field's radius, 32 - 2.5 - 3 = 26.5, and the brass rim's, so the two
  // meet.
  const float ring = 3;
  const Sdf field = Circle(c, kMid - 2.5f - ring);
  // The animal gets a canvas of its own so that it can be clipped without touching the medal's
  // shadow. Size and scale match the outer canvas.
  Canvas inside(kSize, kSize, style::kScale, 2);
  const Rgba bg = Hex(animal.background);
  inside.Fill(field, [=](Vec2 p) {
    // The light spot lies up and to the left, at (26, 24); the colour darkens from there until 32
    // units away, where r reaches 1.
    const float r = Length(p - Vec2{kMid - 6, kMid - 8}) / kMid;
    return Mix(Mix(bg, kWhite, 0.35f), Scale(bg, 0.8f), Clamp01(r));
  });
  Face face(inside);
  animal.draw(face);
  // Cuts off what reaches past the field, such as the tips of the rabbit's ears, which rise to
  // about y = 3 while the field begins at 5.5.
  inside.Clip(inside.Cover(field));
  canvas.Draw(inside);
  // Comes after the animal so that the rim's shade falls on the face as well.
  style::InnerShadow(canvas, field, 2.5f, 2, WithAlpha(kDark, 0.45f));
  style::BrassRim(canvas, medal, ring, 0, kSize);
  return canvas.Finish();
}

}  // namespace

void AddAvatars(Assets* out) {
  int n = 0;
  for (const Animal& a : kAnimals) {
    // The number is the animal's place in the table, counted from 1: the fox is avatar_1.png and
    // the mouse avatar_10.png. Reordering the table gives existing file names to other animals.
    const std::string file = "avatar_" + std::to_string(++n) + ".png";
    // The painter runs later and holds a reference to the table entry, which is sound because
    // kAnimals lives as long as the program.
    out->push_back({file, [&a] { return PaintAvatar(a); }});
  }
}

}  // namespace gui
