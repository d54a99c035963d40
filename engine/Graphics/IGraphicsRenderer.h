// The one door through which the game, the GUI, the models and the console draw.
#pragma once

#include <cstdint>

#include "Graphics/DisplaySettings.h"
#include "Graphics/ITexture.h"
#include "Graphics/VertexFormat.h"
#include "core/Math3D.h"
#include "win32/types.h"

class ICamera;
class IPipeline;
class IMaterial;
class IVertexBuffer;
class IIndexBuffer;
class ILight;
class ILightAmbient;
class ILightDirectional;
class ILightPoint;
class ILightSpot;
class ISprite;
class IV9Font;
class IAnim2D;

struct WindowInfo {
  HINSTANCE instance;  // not read by the renderer
  HWND window;         // the window the device renders into
};

// Bits of IGraphicsRenderer::Clear.
typedef uint32_t ClearFlags;
enum : ClearFlags {
  CLEAR_COLOUR = 1,
  CLEAR_DEPTH = 2,
  CLEAR_STENCIL = 4,  // only when the device has a stencil format
  CLEAR_WHOLE = 16,   // the whole back buffer instead of the current viewport
};

typedef uint32_t WriteKind;
enum : WriteKind { WRITE_COLOUR = 1, WRITE_DEPTH = 2, WRITE_STENCIL = 3 };

typedef uint32_t TestKind;
enum : TestKind { TEST_ALPHA = 1, TEST_DEPTH = 2, TEST_STENCIL = 3 };

// There is no index for EQUAL; other indices pass 0, which the device rejects.
typedef uint32_t CompareFunc;
enum : CompareFunc {
  COMPARE_ALWAYS = 0,
  COMPARE_NEVER = 1,
  COMPARE_LESS = 2,
  COMPARE_LESSEQUAL = 3,
  COMPARE_GREATER = 4,
  COMPARE_GREATEREQUAL = 5,
  COMPARE_NOTEQUAL = 6,
};

typedef uint32_t StencilOp;
enum : StencilOp { STENCIL_KEEP = 0, STENCIL_REPLACE = 1, STENCIL_INCR = 2, STENCIL_DECR = 3, STENCIL_ZERO = 4 };

// Any other value draws a triangle list.
typedef uint32_t PrimitiveKind;
enum : PrimitiveKind { PRIMITIVE_TRIANGLELIST = 0, PRIMITIVE_TRIANGLEFAN = 1, PRIMITIVE_LINELIST = 2, PRIMITIVE_TRIANGLESTRIP = 3 };

typedef uint32_t CullMode;
enum : CullMode { CULL_NONE = 0, CULL_CLOCKWISE = 1, CULL_COUNTERCLOCKWISE = 2 };

// Objects handed out by the factories carry one reference for the caller; cameras and lights are
// given back through DestroyCamera and DestroyLight.
class IGraphicsRenderer {
 public:
  virtual bool Init(const WindowInfo* window, const DisplaySettings* settings) = 0;
  // Whether a failed Init tells the user with its "Graphics Error!" boxes (it does until told
  // otherwise): a caller with other settings still to try may keep them for its last attempt.
  virtual bool SetFailureBoxes(bool show) = 0;
  virtual bool Shutdown() = 0;
  virtual bool ReleaseAllTextures() = 0;
  virtual bool ChangeDisplaySettings(const DisplaySettings* settings) = 0;
  virtual bool GetDisplaySettings(DisplaySettings* out) = 0;
  virtual bool SetCursorPosition(const float* xy) = 0;

  virtual bool BeginScene() = 0;
  virtual bool EndScene() = 0;
  virtual bool Clear(ClearFlags flags, Color colour, float z, uint32_t stencil) = 0;
  virtual bool Present() = 0;

  virtual bool SetWriteEnable(WriteKind kind, bool enable) = 0;
  virtual bool SetTestEnable(TestKind kind, bool enable) = 0;
  virtual bool SetCompareFunc(TestKind kind, CompareFunc func) = 0;
  virtual bool SetStencilOps(StencilOp pass, StencilOp fail, uint32_t reference) = 0;

