// "SpriteList" and "SpriteRing": pages of images by id, the ring's cells, shifts and wrap-around.
#include <gtest/gtest.h>

#include <d3d8_recording.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Graphics/ISprite.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/GUISpriteList.h"
#include "V9GUI/GUISpriteRing.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::CaughtError;
using testsupport::GUITestHost;

namespace {

// Item 1 is the list and item 2 the ring. Each test creates the one it needs, so only the matching
// accessor may be used in it.
class SpriteListTest : public testing::Test {
 protected:
  // Files 1.png to 5.png are named after the ids the tests store them under, which makes the
  // expected cells easy to follow.
  void SetUp() override {
    for (int i = 1; i <= 5; ++i) host.WriteTexture(std::to_string(i) + ".png", 8, 8, 0xFFFFFFFF);
    host.WriteTexture("back.png", 8, 8, 0xFF000000);
    host.Start("SetCoordTrans(800, 600)");
  }
  GUISpriteList* List() { return static_cast<GUISpriteList*>(host.Screen()->FindItem(1)); }
  GUISpriteRing* Ring() { return static_cast<GUISpriteRing*>(host.Screen()->FindItem(2)); }
  // The ids of the ring's cells, left to right, as its drawing placed the sprites.
  std::vector<int32_t> Cells() {
    // A sprite keeps its last position, so one drawn by an earlier call would still look placed.
    // Moving all of them to -1 first means that only those this drawing places have an x of 0 or
    // more.
    const Vector3 unplaced(-1, -1, -1);
    for (int32_t id = 1; id <= 5; ++id)
      if (ISprite* sprite = Ring()->GetSprites().Find(id)) sprite->SetPosition(unplaced);
    Ring()->Render();
    std::vector<std::pair<float, int32_t>> placed;
    for (int32_t id = 1; id <= 5; ++id) {
      ISprite* sprite = Ring()->GetSprites().Find(id);
      Vector3 position;
      if (sprite && sprite->GetPosition(&position)->x >= 0) placed.emplace_back(position.x, id);
    }
    // Ordering by x gives left to right. A sprite has a single position, so one that fills several
    // cells appears here only once, at the last place it was given.
    std::sort(placed.begin(), placed.end());
    std::vector<int32_t> ids;
    for (auto& p : placed) ids.push_back(p.second);
    return ids;
  }
  GUITestHost host;
};

}  // namespace

// Adding sprites makes the last one added current, hence 2 after the pairs 1 and 2. The rows below
// run in sequence on the same list.
TEST_F(SpriteListTest, ASpriteListShowsThePageOfItsCurrentId) {
  host.Run(
      "CreateItem(1, 'SpriteList') SetItemPosition(1, 100, 100, 200, 100) "
      "ItemCommand(1, 'AddSprite', 1, '1.png', 2, '2.png')");
  EXPECT_EQ(List()->GetCurrentId(), 2);
  EXPECT_EQ(List()->GetSprite(), List()->GetSprites().Find(2));
  const int32_t* rect = List()->GetRect();
  EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{100, 100, 300, 200}));  // placed again
  // An id without a sprite is kept as it is (9 stays 9) and simply shows nothing. Fractions are
  // cut, so 2.7 selects page 2, and clearing sets the id to -1.
  const struct {
    const char* call;
    double id;
    int32_t shown;  // 0: none
  } pages[] = {
      {"ItemCommand(1, 'SetSpriteID', 1)", 1, 1},
      {"ItemCommand(1, 'SetSpriteID', 9)", 9, 0},
      {"ItemCommand(1, 'SetSpriteID', 2.7)", 2, 2},
      {"ItemCommand(1, 'AddSprite', -1, '3.png', 4, '4.png', 5)", 4, 4},  // -1 skipped; 5 has no name
      {"ItemCommand(1, 'ClearSprites')", -1, 0},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.call);
    host.Run(p.call);
    EXPECT_EQ(host.Number("ItemCommand(1, 'GetSpriteID')"), p.id);
    EXPECT_EQ(List()->GetSprite(), p.shown ? List()->GetSprites().Find(p.shown) : nullptr);
    if (p.shown) {
      // A page that becomes the shown one must take the item's position, not keep the one it had
      // while hidden.
      Vector3 position;
      List()->GetSprite()->GetPosition(&position);
      EXPECT_EQ(position.x, 100.0f);
    }
  }
  EXPECT_TRUE(List()->GetSprites().Empty());
  // The list is empty at this point, so a size of 1 means that only id 3 was stored: the nil stops
  // the reading before id 5 is reached.
  host.Run("ItemCommand(1, 'AddSprite', 3, '3.png', 4, nil, 5, '5.png')");  // a pair without a name ends them
  EXPECT_EQ(List()->GetSprites().Size(), 1u);
  // The bad name is argument 6, counting the item id, the command, the pair 1 and '1.png', then 2
  // and the table. Id 1 comes before it with a good name and is still not added.
  EXPECT_NE(CaughtError([&] {
              host.Manager()->RunString("ItemCommand(1, 'AddSprite', 1, '1.png', 2, {})");
            }).find("bad argument #6"),
            std::string::npos);
  EXPECT_EQ(List()->GetSprites().Size(), 1u);  // every name is checked first
}

