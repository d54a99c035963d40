// The window procedure, fed as the display feeds it: SDL events become messages in the window
// layer, the main loop dispatches them, and each has its effect on the mouse state, the GUI, the
// window-active flag, the display mode or the loop.
#include "app/WndProc.h"

#include <d3d8_recording.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/CheckersApp.h"
#include "app/InputState.h"
#include "support/AppTestHost.h"
#include "support/PngWriter.h"
#include "support/TestSupport.h"

namespace {

using namespace testsupport;

struct Message {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Message& o) const { return message == o.message && wParam == o.wParam && lParam == o.lParam; }
};

std::ostream& operator<<(std::ostream& out, const Message& m) {
  return out << "{0x" << std::hex << m.message << ", 0x" << m.wParam << ", 0x" << m.lParam << std::dec << "}";
}

// The screen records the GUI events the keys bring.
const char kScreen[] = "SetEventHandler('OnEvent')\n";

// An application whose window has settled, fed events by the test.
class WindowSession {
 public:
  WindowSession() {
    EXPECT_TRUE(host.Start(kScreen));
    EXPECT_TRUE(host.Dispatch());  // what creating and showing the window queued
    host.TakeEvents();
    D3D8ClearJournal();
  }

  // Pushes the events, then dispatches every message they bring; the messages as dispatched.
  std::vector<Message> Feed(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events) host.Push(e);
    std::vector<Message> seen;
    MSG waiting;
    while (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
      seen.push_back({waiting.message, waiting.wParam, waiting.lParam});
      if (!host.Step()) {
        ended = true;
        break;
      }
    }
    return seen;
  }

  CInputState* Mouse() const { return CInputState::GetInstance(); }

  AppTestHost host;
  bool ended = false;
};

class WindowMessages : public ::testing::Test, public WindowSession {};

struct MessageCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<Message> messages;  // the messages of interest, in order, among those dispatched
  std::function<void(WindowSession&)> check;
};

// Whether every expected message comes, in order.
bool Contains(const std::vector<Message>& seen, const std::vector<Message>& wanted) {
  size_t next = 0;
  for (const Message& m : seen)
    if (next < wanted.size() && m == wanted[next]) ++next;
  return next == wanted.size();
}

