// Windows on SDL: creation, activation, the message queue and input translation (needs a display).
#include <gtest/gtest.h>

#include <SDL.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "support/TestSupport.h"

namespace {

// Drives the window calls over SDL and checks what reaches the window procedure. RecordingProc
// appends each message to g_seen before handing it to the default procedure, so the list holds
// messages sent directly as well as those dispatched from the queue. The fixture registers the
// class once and opens an 800 x 400 window for each test. Input tests push made-up SDL events and
// then run the queue dry. As g_seen is shared, it is cleared just before the step being measured.
std::vector<MSG> g_seen;

// Records before calling the default procedure, so a message sent from inside that call
// (WM_DESTROY during WM_CLOSE) lands after the one that caused it.
LRESULT RecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  MSG msg = {};
  msg.hwnd = w;
  msg.message = m;
  msg.wParam = wp;
  msg.lParam = lp;
  g_seen.push_back(msg);
  return DefWindowProcA(w, m, wp, lp);
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
    // The registered class outlives the fixture and a second registration fails, so the flag is
    // static and lasts for the whole run.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.style = CS_HREDRAW | CS_VREDRAW;
      wc.lpfnWndProc = RecordingProc;
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      wc.lpszClassName = "V9Test";
      ASSERT_NE(RegisterClassA(&wc), 0);
      EXPECT_EQ(RegisterClassA(&wc), 0) << "a class registers once";
      registered = true;
    }
    g_seen.clear();
    // The class was registered as "V9Test" and is asked for as "v9test": the lookup has to ignore
    // case.
    window_ = CreateWindowExA(0, "v9test", "V9Test", WS_OVERLAPPEDWINDOW, 0, 0, 800, 400, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(window_, nullptr) << "no display: run under Xvfb";
  }
  void TearDown() override {
    // The window may already be gone when a test closed it, and window_ is still null when SetUp
    // skipped.
    if (IsWindow(window_)) DestroyWindow(window_);
  }

  // Runs the queue dry, dispatching everything; returns the messages of `kind` the procedure saw.
  std::vector<MSG> Pump(UINT kind) {
    // Anything recorded before the call is dropped. g_seen keeps the full list afterwards, so a
    // caller can also look at the neighbours of the returned messages.
    g_seen.clear();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    std::vector<MSG> out;
    for (const MSG& m : g_seen)
      if (m.message == kind) out.push_back(m);
    return out;
  }

  Uint32 Id() { return SDL_GetWindowID(GetSDLWindow(window_)); }

  HWND window_ = nullptr;
};

TEST_F(Window, CreationAndShowingSendTheirMessagesAtOnce) {
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.front().message, (UINT)WM_CREATE);
  g_seen.clear();
  // No queue is pumped between here and the checks, so both messages must be sent from within
  // ShowWindow.
  ShowWindow(window_, SW_SHOW);
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].message, (UINT)WM_ACTIVATEAPP);
  EXPECT_EQ(g_seen[0].wParam, 1u);
  EXPECT_EQ(g_seen[1].message, (UINT)WM_ACTIVATE);
  EXPECT_EQ(g_seen[1].wParam, (WPARAM)WA_ACTIVE);
  RECT client;
  ASSERT_TRUE(GetClientRect(window_, &client));
  // The client area is the full 800 x 400 asked for: the overlapped style takes nothing off for a
  // frame.
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 400);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
}

TEST_F(Window, PostedMessagesComeBeforeTheQuitMessage) {
  // The quit is posted first on purpose: it must still wait until the posted message has been
  // taken.
  PostQuitMessage(3);
  PostMessageA(window_, WM_CLOSE + 0x400, 7, 8);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  // Peeking leaves the message queued, so the loop ends with the posted one still there for the
  // GetMessageA below. A quit that came too early would make GetMessageA return 0 and fail the
  // assertion.
  while (msg.message != WM_CLOSE + 0x400) {  // input the display sent first
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.hwnd, window_);
  EXPECT_EQ(msg.wParam, 7u);
  g_seen.clear();
  DispatchMessageA(&msg);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].lParam, 8);
  // GetMessageA returns 0 for WM_QUIT but still fills msg, which is read after the loop.
  while (GetMessageA(&msg, nullptr, 0, 0)) {
  }
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "taken once";
}

