// The scene: what the scene scripts build, and its drawing in the frame.
#include <cmath>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/ILight.h"
#include "client/CheckersClient.h"
#include "client/GameObject.h"
#include "client/GroundPlane.h"
#include "client/Piece.h"
#include "client/SkyDome.h"
#include "records/GameSettings.h"

namespace {

// Opaque white: the specular colour of the directional, point and spot lights.
const Color kWhite(0xFFFFFFFF);

bool OnBoard(int32_t row, int32_t column) { return row >= 0 && row < 8 && column >= 0 && column < 8; }

}  // namespace

// Squares lie row by row, so row 2, column 3 goes to index 19. Coordinates off the board are
// refused before the array is touched.
bool CCheckersClient::DefineSquare(int32_t row, int32_t column, const Vector3& position, float halfSize) {
  if (!OnBoard(row, column)) return false;
  BoardSpot& square = m_squares[row * 8 + column];
  square.position = position;
  square.halfSize = halfSize;
  square.row = uint16_t(row);
  square.column = uint16_t(column);
  return true;
}

// Spots exist for types 0 and 2 only, since ReserveSize is 0 for the others and every index then
// fails the range check. Type 2, index 5 goes to record 21.
bool CCheckersClient::DefineCaptureSpot(int32_t type, int32_t index, const Vector3& position) {
  if (index < 0 || index >= ReserveSize(type)) return false;
  BoardSpot& spot = m_reserve[type * 8 + index];
  spot.position = position;
  spot.halfSize = 0.0f;
  // The reserve mark replaces a board coordinate; CPiece::Update asks IsReserve before it looks
  // its target up in the engine.
  spot.row = spot.column = BoardSpot::kReserve;
  return true;
}

void CCheckersClient::AddEnvironmentObject(const char* model, const Vector3& position, const Vector3& rotation) {
  std::unique_ptr<CGameObject> object(new CGameObject);
  object->SetModelName(model);
  object->SetPosition(&position);
  object->SetRotation(rotation);
  m_sceneObjects.push_back(std::move(object));
}

void CCheckersClient::AddLight(Vector3 direction, const Color& colour) {
  const float length = direction.Length();
  // Scales the direction to length 1, so (0, -2, 0) becomes (0, -1, 0). A length of 1e-6 or less
  // skips the division, which would otherwise divide by zero or blow up rounding errors.
  direction = length > 1e-6f ? Vector3(direction.x / length, direction.y / length, direction.z / length) : Vector3();
  ILightDirectional* light = nullptr;
  // A light that cannot be made is left out, so m_lights gets no null pointer and Render can pass
  // each entry on unchecked.
  if (!GetRenderer()->CreateDirectionalLight(&light) || !light) return;
  light->SetDirection(direction);
  light->SetColor(colour);
  light->SetSpecular(kWhite);
  m_lights.push_back(light);
}

void CCheckersClient::AddLight(const Vector3& position, const Color& colour, float range) {
  ILightPoint* light = nullptr;
  if (!GetRenderer()->CreatePointLight(&light) || !light) return;
  light->SetColor(colour);
  // White like the other lights: a magenta highlight would tint every piece the light reaches.
  light->SetSpecular(kWhite);
  light->SetRange(range);
  light->SetPosition(position);
  m_lights.push_back(light);
}

// The direction and both cone values go to the light unchanged.
void CCheckersClient::AddLight(const Vector3& position, const Vector3& direction, const Color& colour, float range,
                               float innerCone, float outerCone) {
  ILightSpot* light = nullptr;
  if (!GetRenderer()->CreateSpotLight(&light) || !light) return;
  light->SetColor(colour);
  light->SetSpecular(kWhite);
  light->SetRange(range);
  light->SetPosition(position);
  light->SetDirection(direction);
  light->SetInnerCone(innerCone);
  light->SetOuterCone(outerCone);
  m_lights.push_back(light);
}

void CCheckersClient::AddLight(const Color& ambient) {
  ILightAmbient* light = nullptr;
  if (!GetRenderer()->CreateAmbientLight(&light) || !light) return;
  light->SetColor(ambient);
  m_lights.push_back(light);
}

// The new object replaces the old one before its model loads, so a failed load leaves a marker
// that draws nothing rather than the previous one.
bool CCheckersClient::SetSelectionMarker(Marker marker, const char* model) {
  if (marker < 0 || marker >= MARKER_COUNT) return false;
  m_markers[marker].reset(new CGameObject);
  return m_markers[marker]->SetModelName(model);
}

bool CCheckersClient::CreateSkyDome(bool cap, const char* texture, float radius, const Vector3* centre,
                                    const Color* apexColour, const Color* ringColour, int32_t segments) {
  m_skyDome.reset(new CSkyDome);
  return m_skyDome->Create(cap, texture, radius, centre, apexColour, ringColour, segments);
}

// A failed Create leaves a plane without a buffer, whose Render draws nothing.
bool CCheckersClient::CreateGroundPlane(const Vector3* centre, const char* texture, float radius, const Color* colour) {
  m_groundPlane.reset(new CGroundPlane);
  return m_groundPlane->Create(centre, texture, radius, colour);
}

// Only stores the values. A piece fetches its side's specular in CPiece::ApplySpecular, at Init
// and when its shown type changes, so pieces made earlier do not pick up a change at once.
bool CCheckersClient::SetPieceSpecular(int32_t side, const Color& colour, float power) {
  if (side != 0 && side != 1) return false;
  m_specular[side].colour = colour;
  m_specular[side].power = power;
  return true;
}

// Draws the backdrop first, then objects, pieces and markers. The sky dome and ground plane are
// drawn before this frame's lights are handed to the renderer.
void CCheckersClient::Render() {
  if (m_skyDome) m_skyDome->Render();
  if (m_groundPlane) m_groundPlane->Render();
  if (!m_lights.empty()) {
    IGraphicsRenderer* renderer = GetRenderer();
    for (ILight* light : m_lights) renderer->AddLight(light);
  }
  for (auto& object : m_sceneObjects) object->Render();
  for (BoardSpot& square : m_squares)
    if (square.piece) square.piece->Render();
  for (int32_t type = 0; type < kReserveRecordCount / 8; ++type)
    for (int32_t i = ReserveSize(type) - 1; i >= 0; --i)
      if (CPiece* piece = m_reserve[type * 8 + i].piece) piece->Render();
  // An arrived piece already stands on its record until its EC_DONEMOVE is dispatched.
  if (m_moving && m_moving->IsMoving()) m_moving->Render();

  const bool showLegal = m_settings && m_settings->m_showLegal;
  const struct {
    Marker marker;
    // A reference, so the table reads the current target sets without copying them.
    const TargetSet& targets;
  } legal[] = {{MARKER_LEGAL1, m_continuing}, {MARKER_LEGAL2, m_final}};
  for (const auto& kind : legal) {
    CGameObject* object = m_markers[kind.marker].get();
    if (!object || !showLegal) continue;
    // One marker object serves every target of its kind: it is moved and drawn once per position,
    // so the position it keeps between frames has no meaning.
    for (int i = 0; i < kind.targets.count; ++i) {
      object->SetPosition(&kind.targets.positions[i]);
      object->Render();
    }
  }
  for (Marker marker : {MARKER_OK, MARKER_BAD, MARKER_SELECTED}) {
    CGameObject* object = m_markers[marker].get();
    if (!object || !m_places[marker].shown) continue;
    object->SetPosition(&m_places[marker].position);
    object->Render();
  }
}