TEST(WindowProcedure, EachEventBringsItsMessagesAndTheirEffect) {
  const MessageCase cases[] = {
      {"mouse move",
       {MouseMotionEvent(120, 45)},
       {{WM_MOUSEMOVE, 0, MAKELPARAM(120, 45)}},
       [](WindowSession& t) {
         int x = 0, y = 0;
         uint32_t buttons = 9;
         t.host.App()->GetInputState(&x, &y, &buttons);
         EXPECT_EQ(120, x);
         EXPECT_EQ(45, y);
         EXPECT_EQ(0u, buttons);
       }},
      {"left button",
       {MouseButtonEvent(SDL_BUTTON_LEFT, true, 10, 20)},
       {{WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20)}},
       [](WindowSession& t) {
         EXPECT_EQ(1, t.Mouse()->left);
         int x = 0, y = 0;
         t.host.App()->GetLeftPressPosition(&x, &y);
         EXPECT_EQ(10, x);
         EXPECT_EQ(20, y);
       }},
      {"both buttons",
       {MouseButtonEvent(SDL_BUTTON_LEFT, true, 1, 1), MouseButtonEvent(SDL_BUTTON_RIGHT, true, 1, 1)},
       {{WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1)}, {WM_RBUTTONDOWN, 0, MAKELPARAM(1, 1)}},
       [](WindowSession& t) {
         int x = 0, y = 0;
         uint32_t buttons = 0;
         t.host.App()->GetInputState(&x, &y, &buttons);
         EXPECT_EQ(3u, buttons);
       }},
      {"buttons let go",
       {MouseButtonEvent(SDL_BUTTON_RIGHT, true, 1, 1), MouseButtonEvent(SDL_BUTTON_RIGHT, false, 1, 1)},
       {{WM_RBUTTONDOWN, 0, MAKELPARAM(1, 1)}, {WM_RBUTTONUP, 0, MAKELPARAM(1, 1)}},
       [](WindowSession& t) { EXPECT_EQ(0, t.Mouse()->right); }},
      {"middle button is not handled",
       {MouseButtonEvent(SDL_BUTTON_MIDDLE, true, 1, 1)},
       {{WM_MBUTTONDOWN, 0, MAKELPARAM(1, 1)}},
       [](WindowSession& t) {
         EXPECT_EQ(0, t.Mouse()->left);
         EXPECT_EQ(0, t.Mouse()->right);
       }},
      {"wheel forward and back",
       {MouseWheelEvent(1), MouseWheelEvent(-3)},
       {},
       [](WindowSession& t) { EXPECT_EQ(-240, t.Mouse()->wheel); }},
      {"three Page Up",
       {KeyEvent(SDLK_PAGEUP, true), KeyEvent(SDLK_PAGEUP, true), KeyEvent(SDLK_PAGEUP, true)},
       {{WM_KEYDOWN, VK_PRIOR, 1}, {WM_KEYDOWN, VK_PRIOR, 1}, {WM_KEYDOWN, VK_PRIOR, 1}},
       [](WindowSession& t) { EXPECT_EQ(450, t.Mouse()->wheel); }},
      {"Page Down, and a key release does nothing",
       {KeyEvent(SDLK_PAGEDOWN, true), KeyEvent(SDLK_PAGEDOWN, false)},
       {{WM_KEYDOWN, VK_NEXT, 1}, {WM_KEYUP, VK_NEXT, 1}},
       [](WindowSession& t) { EXPECT_EQ(-150, t.Mouse()->wheel); }},
      {"typed characters reach the screen",
       {TextEvent("aZ")},
       {{WM_CHAR, 'a', 1}, {WM_CHAR, 'Z', 1}},
       [](WindowSession& t) {
         EXPECT_EQ((std::vector<std::string>{"97,4,0,0,0,0", "90,4,0,0,0,0"}), t.host.TakeEvents());
       }},
      {"Escape and Enter as characters",
       {KeyEvent(SDLK_ESCAPE, true), KeyEvent(SDLK_RETURN, true)},
       {{WM_KEYDOWN, VK_ESCAPE, 1}, {WM_CHAR, VK_ESCAPE, 1}, {WM_KEYDOWN, VK_RETURN, 1}, {WM_CHAR, VK_RETURN, 1}},
       [](WindowSession& t) {
         EXPECT_EQ((std::vector<std::string>{"27,4,0,0,0,0", "13,4,0,0,0,0"}), t.host.TakeEvents());
       }},
      {"focus lost",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
       {{WM_ACTIVATEAPP, 0, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}},
       [](WindowSession&) { EXPECT_EQ(0, g_windowActive); }},
      {"minimised",
       {WindowEvent(SDL_WINDOWEVENT_MINIMIZED)},
       {{WM_ACTIVATEAPP, 0, 0}, {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0}},
       [](WindowSession&) { EXPECT_EQ(0, g_windowActive); }},
      {"focus back",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {{WM_ACTIVATEAPP, 0, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}, {WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}},
       [](WindowSession&) { EXPECT_EQ(1, g_windowActive); }},
      {"close button",
       {WindowEvent(SDL_WINDOWEVENT_CLOSE)},
       {{WM_CLOSE, 0, 0}, {WM_QUIT, 0, 0}},
       [](WindowSession& t) {
         EXPECT_TRUE(t.ended);
         EXPECT_EQ(nullptr, CInputState::GetInstance());
         EXPECT_EQ(0, g_windowActive);
         EXPECT_EQ(nullptr, t.host.App()->GetWindow());
       }},
      {"the desktop session ends",
       {QuitEvent()},
       {{WM_CLOSE, 0, 0}, {WM_QUIT, 0, 0}},
       [](WindowSession& t) { EXPECT_TRUE(t.ended); }},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSession session;
    const std::vector<Message> seen = session.Feed(c.events);
    EXPECT_TRUE(Contains(seen, c.messages)) << ::testing::PrintToString(seen);
    c.check(session);
  }
}

