// The one look of the GUI: its palette, its materials (lacquered woods, brass, ivory, baize) and
// the few compound parts that many images share.
#pragma once

#include <cstdint>

#include "gui/Canvas.h"

namespace gui {
namespace style {

// Every image is stored at twice its size in 800x600 design units, so it is sharp at 1600x1200
// and averages cleanly down at 800x600.
constexpr float kScale = 2;

const Rgba kIvory = Hex(0xF6EBCF);
const Rgba kIvoryShade = Hex(0xD8C49A);
const Rgba kInk = Hex(0x2B180C);
const Rgba kRed = Hex(0xA8251B);
const Rgba kGold = Hex(0xF2C35A);
const Rgba kBaize = Hex(0x1E4636);
const Rgba kShadow = {0.09f, 0.045f, 0.02f, 0.6f};

// The states of a clickable image, in the order the items index them.
enum class State { Normal, Hover, Pressed, Disabled };
constexpr State kStates[] = {State::Normal, State::Hover, State::Pressed, State::Disabled};
const char* StateName(State s);

struct WoodTone {
  Rgba light, dark;
};
const WoodTone kMahogany = {Hex(0x9A4A25), Hex(0x4E1E0C)};
const WoodTone kWalnut = {Hex(0x7A5030), Hex(0x3A2312)};
const WoodTone kMaple = {Hex(0xE3BE86), Hex(0xB48450)};

// Wood with its grain along the given angle (radians); rings sets how close the grain lies.
Paint Wood(WoodTone tone, uint32_t seed, float rings = 0.09f, float angle = 0);

struct MetalTone {
  Rgba light, mid, dark;
};
const MetalTone kBrassMetal = {Hex(0xF4D27C), Hex(0xC08B38), Hex(0x7C4F17)};
const MetalTone kBronzeMetal = {Hex(0xF2BE94), Hex(0xB36E3E), Hex(0x5C2F15)};
const MetalTone kSilverMetal = {Hex(0xF2F4F7), Hex(0xA9AFB9), Hex(0x525860)};
const MetalTone kGoldMetal = {Hex(0xFFE394), Hex(0xDDA42C), Hex(0x8A580A)};

// Polished metal shading from y = top to y = bottom: light above, a dark reflected band and a
// bright one below it, darker at the foot.
Paint Metal(float top, float bottom, const MetalTone& tone);
inline Paint Brass(float top, float bottom) { return Metal(top, bottom, kBrassMetal); }
// Billiard-table baize: a deep colour with a fine nap.
Paint Baize(Rgba colour, uint32_t seed);
// Any paint scaled in brightness, or made greyer and paler for a disabled look.
Paint Brightened(Paint p, float k);
Paint Greyed(Paint p);

// A brass rim of the given width along the outline of shape, rounded like a bead, with a golden
// glow around it when glow is above 0; another metal when tone says so.
void BrassRim(Canvas& canvas, const Sdf& shape, float width, float top, float bottom, float glow = 0,
              const MetalTone& tone = kBrassMetal);
// A lacquer gloss: a soft white sheen over the upper part of shape, between y = top and y = mid.
void Lacquer(Canvas& canvas, const Sdf& shape, float top, float mid, float strength);
// The shadow that the edge above casts into a sunken shape: depth units deep, blurred by blur.
void InnerShadow(Canvas& canvas, const Sdf& shape, float depth, float blur, Rgba colour);
// A dark ebony well sunk into a brass rim: the frame of text fields, lists and progress bars.
void Inset(Canvas& canvas, const Sdf& outer, float rim, float glow);
// Outline, soft shadow and ivory face for a glyph or an icon drawn on wood or baize.
void Emboss(Canvas& canvas, const Grid& cover, Rgba face, float outline);

}  // namespace style
}  // namespace gui
