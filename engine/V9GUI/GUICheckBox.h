// "CheckBox": a clickable item with a checked flag, a look per pointer state for each value of the
// flag, and an optional radio group in which checking one box clears the others.
#pragma once

#include <cstdint>
#include <vector>

#include "V9GUI/GUIButtonState.h"
#include "V9GUI/GUICommand.h"
#include "V9GUI/GUIItem.h"

class GUICheckBox : public GUIItem {
 public:
  static constexpr const char* kTypeName = "CheckBox";
  static constexpr int kLookCount = 2 * kGUIButtonStateCount;

  GUICheckBox() = default;
  // Releases the looks; the shown-sprite field is one of them and holds no reference.
  ~GUICheckBox() override;

  const char* GetTypeName() const override { return kTypeName; }
  // Eight looks in pairs (checked, unchecked) per state: normal, hover, pressed, disabled; any may
  // be null. Each covers the whole screen until the script places the box. A missing image
  // throws; the looks loaded before it stay.
  bool Create(const char* const names[kLookCount]);
  // Every id but the box's own; an id may come more than once.
  void AddToGroup(uint32_t id);
  void SetGroup(const std::vector<uint32_t>& ids);

  // Follows the mouse over the box; the end of a press toggles the flag. False in a frame that
  // fired a click.
  bool Update(float dt, UserInterface* screen) override;
  void Layout() override;
  // "Set" (v: checked when not 0, which clears the group), "Get" (1 or 0).
  int Command(const char* name, lua_State* L) override;
  // The new image takes the place of the look shown now.
  bool SetTexture(const char* name, bool resetRect) override;
  // Places every look.
  void SetRect(float x, float y, float w, float h, float z) override;

  bool IsChecked() const { return m_checked; }
  GUIButtonState GetState() const { return m_state; }
  ISprite* GetLook(bool checked, GUIButtonState state) const { return m_looks[checked][int(state)]; }
  const std::vector<uint32_t>& GetGroup() const { return m_group; }

 private:
  static const GUICommand<GUICheckBox> kCommands[];
  int Set(lua_State* L);
  int Get(lua_State* L);

  // Every check box of the group found on screen: unchecked, state Normal.
  void ClearGroup(UserInterface* screen) const;
  // The look of the state for the flag, or that flag's normal look when it has none.
  ISprite* LookOf(bool checked, GUIButtonState state) const;
  void PlaceLooks() const;

  ISprite* m_looks[2][kGUIButtonStateCount] = {};  // [checked][state], one reference each
  GUIButtonState m_state = GUIButtonState::Normal;
  bool m_checked = true;
  std::vector<uint32_t> m_group;
  GUIHoverCountdown m_hover;
};
