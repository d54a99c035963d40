// The backdrop behind the menus: the inlaid board on a mahogany table, seen in perspective under
// a warm lamp, with a game in progress on it. Each pixel traces rays at four points into a small
// scene of the board's box, the table and the pieces' cylinders.
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "gui/Catalogue.h"
#include "gui/Style.h"

namespace gui {

namespace {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Unit(Vec3 a) { return a * (1 / std::sqrt(Dot(a, a))); }

constexpr float kBoard = 4.0f;   // half the playing area: squares of one unit
constexpr float kFrame = 4.6f;   // half the board with its frame
constexpr float kDepth = 0.35f;  // the board's thickness above the table
constexpr float kRadius = 0.4f, kMan = 0.17f;

struct Piece {
  int row, col;  // row 0 is the far side
  bool red, king;
};

// A game in progress: the dark squares only (row and column of different parity).
const Piece kPieces[] = {
    {0, 1, true, false},  {0, 3, true, false},  {0, 7, true, false},  {1, 0, true, false},  {1, 2, true, false},
    {1, 6, true, false},  {2, 1, true, false},  {2, 5, true, false},  {2, 7, true, false},  {3, 4, true, false},
    {5, 6, true, true},   {7, 0, false, false}, {7, 2, false, false}, {7, 6, false, false}, {6, 1, false, false},
    {6, 3, false, false}, {6, 7, false, false}, {5, 0, false, false}, {5, 4, false, false}, {4, 3, false, false},
    {3, 2, false, true},
};

const Vec3 kToLight = Unit({-0.45f, 1.0f, -0.6f});
// A weaker light from the viewer's side, so the pieces' sides are not lost in shadow.
const Vec3 kFill = Unit({0.3f, 0.5f, 1.0f});
const Rgba kPieceRed = {0.70f, 0.09f, 0.07f, 1}, kPieceIvory = {0.92f, 0.87f, 0.74f, 1};

Rgba Lit(Rgba c, float light) { return {c.r * light, c.g * light, c.b * light, 1}; }
Rgba Add(Rgba c, float k) { return {c.r + k, c.g + k * 0.95f, c.b + k * 0.85f, 1}; }

class Scene {
 public:
  Scene()
      : m_maple(style::Wood(style::kMaple, 51, 0.07f)),
        m_walnut(style::Wood({Hex(0x6A3A1C), Hex(0x2E160A)}, 53, 0.08f)),
        m_frame(style::Wood(style::kWalnut, 57, 0.1f)),
        m_table(style::Wood(style::kMahogany, 59, 0.05f)) {}

  Rgba Trace(Vec3 o, Vec3 d) const {
    float best = 1e9f;
    Rgba colour{};
    for (const Piece& p : kPieces) TracePiece(p, o, d, &best, &colour);
    if (best < 1e9f) return colour;
    // The board's box: its top face, or one of its sides.
    if (d.y < 0) {
      const float t = -o.y / d.y;
      const Vec3 q = o + d * t;
      if (std::fabs(q.x) <= kFrame && std::fabs(q.z) <= kFrame) return Fog(BoardTop(q, d), t);
    }
    for (float side : {-kFrame, kFrame}) {
      for (int axis = 0; axis < 2; ++axis) {
        const float oa = axis ? o.z : o.x, da = axis ? d.z : d.x;
        if (std::fabs(da) < 1e-6f || (side > 0) == (da > 0)) continue;
        const float t = (side - oa) / da;
        const Vec3 q = o + d * t;
        const float across = axis ? q.x : q.z;
        if (t > 0 && q.y <= 0 && q.y >= -kDepth && std::fabs(across) <= kFrame) {
          const Rgba wood = m_frame({across * 60, q.y * 60});
          return Fog(Lit(wood, 0.42f + 0.1f * (q.y + kDepth) / kDepth), t);
        }
      }
    }
    const float t = (-kDepth - o.y) / d.y;
    return Fog(Table(o + d * t), t);
  }

