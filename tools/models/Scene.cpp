/*
 * Builds the geometry of each model in code and lists the builders in one table with their file
 * names and formats. A builder names its textures first, because the material number passed with
 * each face is an index into that list. It then fills one object completely before asking for the
 * next, so no reference from NewObject is used after a later call. Sizes here are before the
 * caller's scaling, and several must agree between builders, such as the board's underside with
 * the table top and the pedestal's foot with the room's floor.
 */
#include "models/Scene.h"

#include <cmath>

#include "models/Shapes.h"

namespace models {

namespace {

constexpr float kSquare = 0.5f;
// Eight squares centred on the origin, so the playing area runs from -2 to 2.
constexpr float kHalfBoard = 4 * kSquare;
constexpr const char* kNoTexture = "MATERIAL_NOTEXTUREFILE";

// A repeatable scatter value from 0 to 1 inclusive: the same square gets the same number on every
// run. The arithmetic is unsigned so that the multiplications may wrap.
float Hash(int i, int j) {
  uint32_t h = uint32_t(i) * 73856093u ^ uint32_t(j) * 19349663u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float(h & 0xFFFF) / 65535.0f;
}

// A square ring of the frame: the profile point's distance from the centre, on all four sides.
void FrameRing(Object* o, const std::vector<ProfilePoint>& profile, uint16_t material) {
  // For each side, the direction away from the centre and the direction along it. Both turn by the
  // same quarter step, so every side is built alike.
  const Vec outward[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
  const Vec along[4] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};
  for (int side = 0; side < 4; ++side) {
    std::vector<uint16_t> previous;
    float across = 0;
    for (size_t i = 0; i < profile.size(); ++i) {
      const ProfilePoint& p = profile[i];
      // Length travelled over the profile, so the texture is not stretched on steep parts. A
      // repeated point adds nothing.
      if (i > 0) across += std::hypot(p.r - profile[i - 1].r, p.y - profile[i - 1].y);
      // Profile normals need not be unit length, but must not be zero, as they are divided by
      // this.
      const float nl = std::hypot(p.nr, p.ny);
      std::vector<uint16_t> ring;
      for (float t : {-1.0f, 1.0f}) {
        Vertex v;
        // Going p.r sideways as well as outwards mitres the corners. With r = 2, side 0 runs from
        // (2, y, -2) to (2, y, 2), and side 1 starts at that same (2, y, 2).
        v.position = outward[side] * p.r + along[side] * (t * p.r) + Vec(0, p.y, 0);
        v.normal = outward[side] * (p.nr / nl) + Vec(0, p.ny / nl, 0);
        // The grain runs along each side of the frame.
        v.u = across * 0.6f + float(side) * 0.25f;
        v.v = t * p.r * 0.2f;
        ring.push_back(o->Add(v));
      }
      // A hard point adds its vertices but no faces back to the point before, then serves as the
      // start of the next strip.
      if (!previous.empty() && !p.hard) o->Quad(previous[0], previous[1], ring[1], ring[0], material);
      previous = ring;
    }
  }
}

Model Board() {
  Model m;
  m.textures = {"wood.png", "board_light.png", "board_dark.png"};
  Object& squares = m.NewObject("squares");
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 8; ++i) {
      // Material 2 is board_dark.png, so square (0, 0) is dark and (1, 0) light.
      const uint16_t material = (i + j) % 2 == 0 ? 2 : 1;
      const float x0 = -kHalfBoard + float(i) * kSquare, z0 = -kHalfBoard + float(j) * kSquare;
      // Each square shows its own patch of the wood, the grain turned on alternate squares.
      const float ou = Hash(i, j) * 0.5f, ov = Hash(j + 11, i) * 0.5f;
      const bool turn = (i + j) % 2 == 1;
      uint16_t corner[4];
      const float dx[4] = {0, 1, 1, 0}, dz[4] = {0, 0, 1, 1};
      for (int k = 0; k < 4; ++k) {
        Vertex v;
        v.position = {x0 + dx[k] * kSquare, 0, z0 + dz[k] * kSquare};
        v.normal = {0, 1, 0};
        // The offsets are at most 0.5 and the patch is half the texture wide, so u and v stay
        // within 0 to 1.
        v.u = ou + 0.5f * (turn ? dz[k] : dx[k]);
        v.v = ov + 0.5f * (turn ? dx[k] : dz[k]);
        corner[k] = squares.Add(v);
      }
      squares.Quad(corner[0], corner[1], corner[2], corner[3], material);
    }
  }
  // The frame: a bevel up from the squares, a flat rim, a rounded outer edge, the side and the
  // underside, each point with its smoothed normal.
  Object& frame = m.NewObject("frame");
  const float in = kHalfBoard, out = kHalfBoard + 0.4f, top = 0.06f, bottom = -0.25f;
  // A hard point repeats the position before it with another normal, which gives a sharp edge. The
  // three hard points split the profile into four strips: bevel, rim, outer edge with the side,
  // and underside. The first point sits at the squares' edge and height, so no gap opens there.
  FrameRing(&frame,
            {{in, 0.0f, -0.7f, 0.7f},
             {in + 0.05f, top, -0.3f, 1.0f},
             {in + 0.05f, top, 0.0f, 1.0f, true},
             {out - 0.05f, top, 0.0f, 1.0f},
             {out - 0.05f, top, 0.3f, 1.0f, true},
             {out - 0.01f, top - 0.02f, 1.0f, 0.7f},
             {out, top - 0.05f, 1.0f, 0.0f},
             {out, bottom + 0.02f, 1.0f, 0.0f},
             {out - 0.02f, bottom, 0.6f, -1.0f},
             {out - 0.02f, bottom, 0.0f, -1.0f, true},
             {0.01f, bottom, 0.0f, -1.0f}},
            0);
  return m;
}

