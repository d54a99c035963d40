// The OpenGL backend's Direct3D object: an adapter described by what the back-buffer objects
// can hold. Creation fails (and the caller falls back) when a sample count or format is refused.
#include <SDL.h>

#include "common/Direct3D.h"
#include "opengl/GLDevice.h"

namespace d3d8 {
namespace {

class GLDirect3D final : public Direct3D {
 public:
  explicit GLDirect3D(const D3D8FakeAdapter& adapter) : Direct3D(adapter, false) {}

 protected:
  Device* NewDevice(HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& pp, HRESULT* result) override {
    return GLDevice::Create(window, behavior, pp, adapter_, result);
  }
};

}  // namespace

IDirect3D8* CreateOpenGLDirect3D() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  D3D8FakeAdapter adapter;
  adapter.driver = "opengl";
  adapter.description = "OpenGL 3.3 compatibility (SDL2)";
  adapter.vendorId = 0;
  adapter.deviceId = 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  adapter.desktopMode = {UINT(mode.w), UINT(mode.h), UINT(mode.refresh_rate), D3DFMT_X8R8G8B8};
  adapter.displayFormats = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};
  adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
  adapter.sampleTypes = {D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES};
  adapter.maxActiveLights = 8;
  // The subsystem stays up: windows and devices share it for the life of the program.
  return new GLDirect3D(adapter);
}

}  // namespace d3d8
