/*
 * Implements the window, message and cursor calls of Win32 on SDL. SDL events are pumped when the
 * program peeks or gets a message, translated into MSG records and queued. The program then takes
 * them from the queue and dispatches them to the window's procedure. Some calls, such as creating,
 * showing or destroying a window, bypass the queue and call the procedure directly, so it can run
 * again inside them. All state sits in one WindowSystem without a lock, so the calls belong on a
 * single thread. The last functions fit the back buffer into the window and map mouse positions
 * back to it.
 */
#include "win32/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The handle is a pointer to this record. CreateWindowExA allocates it and DestroyWindow deletes
// it, so functions taking a handle check it with Valid before reading it.
struct HWND__ {
  SDL_Window* sdl = nullptr;
  WNDPROC proc = nullptr;
  std::string className;  // lower case
  bool active = false;
  bool visible = false;
  // While either size is 0, mouse positions stay in window coordinates.
  int backWidth = 0;
  int backHeight = 0;
  SDL_Rect windowed = {0, 0, 0, 0};  // where full screen found the window, to go back to
};

namespace {

struct WindowSystem {
  bool videoTried = false;
  bool videoReady = false;
  std::map<std::string, WNDCLASSA> classes;
  std::vector<HWND> windows;
  std::deque<MSG> queue;
  // Kept out of the queue so that WM_QUIT is delivered only once no queued message matches the
  // request.
  bool quitPending = false;
  int quitCode = 0;
  // As in Win32, the cursor may show while this is 0 or more.
  int cursorCount = 0;
  HCURSOR cursor = nullptr;
};

// Built on the first call, so it exists even if a static initializer elsewhere gets here first.
WindowSystem& System() {
  static WindowSystem system;
  return system;
}

// Stand-ins for the cursor and brush handles: only their being non-null matters.
HICON__* ArrowCursor() {
  static char arrow;
  return reinterpret_cast<HICON__*>(&arrow);
}

bool EnsureVideo() {
  WindowSystem& s = System();
  if (!s.videoTried) {
    // Set before the attempt, so a failed start is remembered and not retried by later calls.
    s.videoTried = true;
    s.videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  return s.videoReady;
}

std::string Lower(const char* text) {
  std::string out = text ? text : "";
  // std::tolower is undefined for negative values, which a plain char above 127 can be; hence the
  // cast to unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Compares the pointer with the list and never dereferences it, so it can be asked about a handle
// that has already been deleted.
bool Valid(HWND window) {
  const auto& w = System().windows;
  return window && std::find(w.begin(), w.end(), window) != w.end();
}

// Returns null once a window is gone, which lets Translate drop events that SDL still had waiting
// for it.
HWND FromSdlId(Uint32 id) {
  for (HWND w : System().windows)
    if (w->sdl && SDL_GetWindowID(w->sdl) == id) return w;
  return nullptr;
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg = {};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = SDL_WasInit(SDL_INIT_TIMER) ? SDL_GetTicks() : 0;
  System().queue.push_back(msg);
}

// The direct path into a window procedure. An unknown window yields 0, the same value a procedure
// returns for a handled message.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Valid(window) || !window->proc) return 0;
  return window->proc(window, message, wParam, lParam);
}

// Does nothing when the state is unchanged, so several causes of one change produce one pair of
// messages. With send set the procedure runs before this returns; otherwise the messages wait in
// the queue.
void Activate(HWND window, bool active, bool minimised, bool send) {
  if (window->active == active) return;
  // Stored before the messages go out, so a procedure that re-enters here with the same state
  // stops at the test above.
  window->active = active;
  WPARAM activate = MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, minimised ? 1 : 0);
  if (send) {
    Send(window, WM_ACTIVATEAPP, active ? 1 : 0, 0);
    // The procedure may have destroyed the window while handling WM_ACTIVATEAPP, so the handle is
    // checked again.
    if (Valid(window)) Send(window, WM_ACTIVATE, activate, 0);
  } else {
    Post(window, WM_ACTIVATEAPP, active ? 1 : 0, 0);
    Post(window, WM_ACTIVATE, activate, 0);
  }
}

// Mouse positions reach the window procedure in back-buffer pixels.
LPARAM MousePosition(HWND window, int x, int y) {
  if (window->backWidth > 0 && window->backHeight > 0 && window->sdl) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl, &w, &h);
    LetterboxRect box = ComputeLetterbox(w, h, window->backWidth, window->backHeight);
    POINT p = MapToBackBuffer(box, window->backWidth, window->backHeight, x, y);
    // A point in the bars beside the picture lands on the nearest edge pixel. With a 640x480
    // buffer in a 1280x720 window the picture starts at x 160 and is 960 wide: mouse x 640 maps to
    // 320, while 100 maps to -40 and is clamped to 0.
    x = std::clamp<int>(p.x, 0, window->backWidth - 1);
    y = std::clamp<int>(p.y, 0, window->backHeight - 1);
  }
  return MAKELPARAM(x, y);
}

