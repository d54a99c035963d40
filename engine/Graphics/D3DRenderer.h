// The renderer on Direct3D 8: the only implementation of IGraphicsRenderer.
#pragma once

#include <d3d8.h>

#include <set>

#include "Graphics/IGraphicsRenderer.h"
#include "core/Singleton.h"

// Owns the Direct3D 8 device and the drawing state that goes with it: current pipeline and
// material, active camera, lights, fog and culling. Callers reach it through the interface that
// GetRenderer returns, while the engine's own graphics objects cast that pointer to this class to
// get at the device. Init has to succeed before there is a device to draw with. State set between
// draws stays in the members, and the simple getters answer from these copies without asking the
// device.
class D3DDevice;
class D3DDefaultPipeline;

class D3DRenderer final : public IGraphicsRenderer, public Singleton<D3DRenderer> {
 public:
  D3DRenderer();
  // The interface's destructor is protected and not virtual, so the object can only be deleted as
  // a D3DRenderer; the class being final makes that the complete type.
  ~D3DRenderer();

  bool Init(const WindowInfo* window, const DisplaySettings* settings) override;
  bool SetFailureBoxes(bool show) override;
  bool Shutdown() override;
  bool ReleaseAllTextures() override;
  bool ChangeDisplaySettings(const DisplaySettings* settings) override;
  bool GetDisplaySettings(DisplaySettings* out) override;
  bool SetCursorPosition(const float* xy) override;

  bool BeginScene() override;
  bool EndScene() override;
  // Flags add up: 1 + 2 + 16 = 19 clears colour and depth over the whole back buffer, while 3
  // stays inside the current viewport.
  bool Clear(ClearFlags flags, Color colour, float z, uint32_t stencil) override;
  bool Present() override;

  bool SetWriteEnable(WriteKind kind, bool enable) override;
  bool SetTestEnable(TestKind kind, bool enable) override;
  bool SetCompareFunc(TestKind kind, CompareFunc func) override;
  bool SetStencilOps(StencilOp pass, StencilOp fail, uint32_t reference) override;

  bool CreateCamera(ICamera** out) override;
  bool DestroyCamera(ICamera* camera) override;
  bool SetActiveCamera(ICamera* camera) override;
  ICamera* GetActiveCamera() override { return m_activeCamera; }

  bool SetPipeline(IPipeline* pipeline) override;
  bool GetPipeline(IPipeline** out) override;
  bool ReservedA(uint32_t, uint32_t) override { return false; }
  bool ReservedB(uint32_t, uint32_t) override { return false; }

  bool SetWorldMatrix(const Matrix4& world) override;
  // The count is of primitives, not vertices: two triangles take six vertices as a list but four
  // as a strip.
  bool DrawPrimitive(IVertexBuffer* vertices, uint32_t primitiveCount, PrimitiveKind kind) override;
  bool DrawIndexed(IVertexBuffer* vertices, IIndexBuffer* indices) override;

  bool CreateTexture(const char* file, TextureFlags flags, ITexture** out) override;
  bool LoadTexture(const char* file, ITexture** out, bool colourKey, const Color& keyColour) override;
  bool CreateSprite(IMaterial* material, ISprite** out) override;
  bool CreateSpriteFromFile(const char* file, ISprite** out, uint32_t colourKey, const Color& keyColour) override;
  bool CreateAnim2D(IAnim2D** out) override;
  bool CreateFont(const char* name, IV9Font** out, float size, int32_t extra) override;
  bool CreateMaterial(IMaterial** out, IPipeline* pipeline) override;
  bool CreateMaterialFromFile(const char* file, IMaterial** out) override;
  IMaterial* GetMaterial() override { return m_currentMaterial; }
  IMaterial* GetDefaultMaterial() override { return m_defaultMaterial; }
  bool SetMaterial(IMaterial* material) override;
  bool CreateVertexBuffer(VertexFormat format, uint32_t count, const void* data, IVertexBuffer** out) override;
  bool CreateIndexBuffer(uint32_t count, const uint16_t* data, IIndexBuffer** out) override;

  bool CreateAmbientLight(ILightAmbient** out) override;
  bool CreateDirectionalLight(ILightDirectional** out) override;
  bool CreatePointLight(ILightPoint** out) override;
  bool CreateSpotLight(ILightSpot** out) override;
  bool AddLight(ILight* light) override;
  bool RemoveLight(ILight* light) override;
  bool DestroyLight(ILight* light) override;

  bool SetFogEnable(bool enable) override;
  bool SetFog(const Color& colour, float start, float end) override;
  bool GetFogEnable() override { return m_fogEnabled; }
  bool GetFog(Color* colour, float* start, float* end) override;
  bool SetCullMode(CullMode mode) override;
  CullMode GetCullMode() override { return m_cullMode; }
  // Truncation swallows small values: 5 gives 0.8 and so no bias, 10 gives 1.6 and so 1.
  bool SetZBias(float bias) override;
  bool SetAntialias(bool enable) override;
  bool GetAntialias() override;

  // What the graphics objects reach through GetRenderer.
  IDirect3DDevice8* GetDevice() const { return m_device; }
  D3DDevice* GetContext() const { return m_context; }
  bool IsInitialised() const { return m_initialised; }
  bool GetTextureAlphaQuirk() const { return m_textureAlphaQuirk; }
  void SetTextureAlphaQuirk(bool on) { m_textureAlphaQuirk = on; }
  // Counts the lights in the set, not hardware slots in use, since a light can hold its slot
  // without being added.
  size_t GetLightCount() const { return m_lights.size(); }

  static DWORD ToDeviceFormat(VertexFormat format);

 private:
  void ApplyDefaultStates();
  void ApplyFog();
  // Gives back what a failed start left behind, so a new attempt starts clean.
  void ReleaseDevice();
  // Render state, vertex format and stream 0 of a draw.
  bool PrepareDraw(IVertexBuffer* vertices);

  bool m_initialised = false;
  bool m_failureBoxes = true;
  HWND m_window = nullptr;
  IDirect3D8* m_direct3d = nullptr;
  // GetDevice hands this out without AddRef, so an object that keeps it takes its own reference,
  // as D3DTexture does.
  IDirect3DDevice8* m_device = nullptr;
  // A device Reset puts render states back to their defaults, so culling and fog can only be
  // reapplied from these copies.
  CullMode m_cullMode = CULL_COUNTERCLOCKWISE;
  bool m_fogEnabled = false;
  Color m_fogColour = 0xFF808080;
  // With linear fog, the defaults leave an object at distance 85 half fogged: (150 - 85) / (150 -
  // 20) = 0.5.
  float m_fogStart = 20.0f;
  float m_fogEnd = 150.0f;
  D3DDefaultPipeline* m_defaultPipeline;
  IPipeline* m_currentPipeline;
  IMaterial* m_defaultMaterial = nullptr;
  IMaterial* m_currentMaterial = nullptr;
  D3DDevice* m_context = nullptr;
  // Cameras have no reference count, so this pointer does not keep one alive.
  ICamera* m_activeCamera = nullptr;
  bool m_textureAlphaQuirk = false;
  // Being a set, it holds a light added twice only once, and walks them in address order, not the
  // order added. It owns no references.
  std::set<ILight*> m_lights;
};
