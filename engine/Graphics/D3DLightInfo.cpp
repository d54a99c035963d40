#include "Graphics/D3DLightInfo.h"

namespace {

bool g_ready = false;
uint32_t g_limit = 0;
bool g_inUse[D3DLightInfo::MAX_LIGHTS] = {};

}  // namespace

D3DLightInfo::D3DLightInfo(IDirect3DDevice8* device) {
  if (!device) return;  // no device yet: no slot, and the limit stays unread
  if (!g_ready) {
    D3DCAPS8 caps = {};
    device->GetDeviceCaps(&caps);
    g_limit = caps.MaxActiveLights < uint32_t(MAX_LIGHTS) + 1 ? caps.MaxActiveLights : uint32_t(MAX_LIGHTS);
    for (bool& mark : g_inUse) mark = false;
    g_ready = true;
  }
  for (uint32_t i = 0; i < g_limit; ++i) {
    if (!g_inUse[i]) {
      g_inUse[i] = true;
      m_index = int32_t(i);
      return;
    }
  }
}

D3DLightInfo::~D3DLightInfo() {
  if (m_index != -1 && m_index < MAX_LIGHTS) g_inUse[m_index] = false;
}

void D3DLightInfo::ResetSlots() {
  for (bool mark : g_inUse) {
    if (mark) return;  // slots in use keep the table they were taken from
  }
  g_ready = false;
}
