// The "Sprite" and "3DObject" kinds.
#include <gtest/gtest.h>

#include <d3d8_recording.h>

#include <string>

#include "Graphics/ISprite.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::CaughtError;
using testsupport::GUITestHost;

namespace {

// The centre and the angle in one value, so that each step can compare all three at once. Exact
// comparison works because the numbers used, such as 0.5 and 1.25, have exact float forms.
struct Rotation {
  float x, y, angle;
  bool operator==(const Rotation& o) const { return x == o.x && y == o.y && angle == o.angle; }
};

// Lets a failed EXPECT_EQ print the numbers. It has to be in Rotation's own namespace, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Rotation& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.angle << ")";
}

class SpriteItemsTest : public testing::Test {
 protected:
  // The image is wider than it is high, so a swap of width and height would show in the size
  // checks.
  void SetUp() override {
    host.WriteTexture("a.png", 32, 16, 0xFFFFFFFF);
    host.Start("CreateItem(1, 'Sprite', 'a.png')");
  }
  // The item must exist and have a sprite, as neither pointer is checked here.
  Rotation RotationOf(uint32_t id) {
    Rotation r{};
    host.Screen()->FindItem(id)->GetSprite()->GetRotation(&r.x, &r.y, &r.angle);
    return r;
  }
  GUITestHost host;
};

}  // namespace

// The steps build on each other: each row lists the whole state after its call, including what
// earlier rows set. The centre of (16, 8), for example, has to survive the rotation calls after
// it.
TEST_F(SpriteItemsTest, RotationAndCentreChangeOnlyTheirOwnValues) {
  const struct {
    const char* call;
    Rotation after;
  } steps[] = {
      {"ItemCommand(1, 'SetRotation', 0.5)", {0, 0, 0.5f}},
      {"ItemCommand(1, 'SetCenter', 16, 8)", {16, 8, 0.5f}},
      {"ItemCommand(1, 'SetRotation', 0)", {16, 8, 0.5f}},  // 0 or less leaves the sprite's own
      {"ItemCommand(1, 'SetRotation', -1)", {16, 8, 0.5f}},
      {"ItemCommand(1, 'SetCenter', 0, 4)", {16, 4, 0.5f}},
      {"ItemCommand(1, 'SetCenter')", {16, 4, 0.5f}},  // missing numbers read as 0
      {"ItemCommand(1, 'SetCenter', 'x', 2)", {16, 2, 0.5f}},
      {"ItemCommand(1, 'setrotation', 1)", {16, 2, 0.5f}},  // names are exact
      {"ItemCommand(1, 'SetRotation', 1.25, 99)", {16, 2, 1.25f}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.call);
    // select('#', ...) counts the results, nil included, so this holds only if the command returns
    // nothing at all.
    host.Run(std::string("assert(select('#', ") + step.call + ") == 0)");
    EXPECT_EQ(RotationOf(1), step.after);
  }
}

TEST_F(SpriteItemsTest, ASpriteWithoutItsImageTakesCommandsAsNothing) {
  // The failed load raises an error and also leaves the item without a sprite, which is the state
  // the commands below need.
  EXPECT_NE(CaughtError([&] { host.Manager()->RunString("SetTexture(1, 'none.png')"); }), "");
  ASSERT_EQ(host.Screen()->FindItem(1)->GetSprite(), nullptr);
  host.Run("ItemCommand(1, 'SetRotation', 1) ItemCommand(1, 'SetCenter', 1, 1)");
  // A whole frame, so that updating and drawing also run without a sprite.
  host.Frame();
}

TEST_F(SpriteItemsTest, ASpriteIsDrawnWhereItsRectangleSays) {
  host.Run("SetCoordTrans(800, 600) SetItemPosition(1, 100, 50, -1, -1)");  // the texture's own size
  ISprite* sprite = host.Screen()->FindItem(1)->GetSprite();
  Vector3 position;
  sprite->GetPosition(&position);
  float w = 0, h = 0;
  sprite->GetSize(&w, &h);
  EXPECT_EQ(position.x, 100.0f);
  EXPECT_EQ(position.y, 50.0f);
  EXPECT_FLOAT_EQ(position.z, 0.99f);
  EXPECT_FLOAT_EQ(w, 32.0f);
  EXPECT_FLOAT_EQ(h, 16.0f);
  // The rectangle holds edges, not sizes: 100 + 32 = 132 and 50 + 16 = 66.
  const int32_t* rect = host.Screen()->FindItem(1)->GetRect();
  EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{100, 50, 132, 66}));
}

// The point (450, 350) lies inside the object's rectangle, (400, 300) to (500, 400). Giving the
// object a texture and a rotation shows that neither makes it draw.
TEST_F(SpriteItemsTest, AThreeDObjectIsPlacedAndHitButDrawsNothing) {
  host.Run(
      "SetCoordTrans(800, 600) CreateItem(2, '3DObject') SetItemPosition(2, 400, 300, 100, 100) "
      "SetTexture(2, 'a.png') ItemCommand(2, 'SetRotation', 1) h = HitTest(450, 350)");
  EXPECT_EQ(host.Number("h.n"), 2);  // the full-screen sprite and the object
  EXPECT_EQ(host.Number("h[2]"), 2);
  // The journal is emptied just before each drawing, so only that drawing's calls are counted.
  D3D8ClearJournal();
  host.Screen()->Render();
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive").size(), 1u);  // the sprite only
  // With the sprite gone, the count must fall to zero, which proves that the one call above was
  // not the object's.
  host.Run("DeleteItem(1)");
  D3D8ClearJournal();
  host.Screen()->Render();
  EXPECT_TRUE(D3D8JournalMatching("DrawPrimitive").empty());
}