TEST_F(Window, CloseDestroysTheWindowThroughTheDefaultProcedure) {
  PostMessageA(window_, WM_CLOSE, 0, 0);
  std::vector<MSG> destroyed = Pump(WM_DESTROY);
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_FALSE(PostMessageA(window_, WM_CLOSE, 0, 0));
}

TEST_F(Window, MouseArrivesInBackBufferPixelsThroughTheLetterbox) {
  SetWindowBackBufferSize(window_, 400, 300);  // shown 533 x 400 from x = 133
  struct Row {
    int x, y;
    int bx, by;
  };
  // For x = 400: (400 - 133) * 400 / 533 gives 200. Points on the bars are clamped to the edge: 20
  // lies left of the picture and gives 0, 790 lies right of it and gives 399.
  const Row rows[] = {{400, 200, 200, 150}, {134, 0, 0, 0}, {20, 399, 0, 299}, {790, 10, 399, 7}};
  for (const Row& r : rows) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = Id();
    e.motion.x = r.x;
    e.motion.y = r.y;
    SDL_PushEvent(&e);
    std::vector<MSG> moves = Pump(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    ASSERT_GE(g_seen.size(), 2u);
    // WM_SETCURSOR has to come directly before the move, hence the last but one entry.
    EXPECT_EQ(g_seen[g_seen.size() - 2].message, (UINT)WM_SETCURSOR);
    EXPECT_EQ(LOWORD(moves.back().lParam), r.bx) << r.x;
    EXPECT_EQ(HIWORD(moves.back().lParam), r.by) << r.y;
  }
  SDL_Event e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = Id();
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 400;
  e.button.y = 200;
  SDL_PushEvent(&e);
  std::vector<MSG> downs = Pump(WM_RBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(LOWORD(downs[0].lParam), 200);
}

TEST_F(Window, KeysTextAndWheel) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.windowID = Id();
  e.key.keysym.sym = SDLK_PAGEUP;
  SDL_PushEvent(&e);
  // SDL_PushEvent copies the event, so the same structure can be changed and pushed again.
  e.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&e);
  SDL_Event text = {};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = Id();
  // The text is UTF-8: C3 A9 is one character and must arrive as the single WM_CHAR 0xE9.
  std::strcpy(text.text.text, "a\xC3\xA9");
  SDL_PushEvent(&text);
  SDL_Event wheel = {};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = Id();
  wheel.wheel.y = -1;
  SDL_PushEvent(&wheel);
  g_seen.clear();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  std::vector<WPARAM> keys, chars;
  std::vector<short> wheels;
  for (const MSG& m : g_seen) {
    if (m.message == WM_KEYDOWN) keys.push_back(m.wParam);
    if (m.message == WM_CHAR) chars.push_back(m.wParam);
    if (m.message == WM_MOUSEWHEEL) wheels.push_back(GET_WHEEL_DELTA_WPARAM(m.wParam));
  }
  EXPECT_EQ(keys, (std::vector<WPARAM>{VK_PRIOR, VK_RETURN}));
  // The 13 comes from the Return key, as the text event holds only the two letters; Page Up gives
  // no character.
  EXPECT_EQ(chars, (std::vector<WPARAM>{13, 'a', 0xE9}));
  // One notch towards the user is -1 in SDL and -120 in the message, so the value is read as a
  // signed short.
  EXPECT_EQ(wheels, (std::vector<short>{-120}));
}

TEST_F(Window, LosingFocusDeactivatesAndTheCloseBoxAsksToClose) {
  // The window is made active first, so that losing the focus is a real change.
  ShowWindow(window_, SW_SHOW);
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = Id();
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  // Close goes last because it destroys the window that the focus event names.
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  std::vector<MSG> activations = Pump(WM_ACTIVATE);
  ASSERT_FALSE(activations.empty());
  EXPECT_EQ(LOWORD(activations.back().wParam), WA_INACTIVE);
  EXPECT_FALSE(IsWindow(window_)) << "WM_CLOSE reached the default procedure";
}

}  // namespace
