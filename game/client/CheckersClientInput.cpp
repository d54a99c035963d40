// The frame step, the turns and the input state machine of the person at this machine: hover
// shows whether a square can be chosen, a press picks up a piece that can move, a second press
// (or the release of a drag) on a target makes the move, and a capture that must go on keeps the
// same piece until its last jump.
#include <cfloat>

#include "Graphics/ICamera.h"
#include "V9GUI/BaseGame.h"
#include "client/CheckersClient.h"
#include "client/IClientHost.h"
#include "client/Piece.h"
#include "players/Player.h"
#include "records/GameSettings.h"

bool CCheckersClient::TargetSet::Contains(uint8_t square) const {
  for (int i = 0; i < count; ++i)
    if (squares[i] == square) return true;
  return false;
}

void CCheckersClient::TargetSet::Add(uint8_t square, const Vector3& position) {
  if (count >= kCapacity) return;
  squares[count] = square;
  positions[count] = position;
  ++count;
}

void CCheckersClient::Update(float dt) {
  Busy busy(this);
  DispatchEvents();
  if (m_discarded) return;
  PollNetwork();
  if (m_discarded) return;
  CBaseGame* game = CBaseGame::GetInstance();
  m_mouseOverGUI = game && game->IsMouseOverGUI() ? 1 : 0;
  if (!m_gameOver) {
    switch (m_inputState) {
      case INPUT_WAITING: StartTurn(); break;
      case INPUT_CHOOSING_PIECE: ChoosePiece(); break;
      case INPUT_HOLDING_PIECE: HoldPiece(); break;
      case INPUT_CHOOSING_TARGET: ChooseTarget(); break;
      case INPUT_NEXT_CAPTURE: ChooseNextCapture(); break;
      default: break;
    }
  }
  UpdateCamera();
  if (m_moving) m_moving->Update(dt);
  if (!m_firstFrameDone) FirstFrame();
}

void CCheckersClient::UpdateCamera() { m_host->UpdateCamera(); }

void CCheckersClient::FirstFrame() {
  for (auto& player : m_players)
    if (player) player->score = 0.0f;
  if (m_settings && m_players[0] && m_players[1]) {
    if (m_players[0]->type == CPlayer::kPerson) m_players[0]->SetName(m_settings->GetPlayerName());
    if (m_players[1]->type == CPlayer::kPerson) {
      const bool hotSeat = m_players[0]->type == CPlayer::kPerson;
      m_players[1]->SetName(hotSeat ? m_settings->GetHotseatName() : m_settings->GetPlayerName());
    } else if (m_players[1]->type == CPlayer::kComputer && m_engine) {
      m_engine->SetLevel(uint32_t(m_settings->m_diffLevel[1]));
    }
  }
  m_firstFrameDone = 1;
}

void CCheckersClient::StartTurn() {
  // Nobody plays a network game before both sides know its seats.
  if (!m_engine || m_engine->IsThinking() || m_moving || IsAwaitingPeer()) return;
  CPlayer* player = GetPlayer(int(m_engine->GetSideToMove()));
  if (!player) return;
  // The network peer's moves arrive as messages; a seat of type 0 waits for the network set-up.
  if (player->type == CPlayer::kComputer)
    player->TakeTurn();
  else if (player->type == CPlayer::kPerson)
    BeginHumanTurn();
}

void CCheckersClient::BeginHumanTurn() {
  m_inputState = INPUT_CHOOSING_PIECE;
  m_hover = kNoSquare;
}

void CCheckersClient::ChoosePiece() {
  const uint8_t old = m_hover;
  PickSquare();
  if (m_hover != old) {
    SetLegalTargets(m_hover == kNoSquare ? nullptr : m_engine->GetLegalMoves(int8_t(m_hover)));
    HideMarker(MARKER_OK);
    HideMarker(MARKER_BAD);
    if (m_hover != kNoSquare) ShowMarker(m_continuing.count || m_final.count ? MARKER_OK : MARKER_BAD, m_hover);
  }
  if (LeftButtonDown() && (m_continuing.count || m_final.count)) SelectPiece();
}

void CCheckersClient::SelectPiece() {
  m_selected = m_hover;
  HideMarker(MARKER_OK);
  HideMarker(MARKER_BAD);
  m_inputState = INPUT_HOLDING_PIECE;
  ShowMarker(MARKER_SELECTED, m_selected);
}

