// The recording backend of the Direct3D 8 layer, for tests without a display.
//
// Once D3D8UseRecordingBackend is called, Direct3DCreate8 returns a Direct3D object on a fake
// adapter that the test describes. Its devices keep the same state block as the OpenGL backend
// (Direct3D 8's defaults; Get* calls read it back) and write every call into a journal:
//
//   GetAdapterIdentifier(0, 0)                CheckDeviceType(0, HAL, A8R8G8B8, A8R8G8B8, 0)
//   CreateDevice(0, HAL, HARDWARE_VERTEXPROCESSING, {800x600 A8R8G8B8 count 2 samples 4 DISCARD
//                windowed 0 autodepth 1 D24S8 rate 0 interval IMMEDIATE})
//   SetRenderState(LIGHTING, 1)               SetRenderState(SRCBLEND, SRCALPHA)
//   SetRenderState(AMBIENT, 0xFF404040)       SetRenderState(FOGSTART, 20)
//   SetTextureStageState(0, COLORARG2, TFACTOR)   SetTextureStageState(0, MAGFILTER, LINEAR)
//   SetTexture(0, tex1)   SetTexture(1, null)      SetVertexShader(XYZRHW|DIFFUSE|TEX1)
//   SetStreamSource(0, vb1, 28)   SetIndices(ib1, 0)   DrawIndexedPrimitive(TRIANGLELIST, 0, 6, 0, 2)
//   SetTransform(VIEW, [1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 5 1])   SetViewport(0, 0, 800, 600, 0, 1)
//   SetLight(0, DIRECTIONAL diffuse(1 0.501961 0 1) specular(0 0 0 1) ambient(0 0 0 0) position(0 0 0)
//            direction(0 -1 0) range 0 falloff 0 attenuation(0 0 0) theta 0 phi 0)
//   LightEnable(0, 1)   SetMaterial(diffuse(128 128 128 255) ambient(255 255 255 255)
//                                   specular(0 0 0 0) emissive(0 0 0 0) power 0)
//   Clear(0, TARGET|ZBUFFER, 0xFF000000, 1, 0)   BeginScene()   EndScene()   Present()
//   Reset({...})   ShowCursor(1)   SetCursorPosition(10, 20, 0)
//   CreateVertexBuffer(168, WRITEONLY, XYZRHW|DIFFUSE|TEX1, MANAGED) = vb1
//   CreateIndexBuffer(12, 0, INDEX16, MANAGED) = ib1   vb1.Lock(0, 0, 0)   vb1.Unlock()
//   D3DXCreateTextureFromFileExA(a.png, DEFAULT, DEFAULT, 1, 0, UNKNOWN, MANAGED, LINEAR, DEFAULT,
//                                0xFF000000) = tex1
//
// Floats print with %g, colours as 0x%08X, enumerations without their prefix, flags joined by '|'.
// A call that fails ends in " -> 0x%08X" with its result. Getters, AddRef and Release are not
// journaled. Resources are named tex1, vb1, ib1... in order of creation.
#pragma once

#include <string>
#include <vector>

#include "d3d8.h"

struct D3D8FakeAdapter {
  std::string driver = "recording.drv";
  std::string description = "Recording Adapter";
  DWORD vendorId = 0x10DE;
  DWORD deviceId = 0x0001;
  D3DDISPLAYMODE desktopMode = {1024, 768, 60, D3DFMT_X8R8G8B8};
  // Accepted by CheckDeviceType as full-screen display formats (display and back buffer equal).
  // Windowed, the desktop's format is always accepted.
  std::vector<D3DFORMAT> displayFormats = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8,
                                           D3DFMT_X8R8G8B8};
  // Accepted by CheckDeviceFormat (usage DEPTHSTENCIL) and CheckDepthStencilMatch.
  std::vector<D3DFORMAT> depthFormats = {D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D24X8};
  // Sample counts accepted by CheckDeviceMultiSampleType and CreateDevice.
  std::vector<D3DMULTISAMPLE_TYPE> sampleTypes;
  DWORD maxActiveLights = 8;
  // Results of successive CreateDevice calls; once used up, creation succeeds (when the present
  // parameters are valid for the adapter).
  std::vector<HRESULT> createDeviceResults;
  // Results of successive device Reset calls; once used up, Reset succeeds.
  std::vector<HRESULT> resetResults;
};

struct D3D8RecordingConfig {
  D3D8FakeAdapter adapter;
  // Direct3DCreate8 yields null.
  bool failDirect3DCreate = false;
};

// Selects the recording backend for every later Direct3DCreate8 and clears the journal, the faults
// and the resource numbering. Objects of the previous backend stay valid.
void D3D8UseRecordingBackend(const D3D8RecordingConfig& config = D3D8RecordingConfig());
// Back to the OpenGL backend.
void D3D8UseOpenGLBackend();
bool D3D8RecordingActive();

std::vector<std::string> D3D8Journal();
// The journal lines that start with prefix (e.g. "SetRenderState(" or "SetTransform(VIEW").
std::vector<std::string> D3D8JournalMatching(const std::string& prefix);
void D3D8ClearJournal();

// The next `count` calls (count -1: every call) whose journal line starts with `pattern`, after
// `skip` matching calls have passed, fail with `result` and change nothing. A pattern that starts
// with '.' matches any resource: ".Lock" fails vb1.Lock and ib2.Lock alike.
void D3D8InjectFault(const std::string& pattern, HRESULT result, int count = 1, int skip = 0);
void D3D8ClearFaults();

// Direct3D objects, devices and resources of either backend alive now.
int D3D8LiveObjectCount();

// Selects the recording backend for a scope, then returns to the OpenGL backend.
class D3D8ScopedRecording {
 public:
  explicit D3D8ScopedRecording(const D3D8RecordingConfig& config = D3D8RecordingConfig()) {
    D3D8UseRecordingBackend(config);
  }
  ~D3D8ScopedRecording() { D3D8UseOpenGLBackend(); }
  D3D8ScopedRecording(const D3D8ScopedRecording&) = delete;
  D3D8ScopedRecording& operator=(const D3D8ScopedRecording&) = delete;
};
