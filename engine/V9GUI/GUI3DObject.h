// "3DObject": a placeholder item that takes part in layout and hit tests but draws nothing.
#pragma once

#include "V9GUI/GUIItem.h"

class GUI3DObject : public GUIItem {
 public:
  static constexpr const char* kTypeName = "3DObject";

  const char* GetTypeName() const override { return kTypeName; }
  bool Render() override { return true; }
};
