// "Button" and "CheckBox": the pointer state machines, hover and leave, radio groups, the hot spot
// and the looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "Graphics/ITexture.h"
#include "V9GUI/GUIButton.h"
#include "V9GUI/GUICheckBox.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::GUITestHost;
using Events = std::vector<std::string>;
using State = GUIButtonState;

namespace {

constexpr float kFrame = 1.0f / 30;
// The bit of the left button in the mouse's button mask.
constexpr uint32_t kLeft = 1;

// "id,event,0,0,0,0" as the recording handler writes it.
std::string Event(int id, int event) { return std::to_string(id) + "," + std::to_string(event) + ",0,0,0,0"; }

// Indexed by the enum's value, so the names have to stay in the order of the states.
const char* Name(State state) {
  static const char* const kNames[] = {"Normal", "Hover", "Pressed", "Disabled"};
  return kNames[int(state)];
}

// Item 1 a button, item 2 a check box, both at (100, 100) - (300, 200) in pixels of an 800 x 600
// screen; the hover delay is out of reach unless a test sets it.
class ButtonTest : public testing::Test {
 protected:
  // The first point lies inside the items' rectangle, the second outside it.
  static constexpr int kOverX = 150, kOverY = 150, kOffX = 10, kOffY = 10;

  // The images have to be on disk before the items that name them are created. Events fired while
  // starting are dropped, so each test begins with an empty list.
  void SetUp() override {
    for (const char* name : {"n.png", "h.png", "p.png", "d.png", "cn.png", "un.png", "ch.png", "uh.png", "cp.png",
                             "up.png", "cd.png", "ud.png"})
      host.WriteTexture(name, 20, 10, 0xFFFFFFFF);
    host.Start("SetEventHandler('OnEvent') SetCoordTrans(800, 600) SetButtonHoverDelay(1000)");
    NewButton();
    NewCheckBox();
    host.TakeEvents();
  }

  // Creating an item under an id in use replaces the old one, which gives a button in its first
  // state again.
  void NewButton() {
    host.Run("CreateItem(1, 'Button', 'n.png', 'h.png', 'p.png', 'd.png') SetItemPosition(1, 100, 100, 200, 100)");
  }
  void NewCheckBox() {
    host.Run(
        "CreateItem(2, 'CheckBox', 'cn.png', 'un.png', 'ch.png', 'uh.png', 'cp.png', 'up.png', 'cd.png', 'ud.png') "
        "SetItemPosition(2, 100, 100, 200, 100)");
  }
  // Looked up anew on each call, because NewButton replaces the item and an older pointer would be
  // stale. The cast holds as long as item 1 is a button.
  GUIButton* Button() { return static_cast<GUIButton*>(host.Screen()->FindItem(1)); }
  GUICheckBox* Box(uint32_t id = 2) { return static_cast<GUICheckBox*>(host.Screen()->FindItem(id)); }

  // One frame of item id with the mouse over it or off it: the GUI reads the mouse, then the item
  // updates; its result. A left button that goes down goes down where the mouse is, or off the
  // item when downOff.
  bool Step(uint32_t id, bool over, uint32_t buttons, float dt = kFrame, bool downOff = false) {
    host.SetMouse(over ? kOverX : kOffX, over ? kOverY : kOffY, buttons);
    if (downOff) host.SetLeftPress(kOffX, kOffY);
    host.Manager()->ReadMouse();
    return host.Screen()->FindItem(id)->Update(dt, host.Screen());
  }
  // Brings a new item id into state by the mouse (or "Disable"), events taken. Carried: the left
  // button went down off a Normal item in the frame before.
  void Enter(uint32_t id, State state, bool carried = false) {
    if (state == State::Normal) Step(id, false, carried ? kLeft : 0);
    if (state == State::Hover || state == State::Pressed) Step(id, true, 0);
    if (state == State::Pressed) Step(id, true, kLeft);
    if (state == State::Disabled) host.Run("ItemCommand(1, 'Disable')");
    host.TakeEvents();
  }

