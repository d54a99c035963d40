// The title art: "Quorvane" in gold letters of the display face on a red lacquer ribbon with
// folded tails and brass trim.
#include <algorithm>
#include <string>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"
#include "gui/Text.h"

namespace gui {

namespace {

constexpr float kWidth = 560, kHeight = 160;

// Paints from back to front: shadow, tails, folds, band, trim, letters. Each layer hides part of
// the one before, so the fills cannot be reordered freely.
Image PaintTitle() {
  Canvas canvas(kWidth, kHeight, style::kScale);
  const Rgba red = Hex(0x9E1E16), deep = Hex(0x5E0E0A);
  const float top = 30, bottom = 118;

  // The tails sit lower and behind the band, notched at their ends; a dark fold joins each.
  const Sdf tails = shape::MirroredX(
      shape::Polygon(
          {{6, top + 20}, {84, top + 20}, {84, bottom + 20}, {6, bottom + 20}, {26, (top + bottom) * 0.5f + 20}}),
      kWidth * 0.5f);
  // Each fold lies on the tail's lower inner corner, between the band's bottom edge at 118 and the
  // tail's at 138.
  const Sdf folds = shape::MirroredX(shape::Polygon({{52, bottom}, {84, bottom + 20}, {84, bottom}}), kWidth * 0.5f);
  const Sdf band = shape::RoundBox({52, top}, {kWidth - 52, bottom}, 4);
  // One shadow for the joined outline avoids a doubled one where tails and band overlap. The folds
  // lie within the tails and add nothing to it.
  const Sdf all = shape::Union({tails, band});
  canvas.Shadow(canvas.Cover(all), {0, 5}, 6, WithAlpha(style::kShadow, 0.65f));
  canvas.Fill(tails, Beveled(Linear({0, top + 20}, Scale(red, 0.8f), {0, bottom + 20}, deep), tails, 4, 0.2f));
  canvas.Fill(folds, Solid(Hex(0x3A0806)));
  canvas.Fill(band, Beveled(Linear({0, top}, Mix(red, Hex(0xE05A40), 0.25f), {0, bottom}, deep), band, 7, 0.35f));
  // Shrunk by 2 so that the sheen stays off the very edge of the band.
  style::Lacquer(canvas, shape::Grown(band, -2), top, (top + bottom) * 0.5f, 0.16f);
  for (float y : {top + 7, bottom - 7})
    canvas.Fill(shape::Capsule({64, y}, {kWidth - 64, y}, 1.4f),
                Beveled(style::Brass(y - 1.4f, y + 1.4f), shape::Capsule({64, y}, {kWidth - 64, y}, 1.4f), 1.4f, 0.9f));
  // The studs sit on the ends of the two brass lines, and their radius of 3 hides the caps of 1.4.
  for (float x : {64.0f, kWidth - 64})
    for (float y : {top + 7, bottom - 7}) {
      const Sdf stud = shape::Circle({x, y}, 3);
      canvas.Fill(stud, Beveled(style::Brass(y - 3, y + 3), stud, 2.5f, 1.0f));
    }

  const Font font(face::kDisplay);
  const std::string name = "Quorvane";
  const float tracking = 3;
  // Width grows linearly with size, so the width at size 1 is a divisor. Seven gaps of 3 leave 379
  // units for the letters: a width of 4.5 at size 1 gives about 84, and below about 4.4 the limit
  // of 86 applies.
  const float size = std::min(86.0f, (400 - tracking * float(name.size() - 1)) / font.Measure(name, 1));  // 400 wide
  const Vec2 centre = {kWidth * 0.5f, (top + bottom) * 0.5f - 1};
  const Grid letters = font.Centred(canvas, name, size, centre, tracking);
  const Sdf glyphs = canvas.ShapeOf(letters);
  const Grid rim = canvas.Cover(shape::Grown(glyphs, 2.2f));
  canvas.Shadow(rim, {0, 3.5f}, 3.5f, WithAlpha(Hex(0x1A0402), 0.8f));
  canvas.Fill(rim, Solid(Hex(0x3A1A06)));
  // These repeat the vertical placement used by Centred, so the metal follows the capitals; the
  // extra 6 below pushes the darkest tone past their feet.
  const float capTop = centre.y - font.CapHeight(size) * 0.5f, capBottom = centre.y + font.CapHeight(size) * 0.5f;
  canvas.Fill(letters, Beveled(style::Metal(capTop, capBottom + 6, style::kGoldMetal), glyphs, 2.2f, 0.9f, 14));
  return canvas.Finish();
}

}  // namespace

// Only the function is stored here; the painting happens when the asset's paint is called.
void AddTitle(Assets* out) { out->push_back({"title.png", PaintTitle}); }

}  // namespace gui
