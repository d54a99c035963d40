// Short-lived, coloured lines of text over the scene (script messages, chat). The newest line
// stands at the bottom of a screen box and older ones stack upwards. Main thread only.
#pragma once

#include <cstddef>
#include <list>
#include <string>

#include "core/Math3D.h"

class IV9Font;

struct CTextConsoleLine {
  std::string text;
  float secondsLeft;
  Color colour;
};

class CTextConsole {
 public:
  // Lines come from scripts and the network peer: the console keeps at most this many (the
  // oldest go first), each for at most kMaxSeconds.
  static constexpr size_t kMaxLines = 256;
  static constexpr float kMaxSeconds = 3600.0f;

  CTextConsole();
  CTextConsole(const CTextConsole&) = delete;
  CTextConsole& operator=(const CTextConsole&) = delete;
  virtual ~CTextConsole();

  // A new line at the front; false (nothing added) for a null text.
  bool AddText(const char* text, float seconds, Color colour);
  // size in pixels at a screen height of 600; false leaves the console without a font.
  bool CreateFont(const char* name, int size);
  void Update(float dt);
  void Render();

  // What the script functions ClearConsole and PlaceConsole do.
  void ClearLines() { m_lines.clear(); }
  void Place(float x, float y, float width, float height);

  const std::list<CTextConsoleLine>& GetLines() const { return m_lines; }
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }

 protected:
  // The font comes from the renderer; tests put their own in its place.
  virtual bool CreateFontObject(const char* name, float size, IV9Font** out);

 private:
  std::list<CTextConsoleLine> m_lines;  // newest first
  IV9Font* m_font = nullptr;
  // The box as fractions of the screen; the width is kept but lines are neither cut nor wrapped.
  float m_x = 0.0f;
  float m_y = 0.7f;
  float m_width = 0.5f;
  float m_height = 0.3f;
};
