/*
 * Runs a Direct3D 8 device on an OpenGL context. Drawing goes to an offscreen framebuffer with the
 * size Direct3D asked for, and ResolveInto scales it into the window on present or into a
 * temporary target for tests. Clear, present, reset and the pixel reads first call MakeCurrent,
 * and code that binds another framebuffer binds back_.fbo again afterwards, since the rest of the
 * device draws there. Textures are uploaded on first use and remembered in uploaded_, so that
 * shutdown can forget their GL names while the resource objects live on.
 */
#include "opengl/GLDevice.h"

#include <cstring>

#include "d3d8_readback.h"

namespace d3d8 {
namespace {

// Formats not listed become RGBA8 instead of failing. Both 5-5-5 formats share one GL format, so
// X1R5G5B5 gets a stored alpha bit as well.
GLenum ColourFormat(D3DFORMAT f) {
  switch (f) {
    case D3DFMT_R5G6B5:
      return GL_RGB565;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      return GL_RGB5_A1;
    default:
      return GL_RGBA8;
  }
}

// The stencil flag is decided by the Direct3D format, and BuildBackBuffer uses it to choose the
// attachment point. D15S1 and D24X4S4 are widened to 24 depth and 8 stencil bits.
GLenum DepthFormat(D3DFORMAT f, bool* stencil) {
  *stencil = f == D3DFMT_D24S8 || f == D3DFMT_D15S1 || f == D3DFMT_D24X4S4;
  switch (f) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
      return GL_DEPTH_COMPONENT16;
    case D3DFMT_D24X8:
      return GL_DEPTH_COMPONENT24;
    case D3DFMT_D32:
      return GL_DEPTH_COMPONENT32;
    default:
      return GL_DEPTH24_STENCIL8;
  }
}

// Reports no failure itself: a storage error stays in GL's error state, where BuildBackBuffer
// looks for it. The new buffer is left bound.
GLuint Renderbuffer(GLenum format, GLsizei samples, UINT w, UINT h) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, GLsizei(w), GLsizei(h));
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, GLsizei(w), GLsizei(h));
  return rb;
}

// Rows of GL's bottom-up RGBA bytes into top-down A8R8G8B8 words.
void ToArgb(const std::vector<uint8_t>& rgba, UINT w, UINT h, std::vector<uint32_t>* out) {
  out->resize(size_t(w) * h);
  for (UINT y = 0; y < h; ++y) {
    // GL's row 0 is the bottom one, so with h = 600 output row 0 comes from GL row 599.
    const uint8_t* row = rgba.data() + size_t(h - 1 - y) * w * 4;
    for (UINT x = 0; x < w; ++x) {
      const uint8_t* p = row + x * 4;
      (*out)[size_t(y) * w + x] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
  }
}

}  // namespace

// Works on a local BackBuffer and writes to out only when everything succeeded, so a caller's
// current buffer survives a failure. The new framebuffer is left bound on success; after a failure
// framebuffer 0 may be bound.
bool BuildBackBuffer(const D3DPRESENT_PARAMETERS& pp, BackBuffer* out) {
  BackBuffer b;
  b.width = pp.BackBufferWidth;
  b.height = pp.BackBufferHeight;
  // The enumeration's values are the sample counts themselves, so four samples convert to 4; 0
  // here means plain storage.
  b.samples = pp.MultiSampleType == D3DMULTISAMPLE_NONE ? 0 : GLsizei(pp.MultiSampleType);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (b.samples > maxSamples) return false;
  // Empties GL's error queue, so that the check at the end reports errors from this function
  // alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenFramebuffers(1, &b.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
  b.colour = Renderbuffer(ColourFormat(pp.BackBufferFormat), b.samples, b.width, b.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.colour);
  if (pp.EnableAutoDepthStencil) {
    bool stencil;
    GLenum format = DepthFormat(pp.AutoDepthStencilFormat, &stencil);
    b.depth = Renderbuffer(format, b.samples, b.width, b.height);
    b.hasDepth = true;
    b.hasStencil = stencil;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, b.depth);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A multisampled buffer cannot be read with glReadPixels or scaled by a blit, so it gets a
  // single-sample twin to be resolved into.
  if (ok && b.samples > 0) {
    glGenFramebuffers(1, &b.resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, b.resolveFbo);
    b.resolveColour = Renderbuffer(GL_RGBA8, 0, b.width, b.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.resolveColour);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ok = ok && glGetError() == GL_NO_ERROR;
  if (!ok) {
    DestroyBackBuffer(&b);
    return false;
  }
  // With multisampling the resolve framebuffer was bound last, and drawing must go to the main
  // one.
  glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
  *out = b;
  return true;
}

// Also used on half-built buffers, which works because GL ignores the name 0 when deleting.
// Framebuffer 0 stays bound afterwards, so a caller that goes on drawing must bind its own again.
void DestroyBackBuffer(BackBuffer* b) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLuint fbos[2] = {b->fbo, b->resolveFbo};
  GLuint rbs[3] = {b->colour, b->depth, b->resolveColour};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, rbs);
  *b = BackBuffer();
}

