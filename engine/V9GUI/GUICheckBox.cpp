/*
 * Runs a box whose flag flips when a press ends, and picks the sprite to show from the flag and
 * the pointer state. Update takes the state from TrackMouse, fires the events, clears the group
 * when the box becomes checked, and chooses the look last, when flag and state are final. Flags
 * changed by a script or by another box of the group therefore show at this box's next Update.
 */
#include "V9GUI/GUICheckBox.h"

#include <cstring>

#include "Graphics/ISprite.h"
#include "V9GUI/GUIEvent.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "lua/LuaBridge.h"

const GUICommand<GUICheckBox> GUICheckBox::kCommands[] = {
    {"Set", &GUICheckBox::Set},
    {"Get", &GUICheckBox::Get},
};

GUICheckBox::~GUICheckBox() {
  // m_sprite only borrows one of the looks, so it is dropped before they are released.
  m_sprite = nullptr;
  for (auto& looks : m_looks)
    for (ISprite*& look : looks) ReplaceSprite(look, nullptr);
}

bool GUICheckBox::Create(const char* const names[kLookCount]) {
  m_sprite = nullptr;
  for (auto& looks : m_looks)
    for (ISprite*& look : looks) ReplaceSprite(look, nullptr);
  // names[2 * state] is the checked look of the state, names[2 * state + 1] the unchecked one.
  const struct {
    bool checked;
    GUIButtonState state;
  } order[] = {{true, GUIButtonState::Disabled},  {true, GUIButtonState::Pressed},  {true, GUIButtonState::Hover},
               {false, GUIButtonState::Disabled}, {false, GUIButtonState::Pressed}, {false, GUIButtonState::Hover},
               {false, GUIButtonState::Normal},   {true, GUIButtonState::Normal}};
  for (const auto& look : order) {
    const char* name = names[2 * int(look.state) + (look.checked ? 0 : 1)];
    if (name) m_looks[look.checked][int(look.state)] = ShowTexture(name, true);
  }
  // Flag and state outlive a second Create; only the images are replaced.
  m_sprite = LookOf(m_checked, m_state);
  return true;
}

void GUICheckBox::AddToGroup(uint32_t id) {
  // With its own id in the group, a box being checked would be unchecked again by ClearGroup.
  if (id != uint32_t(m_id)) m_group.push_back(id);
}

void GUICheckBox::SetGroup(const std::vector<uint32_t>& ids) {
  for (uint32_t id : ids) AddToGroup(id);
}

bool GUICheckBox::Update(float dt, UserInterface* screen) {
  const GUIButtonState prev = m_state;
  if (m_state != GUIButtonState::Disabled) m_state = TrackMouse(prev, m_rect);
  bool goOn = true;
  if (m_state == prev) {
    if (prev == GUIButtonState::Hover && m_hover.Rest(dt)) FireEvent(GUIEvent::Hover);
  } else {
    if (prev == GUIButtonState::Hover) FireEvent(GUIEvent::MouseLeave);
    if (prev == GUIButtonState::Pressed) {
      // A press ends on release over the box or when the mouse leaves it. In a group, a click on a
      // checked box unchecks it and holds Pressed; once the button is up, the next Update sees
      // that press end, checks it again and fires a second Click.
      m_checked = !m_checked;
      if (m_checked)
        ClearGroup(screen);
      else if (!m_group.empty())
        m_state = GUIButtonState::Pressed;  // the next update checks it again: a radio box stays checked
      // Fired after the flag and the group have changed, so a handler calling "Get" reads the new
      // value.
      FireEvent(GUIEvent::Click);
      goOn = false;
    }
    if (m_state == GUIButtonState::Hover) m_hover.Start();
  }
  m_sprite = LookOf(m_checked, m_state);
  return goOn;
}

void GUICheckBox::Layout() {
  GUIItem::Layout();
  PlaceLooks();
}

int GUICheckBox::Command(const char* name, lua_State* L) { return RunGUICommand(this, kCommands, name, L); }

int GUICheckBox::Set(lua_State* L) {
  m_checked = LuaToNumber(L, 3) != 0;
  if (m_checked) ClearGroup(GUIManager::CurrentScreen());
  return 0;
}

int GUICheckBox::Get(lua_State* L) {
  LuaPushFlag(L, m_checked);
  return 1;
}

bool GUICheckBox::SetTexture(const char* name, bool resetRect) {
  if (!name) return true;
  ISprite** shown = &m_looks[m_checked][int(GUIButtonState::Normal)];
  for (auto& looks : m_looks)
    for (ISprite*& look : looks)
      if (m_sprite && look == m_sprite) shown = &look;
  ISprite* loaded = ShowTexture(name, resetRect);  // the old look stays until the new one is there
  ReplaceSprite(*shown, loaded);
  return true;
}

void GUICheckBox::SetRect(float x, float y, float w, float h, float z) {
  GUIItem::SetRect(x, y, w, h, z);
  PlaceLooks();
}

void GUICheckBox::ClearGroup(UserInterface* screen) const {
  if (!screen) return;
  for (uint32_t id : m_group) {
    GUIItem* item = screen->FindItem(id);
    // Group ids are plain numbers that may name no item or one of another kind; the type name must
    // match before the cast below.
    if (!item || std::strcmp(item->GetTypeName(), kTypeName) != 0) continue;
    GUICheckBox* box = static_cast<GUICheckBox*>(item);
    box->m_state = GUIButtonState::Normal;
    box->m_checked = false;
  }
}

ISprite* GUICheckBox::LookOf(bool checked, GUIButtonState state) const {
  ISprite* look = m_looks[checked][int(state)];
  return look ? look : m_looks[checked][int(GUIButtonState::Normal)];
}

void GUICheckBox::PlaceLooks() const {
  for (auto& looks : m_looks)
    for (ISprite* look : looks) PlaceSprite(look);
}
