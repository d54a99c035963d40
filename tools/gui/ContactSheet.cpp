/*
 * Lays out the contact sheet in two halves and joins them. The upper half, from AllAtStoredSize,
 * takes the painted images in their given order and wraps them into captioned rows; the lower
 * half, from Stack, holds screens composed through Mock. A Mock owns a canvas already covered by
 * the backdrop, and its calls draw straight onto it, so what is placed later lies on top. Images
 * are found by file name, and an unknown name throws.
 */
#include "gui/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "gui/Canvas.h"
#include "gui/Style.h"
#include "gui/Text.h"

namespace gui {

namespace {

const Rgba kGrey = Hex(0x808080);
const Rgba kText = style::kIvory;
const Rgba kHeading = style::kGold;

// Overwrites pixels instead of blending them, and cuts the rectangle to the part that overlaps the
// image.
void FillRect(Image* image, int x0, int y0, int w, int h, Rgba c) {
  for (int y = std::max(0, y0); y < std::min(image->Height(), y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(image->Width(), x0 + w); ++x) image->At(x, y) = c;
}

// Coverage composited in a solid colour.
void Paint(Image* image, const Grid& cover, Rgba colour) {
  // Grid and image are indexed alike from the top-left corner, so the grid must not be larger than
  // the image.
  for (int y = 0; y < cover.Height(); ++y)
    for (int x = 0; x < cover.Width(); ++x)
      if (cover.At(x, y) > 0) image->Over(x, y, colour, cover.At(x, y));
}

// A screen as the game draws it: images placed in 800x600 units, scaled to the resolution the
// way the renderer stretches a sprite, and text in the game's faces at that resolution.
class Mock {
 public:
  // Every mock screen stands on the menus' backdrop (the game screen's in place of its scene).
  Mock(const Painted& images, float scale)
      : m_images(images), m_scale(scale), m_canvas(800, 600, scale), m_text(face::kText), m_title(face::kDisplay) {
    Place("backdrop.png", 0, 0, 800, 600);
  }

  // Places an image at (x, y) in units; its size defaults to its design size (half its pixels).
  void Place(const std::string& file, float x, float y, float w = 0, float h = 0) {
    const Image& image = Find(file);
    if (w <= 0) w = float(image.Width()) / style::kScale;
    if (h <= 0) h = float(image.Height()) / style::kScale;
    // Default-sized images keep their stored pixels when m_scale equals style::kScale and are
    // otherwise resampled.
    const int pw = int(std::lround(w * m_scale)), ph = int(std::lround(h * m_scale));
    const Image sized = (pw == image.Width() && ph == image.Height()) ? image : image.Resized(pw, ph);
    m_canvas.Pixels().Draw(sized, int(std::lround(x * m_scale)), int(std::lround(y * m_scale)));
  }
  enum class Align { Left, Centre, Right };
  // A line of text whose capitals are centred on y, placed at x as align says.
  void Text(const std::string& text, float x, float y, float size, Rgba colour = kText, Align align = Align::Centre) {
    const float width = m_text.Measure(text, size);
    // x is the left edge, the right edge or the middle: with a width of 80 and x at 724, Right
    // starts the line at 644.
    const float left = align == Align::Left ? x : (align == Align::Right ? x - width : x - width * 0.5f);
    Paint(&m_canvas.Pixels(), m_text.Draw(m_canvas, text, size, {left, y + m_text.CapHeight(size) * 0.5f}), colour);
  }
  void Heading(const std::string& text, float x, float y, float size) {
    Paint(&m_canvas.Pixels(), m_title.Centred(m_canvas, text, size, {x, y}), kHeading);
  }
  // A wide or small button with an optional icon and its label.
  void Button(const std::string& set, const char* state, float x, float y, const std::string& label,
              const std::string& icon = "") {
    Place(set + "_" + state + ".png", x, y);
    // Any set but "button" counts as small. The sizes below are fixed, not read from the image, so
    // they must agree with the painted buttons.
    const bool wide = set == "button";
    const float middle = y + (wide ? 22.5f : 18.5f), width = wide ? 240.0f : 160.0f;
    float textX = x + width * 0.5f;
    if (!icon.empty()) {
      const float side = wide ? 32.0f : 26.0f;
      Place(icon, x + 12, middle - side * 0.5f, side, side);
      // Moves the label right by half the icon's side. A wide button at x 280 has its icon from
      // 292 to 324 and its label centred on 416 instead of 400.
      textX += side * 0.5f;
    }
    Text(label, textX, middle, wide ? 20.0f : 17.0f, std::string(state) == "disabled" ? Hex(0xB8B0A0) : kText);
  }
  Image& Pixels() { return m_canvas.Pixels(); }

 private:
  const Image& Find(const std::string& file) const {
    // A linear search in which the first match wins; the reference returned points into the
    // caller's list.
    for (const auto& [name, image] : m_images)
      if (name == file) return image;
    throw std::runtime_error("the contact sheet names an image the set lacks: " + file);
  }

  // Held by reference, so the painted images must outlive the mock.
  const Painted& m_images;
  float m_scale;
  Canvas m_canvas;
  Font m_text, m_title;
};

// The title and main menu.
Image MainMenu(const Painted& images, float scale) {
  Mock m(images, scale);
  m.Place("title.png", 120, -14);
  m.Place("panel_menu.png", 240, 140);
  const struct {
    const char* label;
    const char* icon;
    const char* state;
  } kItems[] = {{"Play the Computer", "icon_computer.png", "normal"},
                {"Two Players", "icon_players.png", "hover"},
                {"Network Game", "icon_network.png", "normal"},
                {"Records", "icon_records.png", "normal"},
                {"Options", "icon_options.png", "normal"},
                {"How to Play", "icon_help.png", "normal"},
                {"Quit", "icon_quit.png", "normal"}};
  // Tops run from 176 in steps of 55, so the seventh button starts at 506.
  float y = 176;
  for (const auto& item : kItems) {
    m.Button("button", item.state, 280, y, item.label, item.icon);
    y += 55;
  }
  // Lies over the second button, which starts at 231 and is the one shown in its hover state.
  m.Place("cursor.png", 470, 250);
  return m.Pixels();
}

// The set-up of a game against the computer: every kind of control together.
Image SetUp(const Painted& images, float scale) {
  Mock m(images, scale);
  m.Place("panel_large.png", 40, 40);
  m.Heading("Play the Computer", 400, 96, 32);

  m.Text("Your name", 96, 146, 18, kText, Mock::Align::Left);
  m.Place("field_focus.png", 236, 128);
  m.Text("Alice", 250, 146, 18, kText, Mock::Align::Left);
  // The caret's place is fixed, not measured from the text, so another name or text size needs a
  // new x.
  m.Place("caret.png", 296, 133);

  m.Text("Avatar", 96, 206, 18, kText, Mock::Align::Left);
  m.Place("button_left_normal.png", 236, 186);
  m.Place("avatar_8.png", 282, 174);
  m.Place("avatar_1.png", 346, 174);
  m.Place("avatar_2.png", 410, 174);
  m.Place("button_right_hover.png", 480, 186);

  m.Text("Level", 96, 266, 18, kText, Mock::Align::Left);
  for (int level = 1; level <= 10; ++level) {
    // Levels 1 to 4 are open and 5 to 10 locked. Steps of 46 leave 4 units between icons 42 wide,
    // and level 10 starts at 650.
    const std::string name = "level_" + std::to_string(level) + (level > 4 ? "_locked.png" : ".png");
    m.Place(name, 236 + float(level - 1) * 46, 246, 42, 42);
  }

  m.Place("check_on_normal.png", 96, 304);
  m.Text("Captures are compulsory", 136, 320, 18, kText, Mock::Align::Left);
  m.Text("Sound", 96, 366, 18, kText, Mock::Align::Left);
  const char* kRadios[] = {"radio_off_normal.png", "radio_on_normal.png", "radio_off_hover.png"};
  const char* kLabels[] = {"Off", "Low", "High"};
  for (int i = 0; i < 3; ++i) {
    m.Place(kRadios[i], 170 + float(i) * 84, 350);
    m.Text(kLabels[i], 206 + float(i) * 84, 366, 18, kText, Mock::Align::Left);
  }
  m.Text("Camera speed", 96, 420, 18, kText, Mock::Align::Left);
  m.Place("button_minus_normal.png", 224, 400);
  m.Place("progress_frame.png", 270, 408);
  // Fills 60 percent of a 230 unit bar: 138 pixels at scale 1, 276 at scale 2. It writes pixels
  // directly, so it scales its own numbers, and it must come before the glass, which it would
  // otherwise overwrite.
  FillRect(&m.Pixels(), int(275 * scale), int(413 * scale), int(230 * 0.6f * scale), int(14 * scale), Hex(0xE8A844));
  m.Place("progress_glass.png", 270, 408);
  m.Place("button_plus_normal.png", 516, 400);

  m.Text("Scene", 574, 320, 18, kText, Mock::Align::Left);
  m.Place("list.png", 568, 334, 150, 100);
  m.Place("list_select.png", 572, 340, 142, 20);
  m.Text("Garden", 584, 350, 17, Hex(0xFFF4C0), Mock::Align::Left);
  m.Text("Library", 584, 372, 17, kText, Mock::Align::Left);

  m.Button("button_small", "normal", 236, 462, "Back", "icon_back.png");
  m.Button("button_small", "hover", 404, 462, "Start", "icon_next.png");
  // Falls on the Start button, which runs from 404 to 564, to match its hover state.
  m.Place("cursor.png", 500, 478);
  return m.Pixels();
}

// The game screen's strip over the scene, with a draw offer waiting for an answer.
Image Game(const Painted& images, float scale) {
  Mock m(images, scale);
  m.Place("panel_bar.png", 0, 0);
  m.Place("avatar_1.png", 14, 8, 52, 52);
  m.Text("Alice", 76, 26, 20, kText, Mock::Align::Left);
  m.Text("Your move", 76, 48, 15, kHeading, Mock::Align::Left);
  m.Button("button_small", "normal", 230, 14, "Menu", "icon_menu.png");
  m.Button("button_small", "pressed", 410, 14, "Offer Draw", "icon_draw.png");
  m.Place("busy_3.png", 594, 12, 44, 44);
  // Right alignment ends both lines at 724, 10 units before the avatar, whatever their length.
  m.Text("Computer", 724, 26, 20, kText, Mock::Align::Right);
  m.Text("Thinking", 724, 48, 15, kHeading, Mock::Align::Right);
  m.Place("avatar_5.png", 734, 8, 52, 52);
  m.Place("panel_dialog.png", 190, 190);
  m.Heading("Draw offered", 400, 248, 28);
  m.Text("Your opponent offers a draw.", 400, 290, 18);
  // The two buttons span 216 to 376 and 424 to 584, evenly about the dialog text's middle at 400.
  m.Button("button_small", "hover", 216, 334, "Accept", "icon_draw.png");
  m.Button("button_small", "normal", 424, 334, "Decline", "icon_resign.png");
  m.Place("icon_chat.png", 186, 554);
  m.Place("field.png", 226, 548);
  m.Text("Good game!", 240, 566, 18, kText, Mock::Align::Left);
  return m.Pixels();
}

// Every image at its stored size, in rows, with its name under it.
Image AllAtStoredSize(const Painted& images, int width) {
  const int gap = 16, label = 18;
  struct Place {
    const std::string* name;
    const Image* image;
    int x, y;
  };
  // Placing comes before drawing because the sheet's height is known only once the last row is
  // laid out. The pointers refer into images, which outlives this list.
  std::vector<Place> places;
  int x = gap, y = gap, rowHeight = 0;
  for (const auto& [name, image] : images) {
    // Narrow images still take 150 pixels, leaving room for the name. In a sheet 1648 wide nine of
    // these fit in a row: a tenth would start at 1510 and need 1676.
    const int w = std::max(image.Width(), 150);
    if (x + w + gap > width) {
      x = gap;
      y += rowHeight + label + gap;
      rowHeight = 0;
    }
    places.push_back({&name, &image, x, y});
    x += w + gap;
    rowHeight = std::max(rowHeight, image.Height());
  }
  // No wrap has added the last row to y, so its height and caption are added here.
  const int height = y + rowHeight + label + gap;
  Image sheet(width, height);
  FillRect(&sheet, 0, 0, width, height, kGrey);
  // At scale 1 a unit is a sheet pixel, so text positions need no conversion. The text itself is
  // composited onto the sheet, not onto this canvas.
  const Canvas text(float(width), float(height), 1);
  const Font font(face::kText);
  for (const Place& p : places) {
    sheet.Draw(*p.image, p.x, p.y);
    Paint(&sheet, font.Draw(text, *p.name, 11, {float(p.x), float(p.y + p.image->Height() + 13)}), Hex(0x101010));
  }
  return sheet;
}

// Pieces stacked downwards with a caption above each, on grey.
Image Stack(const std::vector<std::pair<std::string, std::vector<Image>>>& rows, int width) {
  const int gap = 16, caption = 30;
  // This pass must add up the same steps as the drawing pass below. A row of mocks 600 pixels tall
  // takes 30 + 600 + 16 = 646.
  int height = 0;
  for (const auto& row : rows) {
    int tallest = 0;
    for (const Image& image : row.second) tallest = std::max(tallest, image.Height());
    height += caption + tallest + gap;
  }
  Image sheet(width, height);
  FillRect(&sheet, 0, 0, width, height, kGrey);
  const Canvas text(float(width), float(height), 1);
  const Font font(face::kTextBold);
  int y = 0;
  for (const auto& row : rows) {
    Paint(&sheet, font.Draw(text, row.first, 18, {float(gap), float(y + 22)}), Hex(0x101010));
    y += caption;
    int x = gap, tallest = 0;
    for (const Image& image : row.second) {
      sheet.Draw(image, x, y);
      x += image.Width() + gap;
      tallest = std::max(tallest, image.Height());
    }
    y += tallest + gap;
  }
  return sheet;
}

}  // namespace

Image ContactSheet(const Painted& images) {
  // Just wide enough for two 800 pixel mocks side by side: 1600 plus three gaps of 16 make 1648.
  // Stack does not wrap, so a wider row needs a larger number here.
  const int width = 1600 + 2 * 16 + 16;
  const Image all = AllAtStoredSize(images, width);
  // Each scale composes its screens afresh from the stored images, so the larger mocks are not
  // enlargements of the smaller ones.
  const Image below = Stack({{"At 800 x 600", {MainMenu(images, 1), SetUp(images, 1)}},
                             {"At 800 x 600", {Game(images, 1)}},
                             {"At 1600 x 1200", {MainMenu(images, 2)}},
                             {"At 1600 x 1200", {SetUp(images, 2)}},
                             {"At 1600 x 1200", {Game(images, 2)}}},
                            width);
  Image sheet(width, all.Height() + below.Height());
  sheet.Draw(all, 0, 0);
  sheet.Draw(below, 0, all.Height());
  return sheet;
}

}  // namespace gui
