#include "textures/Textures.h"

#include <cmath>

#include "textures/Noise.h"

namespace textures {

namespace {

using noise::Clamp01;
using noise::Fractal;
using noise::Mix;
using noise::Rgb;
using noise::Smooth;

constexpr float kPi = 3.14159265f;

// Pixels come from a function of (u, v) in 0..1; alpha defaults to opaque.
template <typename F>
Image Paint(int size, F pixel) {
  Image image;
  image.width = image.height = size;
  image.rgba.resize(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float a = 1.0f;
      const Rgb c = pixel((float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size), &a);
      uint8_t* p = &image.rgba[(size_t(y) * size + x) * 4];
      // Never opaque black: the model loader keys that colour out.
      p[0] = uint8_t(1 + Clamp01(c.r) * 254);
      p[1] = uint8_t(1 + Clamp01(c.g) * 254);
      p[2] = uint8_t(1 + Clamp01(c.b) * 254);
      p[3] = uint8_t(Clamp01(a) * 255);
    }
  }
  return image;
}

// Wood grain running along v: rings warped by noise, fine pores on top.
Rgb Grain(float u, float v, Rgb light, Rgb dark, uint32_t seed, float rings) {
  const float warp = Fractal(u * 2, v * 1, 2, 1, 4, seed) * 3.0f;
  const float ring = u * rings + warp;
  const float t = 0.5f + 0.5f * std::sin(ring * 2 * kPi);
  const float streak = Fractal(u * 64, v * 4, 64, 4, 3, seed + 7);
  Rgb c = Mix(light, dark, std::pow(t, 3.0f) * 0.7f + streak * 0.3f);
  const float pores = Fractal(u * 128, v * 16, 128, 16, 2, seed + 13);
  return noise::Scale(c, 0.9f + 0.15f * pores);
}

Image Wood() {
  return Paint(512, [](float u, float v, float*) {
    return Grain(u, v, {0.55f, 0.33f, 0.17f}, {0.27f, 0.14f, 0.06f}, 11, 9);
  });
}

Image BoardLight() {
  return Paint(256, [](float u, float v, float*) {
    return Grain(u, v, {0.93f, 0.80f, 0.58f}, {0.78f, 0.60f, 0.36f}, 23, 5);
  });
}

Image BoardDark() {
  return Paint(256, [](float u, float v, float*) {
    return Grain(u, v, {0.36f, 0.19f, 0.10f}, {0.17f, 0.08f, 0.04f}, 37, 6);
  });
}

// The top of a piece, seen from above: concentric grooves, a polished field, and for a king a
// golden ring with a star.
Image Piece(Rgb base, Rgb groove, bool king, uint32_t seed) {
  return Paint(256, [=](float u, float v, float*) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    Rgb c = base;
    const float mottle = Fractal(u * 8, v * 8, 8, 8, 4, seed);
    c = noise::Scale(c, 0.92f + 0.16f * mottle);
    for (float ring : {0.86f, 0.62f}) {
      const float d = std::fabs(r - ring);
      c = Mix(c, groove, 0.8f * (1 - Smooth(0.0f, 0.035f, d)));
    }
    if (king) {
      const Rgb gold = {0.95f, 0.75f, 0.25f};
      const float band = 1 - Smooth(0.0f, 0.05f, std::fabs(r - 0.4f));
      const float angle = std::atan2(y, x);
      const float star = 0.22f + 0.1f * std::cos(angle * 5);
      const float inStar = 1 - Smooth(star - 0.02f, star + 0.02f, r);
      c = Mix(c, gold, std::max(band, inStar) * 0.9f);
    }
    // A soft highlight, as if lit from the upper left.
    const float shine = std::exp(-((x + 0.35f) * (x + 0.35f) + (y + 0.35f) * (y + 0.35f)) * 6);
    return Mix(c, {1, 1, 1}, shine * 0.25f);
  });
}

Image PieceWhite() { return Piece({0.93f, 0.88f, 0.76f}, {0.70f, 0.62f, 0.48f}, false, 41); }
Image PieceRed() { return Piece({0.72f, 0.08f, 0.07f}, {0.38f, 0.03f, 0.03f}, false, 43); }
Image KingWhite() { return Piece({0.93f, 0.88f, 0.76f}, {0.70f, 0.62f, 0.48f}, true, 47); }
Image KingRed() { return Piece({0.72f, 0.08f, 0.07f}, {0.38f, 0.03f, 0.03f}, true, 53); }