WPARAM MouseKeys() {
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  SDL_Keymod mod = SDL_GetModState();
  WPARAM keys = 0;
  if (buttons & SDL_BUTTON_LMASK) keys |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) keys |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) keys |= MK_MBUTTON;
  if (mod & KMOD_SHIFT) keys |= MK_SHIFT;
  if (mod & KMOD_CTRL) keys |= MK_CONTROL;
  return keys;
}

WPARAM VirtualKey(SDL_Keycode key) {
  // Virtual key codes of letters and digits equal their upper-case ASCII codes, so SDLK_c gives
  // 'A' + 2, which is 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    // Left and right modifiers share one code, so the program cannot tell them apart by wParam.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    // 0 marks a key without a mapping; Translate then posts nothing for it.
    default: return 0;
  }
}

// Typed text as one WM_CHAR per character that fits in a byte (Latin-1).
void PostText(HWND window, const char* utf8) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    unsigned code;
    int extra;
    // The lead byte tells how many continuation bytes follow and supplies the top bits of the
    // code.
    if (*p < 0x80) {
      code = *p;
      extra = 0;
    } else if ((*p & 0xE0) == 0xC0) {
      code = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      code = *p & 0x0F;
      extra = 2;
    } else {
      code = *p & 0x07;
      extra = 3;
    }
    ++p;
    // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9, which is posted. E2
    // 82 AC gives 0x20AC, which is too large and is dropped. The test for 0x80 also fails on the
    // terminating zero, so a cut-off sequence cannot run past the end of the string.
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) code = (code << 6) | (*p & 0x3F);
    if (code < 256) Post(window, WM_CHAR, code, 1);
  }
}

// Only posts messages and never calls a window procedure, so no program code runs while Pump is
// draining SDL's events.
void Translate(const SDL_Event& e) {
  WindowSystem& s = System();
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      HWND w = FromSdlId(e.window.windowID);
      if (!w) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: Activate(w, true, false, false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Activate(w, false, false, false); break;
        // If a focus loss follows the minimize event, Activate finds the window already inactive
        // and posts nothing more.
        case SDL_WINDOWEVENT_MINIMIZED: Activate(w, false, true, false); break;
        case SDL_WINDOWEVENT_CLOSE: Post(w, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: Post(w, WM_SIZE, 0, MAKELPARAM(e.window.data1, e.window.data2)); break;
        default: break;
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      HWND w = FromSdlId(e.motion.windowID);
      if (!w) return;
      // Queued ahead of the move so that the procedure can set its cursor before it handles the
      // new position.
      Post(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
      Post(w, WM_MOUSEMOVE, MouseKeys(), MousePosition(w, e.motion.x, e.motion.y));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      HWND w = FromSdlId(e.button.windowID);
      if (!w) return;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      UINT message;
      if (e.button.button == SDL_BUTTON_LEFT)
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      else
        return;
      Post(w, message, MouseKeys(), MousePosition(w, e.button.x, e.button.y));
      return;
    }
    case SDL_MOUSEWHEEL: {
      HWND w = FromSdlId(e.wheel.windowID);
      if (!w) return;
      // SDL reports a flipped wheel with the opposite sign, so it is negated to give the same
      // direction either way.
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      int x = 0, y = 0;
      // The wheel event's x and y are scroll amounts, so the pointer position has to be asked for
      // separately.
      SDL_GetMouseState(&x, &y);
      // The signed distance goes into the high word: with a WHEEL_DELTA of 120, one notch towards
      // the user gives -120.
      Post(w, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), static_cast<short>(notches * WHEEL_DELTA)),
           MousePosition(w, x, y));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      HWND w = FromSdlId(e.key.windowID);
      WPARAM vk = VirtualKey(e.key.keysym.sym);
      if (!w || !vk) return;
      // The low bits hold a repeat count of 1; bit 30 says that the key was already down, which
      // marks auto-repeat.
      LPARAM flags = 1 | (e.key.repeat ? (LPARAM(1) << 30) : 0);
      Post(w, e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, vk, flags);
      return;
    }
    case SDL_TEXTINPUT: {
      HWND w = FromSdlId(e.text.windowID);
      if (w) PostText(w, e.text.text);
      return;
    }
    case SDL_QUIT:
      // A request to quit becomes WM_CLOSE for each window. The program ends only if its own
      // handling leads to PostQuitMessage.
      for (HWND w : s.windows) Post(w, WM_CLOSE, 0, 0);
      return;
    default:
      return;
  }
}

