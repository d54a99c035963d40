// "List": rows, selection by the mouse, scrolling and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingFont.h"
#include "V9GUI/GUIList.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::CaughtError;
using testsupport::GUITestHost;
using Events = std::vector<std::string>;

namespace {

// The button mask for a pressed left button; 0 means none.
constexpr uint32_t kLeft = 1;

// List 3 at (100, 100) - (300, 144) in pixels with a font of 10-pixel lines: room for 4 rows,
// one every 11 pixels.
class ListTest : public testing::Test {
 protected:
  // The coordinate size is set before the position, so that script units equal pixels. The screen
  // owns the list once it is added, so the fixture must not delete it. The last step drops the
  // event sent by loading.
  void SetUp() override {
    host.Start("SetEventHandler('OnEvent') SetCoordTrans(800, 600)");
    list = new WithFont<GUIList>;
    list->UseFont(&font);
    host.Screen()->AddItem(3, list);
    host.Run("SetItemPosition(3, 100, 100, 200, 44)");
    host.TakeEvents();
  }
  // Numbering starts at r0 on every call, so a row's text matches its index only in a list that
  // was empty.
  void AddRows(int count) {
    for (int i = 0; i < count; ++i) host.Run("ItemCommand(3, 'AddString', 'r" + std::to_string(i) + "')");
  }
  // One update with the mouse at (x, y).
  void Mouse(int x, int y, uint32_t buttons) {
    host.SetMouse(x, y, buttons);
    // Updates the list directly instead of running a whole frame, so no other item sees the mouse.
    list->Update(0.01f, host.Screen());
  }
  // Taking the drawn texts empties the font's record, so each call reports just the drawing since
  // the last one.
  std::vector<int> DrawnRowsAt() {
    std::vector<int> ys;
    for (const RecordingFont::Text& text : font.TakeDrawn()) ys.push_back(text.y);
    return ys;
  }

  RecordingFont font{10};  // outlives the host, whose end deletes the items
  GUITestHost host;
  WithFont<GUIList>* list = nullptr;
};

}  // namespace

TEST_F(ListTest, ThePressedRowBecomesTheSelection) {
  AddRows(10);
  // The row is scroll + (y - 100) / 11 in whole numbers: y = 110 gives 0, y = 111 gives 1, and y =
  // 144 with scroll 6 gives 10, past the last row, so nothing is selected.
  const struct {
    int scroll;
    int x, y;
    uint32_t buttons;
    int selected;  // from -1
  } clicks[] = {
      {0, 150, 100, kLeft, 0}, {0, 150, 110, kLeft, 0},  {0, 150, 111, kLeft, 1}, {0, 150, 121, kLeft, 1},
      {0, 150, 122, kLeft, 2}, {0, 150, 144, kLeft, 4},   // the bottom edge is inside; rows are not clipped
      {6, 150, 111, kLeft, 7}, {6, 150, 144, kLeft, -1},  // row 10 does not exist
      {0, 150, 120, 0, -1},                               // no button
      {0, 99, 120, kLeft, -1}, {0, 150, 145, kLeft, -1},  // outside
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(testing::Message() << "scroll " << c.scroll << " at " << c.x << ", " << c.y);
    // Puts every case on the same footing: no selection, then scroll 0, then the wanted scroll.
    // ScrollUp is the command that raises the scroll.
    host.Run("ItemCommand(3, 'ClearSelection') ItemCommand(3, 'ScrollDown', 99) ItemCommand(3, 'ScrollUp', " +
             std::to_string(c.scroll) + ")");
    Mouse(c.x, c.y, c.buttons);
    EXPECT_EQ(host.Number("ItemCommand(3, 'GetSelectedIndex')"), c.selected);
    // A selection sends the handler one event 2 with the list's id; a miss sends nothing.
    EXPECT_EQ(host.TakeEvents(), c.selected < 0 ? Events{} : Events{"3,2,0,0,0,0"});
  }
}

