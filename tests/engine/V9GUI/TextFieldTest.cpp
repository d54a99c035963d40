// "TextField": keys, the caret, editability, clicks, the ticker and centred text.
#include <gtest/gtest.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "RecordingFont.h"
#include "V9GUI/GUITextField.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::GUITestHost;
using Events = std::vector<std::string>;

namespace {

// The left button in the mask given to SetMouse, where 0 means that none is held.
constexpr uint32_t kLeft = 1;

// Field 7 at (100, 100) - (300, 120) in pixels, with a font of 8-pixel glyphs.
class TextFieldTest : public testing::Test {
 protected:
  // The test makes the field itself, and not through CreateItem, so that it can put in the
  // recording font. The font is set before any text, because widths and the ticker's speed are
  // measured with it.
  void SetUp() override {
    host.Start("SetEventHandler('OnEvent') SetCoordTrans(800, 600)");
    field = new WithFont<GUITextField>;
    field->UseFont(&font);
    // The screen owns the field from here on; the fixture's pointer is only borrowed.
    host.Screen()->AddItem(7, field);
    host.Run("SetItemPosition(7, 100, 100, 200, 20)");
    // Drops the events of the start, so that each test compares only those it causes.
    host.TakeEvents();
  }
  // The hook may refer to a local variable of the test body, which is gone by now, so it is
  // removed before the host is torn down.
  void TearDown() override { SetTimeGetTimeHook(nullptr); }

  // One frame of the field: its update, then its drawing; the texts drawn.
  std::vector<RecordingFont::Text> Tick(float dt) {
    // Taking the texts also empties the font's list, so each call gives those of its own frame
    // only.
    field->Update(dt, host.Screen());
    field->Render();
    return font.TakeDrawn();
  }

  RecordingFont font{10};  // outlives the host, whose end deletes the items
  GUITestHost host;
  WithFont<GUITextField>* field = nullptr;
};

}  // namespace

TEST_F(TextFieldTest, AFocusedFieldTakesCharactersBackspaceClearAndEnter) {
  // The third number of a key event tells who took the key: 7 for the field, 0 when it went on to
  // the screen. Backspace and 12 change the text without any event, and Enter is reported as the
  // field's event 9.
  const struct {
    bool focused;
    int key;
    const char* text;  // from "ab"
    Events events;     // the field's, or the screen's for a key no item took
  } keys[] = {
      {true, 'c', "abc", {"99,4,7,0,0,0"}},
      {true, ' ', "ab ", {"32,4,7,0,0,0"}},
      {true, '~', "ab~", {"126,4,7,0,0,0"}},
      {true, 0x100 + 'a', "aba", {"97,4,7,0,0,0"}},  // the low byte counts
      {true, 8, "a", {}},
      {true, 12, "", {}},
      {true, 13, "ab", {"7,9,0,0,0,0"}},
      {true, 9, "ab", {"9,4,0,0,0,0"}},  // Tab and Escape go on to the screen
      {true, 27, "ab", {"27,4,0,0,0,0"}},
      {true, 0x7F, "ab", {"127,4,0,0,0,0"}},
      {true, 200, "ab", {"200,4,0,0,0,0"}},
      {false, 'c', "ab", {"99,4,0,0,0,0"}},
      {false, 8, "ab", {"8,4,0,0,0,0"}},
      {false, 13, "ab", {"13,4,0,0,0,0"}},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(testing::Message() << "key " << k.key << (k.focused ? ", focused" : ""));
    // Each row sets both text and focus again, since the row before may have changed them.
    host.Run(std::string("ItemCommand(7, 'SetString', 'ab') ItemCommand(7, 'Focus', ") + (k.focused ? "1" : "0") + ")");
    EXPECT_TRUE(host.OnKey(k.key));
    EXPECT_EQ(host.String("ItemCommand(7, 'GetString')"), k.text);
    EXPECT_EQ(host.TakeEvents(), k.events);
  }
  host.Run("ItemCommand(7, 'SetString', '') ItemCommand(7, 'Focus', 1)");
  // Asks the field directly, because the host also answers true for keys that no item took.
  EXPECT_TRUE(field->OnKey(8));  // nothing to remove, still taken
  EXPECT_EQ(field->GetText(), "");
}

