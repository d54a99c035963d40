/*
 * Provides the pixel work between a shape's coverage and the finished PNG. Coverage grids are
 * combined, blurred and shifted into new grids, or turned into signed distances by two exact
 * distance transforms. Blurring, distances and resizing are separable: a one-dimensional helper
 * runs over rows and columns in turn, using strides into row-major storage. Images stay
 * premultiplied while they are composited and resized, and WritePng divides the alpha out as the
 * last step.
 */
#include "gui/Raster.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <limits>

namespace gui {

Rgba Desaturate(Rgba c, float amount) {
  // The weights add up to 1, so greys do not change. Pure red has y = 0.3, and an amount of 0.5
  // turns it into (0.65, 0.15, 0.15).
  const float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return Mix(c, {y, y, y, c.a}, amount);
}

float Grid::Sample(float x, float y) const {
  x -= 0.5f;
  y -= 0.5f;
  // After the half-pixel shift whole numbers fall on pixel centres: x = 2 becomes 1.5, an even mix
  // of pixels 1 and 2. Floor is needed because x = 0.2 becomes -0.3, which must give column -1 for
  // the clamp and not 0. The grid must have at least one pixel.
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  auto at = [&](int px, int py) {
    px = std::clamp(px, 0, m_width - 1);
    py = std::clamp(py, 0, m_height - 1);
    return At(px, py);
  };
  const float top = Lerp(at(x0, y0), at(x0 + 1, y0), fx);
  const float bottom = Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  return Lerp(top, bottom, fy);
}

namespace {

template <typename F>
Grid Combine(const Grid& a, const Grid& b, F f) {
  // The result takes its size from a, and b is read by the same flat index without a check, so
  // both must have equal width and height.
  Grid out(a.Width(), a.Height());
  for (size_t i = 0; i < out.Values().size(); ++i) out.Values()[i] = f(a.Values()[i], b.Values()[i]);
  return out;
}

// One box pass of the given half width along rows (step 1) or columns (step width).
void BoxPass(std::vector<float>& v, int count, int lines, size_t step, size_t lineStep, int half) {
  // The line is copied out before v is overwritten. sum[i] holds the total of the first i values,
  // so a window costs one subtraction however wide it is.
  std::vector<float> line(static_cast<size_t>(count)), sum(static_cast<size_t>(count) + 1);
  for (int l = 0; l < lines; ++l) {
    const size_t base = size_t(l) * lineStep;
    for (int i = 0; i < count; ++i) line[size_t(i)] = v[base + size_t(i) * step];
    sum[0] = 0;
    for (int i = 0; i < count; ++i) sum[size_t(i) + 1] = sum[size_t(i)] + line[size_t(i)];
    for (int i = 0; i < count; ++i) {
      // Outside the grid counts as 0, so shapes fade out at the border rather than smear.
      const int lo = std::max(0, i - half), hi = std::min(count, i + half + 1);
      v[base + size_t(i) * step] = (sum[size_t(hi)] - sum[size_t(lo)]) / float(2 * half + 1);
    }
  }
}

// Squared distance transform along one line (Felzenszwalb and Huttenlocher).
void Distance1D(const std::vector<double>& f, std::vector<double>& d, int n) {
  // Each sample is a parabola with its apex at height f, and d is their lower envelope. v lists
  // the apexes that form it and z the borders between them, parabola k ruling from z[k] to z[k +
  // 1]. n must be at least 1.
  std::vector<int> v(static_cast<size_t>(n));
  std::vector<double> z(size_t(n) + 1);
  // The x where the parabolas of q and p cross. Callers pass q greater than p, so the divisor is
  // never 0.
  auto meet = [&](int q, int p) {
    return ((f[size_t(q)] + double(q) * q) - (f[size_t(p)] + double(p) * p)) / double(2 * q - 2 * p);
  };
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  for (int q = 1; q < n; ++q) {
    // A parabola whose stretch would start at or after the new crossing is hidden and gets
    // dropped. z[0] is minus infinity, which stops k from falling below 0. For f = 0, far, far the
    // first parabola rules the whole line and d is 0, 1, 4.
    double s = meet(q, v[size_t(k)]);
    while (s <= z[size_t(k)]) s = meet(q, v[size_t(--k)]);
    ++k;
    v[size_t(k)] = q;
    z[size_t(k)] = s;
    z[size_t(k) + 1] = std::numeric_limits<double>::infinity();
  }
  // q only rises, so k never has to move back, and the infinite last border ends the search.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[size_t(k) + 1] < double(q)) ++k;
    const int p = v[size_t(k)];
    d[size_t(q)] = double(q - p) * (q - p) + f[size_t(p)];
  }
}

// Distance in pixels from every pixel to the nearest pixel inside the mask (inside true) or
// outside it (inside false).
Grid DistanceTo(const Grid& cover, bool inside) {
  const int w = cover.Width(), h = cover.Height();
  const double far = 1e10;  // beyond any squared distance in an image, exact in a double
  std::vector<double> g(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g[size_t(y) * w + x] = ((cover.At(x, y) >= 0.5f) == inside) ? 0 : far;
  // The buffers fit the longer side and serve both directions; the length passed to Distance1D
  // says how much of them is in use.
  const int n = std::max(w, h);
  std::vector<double> f(static_cast<size_t>(n)), d(static_cast<size_t>(n));
  // Columns first leave the squared vertical distance in g, and the row pass adds the squared
  // horizontal one. A nearest pixel 3 down and 4 across gives 9, then 9 + 16 = 25, and the root is
  // 5.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[size_t(y)] = g[size_t(y) * w + x];
    Distance1D(f, d, h);
    for (int y = 0; y < h; ++y) g[size_t(y) * w + x] = d[size_t(y)];
  }
  Grid out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[size_t(x)] = g[size_t(y) * w + x];
    Distance1D(f, d, w);
    // If no pixel matches, the values stay at far and the distance comes out as 100000.
    for (int x = 0; x < w; ++x) out.At(x, y) = float(std::sqrt(std::min(d[size_t(x)], far)));
  }
  return out;
}

