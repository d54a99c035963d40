/*
 * Animates a piece between two board spots and switches its look to match what it stands for.
 * StartMove empties the old spot and sets the target; from then on each Update advances the clock
 * and places the piece on its arc, until the time is up and StandOn fills the target spot. The
 * arrival is then queued as an event, and the look is taken from the engine or, in the reserve,
 * from the base type. The models and textures come from two static registries, which must be
 * filled before Init.
 */
#include "client/Piece.h"

#include <algorithm>
#include <cstdint>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/IMesh.h"
#include "client/BoardSpot.h"
#include "client/ClientEventQueue.h"
#include "client/IPieceHost.h"
#include "core/CError.h"
#include "rules/CMessage.h"
#include "rules/RulesEngine.h"

std::map<int32_t, std::string> CPiece::PieceModels;
std::map<int32_t, std::string> CPiece::PieceTextures;

namespace {

// Lift of a move: it rises for the ramp time, holds, and comes down for the ramp time.
struct Arc {
  float rampLimit;
  float height;
};
constexpr Arc kStepArc = {0.5f, 1.5f};
constexpr Arc kCapturedArc = {2.5f, 2.5f};

}  // namespace

CPiece::CPiece(int32_t index) : m_index(index) {}

void CPiece::RegisterPieceType(int32_t type, const char* model) { PieceModels[type] = model ? model : ""; }

void CPiece::RegisterPieceTexture(int32_t type, const char* texture) { PieceTextures[type] = texture ? texture : ""; }

void CPiece::ClearRegistry() {
  PieceModels.clear();
  PieceTextures.clear();
}

bool CPiece::Init(int32_t type, IPieceHost* host) {
  m_host = host;
  // Fetched once: a piece made while the host has no engine keeps null, and its look then stays
  // unchanged when it arrives on a square.
  m_engine = host ? host->GetRulesEngine() : nullptr;
  const bool ok = SetModelName(PieceModels[type].c_str());
  m_baseType = type;
  m_shownType = type;
  ApplyTypeTexture();
  ApplySpecular();
  return ok;
}

void CPiece::ApplySpecular() {
  IMaterial* material = nullptr;
  if (!m_host || !m_model || !m_model->GetMaterial(0, &material) || !material) return;
  const PieceSpecular& specular = m_host->GetPieceSpecular(SideOfType(m_baseType));
  MaterialColors colours;
  // Read first so that the material's other colours survive the write below.
  material->GetColors(&colours);
  colours.specular = specular.colour;
  colours.power = specular.power;
  material->SetColors(colours);
}

void CPiece::SetActingPieceType(int32_t type) {
  // PutInReserve calls this for each piece it takes, so a man that was never crowned costs no
  // reload.
  if (type == m_shownType) return;
  m_shownType = type;
  auto model = PieceModels.find(type);
  if (model == PieceModels.end())
    THROW_ERROR("Attempting to set acting piece type to %d.  There is no model specified for %d.", type, type);
  LoadModel(model->second.c_str());
  ApplyTypeTexture();
  // A crowned man shines as its side's men do.
  ApplySpecular();
}

void CPiece::ApplyTypeTexture() {
  const std::string& name = PieceTextures[m_shownType];
  if (name.empty() || !m_model) return;
  IGraphicsRenderer* renderer = GetRenderer();
  IMaterial* material = nullptr;
  if (!renderer || !m_model->GetMaterial(0, &material) || !material) return;
  ITexture* texture = nullptr;
  if (!renderer->LoadTexture(("Textures\\" + name).c_str(), &texture, false, Color(0xFFFFFFFF)) || !texture) return;
  // The model cache shares the model, so every piece that shows it gets this texture.
  material->SetTexture(0, texture);
  texture->Release();  // the material holds its own reference
  RenderState state = *material->GetRenderState();
  state.SetLightingMode(3);
  material->SetRenderState(state);
}

bool CPiece::StartMove(BoardSpot* from, BoardSpot* to, int32_t kind) {
  if (!from || !to) return false;
  m_moveKind = kind;
  m_from = from;
  m_to = to;
  m_elapsed = 0.0f;
  // An EC_DONEMOVE still queued from an earlier move carries the old number and no longer matches.
  ++m_moveNumber;
  const Vector3 way(to->position.x - from->position.x, to->position.y - from->position.y,
                    to->position.z - from->position.z);
  const float distance = way.Length();
  // Over a distance of 10 a step lasts 1.5 and a captured flight 2. A flight of distance 0 lasts 0
  // and ends at the next update, before anything divides by the duration.
  m_duration = kind == kStep ? 0.1f * distance + 0.5f : 0.2f * distance;
  from->piece = nullptr;
  return true;
}

