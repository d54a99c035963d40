// Direct3D 8 as the engine uses it: the Direct3D object, the device, textures, vertex and index
// buffers. Plain C++ interfaces shaped like the COM ones, counted with AddRef/Release. Every
// resource holds a reference to its device, so releasing it after the device's owner let go is safe.
#pragma once

#include "d3d8types.h"
#include "d3d8caps.h"

// Direct3DCreate8 returns null for any other number, so callers pass this constant.
#define D3D_SDK_VERSION 220
#define D3DADAPTER_DEFAULT 0

// Behaviour flags of CreateDevice.
#define D3DCREATE_FPU_PRESERVE 0x00000002L
#define D3DCREATE_MULTITHREADED 0x00000004L
// In Direct3D 8 a pure device goes together with hardware vertex processing.
#define D3DCREATE_PUREDEVICE 0x00000010L
// Direct3D 8 expects one of the software, hardware and mixed flags in each CreateDevice call; the
// other behaviour flags are ORed onto it.
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L

// Flags of GetAdapterIdentifier.
#define D3DENUM_NO_WHQL_LEVEL 0x00000002L

// Result codes.
#define _FACD3D 0x876
// The top bit marks failure, so FAILED() is true for all codes built here. D3DERR_DEVICELOST is
// 2152 = 0x868, which gives 0x88760868, the form to look for in logs.
#define MAKE_D3DHRESULT(code) ((HRESULT)(0x88760000u | (DWORD)(code)))
#define D3D_OK S_OK
#define D3DERR_WRONGTEXTUREFORMAT MAKE_D3DHRESULT(2072)
#define D3DERR_UNSUPPORTEDCOLOROPERATION MAKE_D3DHRESULT(2073)
#define D3DERR_UNSUPPORTEDCOLORARG MAKE_D3DHRESULT(2074)
#define D3DERR_UNSUPPORTEDALPHAOPERATION MAKE_D3DHRESULT(2075)
#define D3DERR_UNSUPPORTEDALPHAARG MAKE_D3DHRESULT(2076)
#define D3DERR_TOOMANYOPERATIONS MAKE_D3DHRESULT(2077)
#define D3DERR_CONFLICTINGTEXTUREFILTER MAKE_D3DHRESULT(2078)
#define D3DERR_UNSUPPORTEDFACTORVALUE MAKE_D3DHRESULT(2079)
#define D3DERR_CONFLICTINGRENDERSTATE MAKE_D3DHRESULT(2081)
#define D3DERR_UNSUPPORTEDTEXTUREFILTER MAKE_D3DHRESULT(2082)
#define D3DERR_DRIVERINTERNALERROR MAKE_D3DHRESULT(2087)
#define D3DERR_NOTFOUND MAKE_D3DHRESULT(2150)
#define D3DERR_MOREDATA MAKE_D3DHRESULT(2151)
// The OpenGL backend returns this from clear, present and reset when its context cannot be made
// current, for instance after the window was destroyed.
#define D3DERR_DEVICELOST MAKE_D3DHRESULT(2152)
#define D3DERR_DEVICENOTRESET MAKE_D3DHRESULT(2153)
// On the OpenGL backend this also reports a context older than 3.3 or a back buffer that could not
// be built.
#define D3DERR_NOTAVAILABLE MAKE_D3DHRESULT(2154)
#define D3DERR_OUTOFVIDEOMEMORY MAKE_D3DHRESULT(380)
#define D3DERR_INVALIDDEVICE MAKE_D3DHRESULT(2155)
#define D3DERR_INVALIDCALL MAKE_D3DHRESULT(2156)
#define D3DERR_DRIVERINVALIDCALL MAKE_D3DHRESULT(2157)

// Present takes just a pointer to it, so a declaration is enough and no Windows header is needed.
struct _RGNDATA;
typedef _RGNDATA RGNDATA;

class IDirect3DDevice8;

// Base of textures and buffers.
class IDirect3DResource8 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  // Protected, so code holding an interface pointer cannot delete it and has to call Release.
  virtual ~IDirect3DResource8() = default;
};

// Adds no calls; it is the type that SetTexture and GetTexture work with.
class IDirect3DBaseTexture8 : public IDirect3DResource8 {};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
 public:
  // Level 0 is the full-size image, and each further level halves the sides.
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
};

class IDirect3DVertexBuffer8 : public IDirect3DResource8 {
 public:
  // Size 0 with offset 0 locks the whole buffer.
  virtual HRESULT Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) = 0;
  // The pointer handed out by Lock must not be used after this call.
  virtual HRESULT Unlock() = 0;
};