// 1D resampling of count samples to out samples: box filter when shrinking, linear when growing.
void Resample1D(const Rgba* src, int count, size_t srcStep, Rgba* dst, int out, size_t dstStep) {
  const float ratio = float(count) / float(out);
  for (int i = 0; i < out; ++i) {
    Rgba acc{0, 0, 0, 0};
    if (ratio > 1) {
      // Each output averages the span lo to hi, weighting samples by their overlap. From 3 to 2
      // the ratio is 1.5, so the first output takes all of sample 0 and half of sample 1.
      const float lo = float(i) * ratio, hi = lo + ratio;
      for (int s = int(lo); s < count && float(s) < hi; ++s) {
        const float w = std::min(hi, float(s + 1)) - std::max(lo, float(s));
        const Rgba& c = src[size_t(s) * srcStep];
        acc = {acc.r + c.r * w, acc.g + c.g * w, acc.b + c.b * w, acc.a + c.a * w};
      }
      acc = {acc.r / ratio, acc.g / ratio, acc.b / ratio, acc.a / ratio};
    } else {
      // Aligns pixel centres and holds the end samples: from 2 to 4 the positions are 0, 0.25,
      // 0.75 and 1. An equal count also comes here and copies.
      const float x = std::clamp((float(i) + 0.5f) * ratio - 0.5f, 0.0f, float(count - 1));
      const int x0 = int(x), x1 = std::min(x0 + 1, count - 1);
      const float t = x - float(x0);
      const Rgba &a = src[size_t(x0) * srcStep], &b = src[size_t(x1) * srcStep];
      acc = {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
    }
    dst[size_t(i) * dstStep] = acc;
  }
}

}  // namespace

Grid Times(const Grid& a, const Grid& b) {
  return Combine(a, b, [](float x, float y) { return x * y; });
}
Grid Minus(const Grid& a, const Grid& b) {
  return Combine(a, b, [](float x, float y) { return x * (1 - y); });
}
Grid Max(const Grid& a, const Grid& b) {
  return Combine(a, b, [](float x, float y) { return std::max(x, y); });
}
Grid Scaled(const Grid& a, float k) {
  Grid out = a;
  for (float& v : out.Values()) v *= k;
  return out;
}

Grid Blur(const Grid& g, float radius) {
  Grid out = g;
  // Radius 3 gives half 2, three windows of 5 pixels that spread a value up to 6 pixels each way.
  // Below about 0.87 half is 0 and the grid is returned unchanged.
  const int half = std::max(0, int(std::lround(radius / 1.73f)));  // three passes of this width
  if (half == 0) return out;
  const int w = g.Width(), h = g.Height();
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(out.Values(), w, h, 1, size_t(w), half);
    BoxPass(out.Values(), h, w, size_t(w), 1, half);
  }
  return out;
}