// A turned wooden piece seen from above: the plank's grain straight across it, a groove turned
// near the rim, an inlaid ring, and for a king a gold band where the crown stands with a star
// inside it.
Image WoodPiece(Rgb light, Rgb dark, Rgb inlay, bool king, uint32_t seed) {
  return Paint(256, [=](float u, float v, float*) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    Rgb c = Grain(u, v, light, dark, seed, 4);
    c = Mix(c, noise::Scale(dark, 0.6f), 0.75f * (1 - Smooth(0.0f, 0.03f, std::fabs(r - 0.88f))));
    c = Mix(c, inlay, 1 - Smooth(0.02f, 0.04f, std::fabs(r - 0.7f)));
    if (king) {
      const Rgb gold = {0.95f, 0.75f, 0.25f};
      const float band = 1 - Smooth(0.08f, 0.11f, std::fabs(r - 0.47f));
      const float star = 0.2f + 0.08f * std::cos(std::atan2(y, x) * 5);
      const float inStar = 1 - Smooth(star - 0.02f, star + 0.02f, r);
      c = Mix(c, gold, std::max(band, inStar) * 0.95f);
    }
    // Polish: a soft highlight, as if lit from the upper left.
    const float shine = std::exp(-((x + 0.35f) * (x + 0.35f) + (y + 0.35f) * (y + 0.35f)) * 6);
    return Mix(c, {1, 1, 1}, shine * 0.18f);
  });
}

const Rgb kBoxwoodLight = {0.88f, 0.72f, 0.44f}, kBoxwoodDark = {0.72f, 0.53f, 0.27f};
const Rgb kEbonyLight = {0.19f, 0.14f, 0.11f}, kEbonyDark = {0.06f, 0.045f, 0.04f};
const Rgb kWalnutInlay = {0.32f, 0.17f, 0.08f}, kBrassInlay = {0.88f, 0.68f, 0.32f};

Image PieceBoxwood() { return WoodPiece(kBoxwoodLight, kBoxwoodDark, kWalnutInlay, false, 101); }
Image PieceEbony() { return WoodPiece(kEbonyLight, kEbonyDark, kBrassInlay, false, 103); }
Image KingBoxwood() { return WoodPiece(kBoxwoodLight, kBoxwoodDark, kWalnutInlay, true, 107); }
Image KingEbony() { return WoodPiece(kEbonyLight, kEbonyDark, kBrassInlay, true, 109); }

// A glowing ring on a transparent field: the markers over the squares.
Image Ring(Rgb colour, bool filled) {
  return Paint(128, [=](float u, float v, float* alpha) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    const float ring = 1 - Smooth(0.0f, 0.12f, std::fabs(r - 0.78f));
    const float fill = filled ? 0.35f * (1 - Smooth(0.6f, 0.75f, r)) : 0.12f * (1 - Smooth(0.5f, 0.7f, r));
    *alpha = std::max(ring, fill);
    return Mix(colour, {1, 1, 1}, ring * ring * 0.45f);
  });
}

Image MarkerOk() { return Ring({0.2f, 0.95f, 0.3f}, false); }
Image MarkerBad() { return Ring({0.95f, 0.15f, 0.1f}, false); }
Image MarkerLegal1() { return Ring({1.0f, 0.85f, 0.2f}, true); }
Image MarkerLegal2() { return Ring({0.25f, 0.8f, 1.0f}, true); }
Image MarkerSelected() { return Ring({1.0f, 1.0f, 0.85f}, false); }

Image Shadow() {
  return Paint(128, [](float u, float v, float* alpha) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    *alpha = 0.65f * (1 - Smooth(0.3f, 1.0f, r));
    return Rgb{0.02f, 0.02f, 0.03f};
  });
}

// Seen from below as a disc: the zenith in the middle, the horizon at the rim.
Image Sky() {
  return Paint(512, [](float u, float v, float*) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::min(1.0f, std::sqrt(x * x + y * y));
    Rgb c = Mix({0.16f, 0.36f, 0.72f}, {0.62f, 0.77f, 0.92f}, std::pow(r, 1.6f));
    c = Mix(c, {0.95f, 0.86f, 0.74f}, Smooth(0.85f, 1.0f, r) * 0.6f);  // warm haze at the horizon
    const float cloud = Fractal(u * 6, v * 6, 6, 6, 5, 61);
    const float cover = Smooth(0.52f, 0.72f, cloud) * (0.4f + 0.6f * Smooth(0.2f, 0.8f, r));
    return Mix(c, {0.97f, 0.97f, 0.99f}, cover * 0.85f);
  });
}

Image Ground() {
  return Paint(512, [](float u, float v, float*) {
    const float n = Fractal(u * 16, v * 16, 16, 16, 5, 71);
    const float patches = Fractal(u * 4, v * 4, 4, 4, 3, 73);
    Rgb c = Mix({0.20f, 0.38f, 0.12f}, {0.42f, 0.55f, 0.20f}, n);
    return Mix(c, {0.52f, 0.47f, 0.30f}, Smooth(0.6f, 0.8f, patches) * 0.5f);
  });
}