void CCheckersClient::HoldPiece() {
  UpdateHover();
  if (LeftButtonDown()) return;
  if (m_hover == m_selected)
    ReleaseOnPiece();
  else
    TryMove();  // a drag released over another square, or off the board
}

void CCheckersClient::ReleaseOnPiece() { m_inputState = INPUT_CHOOSING_TARGET; }

void CCheckersClient::ChooseTarget() {
  UpdateHover();
  if (LeftButtonDown()) TryMove();
}

void CCheckersClient::ChooseNextCapture() {
  UpdateHover();
  // The capture has to go on: presses anywhere else are ignored.
  if (LeftButtonDown() && (m_continuing.Contains(m_hover) || m_final.Contains(m_hover))) TryMove();
}

void CCheckersClient::UpdateHover() {
  const uint8_t old = m_hover;
  PickSquare();
  if (m_hover == old) return;
  HideMarker(MARKER_OK);
  HideMarker(MARKER_BAD);
  if (m_hover == m_selected || m_hover == kNoSquare) return;
  ShowMarker(m_continuing.Contains(m_hover) || m_final.Contains(m_hover) ? MARKER_OK : MARKER_BAD, m_hover);
}

void CCheckersClient::TryMove() {
  m_continuing.count = 0;
  m_final.count = 0;
  HideMarker(MARKER_OK);
  HideMarker(MARKER_BAD);
  HideMarker(MARKER_SELECTED);
  CPlayer* player = GetPlayer(int(m_engine->GetSideToMove()));
  bool accepted = false;
  MoveTargetList* next = player ? player->MakeMove(int8_t(m_selected), int8_t(m_hover), &accepted) : nullptr;
  if (next) {
    SetLegalTargets(next);
    ContinueCapture();
  } else {
    // The move is complete, or the engine refused it and the same person chooses again.
    ResetSelection();
  }
}

void CCheckersClient::ContinueCapture() {
  m_inputState = INPUT_NEXT_CAPTURE;
  m_selected = m_hover;
  ShowMarker(MARKER_SELECTED, m_selected);
}

void CCheckersClient::SetLegalTargets(MoveTargetList* list) {
  m_continuing.count = 0;
  m_final.count = 0;
  if (!list) return;
  for (const MoveTarget& target : *list)
    (target.final == 0 ? m_continuing : m_final).Add(target.square, GetSquarePosition(target.square));
  delete list;
}

Vector3 CCheckersClient::GetSquarePosition(uint8_t square) {
  int8_t row = 0, column = 0;
  m_engine->UnpackSquare(int8_t(square), row, column);
  const int index = row * 8 + column;
  return index >= 0 && index < kSquareCount ? m_squares[index].position : Vector3();
}

void CCheckersClient::ShowMarker(Marker marker, uint8_t square) {
  m_places[marker].position = GetSquarePosition(square);
  m_places[marker].shown = 1;
}

bool CCheckersClient::LeftButtonDown() const {
  int x = 0, y = 0;
  uint32_t buttons = 0;
  CBaseGame::QueryInputState(&x, &y, &buttons);
  return (buttons & 1) != 0;
}

void CCheckersClient::PickSquare() {
  m_hover = kNoSquare;
  if (m_mouseOverGUI) return;
  ICamera* camera = m_host->GetViewCamera();
  int x = 0, y = 0;
  uint32_t buttons = 0;
  CBaseGame::QueryInputState(&x, &y, &buttons);
  Ray ray;
  if (!camera || !camera->Pick(float(x), float(y), &ray)) return;
  // The highest square the ray meets wins; of equal ones the first in row-major order.
  float best = -FLT_MAX;
  for (int8_t row = 0; row < 8; ++row) {
    for (int8_t column = 0; column < 8; ++column) {
      const BoardSpot& square = m_squares[row * 8 + column];
      const Vector3& p = square.position;
      const float h = square.halfSize;
      if (!(p.y > best) || ray.direction.y == 0.0f) continue;
      const float t = (p.y - ray.origin.y) / ray.direction.y;
      const float hx = ray.direction.x * t + ray.origin.x;
      const float hz = ray.direction.z * t + ray.origin.z;
      if (p.x - h <= hx && hx < p.x + h && p.z - h <= hz && hz < p.z + h) {
        best = p.y;
        m_hover = uint8_t(m_engine->PackSquare(row, column));
      }
    }
  }
}