// A man: a low disc with rounded edges and a recessed, grooved top.
std::vector<ProfilePoint> ManProfile(float base) {
  // Runs from the centre of the underside, round the rim, to the centre of the top; base lifts the
  // whole outline. King cuts this list by index, so adding, removing or reordering points changes
  // the king as well.
  return {{0.0f, base, 0, -1},
          {0.17f, base, 0, -1},
          {0.195f, base + 0.006f, 0.7f, -0.7f},
          {0.2f, base + 0.02f, 1, 0},
          {0.2f, base + 0.09f, 1, 0},
          {0.195f, base + 0.104f, 0.7f, 0.7f},
          {0.18f, base + 0.11f, 0.2f, 1},
          {0.155f, base + 0.11f, 0, 1},
          {0.145f, base + 0.104f, -0.5f, 1},
          {0.13f, base + 0.102f, 0, 1},
          {0.0f, base + 0.102f, 0, 1}};
}

Model Man(const char* texture) {
  Model m;
  m.textures = {texture};
  Object& body = m.NewObject("man");
  // The mapping size 0.4 is the disc's diameter, so the picture spans it exactly: at x = 0.2, u =
  // 0.5 + 0.2 / 0.4 = 1.
  Lathe(&body, ManProfile(0.0f), 40, 0, LatheMapping::kTopDown, 0.4f);
  return m;
}

