/*
 * Stores an item's place as fractions of the screen and works out from them the sprite's position
 * and size and the pixel rectangle for hit tests. SetRect takes new fractions; Layout repeats the
 * pixel work from the stored ones and makes the font again. Images are loaded through the current
 * screen from one folder shared by all items, with two other extensions as fallbacks. The last
 * functions turn Lua arguments into colours, whole numbers and fractions for the commands of
 * derived kinds.
 */
#include "V9GUI/GUIItem.h"

#include <algorithm>
#include <cstdint>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "Graphics/ITexture.h"
#include "Graphics/IV9Font.h"
#include "V9GUI/BaseGame.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "core/CError.h"
#include "lua/LuaBridge.h"

namespace {

// A local static is made on first use, so it is ready even for code that runs during static
// initialisation elsewhere.
std::string& TextureFolder() {
  static std::string folder = "Textures";
  return folder;
}

// The stage-0 texture's size of the sprite's material.
bool TextureSize(ISprite* sprite, uint32_t* width, uint32_t* height) {
  IMaterial* material = sprite ? sprite->GetMaterial() : nullptr;
  ITexture* texture = material ? material->GetTexture(0) : nullptr;
  return texture && texture->GetSize(width, height);
}

// The image through the current screen; null without one.
ISprite* ScreenTexture(const std::string& path) {
  UserInterface* screen = GUIManager::CurrentScreen();
  if (!screen) return nullptr;
  ISprite* sprite = nullptr;
  screen->GetTexture(path.c_str(), &sprite);
  return sprite;
}

}  // namespace

bool PointInRect(int x, int y, const int32_t rect[4]) {
  return rect[0] <= x && x <= rect[2] && rect[1] <= y && y <= rect[3];
}

int32_t TruncateToPixels(float value) { return LuaToInt32(value); }

int32_t ClampToInt32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

GUIItem::~GUIItem() {
  if (m_sprite) m_sprite->Release();
  if (m_font) m_font->Release();
}

bool GUIItem::Update(float, UserInterface*) { return true; }

bool GUIItem::Render() {
  if (m_sprite) m_sprite->Draw();
  return true;
}

void GUIItem::Layout() {
  PlaceSprite(m_sprite);
  ComputeRect(0.0f);
  // Only a font that exists is made again. If SetFont fails here, m_font stays null and later
  // layouts do not try again.
  if (m_font) {
    const std::string name = m_fontName;  // SetFont stores the name it is given
    SetFont(name.c_str(), m_fontSize);
  }
}

int GUIItem::Command(const char*, lua_State*) { return 0; }

bool GUIItem::SetTexture(const char* name, bool resetRect) {
  if (!name) return true;
  // Released and set to null before the load: if that throws, the item has no sprite instead of a
  // pointer to a released one.
  ReplaceSprite(m_sprite, nullptr);
  ShowTexture(name, resetRect);
  return true;
}

ISprite* GUIItem::ShowTexture(const char* name, bool resetRect) {
  // Assigned only once LoadTexture has returned, so a throw leaves the field alone. The old
  // pointer is overwritten without a Release; the caller must have dealt with its reference.
  m_sprite = LoadTexture(GetTextureFolder() + "\\" + name);
  if (resetRect)
    SetRect(0, 0, 1, 1, 0);
  else
    PlaceSprite(m_sprite);
  return m_sprite;
}

// Takes over the caller's reference without adding one. The old sprite goes first, so sprite must
// not be the one slot already holds on its only reference.
void GUIItem::ReplaceSprite(ISprite*& slot, ISprite* sprite) {
  if (slot) slot->Release();
  slot = sprite;
}

void GUIItem::SetTextureUV(const float uv[8]) {
  if (m_sprite) m_sprite->SetTexCoords(uv);
}

void GUIItem::SetRect(float x, float y, float w, float h, float z) {
  uint32_t width = 0, height = 0;
  // A negative size names the screen width the image was drawn for: a texture 64 wide with w =
  // -640 gives 64 / 640 = 0.1 of the screen. When no texture size is to be had, the negative value
  // is stored as it is.
  if ((w < 0 || h < 0) && TextureSize(m_sprite, &width, &height)) {
    if (w < 0) w = float(width) / -w;
    if (h < 0) h = float(height) / -h;
  }
  m_x = x;
  m_y = y;
  m_z = z;
  m_w = w;
  m_h = h;
  PlaceSprite(m_sprite);
  // The 0.49 lifts a top edge just below the next pixel onto it: 100.6 becomes 101.09 and is cut
  // to 101, while 100.3 stays 100. It must follow the assignments, since the fractions are read
  // from the fields.
  ComputeRect(0.49f);
}