TEST_F(ListTest, DraggingDownTheRowsSelectsEachOnceAndTheHandlerReadsIt) {
  AddRows(10);
  host.Run("ItemCommand(3, 'ScrollUp', 6)");
  // The button stays down for 45 updates, but an event comes only when the row under the mouse
  // changes. The last position, y = 144, points at row 10, which does not exist, so row 9 stays
  // selected.
  for (int y = 100; y <= 144; ++y) Mouse(150, y, kLeft);
  EXPECT_EQ(host.TakeEvents(), Events(4, "3,2,0,0,0,0"));  // rows 6, 7, 8 and 9
  EXPECT_EQ(host.String("ItemCommand(3, 'GetSelectedString')"), "r9");
  Mouse(150, 100, 0);
  Mouse(150, 100, kLeft);
  EXPECT_EQ(host.String("ItemCommand(3, 'GetSelectedString')"), "r6");
}

TEST_F(ListTest, ScrollingStaysWithinTheRowsThatDoNotFit) {
  // The highest scroll is the row count less the whole lines that fit, not counting the gaps: 10 -
  // 44 / 10 = 6. Amounts are cut to whole numbers, so up 2.9 and down 1 leaves 1, and results
  // below zero become 0.
  const struct {
    int rows;
    const char* calls;
    double scroll;
  } cases[] = {
      {10, "ItemCommand(3, 'ScrollUp', 20)", 6},
      {10, "ItemCommand(3, 'ScrollUp', 20) ItemCommand(3, 'ScrollDown', 20)", 0},
      {10, "ItemCommand(3, 'ScrollUp', 2.9) ItemCommand(3, 'ScrollDown', 1)", 1},
      {10, "ItemCommand(3, 'ScrollUp', 3) ItemCommand(3, 'ScrollUp', -5)", 0},
      {10, "ItemCommand(3, 'ScrollUp', 1e12)", 6},
      {3, "ItemCommand(3, 'ScrollUp', 1)", 0},
      {3, "ItemCommand(3, 'ScrollDown', -1e12)", 2147483647},  // down takes no upper bound
      {3, "ItemCommand(3, 'ScrollUp', 0/0)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows: " << c.calls);
    // Clearing the rows keeps the scroll, so it is brought back to 0 separately. The amount has to
    // be this large because one case leaves the scroll at 2147483647.
    host.Run("ItemCommand(3, 'ClearStrings') ItemCommand(3, 'ScrollDown', 2147483647)");
    AddRows(c.rows);
    host.Run(c.calls);
    EXPECT_EQ(list->GetScroll(), c.scroll);
  }
}

TEST_F(ListTest, RowsAreDrawnFromTheScrollOnePixelApartUntilTheBottom) {
  AddRows(10);
  host.Run(
      "ItemCommand(3, 'SetColor', 0, 255, 0) ItemCommand(3, 'SetSelectedColor', 0, 0, 255, 128) "
      "ItemCommand(3, 'SetSelectedIndex', 1)");
  EXPECT_TRUE(list->Render());
  const std::vector<RecordingFont::Text> drawn = font.TakeDrawn();
  ASSERT_EQ(drawn.size(), 4u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn[i].text, "r" + std::to_string(i));
    EXPECT_EQ(drawn[i].x, 100);
    EXPECT_EQ(drawn[i].y, 100 + 11 * int(i));
    EXPECT_EQ(drawn[i].z, 0.0f);
    // A colour given without alpha is opaque; the selected colour's 128 becomes the leading 0x80.
    EXPECT_EQ(drawn[i].colour, i == 1 ? 0x800000FFu : 0xFF00FF00u);
  }
  host.Run("ItemCommand(3, 'ScrollUp', 6)");
  list->Render();
  // Scroll 6 leaves rows 6 to 9, drawn from the top again.
  EXPECT_EQ(DrawnRowsAt(), (std::vector<int>{100, 111, 122, 133}));
  // Clearing keeps the scroll: two new rows lie above it.
  host.Run("ItemCommand(3, 'ClearStrings') ItemCommand(3, 'AddString', 'x', 'y')");
  // Unlike the scroll, the selection is reset by clearing.
  EXPECT_EQ(host.Number("ItemCommand(3, 'GetSelectedIndex')"), -1);
  EXPECT_TRUE(list->Render());
  EXPECT_EQ(DrawnRowsAt(), std::vector<int>{});
  host.Run("ItemCommand(3, 'ScrollDown', 6)");
  list->Render();
  EXPECT_EQ(DrawnRowsAt(), (std::vector<int>{100, 111}));
}