Grid Shifted(const Grid& g, float dx, float dy) {
  Grid out(g.Width(), g.Height());
  for (int y = 0; y < g.Height(); ++y) {
    for (int x = 0; x < g.Width(); ++x) {
      // Works backwards from the target: with dy = 3, row 5 reads row 2. Points outside are
      // skipped because Sample would clamp and smear the border inwards.
      const float sx = float(x) + 0.5f - dx, sy = float(y) + 0.5f - dy;
      if (sx < 0 || sy < 0 || sx > float(g.Width()) || sy > float(g.Height())) continue;
      out.At(x, y) = g.Sample(sx, sy);
    }
  }
  return out;
}

Grid SignedDistance(const Grid& cover) {
  const Grid toInside = DistanceTo(cover, true), toOutside = DistanceTo(cover, false);
  Grid out(cover.Width(), cover.Height());
  for (int y = 0; y < cover.Height(); ++y) {
    for (int x = 0; x < cover.Width(); ++x) {
      const float c = cover.At(x, y);
      // The transform measures between pixel centres, while the edge lies half a pixel nearer.
      // Pixels on either side of a hard edge thus get -0.5 and 0.5.
      float d = c >= 0.5f ? -(toOutside.At(x, y) - 0.5f) : toInside.At(x, y) - 0.5f;
      // Coverage 0.75 gives -0.25, a quarter pixel inside.
      if (c > 0 && c < 1) d = 0.5f - c;  // the edge pixels know their distance better than the transform
      out.At(x, y) = d;
    }
  }
  return out;
}

void Image::Draw(const Image& src, int x0, int y0, float opacity) {
  // Starting at -y0 skips the source rows above this image, and the second test stops at its
  // bottom; columns are clipped alike.
  for (int y = std::max(0, -y0); y < src.Height() && y0 + y < m_height; ++y) {
    for (int x = std::max(0, -x0); x < src.Width() && x0 + x < m_width; ++x) {
      const Rgba& s = src.At(x, y);
      Rgba& d = At(x0 + x, y0 + y);
      // The source is premultiplied, so opacity scales its colour and alpha together.
      const float k = 1 - s.a * opacity;
      d = {s.r * opacity + d.r * k, s.g * opacity + d.g * k, s.b * opacity + d.b * k, s.a * opacity + d.a * k};
    }
  }
}

Image Image::Downsampled(int factor) const {
  // The division drops any remainder, so 101 texels halve to 50 and each output covers 2.02 source
  // texels.
  return factor <= 1 ? *this : Resized(m_width / factor, m_height / factor);
}

Image Image::Resized(int width, int height) const {
  // The intermediate has the new width but the old height, which is why the column pass strides by
  // width.
  Image rows(width, m_height);
  for (int y = 0; y < m_height; ++y) Resample1D(&At(0, y), m_width, 1, &rows.At(0, y), width, 1);
  Image out(width, height);
  for (int x = 0; x < width; ++x)
    Resample1D(&rows.At(x, 0), m_height, size_t(width), &out.At(x, 0), height, size_t(width));
  return out;
}

bool WritePng(const Image& image, const std::string& path) {
  const int w = image.Width(), h = image.Height();
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  std::vector<uint8_t> known(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgba& p = image.At(x, y);
      uint8_t* o = &rgba[(size_t(y) * w + x) * 4];
      const int a = int(std::lround(Clamp01(p.a) * 255));
      o[3] = uint8_t(a);
      // Alpha that rounds to 0 leaves the texel black and unknown for now, and keeps the division
      // below away from zero.
      if (a == 0) continue;
      const float k = 1 / p.a;
      o[0] = uint8_t(std::lround(Clamp01(p.r * k) * 255));
      o[1] = uint8_t(std::lround(Clamp01(p.g * k) * 255));
      o[2] = uint8_t(std::lround(Clamp01(p.b * k) * 255));
      known[size_t(y) * w + x] = 1;
    }
  }
  // Grow the visible colours outwards a few texels into the transparent area.
  for (int pass = 0; pass < 4; ++pass) {
    // Reading known while marking next limits each pass to one texel of growth; marking in place
    // would let colours run on in scan order. After four passes, texels farther out stay black.
    std::vector<uint8_t> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (known[size_t(y) * w + x]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[size_t(ny) * w + nx]) continue;
            const uint8_t* c = &rgba[(size_t(ny) * w + nx) * 4];
            for (int i = 0; i < 3; ++i) sum[i] += c[i];
            ++n;
          }
        }
        if (n == 0) continue;
        uint8_t* o = &rgba[(size_t(y) * w + x) * 4];
        // Alpha is left at 0, so the borrowed colour matters to filtering alone.
        for (int i = 0; i < 3; ++i) o[i] = uint8_t(sum[i] / n);
        next[size_t(y) * w + x] = 1;
      }
    }
    known.swap(next);
  }
  return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace gui
