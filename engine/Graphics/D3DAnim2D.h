// A 2D animation: sprites shown one after another at a fixed frame time.
#pragma once

#include <d3d8.h>

#include <vector>

#include "Graphics/IAnim2D.h"
#include "core/RefCounted.h"

// Keeps the frames, the index of the current one and the drawing position behind the IAnim2D
// interface. Both ways of adding a frame end with one reference per added sprite in m_frames,
// which the destructor gives back, and the frame count follows the vector. Update turns the clock
// members into the index that Draw uses.
class D3DAnim2D : public IAnim2D, public RefCounted {
 public:
  explicit D3DAnim2D(IDirect3DDevice8* device);
  ~D3DAnim2D() override;

  bool AddFrameFromFile(const char* file) override;
  bool AddFrame(ISprite* sprite) override;
  uint32_t ReservedA(uint32_t, uint32_t) override { return 0; }
  void SetFrameTime(float seconds) override { m_frameTime = seconds; }
  float GetFrameTime() override { return m_frameTime; }
  void Update() override;
  void Draw() override;
  void SetPosition(const Vector3& position) override;
  Vector3* GetPosition(Vector3* out) override;
  void GetSize(float* width, float* height) override;
  void SetSize(float width, float height) override;
  uint32_t ReservedB(uint32_t) override { return 0; }
  uint32_t ReservedC() override { return 0; }
  int32_t GetRefCount() override { return RefCounted::GetRefCount(); }
  int32_t AddRef() override { return RefCounted::AddRef(); }
  int32_t Release() override { return RefCounted::Release(); }

  int32_t GetCurrentFrame() const { return m_current; }
  int32_t GetFrameCount() const { return m_frameCount; }

 private:
  float NowSeconds() const;

  Vector3 m_position;
  float m_width = 0.0f;
  float m_height = 0.0f;
  IDirect3DDevice8* m_device;
  std::vector<ISprite*> m_frames;  // one reference held per frame
  // Stays 0 while there are no frames, and below m_frameCount once there are.
  int32_t m_current = 0;
  int32_t m_frameCount = 0;
  // At the default of 0 an Update call finds the next frame due at once.
  float m_frameTime = 0.0f;
  DWORD m_start;       // millisecond clock at creation
  float m_nextChange;  // seconds after m_start
};