  virtual bool CreateCamera(ICamera** out) = 0;
  virtual bool DestroyCamera(ICamera* camera) = 0;
  virtual bool SetActiveCamera(ICamera* camera) = 0;
  virtual ICamera* GetActiveCamera() = 0;

  virtual bool SetPipeline(IPipeline* pipeline) = 0;
  virtual bool GetPipeline(IPipeline** out) = 0;
  virtual bool ReservedA(uint32_t a, uint32_t b) = 0;
  virtual bool ReservedB(uint32_t a, uint32_t b) = 0;

  virtual bool SetWorldMatrix(const Matrix4& world) = 0;
  virtual bool DrawPrimitive(IVertexBuffer* vertices, uint32_t primitiveCount, PrimitiveKind kind) = 0;
  virtual bool DrawIndexed(IVertexBuffer* vertices, IIndexBuffer* indices) = 0;

  // A texture file that cannot be loaded throws CError*.
  virtual bool CreateTexture(const char* file, TextureFlags flags, ITexture** out) = 0;
  virtual bool LoadTexture(const char* file, ITexture** out, bool colourKey, const Color& keyColour) = 0;
  virtual bool CreateSprite(IMaterial* material, ISprite** out) = 0;
  virtual bool CreateSpriteFromFile(const char* file, ISprite** out, uint32_t colourKey, const Color& keyColour) = 0;
  virtual bool CreateAnim2D(IAnim2D** out) = 0;
  virtual bool CreateFont(const char* name, IV9Font** out, float size, int32_t extra) = 0;
  // Materials always come from the current pipeline; the argument only counts when null.
  virtual bool CreateMaterial(IMaterial** out, IPipeline* pipeline) = 0;
  virtual bool CreateMaterialFromFile(const char* file, IMaterial** out) = 0;
  virtual IMaterial* GetMaterial() = 0;
  virtual IMaterial* GetDefaultMaterial() = 0;
  // Null restores the default material.
  virtual bool SetMaterial(IMaterial* material) = 0;
  virtual bool CreateVertexBuffer(VertexFormat format, uint32_t count, const void* data, IVertexBuffer** out) = 0;
  virtual bool CreateIndexBuffer(uint32_t count, const uint16_t* data, IIndexBuffer** out) = 0;

  virtual bool CreateAmbientLight(ILightAmbient** out) = 0;
  virtual bool CreateDirectionalLight(ILightDirectional** out) = 0;
  virtual bool CreatePointLight(ILightPoint** out) = 0;
  virtual bool CreateSpotLight(ILightSpot** out) = 0;
  // Applies the light at once and keeps it for display changes.
  virtual bool AddLight(ILight* light) = 0;
  // The light stays enabled on the device until it is destroyed.
  virtual bool RemoveLight(ILight* light) = 0;
  virtual bool DestroyLight(ILight* light) = 0;

  virtual bool SetFogEnable(bool enable) = 0;
  virtual bool SetFog(const Color& colour, float start, float end) = 0;
  virtual bool GetFogEnable() = 0;
  virtual bool GetFog(Color* colour, float* start, float* end) = 0;
  virtual bool SetCullMode(CullMode mode) = 0;
  virtual CullMode GetCullMode() = 0;
  // Depth bias of value * 0.16, truncated; every draw sets it back to 0.
  virtual bool SetZBias(float bias) = 0;
  virtual bool SetAntialias(bool enable) = 0;
  virtual bool GetAntialias() = 0;

 protected:
  ~IGraphicsRenderer() = default;  // destroyed only through DestroyRenderer
};

// The renderer singleton, created on first use; null only when creating it failed. The renderer's
// own objects reach the implementation as static_cast<D3DRenderer*>(GetRenderer()).
IGraphicsRenderer* GetRenderer();
// Deletes the renderer; false when GetRenderer never ran. A later GetRenderer builds a new one.
bool DestroyRenderer();