// The wheel shares one counter with the page keys; it wraps as a 16-bit number.
TEST_F(WindowMessages, TheWheelCounterWraps) {
  Mouse()->wheel = 32700;
  Feed({MouseWheelEvent(1)});
  EXPECT_EQ(int16_t(32700 + 120), Mouse()->wheel);
  EXPECT_LT(Mouse()->wheel, 0);
}

// Sent straight to the procedure: what SDL never reports.
TEST_F(WindowMessages, MessagesOfTheirOwn) {
  HWND window = host.App()->GetWindow();
  EXPECT_EQ(LRESULT(BROADCAST_QUERY_DENY), WndProc(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0));
  EXPECT_EQ(0, WndProc(window, WM_POWERBROADCAST, 7, 0));  // other power events: the default

  WndProc(window, WM_MOUSEMOVE, 0, MAKELPARAM(0xFFFF, 3));
  EXPECT_EQ(65535, Mouse()->x);  // unsigned
  EXPECT_EQ(3, Mouse()->y);

  // Activated while minimised counts as inactive: nothing is drawn.
  EXPECT_EQ(0, WndProc(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0));
  EXPECT_EQ(0, g_windowActive);
  EXPECT_TRUE(host.Frame());
  EXPECT_TRUE(D3D8JournalMatching("BeginScene(").empty());
  EXPECT_EQ(0, WndProc(window, WM_ACTIVATE, WA_CLICKACTIVE, 0));
  EXPECT_EQ(1, g_windowActive);
  EXPECT_TRUE(host.Frame());
  EXPECT_EQ(1u, D3D8JournalMatching("Present(").size());
}

// Each return to the window restores the display mode once, however many activation messages
// the switch brings, and focus that comes and goes never leads from one reset to the next.
TEST_F(WindowMessages, ActivationRestoresTheDisplayModeOncePerReturn) {
  struct ResetCase {
    const char* name;
    std::vector<SDL_WindowEventID> events;
    size_t resets;
  };
  const ResetCase cases[] = {
      {"focus while active", {SDL_WINDOWEVENT_FOCUS_GAINED}, 0},
      {"away and back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, 1},
      {"back twice", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED}, 1},
      {"minimised and restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED}, 1},
      {"two returns",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
        SDL_WINDOWEVENT_FOCUS_GAINED},
       2},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    D3D8ClearJournal();
    std::vector<SDL_Event> events;
    for (SDL_WindowEventID e : c.events) events.push_back(WindowEvent(e));
    Feed(events);
    // Frames after the switch reset nothing more.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.Frame());
    EXPECT_EQ(c.resets, D3D8JournalMatching("Reset(").size());
    EXPECT_EQ(1, g_windowActive);
  }
}

