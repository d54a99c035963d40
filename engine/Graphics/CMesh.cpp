/*
 * Plays, draws, recolours and clones one model. Advance turns elapsed time into m_fraction and
 * whole steps of a current/next frame pair; ComputeWorlds has Pose blend that pair into a matrix
 * per sub-mesh, and both render paths pass the matrices to DrawObjects. PlayAnimation changes just
 * the next side of the pair, so a new animation blends in from the frame being shown. The mesh
 * owns its objects and animations and holds a reference on each material.
 */
#include "Graphics/CMesh.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Graphics/CMeshObject.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ITexture.h"

namespace {

constexpr uint32_t kLitSmooth = 3;
constexpr uint32_t kUnlitSmooth = 1;

// Edits a copy of the render state and stores it back, so the material's other settings survive.
void SetLightingMode(IMaterial* material, uint32_t mode) {
  RenderState state(*material->GetRenderState());
  state.SetLightingMode(mode);
  material->SetRenderState(state);
}

}  // namespace

CMesh::~CMesh() {
  for (CMeshObject* object : m_objects) {
    // Drops the object's buffer references but does not free the object itself, hence the delete.
    object->Release();
    delete object;
  }
  for (IMaterial* material : m_materials)
    if (material) material->Release();
  for (MeshAnimation* animation : m_animations) delete animation;
}

// Id 1 succeeds once the animation table has entries; no reference is added for the caller. With
// several base classes the IMeshAnimation part can lie at another address than the CMesh, so the
// void pointer must be read back as IMeshAnimation*.
bool CMesh::QueryInterface(int id, void** out) {
  if (id == 1 && !m_animations.empty()) {
    if (out) *out = static_cast<IMeshAnimation*>(this);
    return true;
  }
  if (out) *out = nullptr;
  return false;
}

// Returns null for an empty slot or an index out of range, so Pose can pass the playback state
// unchecked.
const MeshKeyframe* CMesh::Keyframe(uint32_t animation, uint32_t frame, size_t object) const {
  if (animation >= m_animations.size() || !m_animations[animation]) return nullptr;
  const MeshAnimation* a = m_animations[animation];
  if (frame >= a->frames.size() || object >= a->frames[frame].size()) return nullptr;
  return &a->frames[frame][object];
}

Matrix4 CMesh::Pose(size_t object) {
  Matrix4 pose;
  const MeshKeyframe* a = Keyframe(m_currentAnimation, m_currentFrame, object);
  const MeshKeyframe* b = Keyframe(m_nextAnimation, m_nextFrame, object);
  if (!a || !b) return pose;
  // NaN fails both comparisons, so it counts as out of range too.
  if (!(m_fraction >= 0.0f && m_fraction <= 1.0f)) m_fraction = 0.0f;
  const float f = m_fraction;
  Quaternion q;
  q.Slerp(&a->rotation, &b->rotation, f);
  const float magnitude = q.Magnitude();
  // A zero quaternion has no direction to normalise, and dividing by its length would spread NaN
  // through the matrix.
  if (magnitude > 0.0f) q = Quaternion(q.x / magnitude, q.y / magnitude, q.z / magnitude, q.w / magnitude);
  q.ToMatrix(&pose);
  // Translation is blended linearly: at f = 0.25, 4 and 8 give 4 * 0.75 + 8 * 0.25 = 5.
  pose.SetRow(3, Vector3(a->translation.x * (1.0f - f) + b->translation.x * f,
                         a->translation.y * (1.0f - f) + b->translation.y * f,
                         a->translation.z * (1.0f - f) + b->translation.z * f));
  pose.m[3][3] = 1.0f;
  return pose;
}

// With 4 frames, the step that makes frame 3 current already sets *passed; the next frame is then
// 0 when looping and stays 3 otherwise. *passed is not cleared here, so the caller starts it at
// false.
void CMesh::StepFrame(bool* passed) {
  m_currentFrame = m_nextFrame;
  m_currentAnimation = m_nextAnimation;
  m_nextFrame = m_currentFrame + 1;
  const MeshAnimation* a = m_currentAnimation < m_animations.size() ? m_animations[m_currentAnimation] : nullptr;
  if (!a || a->frames.empty() || m_nextFrame >= a->frames.size()) {
    *passed = true;
    m_nextFrame = (a && a->loop) ? 0 : m_currentFrame;
  }
}