TEST_F(TextFieldTest, TheCaretBlinksEveryHundredMillisecondsWhileFocused) {
  DWORD now = 0;
  SetTimeGetTimeHook([&now] { return now; });
  host.Run("ItemCommand(7, 'SetString', 'abc') ItemCommand(7, 'SetColor', 10, 20, 30)");
  // The caret shows while the hundreds of milliseconds are odd: 199 is in hundred 1 and shows it,
  // 200 is in hundred 2 and 4000 in hundred 40, which do not. The last row falls in a showing
  // phase, so only the lost focus hides it.
  const struct {
    bool focused;
    DWORD now;
    const char* shown;
  } frames[] = {
      {true, 100, "abc|"}, {true, 199, "abc|"}, {true, 200, "abc"},
      {true, 350, "abc|"}, {true, 4000, "abc"}, {false, 100, "abc"},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(testing::Message() << f.now << (f.focused ? " ms, focused" : " ms"));
    host.Run(std::string("ItemCommand(7, 'Focus', ") + (f.focused ? "1" : "0") + ")");
    now = f.now;
    // No time passes for the field's update, so the blinking must follow the clock alone.
    const std::vector<RecordingFont::Text> drawn = Tick(0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, f.shown);
    EXPECT_TRUE(drawn[0].clipped);
    EXPECT_EQ(drawn[0].x, 100);
    EXPECT_EQ(drawn[0].y, 100);
    EXPECT_EQ(std::vector<int>(drawn[0].clip, drawn[0].clip + 4), (std::vector<int>{100, 100, 300, 120}));
    // 10, 20 and 30 are 0A, 14 and 1E in hexadecimal, below a full alpha byte.
    EXPECT_EQ(drawn[0].colour, 0xFF0A141Eu);
  }
}

TEST_F(TextFieldTest, OnlyAnEditableFieldIsHitAndAClickNeedsPressAndReleaseInside) {
  EXPECT_FALSE(field->HitTest(150, 110));
  host.Run("ItemCommand(7, 'SetEditability', 1)");
  EXPECT_TRUE(field->HitTest(150, 110));
  // The right and bottom edges belong to the field; one pixel further is outside.
  EXPECT_TRUE(field->HitTest(300, 120));
  EXPECT_FALSE(field->HitTest(301, 110));
  host.Run("EnableObject(7, 0)");
  EXPECT_FALSE(field->HitTest(150, 110));
  // Enabled again, or none of the clicks below could count.
  host.Run("EnableObject(7, 1)");

  // The rows share one field, and each ends with the button up, so no press is carried into the
  // next.
  const struct {
    std::vector<std::pair<int, uint32_t>> frames;  // x (y is 110) and the buttons
    Events events;
  } clicks[] = {
      {{{150, kLeft}, {150, 0}}, {"7,3,0,0,0,0"}},
      {{{150, kLeft}, {160, kLeft}, {170, 0}}, {"7,3,0,0,0,0"}},
      {{{150, kLeft}, {350, 0}}, {}},  // let go outside
      {{{350, kLeft}, {350, 0}, {150, 0}}, {}},
      {{{150, 0}, {150, 0}}, {}},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(testing::Message() << c.frames.size() << " frames from x " << c.frames[0].first);
    for (auto [x, buttons] : c.frames) {
      host.SetMouse(x, 110, buttons);
      field->Update(0.01f, host.Screen());
    }
    EXPECT_EQ(host.TakeEvents(), c.events);
  }
  EXPECT_FALSE(field->IsFocused());  // the script gives the focus
}