// The rows run in sequence, each from the id the one before left. Two left shifts from 2, for
// example, pass 1 and wrap to 5, which puts 4, 5 and 1 in the three cells.
TEST_F(SpriteListTest, ARingShowsItsCurrentIdInTheMiddleCellAndWrapsAround) {
  host.Run(
      "CreateItem(2, 'SpriteRing', 'back.png') SetItemPosition(2, 100, 100, 300, 100) "
      "ItemCommand(2, 'AddSprite', 1, '1.png', 2, '2.png', 3, '3.png', 4, '4.png', 5, '5.png') "
      "ItemCommand(2, 'SetSpriteID', 1)");
  // An id that is not stored stays as set until it is needed. From 9, a right shift gives 1 and a
  // left shift gives 5; had setting 9 already turned it into 1, the right shift would give 2.
  // Drawn without a shift, it shows the lowest id in the middle.
  const struct {
    const char* call;
    double current;
    std::vector<int32_t> cells;  // of the sprites shown once
  } shifts[] = {
      {"", 1, {5, 1, 2}},
      {"ItemCommand(2, 'ShiftRight')", 2, {1, 2, 3}},
      {"ItemCommand(2, 'ShiftLeft') ItemCommand(2, 'ShiftLeft')", 5, {4, 5, 1}},
      {"ItemCommand(2, 'ShiftLeft')", 4, {3, 4, 5}},
      {"ItemCommand(2, 'SetSpriteID', 5) ItemCommand(2, 'ShiftRight')", 1, {5, 1, 2}},  // highest to lowest
      {"ItemCommand(2, 'SetVisible', 5) ItemCommand(2, 'SetSpriteID', 3)", 3, {1, 2, 3, 4, 5}},
      {"ItemCommand(2, 'SetVisible', 4)", 3, {2, 3, 4, 5}},                                // even: left of the middle
      {"ItemCommand(2, 'SetVisible', 3) ItemCommand(2, 'SetSpriteID', 9)", 1, {5, 1, 2}},  // not stored: the lowest
      {"ItemCommand(2, 'SetSpriteID', 9) ItemCommand(2, 'ShiftRight')", 1, {5, 1, 2}},
      {"ItemCommand(2, 'SetSpriteID', 9) ItemCommand(2, 'ShiftLeft')", 5, {4, 5, 1}},
      {"ItemCommand(2, 'RemoveSprite', 5)", 1, {4, 1, 2}},  // the current id stays
  };
  for (const auto& s : shifts) {
    SCOPED_TRACE(s.call);
    host.Run(s.call);
    // The ring is drawn here before its id is read on the next line, so the id is the one that
    // holds after drawing.
    EXPECT_EQ(Cells(), s.cells);
    EXPECT_EQ(host.Number("ItemCommand(2, 'GetSpriteID')"), s.current);
  }
  // Cells of 100 x 100 pixels from the item's left edge; the background stays whole.
  float w = 0, h = 0;
  // Three cells are visible again by the last rows, so each is 300 / 3 = 100 wide.
  Ring()->GetSprites().Find(1)->GetSize(&w, &h);
  EXPECT_EQ(w, 100.0f);
  EXPECT_EQ(h, 100.0f);
  Ring()->GetSprite()->GetSize(&w, &h);
  EXPECT_EQ(w, 300.0f);
}

