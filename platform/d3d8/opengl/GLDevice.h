// The OpenGL backend's device: a framebuffer object as the back buffer, fixed-function drawing.
#pragma once

#include <SDL.h>

#include <set>
#include <vector>

#include "common/Device.h"
#include "opengl/GL.h"

namespace d3d8 {

struct BackBuffer {
  GLuint fbo = 0, colour = 0, depth = 0;
  GLuint resolveFbo = 0, resolveColour = 0;  // only when multisampled
  UINT width = 0, height = 0;
  GLsizei samples = 0;
  bool hasDepth = false, hasStencil = false;
  GLuint ReadFbo() const { return resolveFbo ? resolveFbo : fbo; }
};

class GLDevice final : public Device {
 public:
  // Null with *result set when the window has no SDL window or OpenGL cannot give the buffers.
  static GLDevice* Create(HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& pp,
                          const D3D8FakeAdapter& adapter, HRESULT* result);

  HRESULT ReadBackBuffer(std::vector<uint32_t>* pixels, UINT* width, UINT* height);
  HRESULT ReadPresentedImage(std::vector<uint32_t>* pixels, UINT* width, UINT* height);

 protected:
  HRESULT BackendClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT BackendDraw(const DrawCall& call) override;
  HRESULT BackendPresent() override;
  HRESULT BackendReset(const D3DPRESENT_PARAMETERS& pp) override;
  void BackendShutdown() override;
  void BackendResourceDestroyed(ResourceCore* resource) override;

 private:
  GLDevice(HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& pp, const D3D8FakeAdapter& adapter,
           SDL_Window* sdl, SDL_GLContext context);
  ~GLDevice() override = default;

  bool MakeCurrent();
  void ApplyWindowMode(const D3DPRESENT_PARAMETERS& pp);
  void ResolveInto(GLuint drawFbo, int drawWidth, int drawHeight);
  GLuint TextureName(Texture* texture);
  void InitialiseGL();

  // GLFlush.cpp: every mapping from Direct3D's state to OpenGL's, before a draw or a clear.
  void FlushForDraw(DWORD fvf);
  void FlushForClear();
  void FlushTransforms(bool pretransformed);
  void FlushLights();
  void FlushMaterial(DWORD fvf);
  void FlushStages();
  void FlushFixedStates(bool pretransformed);
  void BindVertexArrays(const BYTE* base, DWORD fvf, UINT stride, UINT firstVertex, UINT vertexCount);

  SDL_Window* sdl_;
  SDL_GLContext context_;
  BackBuffer back_;
  GLuint white_ = 0;
  GLint maxLights_ = 8, maxUnits_ = 8, maxCoords_ = 8;
  GLuint samplers_[kStageCount] = {};
  std::set<ResourceCore*> uploaded_;
  std::vector<float> scratch_;  // pre-transformed positions
};

bool BuildBackBuffer(const D3DPRESENT_PARAMETERS& pp, BackBuffer* out);
void DestroyBackBuffer(BackBuffer* buffer);

}  // namespace d3d8
