/*
 * Runs the script calls CreateItem and DeleteItem against a screen and checks which item ends up
 * under an id, with what type, id and rectangle. Each test gets a fresh host with one texture,
 * a.png, and an empty start script. Calls that should succeed go through the host's Run, while
 * those whose error report matters are run by the manager inside CaughtError. The outcome is then
 * read back by looking the id up on the screen.
 */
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
    // The one image the tests have. Names such as none.png and h.png are left without a file on
    // purpose, to make a load fail.
    host.WriteTexture("a.png", 8, 8, 0xFFFFFFFF);
    host.Start("");
  }
  // An absent item gives the text "(none)", so tables can expect absence like any other type and
  // compare strings without a null check.
  const char* TypeOf(uint32_t id) {
    GUIItem* item = host.Screen()->FindItem(id);
    return item ? item->GetTypeName() : "(none)";
  }
  GUITestHost host;
};

}  // namespace

TEST_F(CreateItemTest, TypeNamesAreExactAndANewItemReplacesAnyKindWithItsId) {
  // The steps build on each other on one screen. The third and fourth expect the Sprite left by
  // the second, which shows that an unknown name or wrong case removes nothing; the last then
  // replaces it.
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
  // The script asked for none.png, but the report names the texture with a .BMP ending.
  EXPECT_NE(report.find("Missing texture:none.BMP Not in file or panes"), std::string::npos) << report;
  // Comparing pointers shows that the very same object is still there, which an equal type name
  // would not prove.
  EXPECT_EQ(host.Screen()->FindItem(5), old);
}

TEST_F(CreateItemTest, NegativeIdsAreTheirUnsignedPatternAndComeLast) {
  host.Run("CreateItem(-1, '3DObject') CreateItem(7, '3DObject')");
  // -1 as an unsigned 32-bit number is 4294967295. The lookup takes that form, GetId gives the
  // signed one, and DeleteItem accepts the large number for the same item.
  EXPECT_STREQ(TypeOf(4294967295u), "3DObject");
  EXPECT_EQ(host.Screen()->FindItem(4294967295u)->GetId(), -1);
  host.Run("DeleteItem(4294967295)");
  EXPECT_EQ(host.Screen()->FindItem(4294967295u), nullptr);
}

TEST_F(CreateItemTest, ASpriteNeedsItsImageAndCoversTheScreenUntilPlaced) {
  // The third argument is the image name, which a Sprite cannot do without.
  EXPECT_NE(CaughtError([&] { host.Manager()->RunString("CreateItem(1, 'Sprite')"); }).find("bad argument #3"),
            std::string::npos);
  host.Run("CreateItem(1, 'Sprite', 'a.png')");
  const int32_t* rect = host.Screen()->FindItem(1)->GetRect();
  EXPECT_EQ(rect[0], 0);
  EXPECT_EQ(rect[1], 0);
  EXPECT_EQ(rect[2], 800);
  EXPECT_EQ(rect[3], 600);
  host.Run("CreateItem(2, '3DObject')");
  // Without an image the rectangle's right edge stays at 0 instead of covering the screen.
  EXPECT_EQ(host.Screen()->FindItem(2)->GetRect()[2], 0);
}

TEST_F(CreateItemTest, EveryKindIsMadeFromItsTypeNameWithTheImagesItNeeds) {
  // The rows cover required images, optional ones passed as nil or left out, and extra ones that
  // are ignored. The long CheckBox row has a missing file as its eighth image, so its error shows
  // that even that one is loaded.
  const struct {
    const char* call;
    const char* type;
    const char* error;  // part of the report, or "" for none
    int32_t right;      // of the rectangle: 800 with an image (the whole screen), else 0
  } kinds[] = {
      {"CreateItem(1, 'Button', 'a.png')", "Button", "", 800},
      {"CreateItem(1, 'Button', 'a.png', nil, nil, 'a.png')", "Button", "", 800},
      {"CreateItem(1, 'Button')", "(none)", "bad argument #3 to 'CreateItem'", 0},
      {"CreateItem(1, 'Button', 'a.png', 'none.png')", "(none)", "Missing texture:none.BMP", 0},
      {"CreateItem(1, 'CheckBox', 'a.png', 'a.png')", "CheckBox", "", 800},
      {"CreateItem(1, 'CheckBox', 'a.png')", "(none)", "bad argument #4 to 'CreateItem'", 0},
      {"CreateItem(1, 'CheckBox', 'a.png', 'a.png', 'a.png', 'a.png', 'a.png', 'a.png', 'a.png', 'h.png')", "(none)",
       "Missing texture:h.BMP", 0},
      {"CreateItem(1, 'List')", "List", "", 0},
      {"CreateItem(1, 'List', 'a.png')", "List", "", 800},
      {"CreateItem(1, 'TextField', 'a.png')", "TextField", "", 800},
      {"CreateItem(1, 'Chart')", "Chart", "", 0},
      {"CreateItem(1, 'Progress', 'a.png')", "Progress", "", 800},
      {"CreateItem(1, 'SpriteRing', 'a.png')", "SpriteRing", "", 800},
      {"CreateItem(1, 'SpriteList', 'a.png')", "SpriteList", "", 0},  // takes no image
      {"CreateItem(1, '3DObject', 'a.png')", "3DObject", "", 0},
      {"CreateItem(1, 'Sprite', 'a.png')", "Sprite", "", 800},
      {"CreateItem(1, 'progress')", "(none)", "", 0},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.call);
    // A failed creation leaves the old item in place, so without this the rows expecting "(none)"
    // would find the item of an earlier row. On the first row there is nothing to delete, and that
    // must pass quietly.
    host.Run("DeleteItem(1)");
    const std::string report = CaughtError([&] { host.Manager()->RunString(k.call); });
    // An empty pattern demands an empty report, since searching for "" would match anything. This
    // also checks that the unknown name 'progress' raises no error.
    if (*k.error)
      EXPECT_NE(report.find(k.error), std::string::npos) << report;
    else
      EXPECT_EQ(report, "");
    EXPECT_STREQ(TypeOf(1), k.type);
    // Rows that expect no item have no rectangle to check.
    if (GUIItem* item = host.Screen()->FindItem(1)) {
      EXPECT_EQ(item->GetRect()[2], k.right);
    }
  }
}