bool GUIItem::SetFont(const char* name, float size) {
  if (m_font) m_font->Release();
  m_font = nullptr;
  // Name and size are stored even when no font can be made. A null name just removes the font and
  // returns false.
  m_fontName = name ? name : "";
  m_fontSize = size;
  IV9Font* font = nullptr;
  if (!name || !GetRenderer()->CreateFont(name, &font, size, 0)) return false;
  m_font = font;
  return m_font != nullptr;
}

bool GUIItem::OnKey(int) { return false; }

// A disabled item is not hit even while it is shown.
bool GUIItem::HitTest(int x, int y) { return !m_disabled && PointInRect(x, y, m_rect); }

const std::string& GUIItem::GetTextureFolder() { return TextureFolder(); }

void GUIItem::SetTextureFolder(const char* folder) { TextureFolder() = folder ? folder : ""; }

ISprite* GUIItem::LoadTexture(std::string path) {
  // Each round tries the path as it stands and then changes its ending for the next try. "a.tga"
  // is tried first, then "a.JPG"; the second round leaves "a.BMP" for the call after the loop,
  // whose error is the one that gets out.
  for (const char* fallback : {"JPG", "BMP"}) {
    try {
      return ScreenTexture(path);
    } catch (CError* error) {
      delete error;  // only the last attempt's error is reported
    }
    // The min keeps erase within a path shorter than three characters.
    path.erase(path.size() - std::min<size_t>(3, path.size())).append(fallback);
  }
  return ScreenTexture(path);
}

void GUIItem::ScreenSize(float* width, float* height) {
  uint32_t w = 0, h = 0;
  CBaseGame::QueryScreenSize(&w, &h);
  *width = float(w);
  *height = float(h);
}

void GUIItem::PlaceSprite(ISprite* sprite) const {
  if (!sprite) return;
  float W, H;
  ScreenSize(&W, &H);
  sprite->SetPosition(Vector3(W * m_x, H * m_y, m_z));
  sprite->SetSize(W * m_w, H * m_h);
}

void GUIItem::FireEvent(int event, int id, float f1, float f2, float f3, float f4) const {
  if (GUIManager* gui = GUIManager::GetInstance()) gui->FireEvent(event, id, f1, f2, f3, f4);
}

Color GUIItem::CommandColor(lua_State* L, int index) {
  // Only the low byte counts, so 256 becomes 0 and 300 becomes 44; values are not held at 255.
  auto channel = [L](int at) { return uint8_t(LuaToInt(L, at) & 0xFF); };
  const uint8_t alpha = lua_isnoneornil(L, index + 3) ? 255 : channel(index + 3);
  return Color(channel(index), channel(index + 1), channel(index + 2), alpha);
}

int32_t GUIItem::CommandInt(lua_State* L, int index, int32_t fallback) {
  return lua_isnoneornil(L, index) ? fallback : LuaToInt(L, index);
}

float GUIItem::ScriptToFractionX(float value) {
  UserInterface* screen = GUIManager::CurrentScreen();
  // With a divisor of 800, 400 becomes 0.5. Without a screen the value is taken to be a fraction
  // already.
  return screen ? value / screen->GetDivisorX() : value;
}

float GUIItem::ScriptToFractionY(float value) {
  UserInterface* screen = GUIManager::CurrentScreen();
  return screen ? value / screen->GetDivisorY() : value;
}

void GUIItem::ComputeRect(float topBias) {
  float W, H;
  ScreenSize(&W, &H);
  const int32_t left = TruncateToPixels(W * m_x), top = TruncateToPixels(H * m_y + topBias);
  m_rect[0] = left;
  m_rect[1] = top;
  // Width and left edge are cut separately, so an item keeps its pixel width wherever it stands:
  // on 1024 pixels, x = 0.1 and w = 0.25 give 102 + 256 = 358. The sum is made in 64 bits because
  // two large script values could overflow 32.
  m_rect[2] = ClampToInt32(int64_t(left) + TruncateToPixels(W * m_w));
  m_rect[3] = ClampToInt32(int64_t(top) + TruncateToPixels(H * m_h));
}
