/*
 * Holds up to four looks and shows one of them through m_sprite. Update gets the next state from
 * TrackMouse and turns state changes into events, while Disable and Enable set the state directly
 * and fire none. The hot spot is stored as screen fractions and as pixels; the pixels must be
 * computed again whenever the fractions or the screen size change.
 */
#include "V9GUI/GUIButton.h"

#include <algorithm>
#include <utility>

#include "Graphics/ISprite.h"
#include "V9GUI/GUIEvent.h"
#include "V9GUI/GUIManager.h"
#include "lua/LuaBridge.h"

const GUICommand<GUIButton> GUIButton::kCommands[] = {
    {"HotSpot", &GUIButton::HotSpot},
    {"Disable", &GUIButton::Disable},
    {"Enable", &GUIButton::Enable},
};

GUIButton::~GUIButton() {
  // Cleared before the looks are released, so that it does not point to a released sprite.
  m_sprite = nullptr;
  for (ISprite*& look : m_looks) ReplaceSprite(look, nullptr);
}

bool GUIButton::Create(const char* normal, const char* hover, const char* pressed, const char* disabled) {
  m_sprite = nullptr;
  for (ISprite*& look : m_looks) ReplaceSprite(look, nullptr);
  // Normal is loaded last, so whatever ShowTexture leaves in the item comes from the normal image.
  const std::pair<GUIButtonState, const char*> order[] = {{GUIButtonState::Disabled, disabled},
                                                          {GUIButtonState::Pressed, pressed},
                                                          {GUIButtonState::Hover, hover},
                                                          {GUIButtonState::Normal, normal}};
  for (const auto& [state, name] : order)
    if (name) m_looks[int(state)] = ShowTexture(name, true);
  m_sprite = m_looks[int(GUIButtonState::Normal)];
  return true;
}

bool GUIButton::Update(float dt, UserInterface* screen) {
  const GUIButtonState prev = m_state;
  // A disabled button is not tracked and stays so until Enable.
  if (m_state != GUIButtonState::Disabled) m_state = TrackMouse(prev, m_hotSpotRect);
  m_sprite = LookOf(m_state);
  if (m_state == prev) {
    if (prev == GUIButtonState::Hover && m_hover.Rest(dt)) FireEvent(GUIEvent::Hover);
    return true;
  }
  // One change can fire several events: Hover to Pressed fires Press, then MouseLeave if the
  // screen is still current, and returns false.
  bool goOn = true;
  // Leaving Pressed counts as a click whatever state follows. A button disabled by script while
  // pressed fires none, because the next Update already starts from Disabled.
  if (prev == GUIButtonState::Pressed) {
    FireEvent(GUIEvent::Click);
    goOn = false;
  }
  // Reads m_state again because the click handler may have disabled the button.
  if (m_state == GUIButtonState::Pressed) {
    FireEvent(GUIEvent::Press);
    goOn = false;
  }
  // A press handler may have switched screens; the leave belongs to this one's handler.
  if (prev == GUIButtonState::Hover && GUIManager::CurrentScreen() == screen) FireEvent(GUIEvent::MouseLeave);
  if (m_state == GUIButtonState::Hover) m_hover.Start();
  return goOn;
}

void GUIButton::Layout() {
  GUIItem::Layout();
  PlaceLooks();
  ComputeHotSpotRect();
}

int GUIButton::Command(const char* name, lua_State* L) { return RunGUICommand(this, kCommands, name, L); }

// Has to come after the button is placed, since SetRect resets the hot spot to the drawn
// rectangle.
int GUIButton::HotSpot(lua_State* L) {
  m_hotSpot[0] = ScriptToFractionX(float(LuaToNumber(L, 3)));
  m_hotSpot[1] = ScriptToFractionY(float(LuaToNumber(L, 4)));
  m_hotSpot[2] = ScriptToFractionX(float(LuaToNumber(L, 5)));
  m_hotSpot[3] = ScriptToFractionY(float(LuaToNumber(L, 6)));
  ComputeHotSpotRect();
  return 0;
}

int GUIButton::Disable(lua_State*) {
  m_state = GUIButtonState::Disabled;
  m_sprite = LookOf(m_state);
  return 0;
}

// Goes to Normal from any state, so a press under way is dropped without a click.
int GUIButton::Enable(lua_State*) {
  m_state = GUIButtonState::Normal;
  m_sprite = LookOf(m_state);
  return 0;
}

bool GUIButton::SetTexture(const char* name, bool resetRect) {
  if (!name) return true;
  // Finds which look is on show. A disabled button without its own look shows the normal one, so
  // the normal look is then replaced; with no match it is also the normal one.
  int shown = int(GUIButtonState::Normal);
  for (int i = 0; i < kGUIButtonStateCount; ++i)
    if (m_sprite && m_looks[i] == m_sprite) shown = i;
  ISprite* loaded = ShowTexture(name, resetRect);  // the old look stays until the new one is there
  ReplaceSprite(m_looks[shown], loaded);
  return true;
}

void GUIButton::SetRect(float x, float y, float w, float h, float z) {
  // Must run first: the lines below read the m_x to m_h and m_rect that it sets.
  GUIItem::SetRect(x, y, w, h, z);
  PlaceLooks();
  const float hotSpot[4] = {m_x, m_y, m_w, m_h};  // with a negative size resolved
  std::copy(hotSpot, hotSpot + 4, m_hotSpot);
  std::copy(m_rect, m_rect + 4, m_hotSpotRect);
}

bool GUIButton::HitTest(int x, int y) {
  // This flag is separate from GUIButtonState::Disabled: a button in that state can still be hit.
  if (m_disabled) return false;
  return PointInRect(x, y, m_hotSpotRect) || GUIItem::HitTest(x, y);
}

// Null when the normal look is missing too.
ISprite* GUIButton::LookOf(GUIButtonState state) const {
  ISprite* look = m_looks[int(state)];
  return look ? look : m_looks[int(GUIButtonState::Normal)];
}

void GUIButton::PlaceLooks() const {
  for (ISprite* look : m_looks) PlaceSprite(look);
}

void GUIButton::ComputeHotSpotRect() {
  float W, H;
  ScreenSize(&W, &H);
  const float x = m_hotSpot[0], y = m_hotSpot[1], w = m_hotSpot[2], h = m_hotSpot[3];
  m_hotSpotRect[0] = TruncateToPixels(W * x);
  m_hotSpotRect[1] = TruncateToPixels(H * y);
  // Position and size are added before the conversion, so their fractions count together: 10.6 and
  // 20.6 are converted as 31.2, not as 10 and 20.
  m_hotSpotRect[2] = TruncateToPixels(W * x + W * w);
  m_hotSpotRect[3] = TruncateToPixels(H * y + H * h);
}