// What each frame sees of the buttons: a press the window saw shows in the next frame and its
// release in the one after, however close together they came; a held button stays down.
TEST(WindowProcedure, EachPressAndEachReleaseReachAFrame) {
  const SDL_Event leftDown = MouseButtonEvent(SDL_BUTTON_LEFT, true, 1, 1);
  const SDL_Event leftUp = MouseButtonEvent(SDL_BUTTON_LEFT, false, 1, 1);
  const SDL_Event rightDown = MouseButtonEvent(SDL_BUTTON_RIGHT, true, 1, 1);
  const SDL_Event rightUp = MouseButtonEvent(SDL_BUTTON_RIGHT, false, 1, 1);
  struct Case {
    const char* name;
    std::vector<std::vector<SDL_Event>> beforeEachFrame;
    std::vector<uint32_t> seen;  // the buttons of each frame
  };
  const Case cases[] = {
      {"pressed and let go between two frames", {{leftDown, leftUp}, {}, {}}, {1, 0, 0}},
      {"held", {{leftDown}, {}, {leftUp}, {}}, {1, 1, 0, 0}},
      {"let go and pressed again between two frames", {{leftDown}, {leftUp, leftDown}, {}, {leftUp}}, {1, 0, 1, 0}},
      {"two clicks between two frames count once", {{leftDown, leftUp, leftDown, leftUp}, {}}, {1, 0}},
      {"the right button", {{rightDown, rightUp}, {}}, {2, 0}},
      {"both", {{leftDown, rightDown, leftUp}, {}, {rightUp}, {}}, {3, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSession session;
    std::vector<uint32_t> seen;
    for (const std::vector<SDL_Event>& events : c.beforeEachFrame) {
      session.Feed(events);
      int x = 0, y = 0;
      uint32_t buttons = 0;
      session.host.App()->GetInputState(&x, &y, &buttons);
      seen.push_back(buttons);
      ASSERT_TRUE(session.host.Frame());
    }
    EXPECT_EQ(c.seen, seen);
  }
}

// A button (1) and a check box (2) fed by the window procedure: a press whose button went down
// over the item clicks it once, also when the pointer arrived and the button went down and up
// all between two frames; a press carried onto the item from elsewhere clicks nothing, also when
// it went down, moved onto the item and was let go all between two frames.
TEST(WindowClicks, AQuickTapClicksOnceAndADragOntoAnItemNothing) {
  // (B, B) and (B2, B) lie on the button, (X, B) on the box, (A, A) off both.
  const int kA = 10, kB = 150, kB2 = 250, kX = 550;
  const SDL_Event downOff = MouseButtonEvent(SDL_BUTTON_LEFT, true, kA, kA);
  const SDL_Event down = MouseButtonEvent(SDL_BUTTON_LEFT, true, kB, kB);
  const SDL_Event up = MouseButtonEvent(SDL_BUTTON_LEFT, false, kB, kB);
  const SDL_Event downOnBox = MouseButtonEvent(SDL_BUTTON_LEFT, true, kX, kB);
  const SDL_Event upOnBox = MouseButtonEvent(SDL_BUTTON_LEFT, false, kX, kB);
  const SDL_Event onButton = MouseMotionEvent(kB, kB), onBox = MouseMotionEvent(kX, kB);
  const SDL_Event off = MouseMotionEvent(kA, kA), elsewhereOnButton = MouseMotionEvent(kB2, kB);
  const SDL_Event upElsewhereOnButton = MouseButtonEvent(SDL_BUTTON_LEFT, false, kB2, kB);
  const std::string press = "1,1,0,0,0,0", click = "1,0,0,0,0,0", leave = "1,11,0,0,0,0";
  struct Case {
    const char* name;
    std::vector<std::vector<SDL_Event>> beforeEachFrame;
    std::vector<std::string> events;
    bool checked;  // the box, checked when made
  };
  const Case cases[] = {
      {"a tap where the pointer arrives", {{onButton, down, up}, {}, {}}, {press, click}, true},
      {"a tap after resting on the button", {{onButton}, {down, up}, {}, {}}, {press, leave, click}, true},
      {"a press held on the button", {{onButton}, {down}, {}, {up}, {}}, {press, leave, click}, true},
      {"a drag onto the button", {{off}, {downOff}, {onButton}, {}, {up}, {}}, {}, true},
      {"a press carried onto the button in one frame", {{off}, {downOff}, {onButton, up}, {}}, {}, true},
      {"a press carried onto the button between two frames", {{off, downOff, onButton, up}, {}, {}}, {}, true},
      {"a press moved on the button between two frames",
       {{onButton, down, elsewhereOnButton, upElsewhereOnButton}, {}, {}},
       {press, click},
       true},
      {"a tap on the box where the pointer arrives", {{onBox, downOnBox, upOnBox}, {}, {}}, {"2,0,0,0,0,0"}, false},
      {"a drag onto the box", {{off}, {downOff}, {onBox}, {}, {upOnBox}, {}}, {}, true},
      {"a press carried onto the box between two frames", {{off, downOff, onBox, upOnBox}, {}, {}}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppTestHost host;
    std::filesystem::create_directories(host.Path("Textures"));
    ASSERT_TRUE(WritePng(host.Path("Textures/look.png"), std::vector<uint32_t>(4, 0xFFFFFFFF), 2, 2));
    ASSERT_TRUE(
        host.Start("SetEventHandler('OnEvent') SetCoordTrans(800, 600)\n"
                   "CreateItem(1, 'Button', 'look.png') SetItemPosition(1, 100, 100, 200, 100)\n"
                   "CreateItem(2, 'CheckBox', 'look.png', 'look.png') SetItemPosition(2, 500, 100, 200, 100)\n"));
    ASSERT_TRUE(host.Frame());
    host.TakeEvents();
    for (const std::vector<SDL_Event>& events : c.beforeEachFrame) {
      for (const SDL_Event& e : events) host.Push(e);
      ASSERT_TRUE(host.Frame());
    }
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.Frame());
    std::vector<std::string> events = host.TakeEvents();
    // The frame clock runs free: how soon the rest on an item counts as hovering is not the point.
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.find(",10,") != std::string::npos; }),
                 events.end());
    EXPECT_EQ(c.events, events);
    EXPECT_EQ(c.checked, host.Number("ItemCommand(2, 'Get')") != 0);
  }
}