 private:
  void TracePiece(const Piece& p, Vec3 o, Vec3 d, float* best, Rgba* colour) const {
    const float cx = float(p.col) - 3.5f, cz = float(p.row) - 3.5f;
    const float h = p.king ? kMan * 2 : kMan;
    // The top cap.
    if (d.y < 0) {
      const float t = (h - o.y) / d.y;
      const Vec3 q = o + d * t;
      const float r = std::hypot(q.x - cx, q.z - cz);
      if (t > 0 && t < *best && r <= kRadius) {
        *best = t;
        *colour = PieceTop(p, r / kRadius, q, d);
        return;
      }
    }
    // The side.
    const float ox = o.x - cx, oz = o.z - cz;
    const float a = d.x * d.x + d.z * d.z, b = 2 * (d.x * ox + d.z * oz), c = ox * ox + oz * oz - kRadius * kRadius;
    const float disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const float t = (-b - std::sqrt(disc)) / (2 * a);
    const Vec3 q = o + d * t;
    if (t <= 0 || t >= *best || q.y < 0 || q.y > h) return;
    *best = t;
    *colour = PieceSide(p, Unit({q.x - cx, 0, q.z - cz}), q.y, h);
  }

  static Rgba PieceTop(const Piece& p, float r, Vec3 q, Vec3 d) {
    Rgba c = p.red ? kPieceRed : kPieceIvory;
    const Rgba groove = Scale(c, 0.62f);
    for (float ring : {0.84f, 0.6f}) c = Mix(c, groove, 0.8f * (1 - Smooth(0.0f, 0.04f, std::fabs(r - ring))));
    if (p.king) {
      const float band = 1 - Smooth(0.0f, 0.06f, std::fabs(r - 0.36f));
      c = Mix(c, Rgba{0.95f, 0.75f, 0.28f, 1}, band * 0.9f);
    }
    // The rounded rim turns away from the lamp on its far side.
    const float rim = Smooth(0.88f, 1.0f, r);
    Vec3 n = {0, 1, 0};
    if (rim > 0) {
      const float cx = q.x - (float(p.col) - 3.5f), cz = q.z - (float(p.row) - 3.5f);
      n = Unit(Vec3{cx, 0, cz} * (rim * 1.5f / (r * kRadius + 1e-4f) * kRadius) + Vec3{0, 1, 0});
    }
    const float diffuse = std::max(0.0f, Dot(n, kToLight));
    const Vec3 half = Unit(kToLight - Unit(d));
    const float spec = std::pow(std::max(0.0f, Dot(n, half)), 40.0f);
    return Add(Lit(c, 0.35f + 0.75f * diffuse), spec * 0.45f);
  }

  static Rgba PieceSide(const Piece& p, Vec3 n, float y, float h) {
    Rgba c = Scale(p.red ? kPieceRed : kPieceIvory, 0.9f);
    const float angle = std::atan2(n.z, n.x);
    c = Scale(c, 0.92f + 0.08f * std::sin(angle * 48));  // the milled edge
    if (p.king) c = Scale(c, 1 - 0.5f * (1 - Smooth(0.0f, 0.012f, std::fabs(y - h * 0.5f))));
    const float diffuse = std::max(0.0f, Dot(n, kToLight));
    const float fill = std::max(0.0f, Dot(n, kFill));
    return Lit(c, 0.3f + 0.6f * diffuse + 0.35f * fill);
  }

  // Soft shadows of the pieces, cast away from the lamp, and the darkening close round them.
  static float PieceShade(Vec3 q) {
    float shade = 1;
    for (const Piece& p : kPieces) {
      const float h = p.king ? kMan * 2 : kMan;
      const float cx = float(p.col) - 3.5f, cz = float(p.row) - 3.5f;
      const float sx = cx - kToLight.x / kToLight.y * h * 0.7f, sz = cz - kToLight.z / kToLight.y * h * 0.7f;
      const float cast = Smooth(kRadius * 0.7f, kRadius * 1.45f, std::hypot(q.x - sx, q.z - sz));
      const float contact = Smooth(kRadius, kRadius + 0.18f, std::hypot(q.x - cx, q.z - cz));
      shade *= (0.45f + 0.55f * cast) * (0.7f + 0.3f * contact);
    }
    return shade;
  }