TEST_F(ListTest, RowsAreTextsUpToTheFirstNilAndTheSelectionIsNotCheckedAgainstThem) {
  host.Run("ItemCommand(3, 'AddString', 'a', 2.5, nil, 'not added')");
  EXPECT_EQ(list->GetRows(), (std::vector<std::string>{"a", "2.5"}));
  // Lua counts the item id and the command name as arguments 1 and 2, so the table is number 4.
  EXPECT_NE(
      CaughtError([&] { host.Manager()->RunString("ItemCommand(3, 'AddString', 'b', {})"); }).find("bad argument #4"),
      std::string::npos);
  EXPECT_EQ(list->GetRows().size(), 2u);  // checked before anything is added
  EXPECT_EQ(host.String("ItemCommand(3, 'GetSelectedString')"), "");
  // An index past the end is stored and read back as it is; only the text lookup turns it into an
  // empty string.
  host.Run("ItemCommand(3, 'SetSelectedIndex', 5)");
  EXPECT_EQ(host.String("ItemCommand(3, 'GetSelectedString')"), "");
  EXPECT_EQ(host.Number("ItemCommand(3, 'GetSelectedIndex')"), 5);
  host.Run("ItemCommand(3, 'SetSelectedIndex', 1)");
  EXPECT_EQ(host.String("ItemCommand(3, 'GetSelectedString')"), "2.5");
  // select('#') counts results, which tells returning nothing from returning nil.
  EXPECT_EQ(host.Number("select('#', ItemCommand(3, 'scrollup', 1))"), 0);  // names are exact
}

TEST_F(ListTest, AListWithoutAFontNeitherScrollsNorSelects) {
  host.WriteTexture("back.png", 8, 8, 0xFF808080);
  host.Run("CreateItem(4, 'List', 'back.png') SetItemPosition(4, 400, 100, 200, 44)");
  for (int i = 0; i < 10; ++i) host.Run("ItemCommand(4, 'AddString', 'r')");
  GUIItem* plain = host.Screen()->FindItem(4);
  host.Run("ItemCommand(4, 'ScrollUp', 3)");
  EXPECT_EQ(static_cast<GUIList*>(plain)->GetScroll(), 0);
  host.SetMouse(450, 120, kLeft);
  // The mouse is over the item and Update says so, but without a line height no row can be chosen.
  EXPECT_TRUE(plain->Update(0.01f, host.Screen()));
  EXPECT_EQ(host.TakeEvents(), Events{});
  EXPECT_FALSE(plain->Render());  // the background only

  // A font whose lines have no height: nothing to scroll by, but rows one pixel apart.
  RecordingFont flat(0);
  list->UseFont(&flat);
  AddRows(10);
  host.Run("ItemCommand(3, 'ScrollUp', 3)");
  EXPECT_EQ(list->GetScroll(), 0);
  Mouse(150, 105, kLeft);
  // Height 0 plus the one-pixel gap puts a row on every pixel, so y = 105 is row 5.
  EXPECT_EQ(list->GetSelectedIndex(), 5);
  // flat is a local and the list outlives it, so the fixture's font must be put back before the
  // test ends.
  list->UseFont(&font);
}

TEST_F(ListTest, AFontSetByTheScriptGivesTheLineHeight) {
  host.WriteFont("f");
  host.Run("CreateItem(5, 'List') SetItemPosition(5, 100, 300, 200, 100) SetFont(5, 'f', 20)");
  for (int i = 0; i < 10; ++i) host.Run("ItemCommand(5, 'AddString', 'r')");
  GUIList* real = static_cast<GUIList*>(host.Screen()->FindItem(5));
  ASSERT_NE(real->GetFont(), nullptr);
  // The height comes from the loaded font rather than from the 20 asked for, and the expected
  // values below are worked out from it.
  const int lineHeight = real->GetFont()->GetHeight();
  ASSERT_GT(lineHeight, 0);
  host.SetMouse(150, 300 + 3 * (lineHeight + 1), kLeft);
  real->Update(0.01f, host.Screen());
  EXPECT_EQ(real->GetSelectedIndex(), 3);
  host.Run("ItemCommand(5, 'ScrollUp', 99)");
  // For example, a height of 20 lets 100 / 20 = 5 rows fit, so the scroll would stop at 5.
  EXPECT_EQ(real->GetScroll(), 10 - 100 / lineHeight);
}
