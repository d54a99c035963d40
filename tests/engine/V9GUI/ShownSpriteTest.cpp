// Buttons, check boxes and sprite lists keep their sprites in tables of their own and show one of
// them through the item's sprite field: a sprite there is released exactly once, whether it is
// replaced by SetTexture or goes with the item.
#include <gtest/gtest.h>

#include <string>

#include "Graphics/ISprite.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::CaughtError;
using testsupport::GUITestHost;

namespace {

class ShownSpriteTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.png", "b.png", "c.png", "new.png"}) host.WriteTexture(name, 8, 8, 0xFFFFFFFF);
    host.Start("SetCoordTrans(800, 600)");
  }
  GUIItem* Item() { return host.Screen()->FindItem(1); }
  GUITestHost host;
};

}  // namespace

TEST_F(ShownSpriteTest, ATableKindsShownSpriteIsReplacedInItsTableAndReleasedOnce) {
  const struct {
    const char* create;
    const char* show;  // makes a sprite of the table the shown one
  } kinds[] = {
      {"CreateItem(1, 'Button', 'a.png', 'b.png')", ""},
      {"CreateItem(1, 'Button', 'a.png', 'b.png')", "SetItemPosition(1, 0, 0, 100, 100)"},  // hover look
      {"CreateItem(1, 'CheckBox', 'a.png', 'b.png')", ""},
      {"CreateItem(1, 'CheckBox', 'a.png', 'b.png')", "ItemCommand(1, 'Set', 0)"},  // the unchecked look
      {"CreateItem(1, 'SpriteList') ItemCommand(1, 'AddSprite', 1, 'a.png', 2, 'b.png')", ""},
      {"CreateItem(1, 'SpriteList') ItemCommand(1, 'AddSprite', 1, 'a.png', 2, 'b.png')",
       "ItemCommand(1, 'SetSpriteID', 1)"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(std::string(kind.create) + " " + kind.show);
    host.Run(kind.create);
    host.Run(kind.show);
    host.SetMouse(50, 50);
    Item()->Update(0.01f, host.Screen());
    ISprite* shown = Item()->GetSprite();
    ASSERT_NE(shown, nullptr);
    shown->AddRef();  // the test's own, to watch the item's

    // A missing image leaves the table's sprite where it is.
    EXPECT_NE(CaughtError([&] { host.Manager()->RunString("SetTexture(1, 'none.png')"); }), "");
    EXPECT_EQ(shown->GetRefCount(), 2);
    Item()->Update(0.01f, host.Screen());
    EXPECT_EQ(Item()->GetSprite(), shown);

    host.Run("SetTexture(1, 'new.png')");
    EXPECT_EQ(shown->GetRefCount(), 1);  // the table's reference given back, once
    ISprite* replacement = Item()->GetSprite();
    EXPECT_NE(replacement, shown);
    Item()->Update(0.01f, host.Screen());
    EXPECT_EQ(Item()->GetSprite(), replacement);  // it took the old one's place
    shown->Release();

    // Every other sprite of the table goes with the item, once.
    replacement->AddRef();
    host.Run("DeleteItem(1)");
    EXPECT_EQ(replacement->GetRefCount(), 1);
    replacement->Release();
  }
}