  GUITestHost host;
};

// Where the left button seen down went down, when not where the mouse is.
enum class Origin {
  Here,
  Carried,  // off the item, and already down in the frame before
  DownOff,  // off the item in this frame, and the mouse then arrived
};
constexpr Origin kCarried = Origin::Carried, kDownOff = Origin::DownOff;

struct Transition {
  State from;
  bool over;
  uint32_t buttons;
  State to;
  Events events;
  bool goOn;
  Origin origin = Origin::Here;
};

std::ostream& operator<<(std::ostream& out, const Transition& t) {
  static const char* const kOrigins[] = {"", ", carried", ", went down off it"};
  return out << Name(t.from) << (t.over ? ", over" : ", off") << (t.buttons ? ", left down" : ", up")
             << kOrigins[int(t.origin)];
}

}  // namespace

TEST_F(ButtonTest, ButtonStatesFollowTheMouseAndAPressOnlyBeginsOverTheButton) {
  const std::string click = Event(1, 0), press = Event(1, 1), leave = Event(1, 11);
  const Transition transitions[] = {
      {State::Normal, false, 0, State::Normal, {}, true},
      {State::Normal, false, kLeft, State::Normal, {}, true},
      {State::Normal, true, 0, State::Hover, {}, true},
      // The mouse arrived and pressed between two frames.
      {State::Normal, true, kLeft, State::Pressed, {press}, false},
      // A press carried onto it presses nothing, also when it went down off it in this frame.
      {State::Normal, true, kLeft, State::Normal, {}, true, kCarried},
      {State::Normal, true, 0, State::Hover, {}, true, kCarried},
      {State::Normal, true, kLeft, State::Normal, {}, true, kDownOff},
      {State::Hover, false, 0, State::Normal, {leave}, true},
      {State::Hover, false, kLeft, State::Normal, {leave}, true},
      {State::Hover, true, 0, State::Hover, {}, true},
      {State::Hover, true, kLeft, State::Pressed, {press, leave}, false},
      // The mouse went off, pressed and came back between two frames.
      {State::Hover, true, kLeft, State::Normal, {leave}, true, kDownOff},
      {State::Pressed, false, 0, State::Normal, {click}, false},
      {State::Pressed, false, kLeft, State::Normal, {click}, false},  // dragged off: the press ends
      {State::Pressed, true, 0, State::Hover, {click}, false},
      {State::Pressed, true, kLeft, State::Pressed, {}, true},
      {State::Disabled, true, 0, State::Disabled, {}, true},
      {State::Disabled, true, kLeft, State::Disabled, {}, true},
      {State::Disabled, false, 0, State::Disabled, {}, true},
  };
  for (const Transition& t : transitions) {
    SCOPED_TRACE(testing::Message() << t);
    NewButton();
    Enter(1, t.from, t.origin == kCarried);
    ASSERT_EQ(Button()->GetState(), t.from);
    EXPECT_EQ(Step(1, t.over, t.buttons, kFrame, t.origin == kDownOff), t.goOn);
    EXPECT_EQ(Button()->GetState(), t.to) << Name(Button()->GetState());
    EXPECT_EQ(host.TakeEvents(), t.events);
    EXPECT_EQ(Button()->GetSprite(), Button()->GetLook(t.to));
  }
}