// A king: two men stacked with a small waist, crowned with six gold points, and an attachment
// point above the crown.
Model King(const char* texture) {
  Model m;
  m.textures = {texture};
  Object& body = m.NewObject("king");
  std::vector<ProfilePoint> profile = ManProfile(0.0f);
  profile.resize(7);  // the lower disc up to its rounded top edge
  profile.push_back({0.175f, 0.116f, 0.3f, 0.5f});
  profile.push_back({0.18f, 0.122f, 0.7f, -0.3f});
  std::vector<ProfilePoint> upper = ManProfile(0.116f);
  // Starting at 2 leaves out the upper disc's flat underside, which the waist replaces. The
  // outline has 7 + 2 + 9 = 18 points and is turned as one surface.
  for (size_t i = 2; i < upper.size(); ++i) profile.push_back(upper[i]);
  Lathe(&body, profile, 40, 0, LatheMapping::kTopDown, 0.4f);

  const Colour gold = {1.0f, 0.82f, 0.35f};
  // Height of the upper disc's recessed top, 0.116 + 0.102, so the crown stands on it. Change it
  // together with ManProfile.
  const float crownBase = 0.218f;
  // Inner wall, top and outer wall of a ring, with hard points for square edges. It has no bottom
  // face, as that would lie against the disc.
  Lathe(&body,
        {{0.085f, crownBase, -1, 0}, {0.085f, crownBase + 0.03f, -1, 0}, {0.085f, crownBase + 0.03f, 0, 1, true},
         {0.105f, crownBase + 0.03f, 0, 1}, {0.105f, crownBase + 0.03f, 1, 0, true}, {0.105f, crownBase, 1, 0}},
        32, 0, LatheMapping::kTopDown, 0.4f, gold);
  for (int k = 0; k < 6; ++k) {
    const float a = 6.2831853f * float(k) / 6;
    // Radius 0.095 is the middle of the ring's top, between 0.085 and 0.105. The tips end at 0.248
    // + 0.035 = 0.283.
    const Vec base(0.095f * std::cos(a), crownBase + 0.03f, 0.095f * std::sin(a));
    Spike(&body, base, 0.012f, base + Vec(0, 0.035f, 0), 0, 0.5f, 0.5f, gold);
  }
  // A tiny three-sided disc at 0.3, just over the tips at 0.283.
  Object& effect = m.NewObject("effect_0");
  Lathe(&effect, {{0.0f, 0.3f, 0, 1}, {0.01f, 0.3f, 0, 1}}, 3, 0, LatheMapping::kTopDown, 0.4f);
  return m;
}

Model Marker(const char* texture, float half, float y) {
  Model m;
  m.textures = {texture};
  Decal(&m.NewObject("marker"), half, y, 0);
  return m;
}

// The heights are staggered so that overlapping decals do not compete for the same depth: shadow
// 0.004, legal 0.010, ok and bad 0.012, selected 0.014. A half size of 0.25 covers a square
// exactly; 0.3 reaches past its edges.
Model Ok() { return Marker("marker_ok.png", 0.28f, 0.012f); }
Model Bad() { return Marker("marker_bad.png", 0.28f, 0.012f); }
Model Legal1() { return Marker("marker_legal1.png", 0.25f, 0.010f); }
Model Legal2() { return Marker("marker_legal2.png", 0.25f, 0.010f); }
Model Selected() { return Marker("marker_selected.png", 0.3f, 0.014f); }
Model Shadow() { return Marker("shadow.png", 0.24f, 0.004f); }

// A round pedestal table of turned wood whose top carries the board.
Model Table() {
  Model m;
  m.textures = {"wood.png"};
  Object& top = m.NewObject("top");
  // Equals the bottom of the board's frame, so the board rests on the table.
  const float y = -0.25f;
  Lathe(&top,
        {{0.0f, y, 0, 1},
         {4.6f, y, 0, 1},
         {4.85f, y - 0.05f, 0.6f, 1},
         {5.0f, y - 0.2f, 1, 0},
         {4.85f, y - 0.38f, 0.6f, -1},
         {4.6f, y - 0.42f, 0, -1},
         {0.0f, y - 0.42f, 0, -1}},
        72, 0, LatheMapping::kTopDown, 10.0f);
  Object& stand = m.NewObject("pedestal");
  // Must match the floor height in Room, or the foot floats or sinks.
  const float floor = -7.0f;
  Lathe(&stand,
        {{0.9f, y - 0.42f, 0, -1},
         {0.9f, y - 0.42f, 1, -0.2f, true},
         {0.7f, y - 1.0f, 1, 0.3f},
         {0.55f, y - 1.8f, 1, 0},
         {0.75f, y - 2.4f, 1, -0.4f},
         {0.5f, y - 3.2f, 1, 0.2f},
         {0.45f, floor + 2.2f, 1, 0},
         {0.8f, floor + 1.3f, 1, 0.6f},
         {1.9f, floor + 0.5f, 0.5f, 1},
         {2.3f, floor + 0.2f, 1, 0.2f},
         {2.3f, floor, 1, 0}},
        48, 0, LatheMapping::kAround, 3.0f);
  return m;
}