GLDevice::GLDevice(HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& pp, const D3D8FakeAdapter& adapter,
                   SDL_Window* sdl, SDL_GLContext context)
    : Device(window, behavior, pp, adapter, false), sdl_(sdl), context_(context) {}

// Returns null with a reason in result when the window, the context, its version or the back
// buffer fails; result is not written on success. SDL makes a new context current at once, so the
// GL calls that follow need no MakeCurrent.
GLDevice* GLDevice::Create(HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& pp,
                           const D3D8FakeAdapter& adapter, HRESULT* result) {
  SDL_Window* sdl = GetSDLWindow(window);
  if (!sdl) {
    *result = D3DERR_INVALIDCALL;
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(sdl);
  if (!context) {
    *result = D3DERR_NOTAVAILABLE;
    return nullptr;
  }
  int major = 0, minor = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  BackBuffer back;
  // 3.3 becomes 33 and passes, 3.2 becomes 32 and fails. The version is tested first, so no
  // framebuffer calls reach a context that is too old.
  if (major * 10 + minor < 33 || !BuildBackBuffer(pp, &back)) {
    SDL_GL_MakeCurrent(sdl, nullptr);
    SDL_GL_DeleteContext(context);
    *result = D3DERR_NOTAVAILABLE;
    return nullptr;
  }
  // Present never waits for the display.
  SDL_GL_SetSwapInterval(0);
  GLDevice* device = new GLDevice(window, behavior, pp, adapter, sdl, context);
  device->back_ = back;
  device->InitialiseGL();
  device->ApplyWindowMode(pp);
  return device;
}

// Sets state that belongs to the context and is needed once. It needs the context current, as
// Create leaves it.
void GLDevice::InitialiseGL() {
  const uint32_t white = 0xFFFFFFFF;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  // GL's default filter expects a full mipmap chain; limiting the texture to level 0 makes it
  // complete with a single image.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // The packed BGRA type reads each uint32_t as an A8R8G8B8 word, so pixels need no swizzling.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  glGenSamplers(GLsizei(kStageCount), samplers_);
  glGetIntegerv(GL_MAX_LIGHTS, &maxLights_);
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &maxUnits_);
  glGetIntegerv(GL_MAX_TEXTURE_COORDS, &maxCoords_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Direct3D's flat shading takes the first vertex's colour; fog is computed per pixel.
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glHint(GL_FOG_HINT, GL_NICEST);
  glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
  // Adds the specular colour after texturing, as Direct3D does; otherwise the texture would darken
  // highlights.
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
}

bool GLDevice::MakeCurrent() {
  // A window destroyed before its device leaves nothing to draw into.
  if (!context_ || GetSDLWindow(Window()) != sdl_) return false;
  // Skips the switch when nothing would change, since this runs at the start of many calls.
  if (SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == sdl_) return true;
  return SDL_GL_MakeCurrent(sdl_, context_) == 0;
}

void GLDevice::ApplyWindowMode(const D3DPRESENT_PARAMETERS& pp) {
  SetWindowFullScreen(Window(), pp.Windowed ? FALSE : TRUE);
  SetWindowBackBufferSize(Window(), int(pp.BackBufferWidth), int(pp.BackBufferHeight));
}

// Gives the GL name for a texture, uploading it if it is new or marked dirty; null maps to the
// white texel, which leaves colours unchanged when multiplied. An upload binds the texture to the
// active unit but a cached name binds nothing, so callers must bind the result themselves.
GLuint GLDevice::TextureName(Texture* texture) {
  if (!texture) return white_;
  if (texture->backendName && !texture->dirty) return texture->backendName;
  if (!texture->backendName) glGenTextures(1, &texture->backendName);
  glBindTexture(GL_TEXTURE_2D, texture->backendName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture->Levels()) - 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(texture->Width()), GLsizei(texture->Height()), 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, texture->Pixels().data());
  // Only level 0 is uploaded; GL derives the smaller levels again after each change.
  if (texture->Levels() > 1) glGenerateMipmap(GL_TEXTURE_2D);
  texture->dirty = false;
  uploaded_.insert(texture);
  return texture->backendName;
}