// The night outside the room's windows, seen from below as a disc like the day sky: deep blue
// at the zenith, a paler haze towards the horizon, thin clouds and small stars.
Image NightSky() {
  return Paint(512, [](float u, float v, float*) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::min(1.0f, std::sqrt(x * x + y * y));
    Rgb c = Mix({0.02f, 0.03f, 0.09f}, {0.10f, 0.13f, 0.24f}, std::pow(r, 2.0f));
    c = Mix(c, {0.24f, 0.24f, 0.30f}, Smooth(0.82f, 1.0f, r) * 0.7f);  // the town's glow at the horizon
    const float cloud = Fractal(u * 5, v * 5, 5, 5, 5, 151);
    c = Mix(c, {0.18f, 0.20f, 0.28f}, Smooth(0.55f, 0.75f, cloud) * 0.5f);
    // One star at most in each cell of a 96 x 96 grid, at a point of its own, dimmer towards the
    // horizon and behind the clouds.
    const float cu = u * 96, cv = v * 96;
    const float iu = std::floor(cu), iv = std::floor(cv);
    const float chance = noise::Value(iu + 0.5f, iv + 0.5f, 96, 96, 157);
    if (chance > 0.8f) {
      const float su = noise::Value(iu + 0.5f, iv + 0.5f, 96, 96, 163);
      const float sv = noise::Value(iu + 0.5f, iv + 0.5f, 96, 96, 167);
      const float d = std::hypot(cu - iu - (0.2f + 0.6f * su), cv - iv - (0.2f + 0.6f * sv));
      const float star = (1 - Smooth(0.05f, 0.2f, d)) * (chance - 0.8f) * 5 * (1 - Smooth(0.6f, 0.95f, r));
      c = Mix(c, {0.95f, 0.95f, 1.0f}, star * (1 - Smooth(0.55f, 0.75f, cloud)));
    }
    return c;
  });
}

// Oak boards, eight across, each its own tone with its grain along its length and one butt joint
// where it meets the next board.
Image Floor() {
  return Paint(512, [](float u, float v, float*) {
    const float across = v * 8, board = std::floor(across), f = across - board;
    const float tone = noise::Value(board + 0.5f, 0.5f, 8, 1, 173);
    const float joint = noise::Value(board + 0.5f, 0.5f, 8, 1, 179);
    Rgb c = Grain(v, u + joint, {0.34f, 0.21f, 0.11f}, {0.20f, 0.11f, 0.05f}, 181, 40);
    c = noise::Scale(c, 0.8f + 0.35f * tone);
    const float du = std::fabs(u - joint);
    const float end = std::min(du, 1 - du) * 8;  // in board widths
    const float gap = std::min(std::min(f, 1 - f), end);
    return Mix({0.10f, 0.06f, 0.03f}, c, Smooth(0.01f, 0.04f, gap));
  });
}

// Mahogany panelling, one raised panel in each repeat of the texture: a frame of stiles and rails, a bevel sloping
// up to the panel's field, lit from above.
Image Wall() {
  return Paint(256, [](float u, float v, float*) {
    const float frame = 0.11f, bevel = 0.06f;
    const float inset = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    Rgb c;
    if (inset < frame) {
      // The grain runs up the stiles and across the rails.
      const bool stile = std::min(u, 1 - u) < std::min(v, 1 - v);
      c = stile ? Grain(u, v, {0.34f, 0.17f, 0.09f}, {0.21f, 0.10f, 0.05f}, 191, 10)
                : Grain(v, u, {0.34f, 0.17f, 0.09f}, {0.21f, 0.10f, 0.05f}, 193, 10);
      c = Mix({0.12f, 0.06f, 0.03f}, c, Smooth(0.0f, 0.012f, frame - inset));  // the groove round the panel
    } else {
      c = Grain(u, v, {0.40f, 0.20f, 0.11f}, {0.25f, 0.12f, 0.06f}, 197, 7);
      const float slope = inset - frame;
      if (slope < bevel) {
        // The bevel's four faces: the upper and left ones towards the light, the others away.
        const float top = v - frame, left = u - frame, bottom = 1 - frame - v, right = 1 - frame - u;
        const float nearest = std::min(std::min(top, left), std::min(bottom, right));
        const float light = nearest == top ? 1.25f : nearest == left ? 1.1f : nearest == right ? 0.8f : 0.65f;
        c = noise::Scale(c, light);
      }
    }
    return c;
  });
}

}  // namespace

const std::vector<Entry>& All() {
  static const std::vector<Entry> entries = {
      {"wood.png", Wood},
      {"board_light.png", BoardLight},
      {"board_dark.png", BoardDark},
      {"piece_white.png", PieceWhite},
      {"piece_red.png", PieceRed},
      {"king_white.png", KingWhite},
      {"king_red.png", KingRed},
      {"piece_boxwood.png", PieceBoxwood},
      {"piece_ebony.png", PieceEbony},
      {"king_boxwood.png", KingBoxwood},
      {"king_ebony.png", KingEbony},
      {"marker_ok.png", MarkerOk},
      {"marker_bad.png", MarkerBad},
      {"marker_legal1.png", MarkerLegal1},
      {"marker_legal2.png", MarkerLegal2},
      {"marker_selected.png", MarkerSelected},
      {"shadow.png", Shadow},
      {"sky.png", Sky},
      {"sky_night.png", NightSky},
      {"ground.png", Ground},
      {"floor.png", Floor},
      {"wall.png", Wall},
  };
  return entries;
}

}  // namespace textures
