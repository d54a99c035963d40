/*
 * Holds sprites in the order they were added and steps through them by the millisecond clock.
 * Update moves the index on when its time is due, and Draw places and draws the sprite at that
 * index, so a caller that draws without updating sees the same frame again.
 */
#include "Graphics/D3DAnim2D.h"

#include <mmsystem.h>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/ISprite.h"

// NowSeconds reads m_start, so m_start must stay declared before m_nextChange in the class;
// members are initialised in that order.
D3DAnim2D::D3DAnim2D(IDirect3DDevice8* device) : m_device(device), m_start(timeGetTime()), m_nextChange(NowSeconds()) {
  m_frames.reserve(10);
}

float D3DAnim2D::NowSeconds() const {
  // Counted from the animation's creation: seconds since boot in a float lose their
  // milliseconds after a few days, and the unsigned difference survives the clock's wrap.
  return float(DWORD(timeGetTime() - m_start)) / 1000.0f;
}

D3DAnim2D::~D3DAnim2D() {
  for (ISprite* frame : m_frames) frame->Release();
}

bool D3DAnim2D::AddFrameFromFile(const char* file) {
  if (!file) return false;
  ISprite* sprite = nullptr;
  if (!GetRenderer()->CreateSpriteFromFile(file, &sprite, 0, Color()) || !sprite) return false;
  if (m_frames.size() == m_frames.capacity()) m_frames.reserve(m_frames.size() + 10);
  m_frames.push_back(sprite);  // with the reference it came with
  m_frameCount = int32_t(m_frames.size());
  return true;
}

bool D3DAnim2D::AddFrame(ISprite* sprite) {
  if (!sprite) return false;
  sprite->AddRef();
  if (m_frames.size() == m_frames.capacity()) m_frames.reserve(m_frames.size() + 10);
  m_frames.push_back(sprite);
  m_frameCount = int32_t(m_frames.size());
  return true;
}

void D3DAnim2D::Update() {
  float now = NowSeconds();
  if (now < m_nextChange) return;
  ++m_current;
  if (m_current >= m_frameCount) m_current = 0;
  // Counts from now, not from the missed due time: with 0.1 s frames due at 0.1, a call at 0.35
  // moves one frame and sets 0.45.
  m_nextChange = now + m_frameTime;
}

void D3DAnim2D::Draw() {
  if (m_frames.empty()) return;
  ISprite* frame = m_frames[size_t(m_current)];
  frame->SetPosition(m_position);
  frame->Draw();
}

void D3DAnim2D::SetPosition(const Vector3& position) { m_position = position; }

Vector3* D3DAnim2D::GetPosition(Vector3* out) {
  *out = m_position;
  return out;
}

void D3DAnim2D::GetSize(float* width, float* height) {
  *width = m_width;
  *height = m_height;
}

void D3DAnim2D::SetSize(float width, float height) {
  m_width = width;
  m_height = height;
}