bool CMesh::Advance(float dt) {
  if (m_animations.empty() || m_currentAnimation >= m_animations.size() || !m_animations[m_currentAnimation])
    return false;
  const MeshAnimation* current = m_animations[m_currentAnimation];
  // This equals dt * 25. With secondsPerFrame at 0.1, a dt of 0.004 gives a step of 0.1 and so
  // moves the fraction by about one whole frame.
  const float step = float(double(dt) * 0.25 * 100.0);
  m_fraction += step / current->secondsPerFrame;
  if (!(m_fraction >= 1.0f)) return false;  // also NaN: the next draw resets it

  // Whole frames to step. Past the first step the animation is fixed, so a long run repeats:
  // only its last cycle (and one full one, to see the end passed) needs walking.
  double whole = std::floor(double(m_fraction));
  m_fraction = std::isfinite(m_fraction) ? float(double(m_fraction) - whole) : 0.0f;
  if (!(whole <= 1e9)) whole = 1e9;  // an endless step still ends
  bool passed = false;
  // The first step stands apart because it may switch to the animation chosen by PlayAnimation;
  // the cycle length must be read after it.
  StepFrame(&passed);
  double remaining = whole - 1.0;
  const MeshAnimation* a = m_currentAnimation < m_animations.size() ? m_animations[m_currentAnimation] : nullptr;
  const double cycle = a && !a->frames.empty() ? double(a->frames.size()) : 1.0;
  // With 10 frames and 24 steps left, 10 + 4 = 14 steps end on the same frame. The loop thus stays
  // below two cycles however large dt was.
  if (remaining > cycle) remaining = cycle + std::fmod(remaining, cycle);
  for (uint32_t i = 0; i < uint32_t(remaining); ++i) StepFrame(&passed);
  return passed;
}

// Leaves the current frame and m_fraction alone; the new animation becomes current at the next
// whole step in Advance. An empty slot is refused and playback goes on unchanged.
bool CMesh::PlayAnimation(uint16_t index, int) {
  if (index >= m_animations.size() || !m_animations[index]) return false;
  m_nextAnimation = index;
  m_nextFrame = 0;
  return true;
}

void CMesh::ComputeWorlds(const Matrix4* world, std::vector<Matrix4>* out) {
  const Matrix4 base = world ? *world : Matrix4();
  out->resize(m_objects.size());
  // Translation sits in row 3, so the left factor applies first: the object is posed within the
  // model, then the model is placed in the world.
  for (size_t i = 0; i < m_objects.size(); ++i) (*out)[i] = m_animations.empty() ? base : Pose(i) * base;
}

void CMesh::DrawObjects(const std::vector<Matrix4>& worlds, bool setMaterials) {
  IGraphicsRenderer* renderer = GetRenderer();
  // Materials form the outer loop, so each is set once per pass and not once per object. Null
  // entries are passed on too, which keeps m equal to the material number used by the faces.
  for (uint32_t m = 0; m < m_materials.size(); ++m) {
    if (setMaterials) renderer->SetMaterial(m_materials[m]);
    for (size_t i = 0; i < m_objects.size(); ++i) {
      renderer->SetWorldMatrix(worlds[i]);
      m_objects[i]->Draw(m, false);
    }
  }
}

bool CMesh::Render(const Matrix4* world, bool outline, const Color* outlineColour) {
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  std::vector<Matrix4> worlds;
  ComputeWorlds(world, &worlds);

  if (outline) {
    // The shell must not write depth: it lies outside the model and would otherwise hide the model
    // drawn after it.
    renderer->SetWriteEnable(WRITE_DEPTH, false);
    renderer->SetTestEnable(TEST_DEPTH, true);
    IMaterial* shellMaterial = nullptr;
    // If no material can be made, the outline is skipped and the model is still drawn.
    if (renderer->CreateMaterial(&shellMaterial, nullptr) && shellMaterial) {
      MaterialColors colours;
      shellMaterial->GetColors(&colours);
      if (outlineColour) colours.diffuse = *outlineColour;
      shellMaterial->SetColors(colours);
      RenderState state(*shellMaterial->GetRenderState());
      state.SetDoubleSided(true);
      shellMaterial->SetRenderState(state);
      renderer->SetMaterial(shellMaterial);
      for (uint32_t m = 0; m < m_materials.size(); ++m) {
        for (size_t i = 0; i < m_objects.size(); ++i) {
          renderer->SetWorldMatrix(worlds[i]);
          m_objects[i]->Draw(m, true);
        }
      }
      renderer->SetMaterial(nullptr);
      shellMaterial->Release();
    }
    renderer->SetWriteEnable(WRITE_DEPTH, true);
    renderer->SetTestEnable(TEST_DEPTH, true);
  }

  // Drawn over the shell, so the shell's colour remains visible just where it sticks out past the
  // model.
  DrawObjects(worlds, true);
  return true;
}