void Pump() {
  // Without video there are no events to fetch, but messages posted by the program still pass
  // through the queue.
  if (!System().videoReady) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

bool Matches(const MSG& m, HWND window, UINT lo, UINT hi) {
  if (window && m.hwnd != window) return false;
  // A range of 0 to 0 means no filter, as in Win32.
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

// Takes the oldest matching message and leaves the ones it skipped in their order. Without remove
// the message stays and will be found again.
bool Take(MSG* msg, HWND window, UINT lo, UINT hi, bool remove) {
  WindowSystem& s = System();
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!Matches(*it, window, lo, hi)) continue;
    if (msg) *msg = *it;
    // Erasing invalidates the iterator, which is why the function returns straight away.
    if (remove) s.queue.erase(it);
    return true;
  }
  // A pending quit belongs to no window, so a request limited to one window never receives it.
  if (s.quitPending && !window && (lo == 0 || (WM_QUIT >= lo && WM_QUIT <= hi))) {
    if (msg) {
      *msg = MSG{};
      msg->message = WM_QUIT;
      msg->wParam = static_cast<WPARAM>(s.quitCode);
    }
    if (remove) s.quitPending = false;
    return true;
  }
  return false;
}

}  // namespace

// Class names are compared without regard to case, and a name already registered is refused with
// 0. The size is read after the insertion, so the first class gets 0xC001 and no success returns
// 0.
ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  WindowSystem& s = System();
  std::string key = Lower(windowClass->lpszClassName);
  if (s.classes.count(key)) return 0;
  s.classes[key] = *windowClass;
  return static_cast<ATOM>(0xC000 + s.classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  WindowSystem& s = System();
  const std::string key = Lower(className);
  if (!s.classes.count(key)) return FALSE;
  // A class stays registered as long as one of its windows exists.
  for (HWND w : s.windows)
    if (w->className == key) return FALSE;
  s.classes.erase(key);
  return TRUE;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE, LPVOID) {
  WindowSystem& s = System();
  auto found = s.classes.find(Lower(className));
  // Video starts with the first window whose class is known, so merely registering classes does
  // not need a display.
  if (found == s.classes.end() || !EnsureVideo()) return nullptr;
  if (width == CW_USEDEFAULT || width <= 0) width = 640;
  if (height == CW_USEDEFAULT || height <= 0) height = 480;
  int px = x == CW_USEDEFAULT ? SDL_WINDOWPOS_UNDEFINED : x;
  // A default x makes y default too, whatever value y has.
  int py = (x == CW_USEDEFAULT || y == CW_USEDEFAULT) ? SDL_WINDOWPOS_UNDEFINED : y;
  // The device renders into an offscreen buffer of its own: the window needs no depth or stencil.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // Created hidden so that nothing appears before the procedure has accepted WM_CREATE.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  // WS_OVERLAPPEDWINDOW combines several style bits; all must be present, so a window with only a
  // caption keeps a fixed size.
  if ((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW) flags |= SDL_WINDOW_RESIZABLE;
  if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  // SDL reads the attributes set above when it creates an OpenGL window, so they have to come
  // first.
  SDL_Window* sdl = SDL_CreateWindow(windowName ? windowName : "", px, py, width, height, flags);
  // A video driver without OpenGL (SDL's dummy driver, which tests use without a display) still
  // gives a window; only a device that does not draw through OpenGL can use it.
  if (!sdl) sdl = SDL_CreateWindow(windowName ? windowName : "", px, py, width, height, flags & ~SDL_WINDOW_OPENGL);
  if (!sdl) return nullptr;
  HWND window = new HWND__;
  window->sdl = sdl;
  window->proc = found->second.lpfnWndProc;
  window->className = found->first;
  // Must precede WM_CREATE, because Send ignores a window that is not in the list.
  s.windows.push_back(window);
  // By returning -1 the procedure refuses the window, and the caller gets null.
  if (Send(window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return window;
}

BOOL DestroyWindow(HWND window) {
  if (!Valid(window)) return FALSE;
  // The procedure hears of the deactivation and of WM_DESTROY while the handle is still valid;
  // only afterwards does the window leave the list.
  Activate(window, false, false, true);
  Send(window, WM_DESTROY, 0, 0);
  WindowSystem& s = System();
  s.windows.erase(std::find(s.windows.begin(), s.windows.end(), window));
  // Messages still queued for the window go too, so the program does not receive any that carry
  // the deleted handle.
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [&](const MSG& m) { return m.hwnd == window; }),
                s.queue.end());
  if (window->sdl) SDL_DestroyWindow(window->sdl);
  delete window;
  return TRUE;
}

BOOL IsWindow(HWND window) { return Valid(window); }

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND window, int command) {
  if (!Valid(window)) return FALSE;
  BOOL was = window->visible;
  if (command == SW_HIDE) {
    SDL_HideWindow(window->sdl);
    window->visible = false;
    Activate(window, false, false, true);
  } else {
    SDL_ShowWindow(window->sdl);
    window->visible = true;
    // Activation is reported at once instead of waiting for SDL. A later focus event finds the
    // window active and adds no second pair of messages.
    if (Valid(window)) Activate(window, true, false, true);
  }
  return was;
}

