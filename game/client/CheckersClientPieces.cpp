// The piece pool: 24 pieces made once per game, moving between the squares, the reserve spots
// beside the board and the moving-piece field.
#include "client/CheckersClient.h"
#include "client/Piece.h"
#include "rules/CMessage.h"

// Kings have no spots of their own: types 1 and 3 give 0, so the searches below find nothing for
// them.
int32_t CCheckersClient::ReserveSize(int32_t type) { return type == 0 || type == 2 ? kPiecesPerSide : 0; }

BoardSpot* CCheckersClient::FindFreeReserveSpot(int32_t type) {
  for (int32_t i = 0; i < ReserveSize(type); ++i)
    if (!m_reserve[type * 8 + i].piece) return &m_reserve[type * 8 + i];
  return nullptr;
}

// Going by the base type undoes a crowning. The square the piece stood on before still points to
// it; the caller clears that.
void CCheckersClient::PutInReserve(CPiece* piece) {
  const int32_t type = piece->GetBaseType();
  piece->SetActingPieceType(type);
  BoardSpot* spot = FindFreeReserveSpot(type);
  if (!spot) return;
  piece->StandOn(spot);
}

CPiece* CCheckersClient::TakeFromReserve(int32_t type) {
  for (int32_t i = ReserveSize(type) - 1; i >= 0; --i) {
    BoardSpot& spot = m_reserve[type * 8 + i];
    if (CPiece* piece = spot.piece) {
      spot.piece = nullptr;
      return piece;
    }
  }
  if (type == 0 || type == 2) return nullptr;
  // A king is a man in another look: code 3 takes a type 2 man and shows type 3, while its base
  // type stays 2.
  CPiece* man = TakeFromReserve(type == 1 ? 0 : 2);
  if (man) man->SetActingPieceType(type);
  return man;
}

void CCheckersClient::CreatePiece(int32_t type) {
  // The pool size before the push is the index, so type 0 men get even numbers and type 2 men odd
  // ones.
  std::unique_ptr<CPiece> piece(new CPiece(int32_t(m_pieces.size())));
  piece->Init(type, this);
  PutInReserve(piece.get());
  m_pieces.push_back(std::move(piece));
}

void CCheckersClient::CreatePieces() {
  for (int i = 0; i < kPiecesPerSide; ++i) {
    CreatePiece(0);
    CreatePiece(2);
  }
}

void CCheckersClient::SyncPieces() {
  // A piece in flight stands on no spot, since StartMove emptied the one it left; the loop over
  // the squares would miss it.
  if (m_moving) {
    // One that has arrived stands on its record already and goes back with the others below.
    if (m_moving->IsMoving()) {
      m_moving->StopMove();
      PutInReserve(m_moving);
    }
    m_moving = nullptr;
  }
  m_moveQueue.clear();
  // Every square is emptied before the first is filled, because the pieces set down below come
  // from the reserve alone.
  for (BoardSpot& square : m_squares) {
    if (!square.piece) continue;
    PutInReserve(square.piece);
    square.piece = nullptr;
  }
  for (int8_t row = 0; row < 8; ++row) {
    for (int8_t column = 0; column < 8; ++column) {
      const int32_t code = m_engine ? m_engine->GetPieceAt(row, column) : -1;
      if (code == -1) continue;
      BoardSpot& square = m_squares[row * 8 + column];
      if (CPiece* piece = TakeFromReserve(code)) piece->StandOn(&square);
    }
  }
  ResetSelection();
}

void CCheckersClient::ResetSelection() {
  m_inputState = INPUT_WAITING;
  m_continuing.count = 0;
  m_final.count = 0;
  HideMarker(MARKER_OK);
  HideMarker(MARKER_BAD);
  HideMarker(MARKER_SELECTED);
}