// Draw calls are counted here rather than positions, because two sprites repeated over five cells
// have only two positions to read.
TEST_F(SpriteListTest, ARingDrawsABoundedNumberOfCells) {
  host.Run(
      "CreateItem(2, 'SpriteRing', 'back.png') SetItemPosition(2, 100, 100, 300, 100) "
      "ItemCommand(2, 'AddSprite', 1, '1.png', 2, '2.png')");
  // Large counts are held at kMaxVisible, while zero, negative numbers and NaN all give no cells.
  const struct {
    const char* visible;
    int32_t count;
  } counts[] = {
      {"5", 5},  // fewer sprites than cells: they repeat
      {"1e9", GUISpriteRing::kMaxVisible},
      {"65", GUISpriteRing::kMaxVisible},
      {"0", 0},
      {"-7", 0},
      {"0/0", 0},
  };
  for (const auto& c : counts) {
    SCOPED_TRACE(c.visible);
    host.Run(std::string("ItemCommand(2, 'SetVisible', ") + c.visible + ")");
    EXPECT_EQ(Ring()->GetVisibleCount(), c.count);
    D3D8ClearJournal();
    EXPECT_TRUE(Ring()->Render());
    // Each cell costs one draw call even when its sprite repeats, so 5 cells give 6 calls with the
    // background, and 0 cells give 1.
    EXPECT_EQ(D3D8JournalMatching("DrawPrimitive(TRIANGLELIST").size(), size_t(1 + c.count));  // and the background
  }
}

// The ring is created before the folder is changed, so its background does not depend on the new
// path.
TEST_F(SpriteListTest, ARingLoadsFromTheTextureFolderOnlyAndClearingDropsItsBackground) {
  // A JPG with the same base name as the missing only.png, so that a fallback to JPG would find a
  // file and raise no error.
  host.WriteTexture("only.jpg", 8, 8, 0xFFFFFFFF);
  host.Run("CreateItem(2, 'SpriteRing', 'back.png') SetGUITexturePath('Elsewhere')");
  host.Run("ItemCommand(2, 'AddSprite', 1, '1.png')");  // "Textures", whatever the GUI's folder
  EXPECT_NE(Ring()->GetSprites().Find(1), nullptr);
  const std::string report =
      CaughtError([&] { host.Manager()->RunString("ItemCommand(2, 'AddSprite', 2, '2.png', 3, 'only.png')"); });
  EXPECT_NE(report.find("Missing texture:only.png"), std::string::npos) << report;  // no JPG try
  // Unlike a name of the wrong type, a missing file is found only when its pair is loaded. Ids 1
  // and 2 are stored by then, and 2 has become current.
  EXPECT_EQ(Ring()->GetSprites().Size(), 2u);                                       // the pairs before it stay
  EXPECT_EQ(Ring()->GetCurrentId(), 2);
  host.Run("ItemCommand(2, 'ClearSprites')");
  EXPECT_TRUE(Ring()->GetSprites().Empty());
  EXPECT_EQ(Ring()->GetSprite(), nullptr);
  EXPECT_EQ(Ring()->GetCurrentId(), -1);
  // Drawing still reports success with no cells and no background left.
  EXPECT_TRUE(Ring()->Render());
}