// A room open to the sky: a boarded floor and four panelled walls with wide windows.
Model Room() {
  Model m;
  m.textures = {"floor.png", "wall.png"};
  const float floor = -7.0f, ceiling = 13.0f, inner = 30.0f, thick = 1.0f;
  Object& f = m.NewObject("floor");
  uint16_t corner[4];
  const float xs[4] = {-inner, inner, inner, -inner}, zs[4] = {-inner, -inner, inner, inner};
  for (int k = 0; k < 4; ++k) {
    Vertex v;
    v.position = {xs[k], floor, zs[k]};
    v.normal = {0, 1, 0};
    // The texture repeats every 10 units; from -30 to 30 that is six times, so it relies on
    // wrapping.
    v.u = xs[k] / 10.0f;
    v.v = zs[k] / 10.0f;
    corner[k] = f.Add(v);
  }
  f.Quad(corner[0], corner[1], corner[2], corner[3], 0);

  Object& walls = m.NewObject("walls");
  const float sill = -1.0f, lintel = 8.0f;
  // Along each wall: piers between three windows.
  const float piers[4][2] = {{-31, -20}, {-10, -6}, {6, 10}, {20, 31}};
  for (int side = 0; side < 4; ++side) {
    // Adds one wall block, given its span along the wall and its height range. The inner faces lie
    // at -30 and 30, where the floor ends, and the thickness goes outwards.
    auto place = [&](float a0, float a1, float y0, float y1) {
      Vec lo, hi;
      if (side < 2) {  // walls across x at z = -/+ inner
        const float z = side == 0 ? -inner - thick : inner;
        lo = {a0, y0, z};
        hi = {a1, y1, z + thick};
      } else {
        const float x = side == 2 ? -inner - thick : inner;
        lo = {x, y0, a0};
        hi = {x + thick, y1, a1};
      }
      Box(&walls, lo, hi, 1, 0.1f);
    };
    // The spans reach 31, one thickness past the inner faces, so that neighbouring walls close the
    // corners.
    place(-31, 31, floor, sill);
    place(-31, 31, lintel, ceiling);
    // Piers fill only the band from sill to lintel; the gaps left between them, such as -20 to
    // -10, are the windows.
    for (const auto& pier : piers) place(pier[0], pier[1], sill, lintel);
  }
  return m;
}

}  // namespace

// The table is made once, on the first call, but holds only function pointers: geometry is built
// anew whenever build is called. The flag picks the format, not the file extension, so the two
// must be kept in step. The lambdas capture nothing, which lets them convert to plain pointers.
const std::vector<ModelFile>& SceneModels() {
  static const std::vector<ModelFile> files = {
      {"board.b3d", true, Board},
      {"man_white.b3d", true, [] { return Man("piece_white.png"); }},
      {"man_red.b3d", true, [] { return Man("piece_red.png"); }},
      {"king_white.b3d", true, [] { return King("king_white.png"); }},
      {"king_red.b3d", true, [] { return King("king_red.png"); }},
      {"marker_ok.x3d", false, Ok},
      {"marker_bad.x3d", false, Bad},
      {"marker_legal1.x3d", false, Legal1},
      {"marker_legal2.x3d", false, Legal2},
      {"marker_selected.x3d", false, Selected},
      {"shadow.x3d", false, Shadow},
      {"table.x3d", false, Table},
      {"room.b3d", true, Room},
  };
  return files;
}

}  // namespace models