TEST_F(ButtonTest, CheckBoxStatesFollowTheMouseAndTheEndOfAPressToggles) {
  const std::string click = Event(2, 0), leave = Event(2, 11);
  const struct {
    Transition t;
    bool checked;  // a new box is checked
  } transitions[] = {
      {{State::Normal, false, kLeft, State::Normal, {}, true}, true},
      {{State::Normal, true, 0, State::Hover, {}, true}, true},
      // Arrived and pressed between two frames (a check box fires no press event); carried onto it.
      {{State::Normal, true, kLeft, State::Pressed, {}, true}, true},
      {{State::Normal, true, kLeft, State::Normal, {}, true, kCarried}, true},
      {{State::Normal, true, kLeft, State::Normal, {}, true, kDownOff}, true},
      {{State::Hover, false, 0, State::Normal, {leave}, true}, true},
      {{State::Hover, true, 0, State::Hover, {}, true}, true},
      {{State::Hover, true, kLeft, State::Pressed, {leave}, true}, true},  // no press event
      {{State::Hover, true, kLeft, State::Normal, {leave}, true, kDownOff}, true},
      {{State::Pressed, true, 0, State::Hover, {click}, false}, false},
      {{State::Pressed, false, 0, State::Normal, {click}, false}, false},
      {{State::Pressed, false, kLeft, State::Normal, {click}, false}, false},
      {{State::Pressed, true, kLeft, State::Pressed, {}, true}, true},
  };
  for (const auto& c : transitions) {
    SCOPED_TRACE(testing::Message() << c.t);
    NewCheckBox();
    Enter(2, c.t.from, c.t.origin == kCarried);
    EXPECT_EQ(Step(2, c.t.over, c.t.buttons, kFrame, c.t.origin == kDownOff), c.t.goOn);
    EXPECT_EQ(Box()->GetState(), c.t.to) << Name(Box()->GetState());
    EXPECT_EQ(host.TakeEvents(), c.t.events);
    EXPECT_EQ(Box()->IsChecked(), c.checked);
    EXPECT_EQ(Box()->GetSprite(), Box()->GetLook(c.checked, c.t.to));
  }
}

TEST_F(ButtonTest, APieceDroppedOnAButtonOrACheckBoxClicksNothing) {
  for (uint32_t id : {1u, 2u}) {
    SCOPED_TRACE(id);
    // Picked up off the item, carried over it, let go there.
    Step(id, false, kLeft);
    // Held down on arrival, the mouse leaves the item in Normal however many updates pass.
    for (int i = 0; i < 3; ++i) Step(id, true, kLeft);
    // Letting go over the item only brings it to Hover, which fires nothing but lets the next
    // press begin.
    Step(id, true, 0);
    EXPECT_EQ(host.TakeEvents(), Events{});
    // A press that begins over it clicks.
    Step(id, true, kLeft);
    Step(id, true, 0);
    // The button reports press, leave and click, the check box leave and click.
    const Events expected =
        id == 1 ? Events{Event(1, 1), Event(1, 11), Event(1, 0)} : Events{Event(2, 11), Event(2, 0)};
    EXPECT_EQ(host.TakeEvents(), expected);
  }
  // New boxes are checked, so the one real click has cleared the mark and the drop has not touched
  // it.
  EXPECT_FALSE(Box()->IsChecked());
}

TEST_F(ButtonTest, HoverFiresOnceAfterTheDelayAndLeaveWhenTheMouseGoes) {
  host.Run("SetButtonHoverDelay(0.25)");
  for (uint32_t id : {1u, 2u}) {
    SCOPED_TRACE(id);
    Events seen;
    // Frames 5 to 8 keep the mouse over the item to show that the hover event does not come again.
    for (int frame = 1; frame <= 8; ++frame) {
      Step(id, true, 0, 0.1f);
      // The frame number in front of each event lets one comparison check when it came as well as
      // what it was.
      for (const std::string& e : host.TakeEvents()) seen.push_back(std::to_string(frame) + ": " + e);
    }
    Step(id, false, 0, 0.1f);
    for (const std::string& e : host.TakeEvents()) seen.push_back("off: " + e);
    const int i = int(id);
    // Frame 1 enters Hover; 0.25 - 3 x 0.1 is below 0 in frame 4.
    EXPECT_EQ(seen, (Events{"4: " + Event(i, 10), "off: " + Event(i, 11)}));
  }
}

