// Doubles for the client's scene suites: a model that records what it is asked to do, an object
// that opens its protected state, a host for pieces, and the client event queue read back.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/IMesh.h"
#include "client/ClientEventQueue.h"
#include "client/GameObject.h"
#include "client/IPieceHost.h"
#include "rules/CMessage.h"

namespace clienttest {

inline std::string Hex(Color colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", colour.argb);
  return text;
}

// A model that keeps a line per highlight and draw call, and the world matrix of the last draw.
class RecordingMesh : public IMesh {
 public:
  bool QueryInterface(int, void**) override { return false; }
  bool Advance(float) override { return false; }
  bool Render(const Matrix4* world, bool outline, const Color* outlineColour) override {
    lastWorld = *world;
    calls.push_back("Render(" + std::to_string(outline) + ", " + Hex(*outlineColour) + ")");
    return true;
  }
  bool RenderGeometry(const Matrix4*) override { return true; }
  void NoOp() override {}
  void SetUnlit(bool) override {}
  void SetHighlight(Color colour) override { calls.push_back("SetHighlight(" + Hex(colour) + ")"); }
  void ClearHighlight() override { calls.push_back("ClearHighlight()"); }
  bool GetBoundingSphere(BoundingSphere*) override { return false; }
  bool GetMaterial(uint16_t, IMaterial**) override { return false; }
  bool Clone(IMesh**) override { return false; }
  bool GetEffectPoint(int index, Vector3* position, Matrix4*) override {
    if (index != effectPoint) return false;
    *position = effectPosition;
    return true;
  }
  int32_t GetRefCount() override { return refs; }
  int32_t AddRef() override { return ++refs; }
  int32_t Release() override { return --refs; }  // owned by the test

  std::vector<std::string> calls;
  Matrix4 lastWorld;
  int effectPoint = -2;  // the one effect point the model has
  Vector3 effectPosition;
  int32_t refs = 0;
};

// A scene object whose state a test may read and whose model it may choose.
class ProbeObject : public CGameObject {
 public:
  void Use(IMesh* model) {
    model->AddRef();
    if (m_model) m_model->Release();
    m_model = model;
  }
  // Counts the draws and where they happened, for the shadow marker.
  void Render() override {
    renders.push_back(m_position);
    CGameObject::Render();
  }
  const Matrix4& World() {
    if (m_dirty) BuildWorldMatrix();
    return m_world;
  }
  void Hide() { m_visible = 0; }
  const std::map<int32_t, CParticleSystem*>& Effects() const { return m_effects; }
  bool Dirty() const { return m_dirty != 0; }

  std::vector<Vector3> renders;
};

struct FakePieceHost : IPieceHost {
  CRulesEngine* GetRulesEngine() override { return engine; }
  const PieceSpecular& GetPieceSpecular(int side) override { return specular[side]; }
  CGameObject* GetShadowMarker() override { return shadow; }

  CRulesEngine* engine = nullptr;
  PieceSpecular specular[2];
  CGameObject* shadow = nullptr;
};

// Everything in the client event queue, oldest first; the queue is empty afterwards.
inline std::vector<std::unique_ptr<CMessage>> TakeEvents() {
  std::vector<std::unique_ptr<CMessage>> events;
  while (CMessage* event = CClientEventQueue::GetInstance()->Take()) events.emplace_back(event);
  return events;
}

// The tag-5 integers of a message, in order.
inline std::vector<int32_t> IntFields(CMessage& message) {
  std::vector<int32_t> fields;
  message.Rewind();
  while (message.PeekTag() == TAG_INT) {
    int32_t value = 0;
    message.Read(&value, 4, TAG_INT);
    fields.push_back(value);
  }
  return fields;
}

}  // namespace clienttest