// Sets no material, so the geometry is drawn with whatever the caller has set on the renderer.
bool CMesh::RenderGeometry(const Matrix4* world) {
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  std::vector<Matrix4> worlds;
  ComputeWorlds(world, &worlds);
  DrawObjects(worlds, false);
  return true;
}

void CMesh::SetUnlit(bool unlit) {
  for (IMaterial* material : m_materials)
    if (material) SetLightingMode(material, unlit ? kUnlitSmooth : kLitSmooth);
}

// Changes the mesh's own materials, so every holder of a model shared through the cache sees it. A
// Clone has separate materials.
void CMesh::SetHighlight(Color colour) {
  for (IMaterial* material : m_materials) {
    if (!material) continue;
    MaterialColors colours;
    material->GetColors(&colours);
    colours.colourFromFactor = true;
    colours.diffuse = colour;
    material->SetColors(colours);
    SetLightingMode(material, kUnlitSmooth);
  }
}

// Switches to lit mode whatever the mode was before SetHighlight, so it also ends an earlier
// SetUnlit(true).
void CMesh::ClearHighlight() {
  for (IMaterial* material : m_materials) {
    if (!material) continue;
    MaterialColors colours;
    material->GetColors(&colours);
    colours.colourFromFactor = false;
    material->SetColors(colours);
    SetLightingMode(material, kLitSmooth);
  }
}

// The sphere comes from loading or cloning; neither playback nor a world matrix alters it.
bool CMesh::GetBoundingSphere(BoundingSphere* out) {
  if (out) *out = m_sphere;
  return true;
}

// No reference is added for the caller. True can come with a null material, for an entry without a
// texture.
bool CMesh::GetMaterial(uint16_t index, IMaterial** out) {
  if (index < m_materials.size()) {
    if (out) *out = m_materials[index];
    return true;
  }
  if (out) *out = nullptr;
  return false;
}

bool CMesh::Clone(IMesh** out) {
  if (!out) return false;
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  // Until release() the pointer owns the clone, so an early return destroys the part already built
  // and leaves *out alone.
  std::unique_ptr<CMesh> clone(new CMesh);
  clone->m_sphere = m_sphere;
  clone->m_materialCount = m_materialCount;
  for (const MeshAnimation* animation : m_animations)
    clone->m_animations.push_back(animation ? new MeshAnimation(*animation) : nullptr);
  for (IMaterial* source : m_materials) {
    IMaterial* material = nullptr;
    if (source) {
      if (!renderer->CreateMaterial(&material, nullptr) || !material) return false;
      material->SetTexture(0, source->GetTexture(0));
      material->SetRenderState(*source->GetRenderState());
    }
    // Null entries are copied as well, or the later material numbers would shift.
    clone->m_materials.push_back(material);
  }
  for (const CMeshObject* object : m_objects) {
    CMeshObject* copy = new CMeshObject;
    // The copy shares the vertex and index buffers by reference; no geometry is duplicated.
    object->CopyFrom(copy);
    clone->m_objects.push_back(copy);
  }
  clone->AddRef();
  *out = clone.release();
  return true;
}

// Finds the first object whose name starts with "effect_" and the wanted number; "effect_3"
// answers index 3. The results are in model space at the current pose, so the caller must still
// apply the world matrix.
bool CMesh::GetEffectPoint(int index, Vector3* position, Matrix4* transform) {
  for (size_t i = 0; i < m_objects.size(); ++i) {
    const std::string& name = m_objects[i]->GetName();
    int number;
    if (name.find("effect") == std::string::npos || std::sscanf(name.c_str(), "effect_%d", &number) != 1 ||
        number != index)
      continue;
    const Matrix4 pose = Pose(i);
    BoundingSphere sphere;
    m_objects[i]->GetBoundingSphere(&sphere);
    if (transform) *transform = pose;
    if (position) TransformPoint(position, &sphere.centre, &pose);
    return true;
  }
  return false;
}
