// How to Play's diagrams: the inlaid board seen from above in its walnut frame, the first side's
// ivory men at its foot and the second side's red ones at its head, as the game shows them, with
// gold arrows for the moves a rule allows, red ones struck out for those it forbids, rings on the
// squares a move ends on and crosses on the pieces it takes. One diagram a page.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"

namespace gui {

namespace {

constexpr float kSize = 300;
constexpr float kMargin = 6;  // room for the shadow
constexpr float kRail = 16;   // the frame's width
constexpr float kField = kMargin + kRail;
constexpr float kSquare = (kSize - 2 * kField) / 8;
constexpr float kPieceRadius = kSquare * 0.41f;

// Row 0 is the first side's, at the foot of the picture; column 0 is at its left. The rules play
// on the dark squares, where row and column add up to an even number: the near left corner is one.
struct Square {
  int row, column;
};

Vec2 Centre(Square s) {
  return {kField + (float(s.column) + 0.5f) * kSquare, kField + (7.5f - float(s.row)) * kSquare};
}

enum class Side { kFirst, kSecond };

struct Piece {
  Square at;
  Side side;
  bool king = false;
  bool ghost = false;  // what a piece becomes, shown faintly where it will stand
};

struct Arrow {
  Square from, to;
  bool allowed = true;
  bool both = false;  // a move made back and forth
};

struct Diagram {
  std::vector<Piece> pieces;
  std::vector<Square> targets;   // the squares the moves end on
  std::vector<Square> captured;  // the pieces the moves take
  std::vector<Arrow> arrows;
};

const Rgba kIvoryPiece = Hex(0xEDE1C2), kRedPiece = Hex(0xB3201A);
const Rgba kArrowGold = Hex(0xFFD35C), kArrowRed = Hex(0xE8442E);

// Each square its own piece of veneer, the grain turned on alternate squares, a fine dark line
// between them.
Paint Squares() {
  const Paint maple = style::Wood(style::kMaple, 61, 0.07f);
  const Paint walnut = style::Wood({Hex(0x6A3A1C), Hex(0x2E160A)}, 63, 0.08f);
  return [=](Vec2 p) {
    const float fx = (p.x - kField) / kSquare, fy = (p.y - kField) / kSquare;
    const int column = std::min(7, std::max(0, int(std::floor(fx))));
    const int row = 7 - std::min(7, std::max(0, int(std::floor(fy))));
    const Vec2 at = {p.x * 2 + float(column * 131), p.y * 2 + float(row * 71)};
    const bool dark = (row + column) % 2 == 0;
    const Rgba c = dark ? walnut(at) : maple((row + column) % 4 == 1 ? at : Vec2{at.y, at.x});
    const float ex = fx - std::floor(fx), ey = fy - std::floor(fy);
    const float edge = std::min(std::min(ex, 1 - ex), std::min(ey, 1 - ey));
    return Scale(c, 0.72f + 0.28f * Smooth(0.0f, 0.04f, edge));
  };
}

void Board(Canvas& canvas) {
  const Sdf frame = shape::RoundBox({kMargin, kMargin}, {kSize - kMargin, kSize - kMargin}, 5);
  canvas.Shadow(canvas.Cover(frame), {0, 2.5f}, 3.5f, style::kShadow);
  const Paint across = style::Wood(style::kWalnut, 65, 0.1f), down = style::Wood(style::kWalnut, 67, 0.1f, kPi / 2);
  canvas.Fill(frame, Beveled(
                         [=](Vec2 p) {
                           // The grain runs along each side, meeting in mitres at the corners.
                           const float toSide = std::min(p.x, kSize - p.x), toEnd = std::min(p.y, kSize - p.y);
                           return toSide < toEnd ? down(p) : across(p);
                         },
                         frame, 5, 0.3f, 12));
  const Sdf field = shape::RoundBox({kField, kField}, {kSize - kField, kSize - kField}, 0.5f);
  // The brass string inlaid round the squares.
  const Sdf string = shape::Outline(shape::Grown(field, 3.2f), 1.4f);
  canvas.Fill(string, Beveled(style::Brass(kField - 5, kSize - kField + 5), string, 0.7f, 0.8f));
  canvas.Fill(field, Squares());
  style::InnerShadow(canvas, field, 2.5f, 2, WithAlpha(style::kInk, 0.5f));
}

// A piece seen from above: a disc with a rounded rim and two turned grooves; a king shows the man
// it stands on below it and wears a gold crown of six points round a star.
void DrawPiece(Canvas& canvas, const Piece& piece) {
  const Vec2 c = Centre(piece.at);
  const float r = kPieceRadius;
  const Rgba base = piece.side == Side::kFirst ? kIvoryPiece : kRedPiece;
  Canvas layer(kSize, kSize, style::kScale);
  if (piece.king) {
    const Sdf under = shape::Circle(c + Vec2{0, 2.6f}, r);
    layer.Fill(under, Beveled(Solid(Scale(base, 0.6f)), under, 2, 0.3f));
  }
  const Vec2 top = piece.king ? c + Vec2{0, -1.8f} : c;
  const Sdf disc = shape::Circle(top, r);
  layer.Fill(disc,
             Beveled(Linear(top - Vec2{0, r}, Mix(base, Rgba{1, 1, 1, 1}, 0.18f), top + Vec2{0, r}, Scale(base, 0.82f)),
                     disc, 3.4f, 0.8f, 20));
  for (float ring : {0.82f, 0.58f})
    layer.Fill(shape::Outline(shape::Circle(top, r * ring), 0.8f), Solid(WithAlpha(Scale(base, 0.45f), 0.6f)));
  if (piece.king) {
    std::vector<Sdf> parts = {shape::Outline(shape::Circle(top, r * 0.5f), 2.6f)};
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
      const float a = float(i) * kPi / 5 - kPi / 2;
      star.push_back(top + Vec2{std::cos(a), std::sin(a)} * (i % 2 ? r * 0.12f : r * 0.28f));
    }
    parts.push_back(shape::Polygon(star));
    for (int i = 0; i < 6; ++i) {
      const float a = float(i) * kPi / 3 - kPi / 2;
      parts.push_back(shape::Circle(top + Vec2{std::cos(a), std::sin(a)} * (r * 0.5f), 1.9f));
    }
    const Sdf gold = [parts](Vec2 q) {
      float d = 1e9f;
      for (const Sdf& s : parts) d = std::min(d, s(q));
      return d;
    };
    layer.Shadow(layer.Cover(gold), {0.4f, 1}, 0.9f, WithAlpha(style::kInk, 0.6f));
    layer.Fill(gold, Beveled(style::Metal(top.y - r * 0.6f, top.y + r * 0.6f, style::kGoldMetal), gold, 1.2f, 0.9f));
  }
  if (piece.ghost) layer.Fade(0.6f);
  canvas.Draw(layer);
}

// The points of a path from a to b, bowed to its left by bend and leaving gaps at both ends.
std::vector<Vec2> Path(Vec2 a, Vec2 b, float bend, float startGap, float endGap) {
  const Vec2 d = b - a;
  const float length = Length(d);
  const Vec2 across = {-d.y / length, d.x / length};
  const float t0 = startGap / length, t1 = 1 - endGap / length;
  std::vector<Vec2> points;
  for (int i = 0; i <= 16; ++i) {
    const float t = t0 + (t1 - t0) * float(i) / 16;
    points.push_back(a + d * t + across * (bend * 4 * t * (1 - t)));
  }
  return points;
}

// An arrow's paths, from the piece's rim to short of the target's middle: a slide is straight, a
// jump arcs over the piece it takes, and a move made to and fro is a loop there and back.
std::vector<std::vector<Vec2>> Paths(const Arrow& arrow) {
  const Vec2 a = Centre(arrow.from), b = Centre(arrow.to);
  const float length = Length(b - a), rim = kPieceRadius + 1, near = kSquare * 0.18f;
  if (arrow.both) return {Path(a, b, length * 0.3f, rim, near), Path(b, a, length * 0.3f, near, rim)};
  const bool jump = std::abs(arrow.to.row - arrow.from.row) > 1;
  return {Path(a, b, jump ? length * 0.18f : 0, rim, near)};
}

Sdf Head(Vec2 tip, Vec2 direction) {
  const Vec2 d = direction * (1 / Length(direction)), side = {-d.y, d.x};
  const float length = 12, half = 7.5f;
  return shape::Polygon(
      {tip + d * 2, tip - d * length + side * half, tip - d * (length * 0.7f), tip - d * length - side * half});
}

Sdf ArrowShape(const std::vector<Vec2>& p) {
  std::vector<Sdf> parts;
  for (size_t i = 0; i + 4 < p.size(); ++i) parts.push_back(shape::Capsule(p[i], p[i + 1], 2.4f));
  parts.push_back(Head(p.back(), p.back() - p[p.size() - 3]));
  return [parts](Vec2 q) {
    float d = 1e9f;
    for (const Sdf& s : parts) d = std::min(d, s(q));
    return d;
  };
}

Sdf Cross(Vec2 c, float half, float width) {
  return shape::Union({shape::Capsule(c - Vec2{half, half}, c + Vec2{half, half}, width),
                       shape::Capsule(c - Vec2{half, -half}, c + Vec2{half, -half}, width)});
}

// Dark outline, soft shadow and a lacquered face, like the icons.
void Sign(Canvas& canvas, const Sdf& shape, Rgba colour) {
  const Grid rim = canvas.Cover(shape::Grown(shape, 1.3f));
  canvas.Shadow(rim, {0.6f, 1.6f}, 1.6f, style::kShadow);
  canvas.Fill(rim, Solid(WithAlpha(style::kInk, 0.92f)));
  canvas.Fill(shape, Beveled(Solid(colour), shape, 1.6f, 0.6f));
}

Image PaintDiagram(const Diagram& d) {
  Canvas canvas(kSize, kSize, style::kScale);
  Board(canvas);
  // The pieces' shadows fall together, down and to the right, away from the light.
  Grid shadows(canvas.PixelWidth(), canvas.PixelHeight());
  for (const Piece& p : d.pieces) {
    if (p.ghost) continue;
    shadows = Max(shadows, canvas.Cover(shape::Circle(Centre(p.at) + Vec2{1.5f, p.king ? 4.0f : 2.5f}, kPieceRadius)));
  }
  canvas.Fill(Blur(shadows, 2.5f * canvas.PixelsPerUnit()), Solid(WithAlpha(style::kShadow, 0.55f)));
  for (const Square& t : d.targets) {
    const Sdf ring = shape::Outline(shape::Circle(Centre(t), kSquare * 0.36f), 2.6f);
    canvas.Shadow(canvas.Cover(ring), {0, 0}, 2.5f, WithAlpha(kArrowGold, 0.8f));
    canvas.Fill(ring, Beveled(Solid(kArrowGold), ring, 1.3f, 0.6f));
  }
  for (const Piece& p : d.pieces) DrawPiece(canvas, p);
  for (const Square& c : d.captured) Sign(canvas, Cross(Centre(c), kSquare * 0.2f, 2.2f), kArrowRed);
  for (const Arrow& a : d.arrows) {
    for (const std::vector<Vec2>& path : Paths(a)) {
      Sign(canvas, ArrowShape(path), a.allowed ? kArrowGold : kArrowRed);
      if (!a.allowed) Sign(canvas, Cross(path[path.size() / 2], 5, 2), kArrowRed);
    }
  }
  return canvas.Finish();
}

constexpr Side kFirst = Side::kFirst, kSecond = Side::kSecond;

// A man steps one square forward on the diagonal, each side towards the other.
Diagram Moving() {
  Diagram d;
  d.pieces = {{{2, 2}, kFirst}, {{5, 5}, kSecond}, {{0, 0}, kFirst},
              {{1, 5}, kFirst}, {{7, 1}, kSecond}, {{6, 6}, kSecond}};
  d.targets = {{3, 1}, {3, 3}, {4, 4}, {4, 6}};
  d.arrows = {{{2, 2}, {3, 1}}, {{2, 2}, {3, 3}}, {{5, 5}, {4, 4}}, {{5, 5}, {4, 6}}};
  return d;
}

// A man jumps the red man beside it onto the free square behind, then goes on with the next.
Diagram Capturing() {
  Diagram d;
  d.pieces = {{{1, 1}, kFirst},  {{2, 2}, kSecond}, {{4, 4}, kSecond}, {{0, 4}, kFirst},
              {{6, 2}, kSecond}, {{7, 5}, kSecond}, {{1, 7}, kFirst}};
  d.targets = {{5, 5}};
  d.captured = {{2, 2}, {4, 4}};
  d.arrows = {{{1, 1}, {3, 3}}, {{3, 3}, {5, 5}}};
  return d;
}

// The man that can capture must; the other may not step instead.
Diagram Compulsory() {
  Diagram d;
  d.pieces = {{{2, 2}, kFirst},  {{3, 3}, kSecond}, {{2, 6}, kFirst}, {{0, 0}, kFirst},
              {{6, 4}, kSecond}, {{7, 7}, kSecond}, {{5, 1}, kSecond}};
  d.targets = {{4, 4}};
  d.captured = {{3, 3}};
  d.arrows = {{{2, 2}, {4, 4}}, {{2, 6}, {3, 5}, false}};
  return d;
}

// A man reaching the far row is crowned; a king steps both ways.
Diagram Crowning() {
  Diagram d;
  d.pieces = {{{6, 4}, kFirst},
              {{7, 5}, kFirst, true, true},
              {{3, 3}, kFirst, true},
              {{7, 1}, kSecond},
              {{0, 6}, kSecond, true}};
  d.targets = {{7, 5}, {2, 2}, {2, 4}, {4, 2}, {4, 4}};
  d.arrows = {{{6, 4}, {7, 5}}, {{3, 3}, {2, 2}}, {{3, 3}, {2, 4}}, {{3, 3}, {4, 2}}, {{3, 3}, {4, 4}}};
  return d;
}

// The last red man can neither step nor jump: red has lost.
Diagram Winning() {
  Diagram d;
  d.pieces = {{{2, 0}, kSecond}, {{1, 1}, kFirst}, {{0, 2}, kFirst}, {{3, 5}, kFirst, true}, {{5, 3}, kFirst}};
  d.arrows = {{{2, 0}, {0, 2}, false}};
  return d;
}

// Kings that can only go to and fro: no side can win.
Diagram Drawn() {
  Diagram d;
  d.pieces = {{{3, 5}, kFirst, true}, {{1, 1}, kFirst, true}, {{6, 2}, kSecond, true}, {{5, 7}, kSecond, true}};
  d.arrows = {{{3, 5}, {4, 6}, true, true}, {{6, 2}, {5, 3}, true, true}};
  return d;
}

}  // namespace

void AddDiagrams(Assets* out) {
  const std::pair<const char*, Diagram (*)()> pages[] = {{"moving", Moving},         {"capturing", Capturing},
                                                         {"compulsory", Compulsory}, {"crowning", Crowning},
                                                         {"winning", Winning},       {"drawn", Drawn}};
  for (const auto& page : pages) {
    Diagram (*build)() = page.second;
    out->push_back({std::string("rules_") + page.first + ".png", [build] { return PaintDiagram(build()); }});
  }
}

}  // namespace gui
