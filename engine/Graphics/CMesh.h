// The engine's model: sub-meshes sharing a table of materials, with keyframe animations that
// give every object a rigid pose per frame.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "Graphics/IMesh.h"
#include "Graphics/MeshAnimation.h"
#include "core/RefCounted.h"

class CMeshObject;
class IMaterial;

class CMesh : public IMesh, public IMeshAnimation, public RefCounted {
 public:
  CMesh() = default;
  ~CMesh() override;

  // IMesh
  bool QueryInterface(int id, void** out) override;
  bool Advance(float dt) override;
  bool Render(const Matrix4* world, bool outline, const Color* outlineColour) override;
  bool RenderGeometry(const Matrix4* world) override;
  void NoOp() override {}
  void SetUnlit(bool unlit) override;
  void SetHighlight(Color colour) override;
  void ClearHighlight() override;
  bool GetBoundingSphere(BoundingSphere* out) override;
  bool GetMaterial(uint16_t index, IMaterial** out) override;
  bool Clone(IMesh** out) override;
  bool GetEffectPoint(int index, Vector3* position, Matrix4* transform) override;

  // IMeshAnimation
  bool LoadAnimation(const char* file, uint16_t index, float duration, int unused, bool loop) override;
  bool LoadAnimationBinary(const char* file, uint16_t index, float duration, int unused, bool loop) override;
  bool PlayAnimation(uint16_t index, int unused) override;

  int32_t GetRefCount() override { return RefCounted::GetRefCount(); }
  int32_t AddRef() override { return RefCounted::AddRef(); }
  int32_t Release() override { return RefCounted::Release(); }

  // The readers (a failed load leaves a half-built model for the caller to delete).
  bool LoadBinary(const char* path);
  // The rest of a text model after its first line.
  bool LoadText(std::istream& in, bool keyframes);

  // Playback state, for tests and tools.
  uint32_t GetCurrentFrame() const { return m_currentFrame; }
  uint32_t GetCurrentAnimation() const { return m_currentAnimation; }
  uint32_t GetNextFrame() const { return m_nextFrame; }
  uint32_t GetNextAnimation() const { return m_nextAnimation; }
  float GetFraction() const { return m_fraction; }
  void SetFraction(float fraction) { m_fraction = fraction; }
  uint32_t GetMaterialCount() const { return m_materialCount; }
  const std::vector<CMeshObject*>& GetObjects() const { return m_objects; }
  const std::vector<IMaterial*>& GetMaterials() const { return m_materials; }
  const std::vector<MeshAnimation*>& GetAnimations() const { return m_animations; }

 private:
  // Pose of object i between the current and the next frame (identity without animation).
  Matrix4 Pose(size_t object);
  const MeshKeyframe* Keyframe(uint32_t animation, uint32_t frame, size_t object) const;
  void ComputeWorlds(const Matrix4* world, std::vector<Matrix4>* out);
  void DrawObjects(const std::vector<Matrix4>& worlds, bool setMaterials);
  // One whole frame step; sets *passed when the end of the animation was passed.
  void StepFrame(bool* passed);
  // The material entry of a texture name (null for MATERIAL_NOTEXTUREFILE).
  bool AddMaterialEntry(const std::string& textureName);
  // Whether an animation file's counts fit this model.
  bool FitsModel(uint32_t objects, uint32_t materials) const;
  bool SlotFree(uint16_t index) const;
  // Puts a read animation into its slot, growing the table when needed.
  void StoreAnimation(MeshAnimation* animation, uint16_t index);

  uint32_t m_materialCount = 0;
  BoundingSphere m_sphere;
  uint32_t m_currentFrame = 0;
  uint32_t m_currentAnimation = 0;
  uint32_t m_nextFrame = 0;
  uint32_t m_nextAnimation = 0;
  float m_fraction = 0.0f;
  std::vector<CMeshObject*> m_objects;
  std::vector<IMaterial*> m_materials;
  std::vector<MeshAnimation*> m_animations;
};
