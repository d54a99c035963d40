// "Progress": a bar that fills 0 to 100 per cent of the item's inner rectangle from the left, the
// right or the centre, over the item's own image as its frame.
#pragma once

#include <cstdint>

#include "V9GUI/GUICommand.h"
#include "V9GUI/GUIItem.h"

class IMaterial;

// Any value other than Right and Centre fills from the left.
enum class GUIProgressOrigin : int32_t { Left = 0, Right = 1, Centre = 2 };

class GUIProgress : public GUIItem {
 public:
  static constexpr const char* kTypeName = "Progress";

  // The bar: a sprite on a material of its own, coloured white.
  GUIProgress();
  ~GUIProgress() override;

  const char* GetTypeName() const override { return kTypeName; }
  // The frame, then the bar.
  bool Render() override;
  // "SetColor", "SetOffset" (the inner margin in script units), "Step", "BackStep", "SetStep",
  // "SetValue", "GetValue", "SetOrgin".
  int Command(const char* name, lua_State* L) override;

  int32_t GetValue() const { return m_value; }
  int32_t GetStep() const { return m_step; }
  Color GetColor() const { return m_color; }
  ISprite* GetBar() const { return m_bar; }
  IMaterial* GetBarMaterial() const { return m_barMaterial; }

 private:
  static const GUICommand<GUIProgress> kCommands[];
  int SetColor(lua_State* L);
  int SetOffset(lua_State* L);
  int Step(lua_State* L);
  int BackStep(lua_State* L);
  int SetStep(lua_State* L);
  int SetValue(lua_State* L);
  int GetValueCommand(lua_State* L);
  int SetOrigin(lua_State* L);

  // The bar material's diffuse colour, drawn through the texture factor.
  void ColourBar(Color colour);

  ISprite* m_bar = nullptr;            // one reference
  IMaterial* m_barMaterial = nullptr;  // one reference
  Color m_color = 0xFFFFFFFF;
  float m_margin[2] = {0, 0};  // x, y: fractions of the screen
  int32_t m_step = 1;
  int32_t m_value = 0;  // per cent
  int32_t m_origin = int32_t(GUIProgressOrigin::Left);
};
