// Panels behind menus and dialogs: a walnut frame with mitred corners and brass studs around a
// baize field, in the few sizes the screens use (an item stretches its whole image, so each size
// is painted for itself rather than stretched). The game screen's strip is a rail across the top.
#include <algorithm>
#include <cmath>
#include <string>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"

namespace gui {

namespace {

struct Frame {
  float w, h;
  float margin;  // room left for the shadow
  float radius;
  float rail;  // width of the wooden frame
};

// Walnut whose grain runs along each side of the frame, meeting in mitres at the corners.
Paint FrameWood(Vec2 min, Vec2 max) {
  const Paint across = style::Wood(style::kWalnut, 29, 0.12f);
  const Paint down = style::Wood(style::kWalnut, 31, 0.12f, kPi / 2);
  return [=](Vec2 p) {
    const float toSide = std::min(p.x - min.x, max.x - p.x), toEnd = std::min(p.y - min.y, max.y - p.y);
    const float mitre = toSide - toEnd;
    Rgba c = mitre < 0 ? down(p) : across(p);
    return Scale(c, 1 - 0.35f * (1 - Smooth(0.0f, 0.6f, std::fabs(mitre))));  // a dark joint line
  };
}

void Stud(Canvas& canvas, Vec2 at, float r) {
  const Sdf stud = shape::Circle(at, r);
  canvas.Shadow(canvas.Cover(stud), {0.3f, 0.8f}, 0.8f, style::kShadow);
  canvas.Fill(stud, Beveled(style::Brass(at.y - r, at.y + r), stud, r * 0.8f, 1.0f, 12));
}

Image PaintPanel(const Frame& f) {
  Canvas canvas(f.w, f.h, style::kScale);
  const Vec2 min = {f.margin, f.margin * 0.6f}, max = {f.w - f.margin, f.h - f.margin * 1.4f};
  const Sdf body = shape::RoundBox(min, max, f.radius);
  canvas.Shadow(canvas.Cover(body), {0, f.margin * 0.45f}, f.margin * 0.7f, WithAlpha(style::kShadow, 0.7f));
  canvas.Fill(body, Beveled(FrameWood(min, max), body, f.rail * 0.4f, 0.3f, 12));
  style::Lacquer(canvas, body, min.y, min.y + f.rail, 0.07f);

  const Sdf field = shape::Grown(body, -f.rail);
  const float bead = std::max(2.5f, f.rail * 0.18f);
  style::BrassRim(canvas, shape::Grown(field, bead), bead, min.y + f.rail - bead, max.y - f.rail + bead);
  const Paint baize = style::Baize(style::kBaize, 37);
  canvas.Fill(field, [=](Vec2 p) {
    // A little light pooled in the middle of the field.
    const Vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const float r = Length({(p.x - c.x) / half.x, (p.y - c.y) / half.y});
    return Scale(baize(p), 1.12f - 0.3f * r * r);
  });
  const Grid inside = canvas.Cover(field);
  const float ppu = canvas.PixelsPerUnit();
  const Grid lip = Minus(inside, Shifted(inside, 0, f.rail * 0.35f * ppu));
  canvas.Fill(Times(Blur(Max(lip, Minus(inside, Blur(inside, 4 * ppu))), 3 * ppu), inside),
              Solid(WithAlpha(Hex(0x050A06), 0.7f)));

  // Midway across the rail on the corner's diagonal.
  const float inset = (0.29f * f.radius + f.radius - std::max(0.0f, f.radius - f.rail) * 0.71f) * 0.5f;
  for (Vec2 at : {Vec2{min.x + inset, min.y + inset}, Vec2{max.x - inset, min.y + inset},
                  Vec2{min.x + inset, max.y - inset}, Vec2{max.x - inset, max.y - inset}})
    Stud(canvas, at, std::max(2.6f, f.rail * 0.2f));
  return canvas.Finish();
}

// The strip across the top of the game screen: a rail with a brass edge below and a baize
// groove in which the names, avatars and buttons sit; its shadow falls on the scene.
Image PaintBar(float w, float h) {
  Canvas canvas(w, h, style::kScale);
  const float bottom = h - 8;
  const Sdf body = shape::RoundBox({-20, -20}, {w + 20, bottom}, 12);
  canvas.Shadow(canvas.Cover(body), {0, 3}, 4, WithAlpha(style::kShadow, 0.7f));
  canvas.Fill(body, Beveled(style::Wood(style::kWalnut, 41, 0.12f), body, 5, 0.3f, 12));
  style::Lacquer(canvas, body, 0, bottom * 0.5f, 0.1f);
  const Sdf groove = shape::RoundBox({8, 6}, {w - 8, bottom - 8}, 9);
  style::BrassRim(canvas, shape::Grown(groove, 2.5f), 2.5f, 3.5f, bottom - 5.5f);
  canvas.Fill(groove, Beveled(style::Baize(style::kBaize, 43), groove, -3, 0.1f));
  style::InnerShadow(canvas, groove, 4, 2.5f, WithAlpha(Hex(0x050A06), 0.65f));
  return canvas.Finish();
}

}  // namespace

void AddPanels(Assets* out) {
  const struct {
    const char* file;
    Frame frame;
  } kPanels[] = {
      {"panel_large.png", {720, 520, 10, 22, 22}},
      {"panel_menu.png", {320, 450, 10, 20, 20}},
      {"panel_dialog.png", {420, 240, 10, 18, 18}},
      {"panel_small.png", {260, 140, 8, 14, 14}},
  };
  for (const auto& p : kPanels) {
    const Frame f = p.frame;
    out->push_back({p.file, [f] { return PaintPanel(f); }});
  }
  out->push_back({"panel_bar.png", [] { return PaintBar(800, 80); }});
}

}  // namespace gui