TEST_F(TextFieldTest, ATickerRunsItsTextAndQueueInFromTheRightTwoPixelsApart) {
  // "AB" is 16 pixels wide and "CDE" 24. The second string waits in the queue while the first is
  // the field's text.
  host.Run("ItemCommand(7, 'SetString', 'AB') ItemCommand(7, 'AddString', 'CDE') ItemCommand(7, 'Scroll', 10)");
  EXPECT_EQ(field->GetText(), "AB");
  EXPECT_EQ(field->GetQueue().size(), 1u);
  EXPECT_EQ(field->GetSpeed(), 80.0f);  // 10 widths of "G" a second
  const auto xs = [](const std::vector<RecordingFont::Text>& drawn) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& text : drawn) out.emplace_back(text.text, text.x);
    return out;
  };
  using Drawn = std::vector<std::pair<std::string, int>>;
  // The text starts at the right edge, so an offset of 40 puts it at 300 - 40 = 260, and the next
  // string follows at 260 + 16 + 2 = 278.
  EXPECT_EQ(xs(Tick(0.5f)), (Drawn{{"AB", 260}, {"CDE", 278}}));  // 40 pixels a frame
  for (int frame = 2; frame <= 4; ++frame) Tick(0.5f);
  // The fifth frame makes the offset 200, and "AB" touches the left edge.
  EXPECT_EQ(xs(Tick(0.5f)), (Drawn{{"AB", 100}, {"CDE", 118}}));
  // Offset 240: "AB" has passed the left edge, and the offset only gives back its width.
  EXPECT_EQ(xs(Tick(0.5f)), (Drawn{{"CDE", 76}}));
  // 240 less the 16 pixels of "AB". The gap of two is not given back, so "CDE" goes from 118 to
  // 76, 42 pixels in a frame of 40.
  EXPECT_EQ(field->GetOffset(), 224.0f);
  // "CDE" has moved up from the queue to be the field's text.
  EXPECT_TRUE(field->GetQueue().empty());
  // Offset 264: all has passed.
  EXPECT_EQ(xs(Tick(0.5f)), (Drawn{{"", 300}}));
  EXPECT_EQ(field->GetText(), "");
  EXPECT_EQ(field->GetTextWidth(), 0);
  EXPECT_EQ(field->GetOffset(), 0.0f);
  // With nothing running, an added string becomes the text at once and does not wait in the queue.
  // The speed has survived, so it scrolls without another Scroll.
  host.Run("ItemCommand(7, 'AddString', 'F')");
  EXPECT_EQ(field->GetText(), "F");
  EXPECT_EQ(field->GetSpeed(), 80.0f);
  EXPECT_EQ(xs(Tick(0.5f)), (Drawn{{"F", 260}}));

  host.Run("ItemCommand(7, 'Scroll', 0)");  // static again
  EXPECT_EQ(xs(Tick(0.5f)), (Drawn{{"F", 100}}));
}

TEST_F(TextFieldTest, WithoutAFontAFieldNeitherScrollsNorTicks) {
  host.Run(
      "CreateItem(8, 'TextField') SetItemPosition(8, 100, 200, 200, 20) ItemCommand(8, 'Scroll', 5) "
      "ItemCommand(8, 'AddString', 'a') ItemCommand(8, 'AddString', 'b')");
  GUITextField* plain = static_cast<GUITextField*>(host.Screen()->FindItem(8));
  // The speed is given in widths of "G", which cannot be measured without a font.
  EXPECT_EQ(plain->GetSpeed(), 0.0f);
  EXPECT_EQ(plain->GetText(), "b");  // never measured, so each string replaces the text
  plain->Update(1, host.Screen());
  EXPECT_TRUE(plain->Render());

  // A ticker whose font went away stands still.
  host.Run("ItemCommand(7, 'SetString', 'AB') ItemCommand(7, 'Scroll', 10)");
  Tick(0.5f);
  field->UseFont(nullptr);
  field->Update(0.5f, host.Screen());
  // The 40 pixels come from the one frame that still had a font: half a second at 80 a second.
  EXPECT_EQ(field->GetOffset(), 40.0f);
  field->UseFont(&font);
}