BOOL UpdateWindow(HWND window) { return Valid(window); }

HWND SetFocus(HWND window) {
  HWND previous = nullptr;
  for (HWND w : System().windows)
    if (w->active) previous = w;
  // Only asks SDL to raise the window; its active flag changes when the focus event is translated.
  if (Valid(window)) SDL_RaiseWindow(window->sdl);
  return previous;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
  if (!Valid(window)) return FALSE;
  // A size that is not positive is skipped without failing the call, and the move is still carried
  // out.
  if (!(flags & SWP_NOSIZE) && cx > 0 && cy > 0) SDL_SetWindowSize(window->sdl, cx, cy);
  if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(window->sdl, x, y);
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!Valid(window) || !rect) return FALSE;
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdl, &w, &h);
  *rect = RECT{0, 0, w, h};
  return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  // Closing destroys the window but does not post a quit; that is left to the program's handling
  // of WM_DESTROY.
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Send(window, message, wParam, lParam);
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  Pump();
  return Take(msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Blocks until a message matches, and returns FALSE only for WM_QUIT, which ends the usual message
// loop.
BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  for (;;) {
    Pump();
    MSG taken;
    if (Take(&taken, window, filterMin, filterMax, true)) {
      if (msg) *msg = taken;
      return taken.message == WM_QUIT ? FALSE : TRUE;
    }
    if (System().videoReady)
      SDL_WaitEventTimeout(nullptr, 10);
    else
      SDL_Delay(1);
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  WPARAM key = msg->wParam;
  // These four keys produce no SDL text input, so their WM_CHAR is made here; other characters
  // come from PostText. Their virtual key codes equal the ASCII control codes, such as 13 for
  // Return, so wParam needs no change.
  if (key != VK_RETURN && key != VK_BACK && key != VK_TAB && key != VK_ESCAPE) return FALSE;
  MSG ch = *msg;
  ch.message = WM_CHAR;
  // Goes to the front so that the character arrives before messages already waiting, such as the
  // release of the same key.
  System().queue.push_front(ch);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !Valid(msg->hwnd)) return 0;
  return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null is allowed and queues a message without a window. DispatchMessageA ignores such a
  // message, so the program's loop has to handle it itself.
  if (window && !Valid(window)) return FALSE;
  Post(window, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  WindowSystem& s = System();
  s.quitPending = true;
  s.quitCode = exitCode;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) { return name == IDC_ARROW ? ArrowCursor() : nullptr; }

HCURSOR SetCursor(HCURSOR cursor) {
  WindowSystem& s = System();
  HCURSOR previous = s.cursor;
  s.cursor = cursor;
  // Setting a cursor does not override ShowCursor: it appears only if the count allows it as well.
  if (s.videoReady) SDL_ShowCursor(cursor && s.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return previous;
}

int ShowCursor(BOOL show) {
  WindowSystem& s = System();
  // Calls must balance: from 0, two hides give -2, and it takes two shows to bring the cursor
  // back.
  s.cursorCount += show ? 1 : -1;
  if (s.videoReady) SDL_ShowCursor(s.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return s.cursorCount;
}

HGDIOBJ GetStockObject(int object) {
  static char black;
  return object == BLACK_BRUSH ? &black : nullptr;
}

int GetSystemMetrics(int index) {
  SDL_DisplayMode mode;
  // May start video itself, as programs ask for the screen size before creating a window. If no
  // mode is known, 1024 by 768 is reported.
  bool known = EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0;
  if (index == SM_CXSCREEN) return known ? mode.w : 1024;
  if (index == SM_CYSCREEN) return known ? mode.h : 768;
  return 0;
}

SDL_Window* GetSDLWindow(HWND window) { return Valid(window) ? window->sdl : nullptr; }

BOOL SetWindowFullScreen(HWND window, BOOL fullScreen) {
  if (!Valid(window)) return FALSE;
  SDL_Window* sdl = window->sdl;
  // The desktop flag consists of more than one bit, including the one for ordinary full screen, so
  // the whole mask is compared.
  const bool wasFull = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Rect desktop;
  // The saved rectangle is taken only on the way in from a window; a repeated request would
  // otherwise overwrite it with the desktop's size.
  if (fullScreen && !wasFull && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl), &desktop) == 0) {
    // The window takes the desktop's size itself: without a window manager (a bare X server such
    // as Xvfb) nothing else resizes it, and the next configure event of its old size would undo
    // the size SDL reports for full screen.
    SDL_GetWindowPosition(sdl, &window->windowed.x, &window->windowed.y);
    SDL_GetWindowSize(sdl, &window->windowed.w, &window->windowed.h);
    SDL_SetWindowPosition(sdl, desktop.x, desktop.y);
    SDL_SetWindowSize(sdl, desktop.w, desktop.h);
  }
  if (SDL_SetWindowFullscreen(sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return FALSE;
  // Done after leaving full screen, so that the size applies to the ordinary window. A width of 0
  // means that nothing was saved.
  if (!fullScreen && wasFull && window->windowed.w > 0) {
    SDL_SetWindowSize(sdl, window->windowed.w, window->windowed.h);
    SDL_SetWindowPosition(sdl, window->windowed.x, window->windowed.y);
  }
  return TRUE;
}

void SetWindowBackBufferSize(HWND window, int width, int height) {
  if (!Valid(window)) return;
  window->backWidth = width;
  window->backHeight = height;
}

// Finds the largest centred rectangle with the shape of the bw by bh buffer inside a dw by dh
// area. A 1920x1080 buffer in 1024x768 fills the width, gets height 576 and starts at y 96.
LetterboxRect ComputeLetterbox(int dw, int dh, int bw, int bh) {
  if (dw <= 0 || dh <= 0 || bw <= 0 || bh <= 0) return {0, 0, dw > 0 ? dw : 0, dh > 0 ? dh : 0};
  LetterboxRect box;
  // Compares bw/bh with dw/dh by cross-multiplying, which avoids fractions; 64 bits keep the
  // products from overflowing.
  if (int64_t(bw) * dh > int64_t(bh) * dw) {
    box.width = dw;
    // Adding half the divisor rounds to the nearest pixel instead of down.
    box.height = static_cast<int>((int64_t(dw) * bh + bw / 2) / bw);
  } else {
    box.height = dh;
    box.width = static_cast<int>((int64_t(dh) * bw + bh / 2) / bh);
  }
  box.x = (dw - box.width) / 2;
  box.y = (dh - box.height) / 2;
  return box;
}

POINT MapToBackBuffer(const LetterboxRect& box, int bw, int bh, int x, int y) {
  if (box.width <= 0 || box.height <= 0) return POINT{x, y};
  auto map = [](int v, int origin, int extent, int size) {
    int64_t d = int64_t(v - origin) * size;
    // Rounds down for negative values too, where plain division would round towards zero. With
    // extent 960 and size 640, one pixel left of the box gives d = -640 and the result -1, not 0,
    // so it stays outside the buffer.
    return static_cast<LONG>(d >= 0 ? d / extent : -((-d + extent - 1) / extent));
  };
  return POINT{map(x, box.x, box.width, bw), map(y, box.y, box.height, bh)};
}
