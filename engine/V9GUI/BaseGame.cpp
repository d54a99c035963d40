/*
 * Runs the GUI side of a game: it starts and ends the GUI manager and the cursor, drives both in
 * each frame, and passes keys, scripts and events on to the manager. The forwarding methods look
 * the manager up at each call and do nothing, or answer false, while there is none. The static
 * queries write plain defaults first and then let the application object, if there is one,
 * overwrite them.
 */
#include "V9GUI/BaseGame.h"

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IV9Font.h"
#include "V9GUI/GUICursor.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"

namespace {
// A line height of 12 pixels on a screen 600 pixels high.
constexpr float kDebugFontSize = 12.0f / 600.0f;
}  // namespace

CBaseGame::~CBaseGame() {
  if (s_debugFont) s_debugFont->Release();
  s_debugFont = nullptr;
}

// The old manager goes before the new one is made, so two never exist at once. When the manager's
// own Init fails it is not deleted here; Shutdown or the next Init does that.
bool CBaseGame::Init(lua_State* L) {
  delete GUIManager::GetInstance();
  GetRenderer();
  GUICursor::GetInstance()->Create(nullptr);
  return (new GUIManager)->Init(L);
}

bool CBaseGame::Shutdown() {
  delete GUIManager::GetInstance();
  delete GUICursor::GetExisting();
  return true;
}

bool CBaseGame::Update(float dt) {
  int x = 0, y = 0;
  uint32_t buttons = 0;
  GetInputState(&x, &y, &buttons);
  bool ok = true;
  if (GUIManager* gui = GUIManager::GetInstance()) ok = gui->Update(dt);
  if (GUICursor* cursor = GUICursor::GetExisting()) cursor->SetPosition(float(x), float(y));
  return ok;
}

bool CBaseGame::Render() {
  IGraphicsRenderer* renderer = GetRenderer();
  // Remembered so that the setting found here is back in place once the GUI is drawn.
  const bool antialias = renderer->GetAntialias();
  renderer->SetAntialias(false);
  bool ok = true;
  if (GUIManager* gui = GUIManager::GetInstance()) ok = gui->Render();
  if (GUICursor* cursor = GUICursor::GetExisting()) cursor->Draw();
  renderer->SetAntialias(antialias);
  return ok;
}

bool CBaseGame::OnKey(int key) {
  GUIManager* gui = GUIManager::GetInstance();
  return gui && gui->OnKey(key);
}

bool CBaseGame::RunGUI(const char* script) {
  GUIManager* gui = GUIManager::GetInstance();
  return gui && gui->RunGUI(script);
}

void CBaseGame::Layout() {
  if (GUIManager* gui = GUIManager::GetInstance()) gui->Layout();
}

void CBaseGame::SetDebugMode(bool on) {
  s_debugMode = on;
  // Switching off keeps the font for next time. A failed creation leaves s_debugFont null, so the
  // next switch on tries again.
  if (!on || s_debugFont) return;
  IV9Font* font = nullptr;
  if (GetRenderer()->CreateFont("System", &font, kDebugFontSize, 0)) s_debugFont = font;
}

void CBaseGame::FireEvent(int event, int id, float f1, float f2, float f3, float f4) {
  if (GUIManager* gui = GUIManager::GetInstance()) gui->FireEvent(event, id, f1, f2, f3, f4);
}

void CBaseGame::GetCoordScale(float* sx, float* sy) {
  UserInterface* screen = GUIManager::CurrentScreen();
  *sx = screen ? screen->GetDivisorX() : 1.0f;
  *sy = screen ? screen->GetDivisorY() : 1.0f;
}

bool CBaseGame::IsMouseOverGUI() {
  GUIManager* gui = GUIManager::GetInstance();
  return gui && gui->IsMouseOverGUI();
}

void CBaseGame::ShowCursor(bool visible) { GUICursor::GetInstance()->SetVisible(visible); }

void CBaseGame::QueryScreenSize(uint32_t* width, uint32_t* height) {
  *width = 640;
  *height = 480;
  if (CBaseGame* app = GetInstance()) app->GetScreenSize(width, height);
}

void CBaseGame::QueryInputState(int* x, int* y, uint32_t* buttons) {
  *x = *y = 0;
  *buttons = 0;
  if (CBaseGame* app = GetInstance()) app->GetInputState(x, y, buttons);
}

void CBaseGame::QueryLeftPressPosition(int* x, int* y) {
  *x = *y = 0;
  if (CBaseGame* app = GetInstance()) app->GetLeftPressPosition(x, y);
}