class IDirect3DIndexBuffer8 : public IDirect3DResource8 {
 public:
  // Offset and size are in bytes, not indices: with 16-bit indices, index 6 starts at byte 12.
  virtual HRESULT Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
};

// The Get* calls read the state block back, as Direct3D's do; tests use them to check state.
class IDirect3DDevice8 {
 public:
  virtual ULONG AddRef() = 0;
  // Resources hold references too, so the device can outlive its owner's last Release until the
  // resources are gone.
  virtual ULONG Release() = 0;

  virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
  // The OpenGL backend builds the new back buffer before it drops the old one, so if building
  // fails the device keeps what it had.
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* presentationParameters) = 0;
  // The OpenGL backend's present step receives none of these arguments: it shows the whole back
  // buffer in the device's own window.
  virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                          const RGNDATA* dirtyRegion) = 0;
  virtual BOOL ShowCursor(BOOL show) = 0;
  virtual void SetCursorPosition(int x, int y, DWORD flags) = 0;

  // The length is in bytes. Six vertices of XYZRHW|DIFFUSE|TEX1 take 16 + 4 + 8 = 28 bytes each,
  // so 168.
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer8** vertexBuffer) = 0;
  // The length is in bytes here as well: 12 bytes of INDEX16 hold 6 indices, enough for two
  // separate triangles.
  virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer8** indexBuffer) = 0;

  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // A count of 0 with null rects clears the whole target. Flags choose which of colour, depth and
  // stencil are touched, and the values for the others are ignored.
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                        DWORD stencil) = 0;

  // Matrices follow Direct3D's row-vector convention, with the translation in the last row.
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
  virtual HRESULT GetMaterial(D3DMATERIAL8* material) = 0;
  // Storing a light does not switch it on; LightEnable does that separately.
  virtual HRESULT SetLight(DWORD index, const D3DLIGHT8* light) = 0;
  virtual HRESULT GetLight(DWORD index, D3DLIGHT8* light) = 0;
  virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
  virtual HRESULT GetLightEnable(DWORD index, BOOL* enable) = 0;
  // Float states travel as their bit pattern, not as a converted integer: a FOGSTART of 20.0f is
  // passed as 0x41A00000.
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;

  virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) = 0;
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
  virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;

  // Counts primitives, not vertices: two triangles read 6 vertices as a list but 4 as a strip.
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
  // A list with startIndex 6 and primitiveCount 2 reads indices 6 to 11. The base from SetIndices
  // is added to each index, so index 3 with base 100 fetches vertex 103. minIndex and numVertices
  // describe the range of vertices used, before that base is added.
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                       UINT startIndex, UINT primitiveCount) = 0;

  // A fixed-function "shader" is a flexible vertex format.
  virtual HRESULT SetVertexShader(DWORD handle) = 0;
  virtual HRESULT GetVertexShader(DWORD* handle) = 0;
  // The stride is in bytes and has to match the vertex format set through SetVertexShader, or the
  // attributes are read from the wrong places.
  virtual HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) = 0;
  // Adds a reference to the returned buffer, as Direct3D does.
  virtual HRESULT GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) = 0;
  virtual HRESULT SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) = 0;
  // Adds a reference to the returned buffer.
  virtual HRESULT GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) = 0;

 protected:
  virtual ~IDirect3DDevice8() = default;
};

class IDirect3D8 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

  virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) = 0;
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat,
                                  D3DFORMAT backBufferFormat, BOOL windowed) = 0;
  virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) = 0;
  virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                                             BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType) = 0;
  virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) = 0;
  // The device comes back through the last parameter, and the caller owns that reference and must
  // Release it.
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* presentationParameters,
                               IDirect3DDevice8** returnedDeviceInterface) = 0;

 protected:
  virtual ~IDirect3D8() = default;
};

typedef IDirect3D8* LPDIRECT3D8;
typedef IDirect3DDevice8* LPDIRECT3DDEVICE8;
typedef IDirect3DResource8* LPDIRECT3DRESOURCE8;
typedef IDirect3DBaseTexture8* LPDIRECT3DBASETEXTURE8;
typedef IDirect3DTexture8* LPDIRECT3DTEXTURE8;
typedef IDirect3DVertexBuffer8* LPDIRECT3DVERTEXBUFFER8;
typedef IDirect3DIndexBuffer8* LPDIRECT3DINDEXBUFFER8;

// The OpenGL backend, unless a test chose the recording one (d3d8_recording.h). Null when the
// SDK version is not 220 or the backend cannot start.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
