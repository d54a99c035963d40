// "Progress": the bar's fill from each origin, the steps and their bounds, the colour.
#include <gtest/gtest.h>

#include <string>

#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "V9GUI/GUIProgress.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::GUITestHost;

namespace {

// Bar 1 at (100, 100) - (320, 140) in pixels of an 800 x 600 screen.
class ProgressTest : public testing::Test {
 protected:
  // The texture file is written before Start because the script's CreateItem names it.
  // SetCoordTrans comes first in the script, so the position that follows is read in units of the
  // 800 x 600 screen.
  void SetUp() override {
    host.WriteTexture("frame.png", 8, 8, 0xFF808080);
    host.Start("SetCoordTrans(800, 600) CreateItem(1, 'Progress', 'frame.png') SetItemPosition(1, 100, 100, 220, 40)");
  }
  // The item is looked up at each call, so the pointer stays right if a script replaces item 1.
  // The cast is unchecked: item 1 has to be a Progress.
  GUIProgress* Bar() { return static_cast<GUIProgress*>(host.Screen()->FindItem(1)); }
  GUITestHost host;
};

}  // namespace

// The inner rectangle is 200 wide, so a value of 25 fills 50 pixels. Origin 0 keeps the left edge
// at 110, origin 1 keeps the right edge at 310 (310 - 50 = 260), and origin 2 grows both ways from
// 210.
TEST_F(ProgressTest, TheBarFillsItsShareOfTheInnerRectangleFromItsOrigin) {
  const struct {
    int origin;
    int value;
    float x, width;  // with a margin of 10 x 5 pixels: inner (110, 105) - (310, 135)
  } fills[] = {
      {0, 50, 110, 100},  {1, 50, 210, 100}, {2, 50, 160, 100},  // the centre: inner left + 100 - 50
      {2, 100, 110, 200}, {2, 0, 210, 0},    {0, 25, 110, 50},
      {1, 25, 260, 50},   {7, 50, 110, 100},  // any other origin fills from the left
      {-1, 50, 110, 100},
  };
  // Set once, as the margin holds for every row. It also gives the constant y of 105 and height of
  // 30 (40 - 2 * 5) expected below.
  host.Run("ItemCommand(1, 'SetOffset', 10, 5)");
  for (const auto& f : fills) {
    SCOPED_TRACE(testing::Message() << "origin " << f.origin << ", " << f.value << "%");
    // Both origin and value are set in each row, so no row leans on the one before it.
    host.Run("ItemCommand(1, 'SetOrgin', " + std::to_string(f.origin) + ") ItemCommand(1, 'SetValue', " +
             std::to_string(f.value) + ")");
    EXPECT_TRUE(Bar()->Render());
    Vector3 position;
    Bar()->GetBar()->GetPosition(&position);
    float w = 0, h = 0;
    Bar()->GetBar()->GetSize(&w, &h);
    EXPECT_FLOAT_EQ(position.x, f.x);
    EXPECT_FLOAT_EQ(position.y, 105);
    EXPECT_FLOAT_EQ(position.z, 0.99f);
    EXPECT_FLOAT_EQ(w, f.width);
    EXPECT_FLOAT_EQ(h, 30);
  }
}

TEST_F(ProgressTest, StepsClampOnTheirOwnSideAndTheValueOnBoth) {
  const struct {
    const char* calls;
    double value;
  } steps[] = {
      {"ItemCommand(1, 'Step')", 1},
      {"ItemCommand(1, 'SetValue', 100) ItemCommand(1, 'Step')", 100},
      {"ItemCommand(1, 'SetValue', 0) ItemCommand(1, 'BackStep')", 0},
      {"ItemCommand(1, 'SetValue', 150)", 100},
      {"ItemCommand(1, 'SetValue', -3)", 0},
      {"ItemCommand(1, 'SetValue', 49.9)", 49},
      {"ItemCommand(1, 'SetValue', 0/0)", 0},
      {"ItemCommand(1, 'SetValue', 10) ItemCommand(1, 'SetStep', 30) ItemCommand(1, 'Step') ItemCommand(1, 'Step')",
       70},
      {"ItemCommand(1, 'SetValue', 90) ItemCommand(1, 'SetStep', 30) ItemCommand(1, 'Step')", 100},
      {"ItemCommand(1, 'SetValue', 10) ItemCommand(1, 'SetStep', 30) ItemCommand(1, 'BackStep')", 0},
      // A negative step: Step goes down without a floor, BackStep up without a ceiling.
      {"ItemCommand(1, 'SetValue', 10) ItemCommand(1, 'SetStep', -30) ItemCommand(1, 'Step')", -20},
      {"ItemCommand(1, 'SetValue', 90) ItemCommand(1, 'SetStep', -30) ItemCommand(1, 'BackStep')", 120},
      {"ItemCommand(1, 'SetValue', 0) ItemCommand(1, 'SetStep', -1e12) ItemCommand(1, 'Step') ItemCommand(1, 'Step')",
       -2147483647.0 - 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.calls);
    // Rows leave odd steps and values behind, such as -30 and 120, so each starts again from step
    // 1 and value 0. The first row relies on it: 0 + 1 = 1.
    host.Run("ItemCommand(1, 'SetStep', 1) ItemCommand(1, 'SetValue', 0)");
    host.Run(s.calls);
    EXPECT_EQ(host.Number("ItemCommand(1, 'GetValue')"), s.value);
  }
}

TEST_F(ProgressTest, TheColourIsTheBarMaterialsFactor) {
  MaterialColors colours;
  Bar()->GetBarMaterial()->GetColors(&colours);
  EXPECT_EQ(colours.diffuse, Color(0xFFFFFFFF));
  EXPECT_TRUE(colours.colourFromFactor);
  // 128 is 0x80, and the alpha is full though the script gives none. SetValue comes after SetColor
  // to show that a new value leaves the colour alone.
  host.Run("ItemCommand(1, 'SetColor', 255, 128, 0) ItemCommand(1, 'SetValue', 40)");
  Bar()->GetBarMaterial()->GetColors(&colours);
  EXPECT_EQ(colours.diffuse, Color(0xFFFF8000));
  // The bar must draw with this very material, or the colours read above would say nothing about
  // what is shown.
  EXPECT_EQ(Bar()->GetBar()->GetMaterial(), Bar()->GetBarMaterial());
}
