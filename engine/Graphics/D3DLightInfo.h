// A hardware light slot, taken at construction and freed at destruction. The slots of the
// process are the device's MaxActiveLights, at most 16; -1 when none was free.
#pragma once

#include <d3d8.h>

#include <cstdint>

class D3DLightInfo {
 public:
  enum { MAX_LIGHTS = 16 };

  explicit D3DLightInfo(IDirect3DDevice8* device);
  ~D3DLightInfo();
  D3DLightInfo(const D3DLightInfo&) = delete;
  D3DLightInfo& operator=(const D3DLightInfo&) = delete;

  int32_t GetIndex() const { return m_index; }

  // The limit is read from the first device that takes a slot. With no slot in use, a new
  // device (a test's) may start the table again.
  static void ResetSlots();

 private:
  int32_t m_index = -1;
};