TEST_F(ButtonTest, AHotSpotTakesTheClicksWhileTheWholeButtonIsHit) {
  host.Run("ItemCommand(1, 'HotSpot', 150, 120, 50, 40)");
  EXPECT_EQ(std::vector<int32_t>(Button()->GetHotSpot(), Button()->GetHotSpot() + 4),
            (std::vector<int32_t>{150, 120, 200, 160}));
  const struct {
    int x, y;
    State state;
    bool hit;
  } points[] = {
      {250, 150, State::Normal, true},  // drawn rectangle only
      {160, 130, State::Hover, true},   // hot spot
      {200, 160, State::Hover, true},   // its corner is inside
      {350, 150, State::Normal, false},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    host.SetMouse(p.x, p.y);
    Button()->Update(kFrame, host.Screen());
    EXPECT_EQ(Button()->GetState(), p.state);
    EXPECT_EQ(Button()->HitTest(p.x, p.y), p.hit);
  }
  // A press goes down where its hot spot is not, and the mouse arrives in the hot spot: nothing.
  host.SetMouse(160, 130, kLeft);
  host.SetLeftPress(250, 150);
  host.Manager()->ReadMouse();
  Button()->Update(kFrame, host.Screen());
  EXPECT_EQ(Button()->GetState(), State::Normal);
  host.Run("EnableObject(1, 0)");
  EXPECT_FALSE(Button()->HitTest(160, 130));
}

TEST_F(ButtonTest, DisableShowsTheDisabledLookOrTheNormalOneAndEnableTheNormalOneAtOnce) {
  host.SetMouse(kOverX, kOverY);
  // Puts the button into Hover first, so that Disable has a different look to replace.
  Button()->Update(kFrame, host.Screen());
  host.Run("ItemCommand(1, 'Disable')");
  EXPECT_EQ(Button()->GetSprite(), Button()->GetLook(State::Disabled));
  host.Run("ItemCommand(1, 'Enable')");
  // The mouse is still over the button, yet Enable goes to Normal; Hover would take another
  // update.
  EXPECT_EQ(Button()->GetState(), State::Normal);
  EXPECT_EQ(Button()->GetSprite(), Button()->GetLook(State::Normal));

  // With one image there is no look for Disabled, and the sprite falls back to the normal look.
  // The state is Disabled all the same, as the press below shows by firing nothing.
  host.Run("CreateItem(1, 'Button', 'n.png') ItemCommand(1, 'Disable')");
  EXPECT_EQ(Button()->GetLook(State::Disabled), nullptr);
  EXPECT_EQ(Button()->GetSprite(), Button()->GetLook(State::Normal));
  Step(1, true, kLeft);
  EXPECT_EQ(host.TakeEvents(), Events{});
}

TEST_F(ButtonTest, PlacedAtTheTexturesSizeEveryLookAndTheHotSpotFollow) {
  // A size of -1 stands for the texture's own size, which is that of the images written in SetUp.
  host.Run("SetItemPosition(1, 100, 100, -1, -1) SetItemPosition(2, 400, 300, -1, -1)");  // 20 x 10 pixels
  for (State state : {State::Normal, State::Hover, State::Pressed, State::Disabled}) {
    SCOPED_TRACE(Name(state));
    // Each look is a sprite of its own, so the ones not shown have to be resized and moved too, or
    // the item would jump when its state changes.
    for (ISprite* look : {Button()->GetLook(state), Box()->GetLook(true, state), Box()->GetLook(false, state)}) {
      float w = 0, h = 0;
      look->GetSize(&w, &h);
      EXPECT_FLOAT_EQ(w, 20.0f);
      EXPECT_FLOAT_EQ(h, 10.0f);
    }
    Vector3 position;
    Box()->GetLook(false, state)->GetPosition(&position);
    EXPECT_EQ(position.x, 400.0f);
    EXPECT_EQ(position.y, 300.0f);
  }
  // The hot spot follows the new size: 100 + 20 = 120 and 100 + 10 = 110.
  EXPECT_EQ(std::vector<int32_t>(Button()->GetHotSpot(), Button()->GetHotSpot() + 4),
            (std::vector<int32_t>{100, 100, 120, 110}));
}