HRESULT GLDevice::BackendClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  if (!MakeCurrent()) return D3DERR_DEVICELOST;
  // Has to come before glClear, which obeys the scissor box and write masks that GL holds at that
  // moment.
  FlushForClear();
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                 ((color >> 24) & 0xFF) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  // Asking to clear a depth or stencil buffer that does not exist is skipped, and the call still
  // succeeds.
  if ((flags & D3DCLEAR_ZBUFFER) && back_.hasDepth) {
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if ((flags & D3DCLEAR_STENCIL) && back_.hasStencil) {
    glClearStencil(GLint(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  if (mask) glClear(mask);
  return D3D_OK;
}

void GLDevice::ResolveInto(GLuint drawFbo, int drawWidth, int drawHeight) {
  // The scissor box would clip both the clear and the blits, and the colour mask would limit the
  // clear. Neither is restored here.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Resolving samples requires source and target rectangles of equal size, so this happens at full
  // size before the scaled copy.
  if (back_.resolveFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, back_.resolveFbo);
    glBlitFramebuffer(0, 0, GLint(back_.width), GLint(back_.height), 0, 0, GLint(back_.width), GLint(back_.height),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  LetterboxRect box = ComputeLetterbox(drawWidth, drawHeight, int(back_.width), int(back_.height));
  bool exact = box.width == int(back_.width) && box.height == int(back_.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, back_.ReadFbo());
  // The box counts y from the top and GL from the bottom: y 10 and height 600 in a 700-pixel
  // drawable cover GL rows 90 to 690. Linear filtering is used only when the size changes, so an
  // unscaled picture stays exact.
  glBlitFramebuffer(0, 0, GLint(back_.width), GLint(back_.height), box.x, drawHeight - box.y - box.height,
                    box.x + box.width, drawHeight - box.y, GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, back_.fbo);
}

HRESULT GLDevice::BackendPresent() {
  if (!MakeCurrent()) return D3DERR_DEVICELOST;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_, &w, &h);
  ResolveInto(0, w, h);
  SDL_GL_SwapWindow(sdl_);
  return D3D_OK;
}

HRESULT GLDevice::BackendReset(const D3DPRESENT_PARAMETERS& pp) {
  if (!MakeCurrent()) return D3DERR_DEVICELOST;
  BackBuffer fresh;
  if (!BuildBackBuffer(pp, &fresh)) {
    // The failed build left another framebuffer bound; the old back buffer is still intact and
    // goes on being used.
    glBindFramebuffer(GL_FRAMEBUFFER, back_.fbo);
    return D3DERR_NOTAVAILABLE;
  }
  BackBuffer old = back_;
  DestroyBackBuffer(&old);
  back_ = fresh;
  // Destroying the old buffer bound framebuffer 0, so the new one must be bound again.
  glBindFramebuffer(GL_FRAMEBUFFER, back_.fbo);
  ApplyWindowMode(pp);
  return D3D_OK;
}

void GLDevice::BackendShutdown() {
  if (MakeCurrent()) {
    for (ResourceCore* r : uploaded_) {
      glDeleteTextures(1, &r->backendName);
      r->backendName = 0;
      r->dirty = true;
    }
    glDeleteTextures(1, &white_);
    glDeleteSamplers(GLsizei(kStageCount), samplers_);
    DestroyBackBuffer(&back_);
  }
  // Repeats the reset for the case where the context could not be made current: the names die with
  // the context, and the resources must not keep them.
  for (ResourceCore* r : uploaded_) {
    r->backendName = 0;
    r->dirty = true;
  }
  uploaded_.clear();
  // The context is released from this thread before it is deleted; the window is passed only if it
  // still exists.
  if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(GetSDLWindow(Window()) == sdl_ ? sdl_ : nullptr, nullptr);
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (IsWindow(Window())) SetWindowBackBufferSize(Window(), 0, 0);
}

void GLDevice::BackendResourceDestroyed(ResourceCore* resource) {
  auto it = uploaded_.find(resource);
  // Resources that were never uploaded, or that outlive the shutdown, have no GL object left to
  // delete.
  if (it == uploaded_.end()) return;
  if (MakeCurrent()) glDeleteTextures(1, &resource->backendName);
  resource->backendName = 0;
  uploaded_.erase(it);
}

HRESULT GLDevice::ReadBackBuffer(std::vector<uint32_t>* pixels, UINT* width, UINT* height) {
  if (!pixels || !width || !height || ShutDown() || !MakeCurrent()) return D3DERR_INVALIDCALL;
  glDisable(GL_SCISSOR_TEST);
  if (back_.resolveFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, back_.resolveFbo);
    glBlitFramebuffer(0, 0, GLint(back_.width), GLint(back_.height), 0, 0, GLint(back_.width), GLint(back_.height),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // glReadPixels cannot read a multisampled framebuffer, so the samples were resolved above.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, back_.ReadFbo());
  std::vector<uint8_t> rgba(size_t(back_.width) * back_.height * 4);
  glReadPixels(0, 0, GLsizei(back_.width), GLsizei(back_.height), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, back_.fbo);
  ToArgb(rgba, back_.width, back_.height, pixels);
  *width = back_.width;
  *height = back_.height;
  return D3D_OK;
}

HRESULT GLDevice::ReadPresentedImage(std::vector<uint32_t>* pixels, UINT* width, UINT* height) {
  if (!pixels || !width || !height || ShutDown() || !MakeCurrent()) return D3DERR_INVALIDCALL;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_, &w, &h);
  if (w <= 0 || h <= 0) return D3DERR_INVALIDCALL;
  // A temporary target as large as the drawable takes the window's place, so the test sees the
  // same scaling and bars without a swap.
  GLuint fbo = 0, rb = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  ResolveInto(fbo, w, h);
  // ResolveInto ends with the back buffer bound, so the temporary target has to be bound again for
  // reading.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, back_.fbo);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &rb);
  ToArgb(rgba, UINT(w), UINT(h), pixels);
  *width = UINT(w);
  *height = UINT(h);
  return D3D_OK;
}

}  // namespace d3d8

HRESULT D3D8ReadBackBuffer(IDirect3DDevice8* device, std::vector<uint32_t>* pixels, UINT* width, UINT* height) {
  auto* gl = dynamic_cast<d3d8::GLDevice*>(device);
  // A null device is a caller's error, while a device of another backend merely lacks this
  // feature.
  if (!gl) return device ? E_NOTIMPL : D3DERR_INVALIDCALL;
  return gl->ReadBackBuffer(pixels, width, height);
}

HRESULT D3D8ReadPresentedImage(IDirect3DDevice8* device, std::vector<uint32_t>* pixels, UINT* width,
                               UINT* height) {
  auto* gl = dynamic_cast<d3d8::GLDevice*>(device);
  if (!gl) return device ? E_NOTIMPL : D3DERR_INVALIDCALL;
  return gl->ReadPresentedImage(pixels, width, height);
}
