// "Button": a clickable item with a look per pointer state and a hot spot that may differ from
// its drawn rectangle. It reports presses, clicks, hovering and leaving to the screen's handler.
#pragma once

#include "V9GUI/GUIButtonState.h"
#include "V9GUI/GUICommand.h"
#include "V9GUI/GUIItem.h"

class GUIButton : public GUIItem {
 public:
  static constexpr const char* kTypeName = "Button";

  GUIButton() = default;
  // Releases the looks; the shown-sprite field is one of them and holds no reference.
  ~GUIButton() override;

  const char* GetTypeName() const override { return kTypeName; }
  // The looks of the four states; hover, pressed and disabled may be null (the normal look then
  // stands in). Each covers the whole screen until the script places the button. A missing image
  // throws; the looks loaded before it stay.
  bool Create(const char* normal, const char* hover, const char* pressed, const char* disabled);

  // Follows the mouse over the hot spot. False in a frame that fired a click or a press.
  bool Update(float dt, UserInterface* screen) override;
  void Layout() override;
  // "HotSpot" (x, y, w, h in script units), "Disable", "Enable".
  int Command(const char* name, lua_State* L) override;
  // The new image takes the place of the look shown now.
  bool SetTexture(const char* name, bool resetRect) override;
  // Places every look; the hot spot becomes the drawn rectangle.
  void SetRect(float x, float y, float w, float h, float z) override;
  // The hot spot, or the drawn rectangle.
  bool HitTest(int x, int y) override;

  GUIButtonState GetState() const { return m_state; }
  ISprite* GetLook(GUIButtonState state) const { return m_looks[int(state)]; }
  // left, top, right, bottom in pixels, bounds inclusive.
  const int32_t* GetHotSpot() const { return m_hotSpotRect; }

 private:
  static const GUICommand<GUIButton> kCommands[];
  int HotSpot(lua_State* L);
  int Disable(lua_State* L);
  int Enable(lua_State* L);

  // The state's look, or the normal one when it has none.
  ISprite* LookOf(GUIButtonState state) const;
  void PlaceLooks() const;
  void ComputeHotSpotRect();

  ISprite* m_looks[kGUIButtonStateCount] = {};  // one reference each
  GUIButtonState m_state = GUIButtonState::Normal;
  int32_t m_hotSpotRect[4] = {0, 0, 0, 0};
  float m_hotSpot[4] = {0, 0, 0, 0};  // x, y, w, h: fractions of the screen
  GUIHoverCountdown m_hover;
};