TEST_F(ButtonTest, AfterAResolutionChangeTheLooksAndTheHotSpotAreInTheNewPixels) {
  host.Run("ItemCommand(1, 'HotSpot', 150, 120, 50, 40)");
  // The layout is in units of an 800 x 600 screen, so doubling the screen doubles the pixels: 150
  // becomes 300 and the right edge 200 becomes 400.
  host.SetScreenSize(1600, 1200);
  host.Layout();
  EXPECT_EQ(std::vector<int32_t>(Button()->GetHotSpot(), Button()->GetHotSpot() + 4),
            (std::vector<int32_t>{300, 240, 400, 320}));
  for (ISprite* look : {Button()->GetLook(State::Hover), Box()->GetLook(false, State::Pressed)}) {
    Vector3 position;
    look->GetPosition(&position);
    float w = 0, h = 0;
    look->GetSize(&w, &h);
    // Both items were placed at 100 with a size of 200 x 100, which is 200 with 400 x 200 in the
    // new pixels.
    EXPECT_EQ(position.x, 200.0f);
    EXPECT_EQ(w, 400.0f);
    EXPECT_EQ(h, 200.0f);
  }
}

TEST_F(ButtonTest, ANewCheckBoxIsCheckedAndSetChangesItsFlag) {
  EXPECT_EQ(host.Number("ItemCommand(2, 'Get')"), 1);
  host.Run("ItemCommand(2, 'Set', 0)");
  EXPECT_EQ(host.Number("ItemCommand(2, 'Get')"), 0);
  EXPECT_EQ(Box()->GetSprite(), Box()->GetLook(true, State::Normal));  // the look follows at the next update
  Box()->Update(kFrame, host.Screen());
  EXPECT_EQ(Box()->GetSprite(), Box()->GetLook(false, State::Normal));
  // Anything but zero checks the box; cut down to a whole number, 0.5 would have cleared it.
  host.Run("ItemCommand(2, 'Set', 0.5)");
  EXPECT_TRUE(Box()->IsChecked());
  // Setting the flag from a script fires no click.
  EXPECT_EQ(host.TakeEvents(), Events{});
}

TEST_F(ButtonTest, EightLooksComeInCheckedAndUncheckedPairsPerState) {
  // Each image a width of its own, 1 to 8 pixels.
  const char* names[] = {"a.png", "b.png", "c.png", "d8.png", "e.png", "f.png", "g.png", "h8.png"};
  for (int i = 0; i < 8; ++i) host.WriteTexture(names[i], i + 1, 1, 0xFFFFFFFF);
  host.Run("CreateItem(7, 'CheckBox', 'a.png', 'b.png', 'c.png', 'd8.png', 'e.png', 'f.png', 'g.png', 'h8.png')");
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(names[i]);
    // The images run through the states in pairs, checked before unchecked: i = 5, "f.png", is the
    // unchecked look of Pressed and 6 pixels wide.
    ISprite* look = Box(7)->GetLook(i % 2 == 0, State(i / 2));
    ASSERT_NE(look, nullptr);
    uint32_t width = 0, height = 0;
    look->GetMaterial()->GetTexture(0)->GetSize(&width, &height);
    EXPECT_EQ(width, uint32_t(i + 1));
  }
  // Two images fill the Normal pair alone; the looks of the other states stay null.
  host.Run("CreateItem(7, 'CheckBox', 'a.png', 'b.png')");
  EXPECT_NE(Box(7)->GetLook(false, State::Normal), nullptr);
  EXPECT_EQ(Box(7)->GetLook(true, State::Hover), nullptr);
  EXPECT_EQ(Box(7)->GetSprite(), Box(7)->GetLook(true, State::Normal));
}

