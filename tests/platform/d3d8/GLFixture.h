// A window and an OpenGL-backend device for pixel tests.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/TestSupport.h"
#include "d3d8.h"
#include "d3d8_readback.h"
#include "d3dx8.h"

namespace gltest {

// Gives each pixel test a window of its own, a device on it, and helpers to draw and read back.
// SetUp opens both through Open, which a derived fixture can call with other sizes or with
// multisampling, and Close undoes it. A test sets states, calls Clear, draws with Draw or Quad,
// then takes a copy of the back buffer with Pixels and looks at single points with At. Pixels must
// run before At, since it stores the width that At uses to find a row.
inline LRESULT QuietProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// The order of the fields is fixed by kTLFormat, because Draw copies the vertices into the buffer
// byte for byte.
struct TLVertex {
  float x, y, z, rhw;
  DWORD colour;
  float u, v;
};
constexpr DWORD kTLFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct Rgb {
  int r, g, b;
};

// Alpha is dropped: 0xFFFF8000 gives 255, 128, 0.
inline Rgb Split(uint32_t argb) { return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)}; }

class GLDevice : public ::testing::Test {
 protected:
  void SetUp() override { Open(256, 256, 256, 256, D3DMULTISAMPLE_NONE); }
  void TearDown() override { Close(); }

  void Open(int windowW, int windowH, UINT backW, UINT backH, D3DMULTISAMPLE_TYPE samples) {
    // The skip returns from Open only, but GoogleTest then leaves out the test body and still
    // calls TearDown, so Close has to cope with null members.
    if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
    // A window class can be registered once per process, while Open runs for each test.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = QuietProc;
      wc.lpszClassName = "D3D8Test";
      ASSERT_NE(RegisterClassA(&wc), 0);
      registered = true;
    }
    window_ = CreateWindowExA(0, "D3D8Test", "d3d8 test", 0, 0, 0, windowW, windowH, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr) << "no display: run under Xvfb";
    ShowWindow(window_, SW_SHOW);
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = backW;
    pp.BackBufferHeight = backH;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 2;
    pp.MultiSampleType = samples;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_),
              D3D_OK);
  }

  // Each pointer is checked because a skip or failed step leaves it null, and so does a test that
  // has already released the object itself. The device goes before the window it draws to.
  void Close() {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    if (window_) DestroyWindow(window_);
    device_ = nullptr;
    d3d_ = nullptr;
    window_ = nullptr;
  }

  std::vector<uint32_t> Pixels(UINT* w = nullptr, UINT* h = nullptr) {
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
    EXPECT_EQ(D3D8ReadBackBuffer(device_, &pixels, &width, &height), D3D_OK);
    if (w) *w = width;
    if (h) *h = height;
    width_ = width;
    return pixels;
  }
  // Masks the alpha byte away. The point must lie inside the image, and the image must be the one
  // read last.
  uint32_t At(const std::vector<uint32_t>& p, int x, int y) const { return p[size_t(y) * width_ + x] & 0xFFFFFF; }

  void Clear(D3DCOLOR colour) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, colour, 1.0f, 0),
              D3D_OK);
  }

  // Any vertex list through a fresh buffer.
  template <typename V>
  HRESULT Draw(DWORD fvf, D3DPRIMITIVETYPE type, const std::vector<V>& vertices, UINT primitives) {
    IDirect3DVertexBuffer8* vb = nullptr;
    HRESULT hr = device_->CreateVertexBuffer(UINT(vertices.size() * sizeof(V)), D3DUSAGE_WRITEONLY, fvf,
                                             D3DPOOL_MANAGED, &vb);
    if (FAILED(hr)) return hr;
    BYTE* data = nullptr;
    vb->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(V));
    vb->Unlock();
    device_->SetVertexShader(fvf);
    device_->SetStreamSource(0, vb, sizeof(V));
    hr = device_->DrawPrimitive(type, 0, primitives);
    // Unbinds the buffer first, so that the Release below gives up the last reference to it.
    device_->SetStreamSource(0, nullptr, 0);
    vb->Release();
    return hr;
  }

  // A screen rectangle, pixel edges at x0..x1, y0..y1 (Direct3D centres: shifted by half a pixel).
  HRESULT Quad(float x0, float y0, float x1, float y1, D3DCOLOR colour, float z = 0.5f) {
    // Strip order: top left, top right, bottom left, bottom right, which makes the first triangle
    // clockwise and so survives default culling. The texture spans the rectangle exactly once.
    std::vector<TLVertex> v = {{x0 - 0.5f, y0 - 0.5f, z, 1, colour, 0, 0},
                               {x1 - 0.5f, y0 - 0.5f, z, 1, colour, 1, 0},
                               {x0 - 0.5f, y1 - 0.5f, z, 1, colour, 0, 1},
                               {x1 - 0.5f, y1 - 0.5f, z, 1, colour, 1, 1}};
    return Draw(kTLFormat, D3DPT_TRIANGLESTRIP, v, 2);
  }

  // The caller owns the returned texture and must release it.
  IDirect3DTexture8* TextureFromPixels(const char* name, int w, int h, const std::vector<uint32_t>& argb);

  HWND window_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  UINT width_ = 0;
};

inline void ExpectNear(uint32_t got, int r, int g, int b, int tolerance, const char* what) {
  Rgb c = Split(got);
  EXPECT_NEAR(c.r, r, tolerance) << what;
  EXPECT_NEAR(c.g, g, tolerance) << what;
  EXPECT_NEAR(c.b, b, tolerance) << what;
}

}  // namespace gltest
