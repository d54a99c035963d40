// The base of every item a Lua screen shows: its place in fractions of the screen and in pixels,
// its texture quad and font, the hit test, and the convention by which commands read Lua.
#pragma once

#include <cstdint>
#include <string>

#include "core/Color.h"

struct lua_State;
class ISprite;
class IV9Font;
class UserInterface;

// left <= x <= right and top <= y <= bottom, of rect = left, top, right, bottom.
bool PointInRect(int x, int y, const int32_t rect[4]);
// A pixel count toward zero, defined for every value (a script may give any number).
int32_t TruncateToPixels(float value);
// A sum of 32-bit values, held at the ends of their range.
int32_t ClampToInt32(int64_t value);

class GUIItem {
 public:
  static constexpr const char* kTypeName = "BASE";

  GUIItem() = default;
  GUIItem(const GUIItem&) = delete;
  GUIItem& operator=(const GUIItem&) = delete;
  virtual ~GUIItem();

  virtual const char* GetTypeName() const { return kTypeName; }
  // Once a frame unless disabled. False tells the screen that a handler may have changed its
  // items, and the screen's walk ends for this frame.
  virtual bool Update(float dt, UserInterface* screen);
  virtual bool Render();
  // Everything that depends on the screen size, again.
  virtual void Layout();
  // name: the command; its arguments are at index 3 on of L. Returns the number of results pushed.
  // Reads and checks every argument before it makes an object with a destructor.
  virtual int Command(const char* name, lua_State* L);
  // The image "<texture folder>\<name>", or the same with its last three characters JPG, then BMP.
  // Null keeps the current sprite. A missing image throws the screen's CError* after the last try.
  virtual bool SetTexture(const char* name, bool resetRect);
  virtual void SetTextureUV(const float uv[8]);
  // Fractions of the screen; a negative w or h with a sprite is the texture's size over -w (-h).
  virtual void SetRect(float x, float y, float w, float h, float z);
  virtual bool SetFont(const char* name, float size);
  virtual bool OnKey(int key);
  virtual bool HitTest(int x, int y);

  int32_t GetId() const { return m_id; }
  void SetId(int32_t id) { m_id = id; }
  bool IsDisabled() const { return m_disabled; }
  bool IsShownWhenDisabled() const { return m_showWhenDisabled; }
  void SetDisabled(bool disabled, bool showWhenDisabled) {
    m_disabled = disabled;
    m_showWhenDisabled = showWhenDisabled;
  }
  // left, top, right, bottom in pixels, bounds inclusive.
  const int32_t* GetRect() const { return m_rect; }
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  float GetZ() const { return m_z; }
  float GetWidth() const { return m_w; }
  float GetHeight() const { return m_h; }
  ISprite* GetSprite() const { return m_sprite; }
  IV9Font* GetFont() const { return m_font; }
  const std::string& GetFontName() const { return m_fontName; }
  float GetFontSize() const { return m_fontSize; }

  // The folder item images are looked up in: "Textures" until a script changes it.
  static const std::string& GetTextureFolder();
  static void SetTextureFolder(const char* folder);

 protected:
  // The image at path through the current screen (its panes, then the file), retried with the
  // last three characters of the path replaced by JPG and then BMP. The caller owns the sprite.
  static ISprite* LoadTexture(std::string path);
  // The image name becomes the shown sprite, placed as SetTexture places it (resetRect: the kind's
  // SetRect over the whole screen). The sprite shown before is left alone: kinds that keep their
  // sprites in a table of their own store the new one there, and the field holds no reference.
  // A missing image throws after the JPG and BMP tries, and the shown sprite stays as it was.
  ISprite* ShowTexture(const char* name, bool resetRect);
  // slot = sprite, releasing the sprite slot held.
  static void ReplaceSprite(ISprite*& slot, ISprite* sprite);
  // The screen's width and height in pixels now.
  static void ScreenSize(float* width, float* height);
  // Puts sprite at the stored fractions, in pixels of the screen now.
  void PlaceSprite(ISprite* sprite) const;
  // To the current screen's handler, with this item's id unless told otherwise.
  void FireEvent(int event) const { FireEvent(event, m_id, 0, 0, 0, 0); }
  void FireEvent(int event, int id, float f1, float f2, float f3, float f4) const;

  // The command convention: a colour is r, g, b and an optional a (default 255) from index on,
  // each truncated and its low byte kept; script units over the current screen's divisors.
  static Color CommandColor(lua_State* L, int index);
  // The number at index truncated toward zero; fallback when it is missing or nil.
  static int32_t CommandInt(lua_State* L, int index, int32_t fallback);
  static float ScriptToFractionX(float value);
  static float ScriptToFractionY(float value);

  bool m_disabled = false;
  bool m_showWhenDisabled = false;
  int32_t m_id = 0;
  int32_t m_rect[4] = {0, 0, 0, 0};
  float m_x = 0, m_y = 0, m_z = 0;
  float m_w = 1, m_h = 1;
  ISprite* m_sprite = nullptr;  // one reference
  IV9Font* m_font = nullptr;    // one reference
  std::string m_fontName;
  float m_fontSize = 0;

 private:
  // The pixel rectangle from the stored fractions; top is H * y + topBias, truncated.
  void ComputeRect(float topBias);
};