// Boxes 11, 12 and 13 side by side in one group with button 14.
class RadioGroupTest : public ButtonTest {
 protected:
  // The base SetUp has to come first, as it starts the screen these items are added to. Items 1
  // and 2 are then removed, so whole frames run the group and nothing else.
  void SetUp() override {
    ButtonTest::SetUp();
    for (int id : {11, 12, 13}) {
      host.Run("CreateItem(" + std::to_string(id) + ", 'CheckBox', 'cn.png', 'un.png') SetItemPosition(" +
               std::to_string(id) + ", " + std::to_string(100 * (id - 10)) + ", 300, 50, 50)");
    }
    host.Run(
        "DeleteItem(1) DeleteItem(2) CreateItem(14, 'Button', 'n.png') SetItemPosition(14, 700, 500, 50, 50) "
        "CreateRadioGroup(11, 12, 13, 14)");
    host.TakeEvents();
  }
  // One digit a box in the order 11, 12, 13: "010" means that only box 12 is checked.
  std::string Checked() {
    std::string flags;
    for (uint32_t id : {11, 12, 13}) flags += Box(id)->IsChecked() ? "1" : "0";
    return flags;
  }
  // One frame of the whole screen with the mouse on box id.
  void Frame(uint32_t id, uint32_t buttons) {
    // Aims at the middle of a 50-pixel box: for box 12, 100 x 2 + 25 = 225, and 300 + 25 = 325
    // down.
    host.SetMouse(100 * int(id - 10) + 25, 325, buttons);
    host.Frame();
  }
  // The first frame brings the box to Hover, without which the press in the second would not
  // count; the third ends it and clicks.
  void Click(uint32_t id) {
    Frame(id, 0);
    Frame(id, kLeft);
    Frame(id, 0);
  }
};

TEST_F(RadioGroupTest, CheckingABoxClearsTheOthersAndItsClickKeepsItChecked) {
  // A box lists the other members and not itself; the button is a member too, though it has no
  // check mark.
  EXPECT_EQ(Box(11)->GetGroup(), (std::vector<uint32_t>{12, 13, 14}));
  EXPECT_STREQ(host.Screen()->FindItem(14)->GetTypeName(), "Button");
  // Making a group clears nothing: all three boxes are still checked, as new ones are, until one
  // is set or clicked.
  EXPECT_EQ(Checked(), "111");
  host.Run("ItemCommand(11, 'Set', 1)");
  EXPECT_EQ(Checked(), "100");
  Click(12);
  EXPECT_EQ(Checked(), "010");
  EXPECT_EQ(host.TakeEvents(), (Events{Event(12, 11), Event(12, 0)}));
  // Clicking the checked box: unchecked for one frame, then checked again, with a click in each.
  Frame(12, 0);
  Frame(12, kLeft);
  host.TakeEvents();
  Frame(12, 0);
  // The end of the press toggles the box as it would without a group, which leaves none checked in
  // this frame.
  EXPECT_EQ(Checked(), "000");
  EXPECT_EQ(host.TakeEvents(), Events{Event(12, 0)});
  Frame(12, 0);
  EXPECT_EQ(Checked(), "010");
  EXPECT_EQ(host.TakeEvents(), Events{Event(12, 0)});
  // One frame later the group has settled, and no further click comes.
  Frame(12, 0);
  EXPECT_EQ(host.TakeEvents(), Events{});
}

TEST_F(RadioGroupTest, ABoxWithoutAGroupTogglesOnEveryClickAndAGroupEndsAtMinusOne) {
  host.Run(
      "CreateItem(15, 'CheckBox', 'cn.png', 'un.png') CreateItem(16, 'CheckBox', 'cn.png', 'un.png') "
      "CreateRadioGroup(15, -1, 16)");
  // The list stops at -1, so box 15 is alone in its group and box 16 after it joins none.
  EXPECT_EQ(Box(15)->GetGroup(), std::vector<uint32_t>{});  // its own id is left out
  EXPECT_EQ(Box(16)->GetGroup(), std::vector<uint32_t>{});
  host.Run("SetItemPosition(15, 500, 300, 50, 50)");
  // The box starts checked, so the first click clears it, and with no group nothing sets it again.
  for (bool checked : {false, true, false}) {
    Click(15);
    EXPECT_EQ(Box(15)->IsChecked(), checked);
  }
}
