// Text fields and lists: dark ebony wells in a brass rim, on which the screens' ivory text reads
// well; a focused field's rim glows. The caret and the list's selection bar are drawn over them.
#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"

namespace gui {

namespace {

Image PaintWell(float w, float h, float radius, bool focused) {
  Canvas canvas(w, h, style::kScale);
  const Sdf outer = shape::RoundBox({2.5f, 2.5f}, {w - 2.5f, h - 2.5f}, radius);  // room for the glow
  style::Inset(canvas, outer, 2, focused ? 0.6f : 0);
  return canvas.Finish();
}

Image PaintCaret() {
  const float w = 3, h = 26;
  Canvas canvas(w, h, style::kScale, 2);
  const Sdf bar = shape::Capsule({w * 0.5f, 1.2f}, {w * 0.5f, h - 1.2f}, 1.0f);
  canvas.Fill(bar, Solid(style::kIvory));
  return canvas.Finish();
}

// A band of gold light behind the selected row, brightest along its upper edge.
Image PaintSelection(float w, float h) {
  Canvas canvas(w, h, style::kScale);
  const Sdf bar = shape::RoundBox({1, 1}, {w - 1, h - 1}, h * 0.3f);
  canvas.Fill(bar, [=](Vec2 p) {
    const float across = Smooth(0, 18, p.x) * Smooth(0, 18, w - p.x);  // fades at the ends
    const Rgba c = Mix(Hex(0xFFE29A), Hex(0xB07A22), Clamp01(p.y / h));
    return WithAlpha(c, (0.35f + 0.3f * across));
  });
  canvas.Fill(shape::Outline(bar, 1.0f), Solid(WithAlpha(style::kGold, 0.7f)));
  return canvas.Finish();
}

}  // namespace

void AddFields(Assets* out) {
  out->push_back({"field.png", [] { return PaintWell(280, 36, 7, false); }});
  out->push_back({"field_focus.png", [] { return PaintWell(280, 36, 7, true); }});
  out->push_back({"caret.png", PaintCaret});
  out->push_back({"list.png", [] { return PaintWell(240, 160, 9, false); }});
  out->push_back({"list_select.png", [] { return PaintSelection(232, 22); }});
}

}  // namespace gui
