/*
 * Keeps timed lines in a list: AddText puts one at the front, Update counts them down and drops
 * those below zero, and Render walks from the front, stacking upwards from the bottom of the box.
 * Without a font nothing is drawn, but lines are still kept and still run out.
 */
#include "Graphics/TextConsole.h"

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IV9Font.h"
#include "Graphics/ScreenSize.h"
#include "core/ProfileSample.h"

namespace {
CProfileSample g_consoleSample("CTextConsole");
}

CTextConsole::CTextConsole() = default;

CTextConsole::~CTextConsole() {
  if (m_font) m_font->Release();
  m_font = nullptr;
}

bool CTextConsole::AddText(const char* text, float seconds, Color colour) {
  if (!text) return false;
  if (seconds != seconds) seconds = 0.0f;  // NaN would never run out
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  // A negative time is accepted; such a line is dropped by the next Update unless dt is negative.
  if (seconds < -kMaxSeconds) seconds = -kMaxSeconds;
  m_lines.push_front(CTextConsoleLine{text, seconds, colour});
  while (m_lines.size() > kMaxLines) m_lines.pop_back();
  return true;
}

bool CTextConsole::CreateFontObject(const char* name, float size, IV9Font** out) {
  IGraphicsRenderer* renderer = GetRenderer();
  return renderer && renderer->CreateFont(name, out, size, 0);
}

bool CTextConsole::CreateFont(const char* name, int size) {
  // The old font goes first, so a failed call leaves no font rather than the previous one.
  if (m_font) m_font->Release();
  m_font = nullptr;
  if (CreateFontObject(name, static_cast<float>(size) * (1.0f / 600.0f), &m_font)) return true;
  m_font = nullptr;
  return false;
}

void CTextConsole::Place(float x, float y, float width, float height) {
  m_x = x;
  m_y = y;
  m_width = width;
  m_height = height;
}

void CTextConsole::Update(float dt) {
  ProfileEnter(&g_consoleSample);
  for (auto line = m_lines.begin(); line != m_lines.end();) {
    line->secondsLeft -= dt;
    // A line at exactly 0 stays until a later Update takes it below.
    if (line->secondsLeft < 0.0f)
      line = m_lines.erase(line);
    else
      ++line;
  }
  ProfileLeave();
}

void CTextConsole::Render() {
  ProfileEnter(&g_consoleSample);
  if (m_lines.empty() || !m_font) {
    ProfileLeave();
    return;
  }
  uint32_t width = 0, height = 0;
  QueryScreenSize(&width, &height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const int x = static_cast<int>(w * m_x);
  const int bottom = static_cast<int>(h * (m_y + m_height));
  const int top = static_cast<int>(h * m_y);

  const int lineHeight = m_font->GetHeight();
  int y = bottom;
  for (const CTextConsoleLine& line : m_lines) {
    // Tested before the step up, so the last line may reach above the top edge. With bottom 480
    // and a line height of 12, the newest line is drawn at 467 and the next at 454.
    if (y <= top) break;
    y = y - lineHeight - 1;
    m_font->DrawText(x, y, 0.0f, line.colour, line.text.c_str(), 0);
  }
  ProfileLeave();
}
