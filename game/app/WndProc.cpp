#include "app/WndProc.h"

#include "app/CheckersApp.h"
#include "app/InputState.h"
#include "app/MainLoop.h"
#include "core/CError.h"

uint8_t g_windowActive = 1;

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CCheckersApp* app = CCheckersApp::GetExisting();
  CInputState* mouse = CInputState::GetInstance();
  // A switch of the window and of the application arrives as two messages, and focus can come and
  // go around a device reset: the display mode is restored once, when the window becomes active.
  auto setActive = [app](bool active) {
    const bool wasActive = g_windowActive != 0;
    g_windowActive = active ? 1 : 0;
    if (active && !wasActive && app && app->m_renderer) app->ApplyDisplayMode(app->m_colourDepth);
  };
  switch (message) {
    case WM_DESTROY:
      g_windowActive = 0;
      delete mouse;
      if (app && app->m_window == window) app->m_window = nullptr;
      PostQuitMessage(0);
      break;
    case WM_ACTIVATE: setActive(wParam == WA_ACTIVE || wParam == WA_CLICKACTIVE); return 0;
    case WM_ACTIVATEAPP: setActive(wParam != 0); return 0;
    case WM_SETCURSOR: SetCursor(nullptr); break;
    case WM_KEYDOWN:
      if (mouse && wParam == VK_PRIOR) mouse->wheel = int16_t(mouse->wheel + CInputState::kPageStep);
      if (mouse && wParam == VK_NEXT) mouse->wheel = int16_t(mouse->wheel - CInputState::kPageStep);
      break;
    case WM_CHAR:
      // After a key handler failed the program is ending: the keys still queued reach no handler,
      // so the error is reported once.
      if (!app || app->m_keyHandlerFailed) break;
      try {
        app->OnKey(int(wParam));
      } catch (CError* error) {
        app->m_keyHandlerFailed = true;
        ReportError(error);
        PostQuitMessage(0);
      }
      break;
    case WM_MOUSEMOVE:
      if (mouse) {
        mouse->x = LOWORD(lParam);
        mouse->y = HIWORD(lParam);
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (mouse) mouse->SetButton(CInputState::kLeft, message == WM_LBUTTONDOWN);
      // A press is judged where it began, which the pointer may leave before the next frame.
      if (mouse && message == WM_LBUTTONDOWN) {
        mouse->leftPressX = LOWORD(lParam);
        mouse->leftPressY = HIWORD(lParam);
      }
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (mouse) mouse->SetButton(CInputState::kRight, message == WM_RBUTTONDOWN);
      break;
    case WM_MOUSEWHEEL:
      if (mouse) mouse->wheel = int16_t(mouse->wheel + GET_WHEEL_DELTA_WPARAM(wParam));
      break;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMQUERYSUSPEND) return BROADCAST_QUERY_DENY;
      break;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
