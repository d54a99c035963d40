/*
 * Shows a percentage as a sprite stretched over part of the item's rectangle. Script commands
 * change only the stored fields and the material's colour; Render works out the bar's place and
 * length from them on each call. When the constructor gets no material or sprite, the frame is
 * still drawn and the value commands still work.
 */
#include "V9GUI/GUIProgress.h"

#include <algorithm>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "lua/LuaBridge.h"

namespace {
constexpr int32_t kFull = 100;  // per cent
}  // namespace

const GUICommand<GUIProgress> GUIProgress::kCommands[] = {
    {"SetColor", &GUIProgress::SetColor},
    {"SetOffset", &GUIProgress::SetOffset},
    {"Step", &GUIProgress::Step},
    {"BackStep", &GUIProgress::BackStep},
    {"SetStep", &GUIProgress::SetStep},
    {"SetValue", &GUIProgress::SetValue},
    {"GetValue", &GUIProgress::GetValueCommand},
    {"SetOrgin", &GUIProgress::SetOrigin},
};

GUIProgress::GUIProgress() {
  IGraphicsRenderer* renderer = GetRenderer();
  // Without a material both pointers stay null, and Render and ColourBar test for that.
  if (!renderer || !renderer->CreateMaterial(&m_barMaterial, nullptr)) {
    m_barMaterial = nullptr;
    return;
  }
  ColourBar(m_color);
  if (!renderer->CreateSprite(m_barMaterial, &m_bar)) m_bar = nullptr;
}

GUIProgress::~GUIProgress() {
  if (m_bar) m_bar->Release();
  if (m_barMaterial) m_barMaterial->Release();
}

bool GUIProgress::Render() {
  GUIItem::Render();
  if (!m_bar) return true;
  float W, H;
  ScreenSize(&W, &H);
  // The margin is kept as screen fractions and turned into pixels here, so it follows a change of
  // screen size.
  const int64_t mx = TruncateToPixels(W * m_margin[0]), my = TruncateToPixels(H * m_margin[1]);
  const int64_t left = m_rect[0] + mx, top = m_rect[1] + my, right = m_rect[2] - mx, bottom = m_rect[3] - my;
  // For an inner rectangle from 100 to 300 and a value of 25 the length is 50; x is then 100 from
  // the left, 250 from the right and 175 from the centre.
  const float length = float(right - left) * 0.01f * float(m_value);
  float x = float(left);
  switch (GUIProgressOrigin(m_origin)) {
    case GUIProgressOrigin::Right: x = float(right) - length; break;
    case GUIProgressOrigin::Centre: x = float(left + (right - left) / 2) - length * 0.5f; break;
    case GUIProgressOrigin::Left: break;
  }
  m_bar->SetPosition(Vector3(x, float(top), m_z));
  m_bar->SetSize(length, float(bottom - top));
  m_bar->Draw();
  return true;
}

int GUIProgress::Command(const char* name, lua_State* L) { return RunGUICommand(this, kCommands, name, L); }

int GUIProgress::SetColor(lua_State* L) {
  m_color = CommandColor(L, 3);
  ColourBar(m_color);
  return 0;
}

int GUIProgress::SetOffset(lua_State* L) {
  m_margin[0] = ScriptToFractionX(float(LuaToNumber(L, 3)));
  m_margin[1] = ScriptToFractionY(float(LuaToNumber(L, 4)));
  return 0;
}

// Each step clamps on its own side only, so a negative step moves the value past the other end.
int GUIProgress::Step(lua_State*) {
  // Added in 64 bits so that a large step cannot overflow before the limit applies: 95 with a step
  // of 10 gives 105, cut to 100.
  m_value = std::min(ClampToInt32(int64_t(m_value) + m_step), kFull);
  return 0;
}

int GUIProgress::BackStep(lua_State*) {
  m_value = std::max(ClampToInt32(int64_t(m_value) - m_step), 0);
  return 0;
}

int GUIProgress::SetStep(lua_State* L) {
  m_step = LuaToInt(L, 3);
  return 0;
}

int GUIProgress::SetValue(lua_State* L) {
  m_value = std::clamp(LuaToInt(L, 3), 0, kFull);
  return 0;
}

int GUIProgress::GetValueCommand(lua_State* L) {
  lua_pushnumber(L, m_value);
  return 1;
}

int GUIProgress::SetOrigin(lua_State* L) {
  // Any number is kept; Render's switch leaves x at the left edge for one it does not know.
  m_origin = LuaToInt(L, 3);
  return 0;
}

void GUIProgress::ColourBar(Color colour) {
  if (!m_barMaterial) return;
  MaterialColors colours;
  // The present colours are read first, so that those not set here keep their values.
  m_barMaterial->GetColors(&colours);
  colours.diffuse = colour;
  colours.colourFromFactor = true;
  m_barMaterial->SetColors(colours);
}