TEST_F(TextFieldTest, AFontSetByTheScriptMeasuresTheText) {
  host.WriteFont("f");
  host.Run(
      "CreateItem(9, 'TextField') SetFont(9, 'f', 20) ItemCommand(9, 'SetString', 'abcd') "
      "ItemCommand(9, 'Scroll', 2)");
  GUITextField* real = static_cast<GUITextField*>(host.Screen()->FindItem(9));
  int g = 0;
  ASSERT_NE(real->GetFont(), nullptr);
  real->GetFont()->MeasureText("G", &g, nullptr);
  // A width of 0 would let the two comparisons below pass without proving anything.
  ASSERT_GT(g, 0);
  // Holds because the written test font gives these four letters the same width as "G".
  EXPECT_EQ(real->GetTextWidth(), 4 * g);
  EXPECT_EQ(real->GetSpeed(), 2.0f * float(g));
}

TEST_F(TextFieldTest, ACentredFieldDrawsItsTextInTheMiddleAsFarAsItFits) {
  DWORD now = 100;  // the caret shows while focused
  SetTimeGetTimeHook([&now] { return now; });
  // The text starts at 100 plus half of the room left: "abc" is 24 wide and leaves 176, so it
  // starts at 188. Twenty-six letters take 208 pixels, and half of -8 would give 96, but the start
  // never goes left of the field. Counting the caret would move "abcd" from 184 to 180.
  const struct {
    const char* name;
    const char* commands;  // after "abcd" set and "SetCentered" 1
    int key;               // then typed, or 0
    const char* shown;     // null: not compared
    int x;                 // where it is drawn
  } cases[] = {
      {"even room", "", 0, "abcd", 184},  // 200 pixels less 32, halved
      {"odd room", "ItemCommand(7, 'SetString', 'abc')", 0, "abc", 188},
      {"nothing", "ItemCommand(7, 'SetString', '')", 0, "", 200},
      {"as wide as the field", "ItemCommand(7, 'SetString', string.rep('x', 25))", 0, nullptr, 100},
      {"wider than the field", "ItemCommand(7, 'SetString', string.rep('x', 26))", 0, nullptr, 100},
      {"focused, the caret left out", "ItemCommand(7, 'Focus', 1)", 0, "abcd|", 184},
      {"typed into", "ItemCommand(7, 'SetString', 'ab') ItemCommand(7, 'Focus', 1)", 'c', "abc|", 188},
      {"no longer centred", "ItemCommand(7, 'SetCentered', 0)", 0, "abcd", 100},
      {"a ticker runs in from the right", "ItemCommand(7, 'Scroll', 10)", 0, "abcd", 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the row before left, then applies the row's own commands, which may override any
    // of these settings.
    host.Run(
        "ItemCommand(7, 'Focus', 0) ItemCommand(7, 'Scroll', 0) ItemCommand(7, 'SetString', 'abcd') "
        "ItemCommand(7, 'SetCentered', 1) " +
        std::string(c.commands));
    if (c.key) {
      EXPECT_TRUE(field->OnKey(c.key));
    }
    const std::vector<RecordingFont::Text> drawn = Tick(0);
    ASSERT_EQ(drawn.size(), 1u);
    if (c.shown) {
      EXPECT_EQ(drawn[0].text, c.shown);
    }
    EXPECT_EQ(drawn[0].x, c.x);
    EXPECT_EQ(std::vector<int>(drawn[0].clip, drawn[0].clip + 4), (std::vector<int>{100, 100, 300, 120}));
    // A ticker's place comes from its offset, so the left edge is compared only for text that
    // stands still.
    if (field->GetSpeed() == 0) {
      EXPECT_EQ(field->GetTextLeft(), c.x);
    }
  }
  host.TakeEvents();

  // The font made again for a larger screen, its glyphs twice as wide, while the text stays.
  host.Run("ItemCommand(7, 'Focus', 0) ItemCommand(7, 'Scroll', 0) ItemCommand(7, 'SetString', 'abcd')");
  RecordingFont wider{20, 2 * RecordingFont::kGlyphWidth};
  field->UseFont(&wider);
  // Four glyphs of 16 pixels leave 136 of the 200, half of which is 68. The text was not set
  // again, so its width must be taken from the present font and not from an earlier measurement.
  EXPECT_EQ(field->GetTextLeft(), 168);
  // The wider font ends with this test body, while the field lives until the host goes, so the
  // fixture's font is put back first.
  field->UseFont(&font);
}