// A key handler that fails is reported once, however many keys wait behind the one that raised
// the error: no later key reaches a handler, and the loop ends.
TEST(WindowKeys, AFailingKeyHandlerIsReportedOnceAndEndsTheLoop) {
  AppTestHost host;
  ASSERT_TRUE(
      host.Start("keys = 0\nSetEventHandler('OnKey')\n"
                 "function OnKey(id, event) if event == 4 then keys = keys + 1 error('broken key handler') end end\n"));
  ASSERT_TRUE(host.Frame());
  host.Push(TextEvent("abcd"));
  int turns = 0;
  while (host.Step()) ASSERT_LT(++turns, 100);
  EXPECT_EQ(1, host.Number("keys"));
  ASSERT_EQ(1u, host.boxes.size());
  EXPECT_NE(std::string::npos, host.boxes[0].find("broken key handler")) << host.boxes[0];
  const std::string log = ReadFile(host.Path("errorlog.txt"));
  const size_t first = log.find("broken key handler");
  EXPECT_NE(std::string::npos, first) << log;
  EXPECT_EQ(std::string::npos, log.find("broken key handler", first + 1)) << log;
}

// A stored depth that is neither 16 nor 32 keeps the device as it is at each return: a reset in
// the current mode, and the depth stays as stored.
TEST(WindowActivation, AnUnknownDepthResetsTheDeviceInItsMode) {
  AppTestHost host;
  host.SetRegistryInt("DISPBITDEPTH", 24);
  ASSERT_TRUE(host.Start(""));
  ASSERT_TRUE(host.Dispatch());
  const std::string created = D3D8JournalMatching("CreateDevice(").at(0);
  D3D8ClearJournal();
  host.Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  host.Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  ASSERT_TRUE(host.Dispatch());
  const std::vector<std::string> resets = D3D8JournalMatching("Reset(");
  ASSERT_EQ(1u, resets.size());
  EXPECT_NE(std::string::npos, resets[0].find("800x600 R5G6B5")) << resets[0];
  EXPECT_NE(std::string::npos, created.find("800x600 R5G6B5")) << created;
  EXPECT_EQ(24, host.App()->GetColourDepth());
}

}  // namespace