  Rgba BoardTop(Vec3 q, Vec3 d) const {
    Rgba c;
    float gloss = 0.35f;
    if (std::fabs(q.x) < kBoard && std::fabs(q.z) < kBoard) {
      const int col = int(std::floor(q.x + kBoard)), row = int(std::floor(q.z + kBoard));
      const bool dark = (row + col) % 2 == 1;
      // Each square its own piece of veneer, the grain turned on alternate squares.
      const Vec2 at = {q.x * 60 + float(col * 131), q.z * 60 + float(row * 71)};
      c = dark ? m_walnut(at) : m_maple((row + col) % 4 < 2 ? at : Vec2{at.y, at.x});
      const float fx = q.x + kBoard - float(col), fz = q.z + kBoard - float(row);
      const float edge = std::min(std::min(fx, 1 - fx), std::min(fz, 1 - fz));
      c = Scale(c, 0.7f + 0.3f * Smooth(0.0f, 0.02f, edge));
    } else {
      const float toSide = kFrame - std::fabs(q.x), toEnd = kFrame - std::fabs(q.z);
      c = toSide < toEnd ? m_frame({q.z * 60, q.x * 60}) : m_frame({q.x * 60, q.z * 60});
      const float inner = std::max(std::fabs(q.x), std::fabs(q.z)) - kBoard;
      c = Mix(c, Rgba{0.85f, 0.66f, 0.3f, 1}, 0.85f * (1 - Smooth(0.02f, 0.045f, std::fabs(inner - 0.07f))));
      const float outer = std::min(toSide, toEnd);
      c = Scale(c, 0.75f + 0.25f * Smooth(0.0f, 0.12f, outer));
      gloss = 0.25f;
    }
    const Vec3 half = Unit(kToLight - Unit(d));
    const float spec = std::pow(std::max(0.0f, half.y), 18.0f);
    return Add(Lit(c, (0.38f + 0.72f * kToLight.y) * PieceShade(q)), spec * gloss);
  }

  Rgba Table(Vec3 q) const {
    Rgba c = m_table({q.x * 40, q.z * 40});
    // The board stands on the table and shades it on the side away from the lamp.
    const float sx = q.x + kToLight.x * 0.4f, sz = q.z + kToLight.z * 0.4f;
    const float out = std::max(std::fabs(sx), std::fabs(sz)) - kFrame;
    c = Scale(c, 0.45f + 0.55f * Smooth(0.0f, 0.9f, out));
    return Lit(c, 0.75f);
  }

  // Lamplight pooled on the board, falling off into the dark room.
  static Rgba Fog(Rgba c, float distance) {
    return Mix(c, Rgba{0.07f, 0.04f, 0.025f, 1}, Smooth(9.0f, 24.0f, distance));
  }

  Paint m_maple, m_walnut, m_frame, m_table;
};

Image PaintBackdrop() {
  const int width = 1600, height = 1200, samples = 2;
  Image image(width, height);
  const Scene scene;
  // The camera stands off one corner, the board turned a little on the table.
  const float turn = 0.42f;
  auto toBoard = [&](Vec3 v) {
    const float c = std::cos(turn), s = std::sin(turn);
    return Vec3{v.x * c - v.z * s, v.y, v.x * s + v.z * c};
  };
  const Vec3 eye = {0, 8.6f, 8.8f}, target = {0.4f, -0.3f, 0.2f};
  const Vec3 forward = Unit(target - eye), right = Unit(Cross(forward, {0, 1, 0})), up = Cross(right, forward);
  const float focal = 1 / std::tan(0.5f * 40 * kPi / 180);
  auto rows = [&](int first, int step) {
    for (int y = first; y < height; y += step) {
      for (int x = 0; x < width; ++x) {
        Rgba sum{0, 0, 0, 0};
        for (int sy = 0; sy < samples; ++sy) {
          for (int sx = 0; sx < samples; ++sx) {
            const float u = ((float(x) + (float(sx) + 0.5f) / samples) / width * 2 - 1) * float(width) / height;
            const float v = 1 - (float(y) + (float(sy) + 0.5f) / samples) / height * 2;
            const Vec3 dir = Unit(forward * focal + right * u + up * v);
            const Rgba c = scene.Trace(toBoard(eye), toBoard(dir));
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
          }
        }
        const float k = 1.0f / (samples * samples);
        // A vignette keeps the eye in the middle, where the menus stand.
        const float dx = (float(x) / width - 0.5f) * 2, dy = (float(y) / height - 0.5f) * 2;
        const float vignette = 1 - 0.45f * Smooth(0.35f, 1.5f, dx * dx * 0.8f + dy * dy);
        image.At(x, y) = {Clamp01(sum.r * k * vignette), Clamp01(sum.g * k * vignette), Clamp01(sum.b * k * vignette),
                          1};
      }
    }
  };
  // The largest image of the set: its rows are shared out so it does not hold up the build.
  const int threads = 4;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(rows, t, threads);
  for (std::thread& t : pool) t.join();
  return image;
}

}  // namespace

void AddBackdrop(Assets* out) { out->push_back({"backdrop.png", PaintBackdrop}); }

}  // namespace gui