void CPiece::StopMove() {
  m_from = nullptr;
  m_to = nullptr;
}

void CPiece::StandOn(BoardSpot* spot) {
  StopMove();
  spot->piece = this;
  SetPosition(&spot->position);
  SetRotation(Vector3());  // a captured piece may be caught mid-tumble
}

Vector3 CPiece::PathPoint(float f) const {
  const Vector3& a = m_from->position;
  const Vector3& b = m_to->position;
  return Vector3(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
}

void CPiece::Update(float dt) {
  CGameObject::Update(dt);
  if (!m_to) return;
  m_elapsed += dt;
  if (m_elapsed < m_duration) {
    UpdateMoveAnimation();
    return;
  }

  // StandOn clears m_to, so the target is kept here for the type lookup. Clearing it first also
  // lets MatchesDoneMove accept the event posted next.
  BoardSpot* to = m_to;
  StandOn(to);
  PostDoneMove();
  int32_t type = m_baseType;
  if (!to->IsReserve())
    type = m_engine ? m_engine->GetPieceAt(static_cast<int8_t>(to->row), static_cast<int8_t>(to->column)) : -1;
  // A man that reached the far row shows the king; a captured king goes back as a man.
  if (type != -1) SetActingPieceType(type);
}

void CPiece::UpdateMoveAnimation() {
  if (m_moveKind != kStep && m_moveKind != kCaptured) return;
  const Arc& arc = m_moveKind == kStep ? kStepArc : kCapturedArc;
  Vector3 p = PathPoint(m_elapsed / m_duration);
  // Half the duration is the most a ramp may take, or rise and fall would overlap. A step of 1.5
  // rises for 0.5, holds for 0.5 and falls for 0.5; a flight of 2 has ramps of 1 and no hold.
  const float ramp = std::min(0.5f * m_duration, arc.rampLimit);
  float t;
  if (m_elapsed > m_duration - ramp)
    t = (m_duration - m_elapsed) / ramp;
  else if (m_elapsed >= ramp)
    t = 1.0f;
  else
    t = m_elapsed / ramp;
  // Eases out towards the top: at t = 0.5 the lift is already 0.75 of the height, 1.125 for a
  // step.
  p.y += arc.height * (1.0f - (1.0f - t) * (1.0f - t));
  SetPosition(&p);

  if (m_moveKind == kCaptured) {
    // Whole turns about X, so the piece lands upright.
    const int halfTurns = 2 * static_cast<int>(3.0f * m_duration);
    // A duration of 2.5 gives int(7.5) = 7 whole turns, 14 half turns of Pi each, spread evenly
    // over the flight.
    m_rotation = Vector3(float(halfTurns) * Pi * m_elapsed / m_duration, 0.0f, 0.0f);
    m_dirty = 1;
  }
}

void CPiece::Render() {
  CGameObject::Render();
  if (!m_to || !m_host) return;
  CGameObject* shadow = m_host->GetShadowMarker();
  if (!shadow) return;
  // Before the first update of a move that takes no time the shadow stands at the start.
  const Vector3 under = PathPoint(m_duration > 0.0f ? m_elapsed / m_duration : 0.0f);
  // The straight path leaves out the arc's lift, so the gap between piece and shadow shows the
  // height.
  shadow->SetPosition(&under);
  shadow->Render();
}

void CPiece::PostDoneMove() {
  CMessage* event = new CMessage;
  event->SetType(EC_DONEMOVE);
  // MatchesDoneMove reads the two values back in this order.
  event->Write(&m_index, 4, TAG_INT).Write(&m_moveNumber, 4, TAG_INT);
  if (CClientEventQueue* queue = CClientEventQueue::GetInstance())
    queue->Post(event);
  else
    delete event;  // the process is ending
}

bool CPiece::MatchesDoneMove(CMessage* doneMove) {
  // A piece in flight matches nothing: its latest move has not ended, so the event must be from an
  // earlier one.
  if (!doneMove || doneMove->type != EC_DONEMOVE || m_to) return false;
  int32_t index = -1;
  int32_t move = -1;
  doneMove->Rewind().Read(&index, 4, TAG_INT).Read(&move, 4, TAG_INT);
  return index == m_index && move == m_moveNumber;
}
