/*
 * Keeps a model's placement and draws it. Changes of position and rotation only set a dirty flag;
 * the next Update, Render or AddEffect builds the world matrix from them and clears it. Update
 * then moves the attached particle effects along with the object, and Render draws the model first
 * and its effects after it. The object holds one reference on its model and keeps its effects
 * until the destructor passes them on.
 */
#include "client/GameObject.h"

#include <memory>
#include <string>

#include "Graphics/CMeshManager.h"
#include "Graphics/IMesh.h"
#include "config/ParticleSystem.h"

namespace {

// The world matrix without its translation: how an effect's emitter is turned.
Matrix4 RotationOnly(Matrix4 m) {
  m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
  m.m[3][3] = 1.0f;
  return m;
}

}  // namespace

CGameObject::~CGameObject() {
  if (m_model) m_model->Release();
  for (auto& effect : m_effects) AddParticleInstance(effect.second, 0, Matrix4());
  m_effects.clear();
}

Vector3* CGameObject::GetPosition(Vector3* out) {
  *out = m_position;
  return out;
}

Vector3* CGameObject::GetRotation(Vector3* out) {
  *out = m_rotation;
  return out;
}

void CGameObject::GetOutlineColour(Color* out) { *out = m_outlineColour; }

void CGameObject::SetPosition(const Vector3* position) {
  m_position = *position;
  m_dirty = 1;
}

void CGameObject::SetRotation(const Vector3& rotation) {
  m_rotation = rotation;
  m_dirty = 1;
}

void CGameObject::SetHighlight(Color colour) {
  m_highlight = 1;
  m_highlightColour = colour;
}

void CGameObject::UpdateBounds() { m_bounds.centre = m_position.Add(m_centreOffset); }

bool CGameObject::SetModelName(const char* name) { return name != nullptr && LoadModel(name); }

bool CGameObject::LoadModel(const char* name) {
  // The old reference goes back first and the pointer is cleared, so a failed load leaves no
  // model, which Render treats as nothing to draw.
  if (m_model) {
    m_model->Release();
    m_model = nullptr;
  }
  const std::string path = std::string("Models\\") + name;
  CMeshManager::GetInstance()->LoadMesh(path.c_str(), &m_model, true);
  return m_model != nullptr;
}

void CGameObject::BuildWorldMatrix() {
  UpdateBounds();
  m_world.SetIdentity();
  MatrixRotationYawPitchRollReversed(m_rotation.y, m_rotation.x, m_rotation.z, &m_world);
  m_world.SetRow(3, m_position);
  m_world.m[3][3] = 1.0f;
  const float scale[3] = {m_scale.x, m_scale.y, m_scale.z};
  // Scaling the three upper rows applies the scale before the rotation: a scale.x of 2 doubles row
  // 0. Row 3, the position, stays unscaled.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) m_world.m[row][column] *= scale[row];
  m_dirty = 0;
}

void CGameObject::Update(float dt) {
  if (m_dirty) BuildWorldMatrix();
  for (auto& effect : m_effects) {
    CParticleSystem* system = effect.second;
    Matrix4 turn;
    if (effect.first == -1) {
      system->m_position = m_position;
      turn = RotationOnly(m_world);
    } else {
      Vector3 point;
      Matrix4 transform;
      if (m_model && m_model->GetEffectPoint(effect.first, &point, &transform)) {
        TransformPoint(&system->m_position, &point, &m_world);
        turn = m_world;
        // Takes the scale out of the axes, so it affects where the emitter sits but not its
        // turning matrix.
        turn.NormalizeRows();
        turn = RotationOnly(turn);
      }
    }
    system->Update(dt, turn);
  }
}

void CGameObject::Render() {
  if (!m_model || !m_visible) return;
  if (m_dirty) BuildWorldMatrix();
  // The cache shares the model between objects, so the highlight is taken off right after the
  // draw; left on, it would show on the others too.
  if (m_highlight) {
    m_model->SetHighlight(m_highlightColour);
    m_model->Render(&m_world, m_outline != 0, &m_outlineColour);
    m_model->ClearHighlight();
  } else {
    m_model->Render(&m_world, m_outline != 0, &m_outlineColour);
  }
  for (auto& effect : m_effects) effect.second->Render();
}

bool CGameObject::AddEffect(int32_t point, const char* effectName) {
  // The effect point is transformed by m_world below, so the matrix must be current.
  if (m_dirty) BuildWorldMatrix();
  if (effectName == nullptr || m_effects.count(point)) return false;
  // The emitter's destructor gives back what it holds; a script error passes through.
  std::unique_ptr<CParticleSystem> system(new CParticleSystem);
  if (!StartParticleSystem(effectName, system.get())) return false;
  if (point == -1) {
    system->m_position = m_position;
  } else {
    Vector3 at;
    Matrix4 transform;
    if (!m_model || !m_model->GetEffectPoint(point, &at, &transform)) return false;
    TransformPoint(&system->m_position, &at, &m_world);
  }
  // Ownership passes to m_effects only here; on the returns above the unique_ptr deletes the
  // system.
  m_effects[point] = system.release();
  return true;
}
