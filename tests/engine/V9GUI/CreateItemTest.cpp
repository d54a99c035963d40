#include <gtest/gtest.h>

#include <string>

#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::CaughtError;
using testsupport::GUITestHost;

namespace {

class CreateItemTest : public testing::Test {
 protected:
  void SetUp() override {
    host.WriteTexture("a.png", 8, 8, 0xFFFFFFFF);
    host.Start("");
  }
  const char* TypeOf(uint32_t id) {
    GUIItem* item = host.Screen()->FindItem(id);
    return item ? item->GetTypeName() : "(none)";
  }
  GUITestHost host;
};

}  // namespace

TEST_F(CreateItemTest, TypeNamesAreExactAndANewItemReplacesAnyKindWithItsId) {
  const struct {
    const char* call;
    const char* type;  // of item 5 afterwards
  } steps[] = {
      {"CreateItem(5, '3DObject')", "3DObject"},
      {"CreateItem(5, 'Sprite', 'a.png')", "Sprite"},  // replaces any kind
      {"CreateItem(5, 'sprite', 'a.png')", "Sprite"},  // no such type: nothing made, nothing lost
      {"CreateItem(5, 'NoSuchKind', 'a.png')", "Sprite"},
      {"CreateItem(5, '3DObject')", "3DObject"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.call);
    host.Run(step.call);
    EXPECT_STREQ(TypeOf(5), step.type);
    EXPECT_EQ(host.Screen()->FindItem(5)->GetId(), 5);
  }
}

TEST_F(CreateItemTest, AnItemThatCannotBeBuiltLeavesTheOneWithItsId) {
  host.Run("CreateItem(5, '3DObject')");
  GUIItem* old = host.Screen()->FindItem(5);
  const std::string report = CaughtError([&] { host.Manager()->RunString("CreateItem(5, 'Sprite', 'none.png')"); });
  EXPECT_NE(report.find("Missing texture:none.BMP Not in file or panes"), std::string::npos) << report;
  EXPECT_EQ(host.Screen()->FindItem(5), old);
}

TEST_F(CreateItemTest, NegativeIdsAreTheirUnsignedPatternAndComeLast) {
  host.Run("CreateItem(-1, '3DObject') CreateItem(7, '3DObject')");
  EXPECT_STREQ(TypeOf(4294967295u), "3DObject");
  EXPECT_EQ(host.Screen()->FindItem(4294967295u)->GetId(), -1);
  host.Run("DeleteItem(4294967295)");
  EXPECT_EQ(host.Screen()->FindItem(4294967295u), nullptr);
}

TEST_F(CreateItemTest, ASpriteNeedsItsImageAndCoversTheScreenUntilPlaced) {
  EXPECT_NE(CaughtError([&] { host.Manager()->RunString("CreateItem(1, 'Sprite')"); }).find("bad argument #3"),
            std::string::npos);
  host.Run("CreateItem(1, 'Sprite', 'a.png')");
  const int32_t* rect = host.Screen()->FindItem(1)->GetRect();
  EXPECT_EQ(rect[0], 0);
  EXPECT_EQ(rect[1], 0);
  EXPECT_EQ(rect[2], 800);
  EXPECT_EQ(rect[3], 600);
  host.Run("CreateItem(2, '3DObject')");
  EXPECT_EQ(host.Screen()->FindItem(2)->GetRect()[2], 0);
}
