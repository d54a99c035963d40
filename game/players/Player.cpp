#include "players/Player.h"

#include "lua/LuaBridge.h"
#include "network/NetworkManager.h"
#include "records/Scores.h"
#include "rules/CMessage.h"

void CPlayer::Init(int newType, int side, CRulesEngine* engine) {
  type = newType;
  m_side = side;
  m_engine = engine;
}

MoveTargetList* CPlayer::MakeMove(int8_t from, int8_t to, bool* accepted) {
  if (accepted) *accepted = false;
  if (!HasTurn()) return nullptr;
  // The engine answers null for a refused step and for one that ended the turn alike; a step it
  // played always empties its from square, a refused one changes nothing.
  const bool occupied = m_engine->GetPieceAtSquare(from) != -1;
  MoveTargetList* further = m_engine->MakeMove(from, to);
  const bool played = further != nullptr || (occupied && m_engine->GetPieceAtSquare(from) == -1);
  if (accepted) *accepted = played;
  if (played && type == kPerson) ReportStep(from, to);
  return further;
}

void CPlayer::ReportStep(int8_t from, int8_t to) {
  CNetworkManager* network = CNetworkManager::GetInstance();
  if (network && network->GetState() == CNetworkManager::STATE_CONNECTED) {
    const uint16_t side = uint16_t(m_side);
    const int16_t from16 = from, to16 = to;
    CMessage* message = new CMessage;
    message->SetType(NET_MOVE);
    message->Write(&side, 2, TAG_INDEX).Write(&from16, 2, TAG_SQUARE).Write(&to16, 2, TAG_SQUARE);
    network->Send(message);
  }
  CScores* scores = GetScores();
  // A script may have set any float; the records take it truncated toward zero.
  if (scores && !m_name.empty()) scores->UpdateArcadeScore(m_name, LuaToInt32(score));
}

bool CPlayer::TakeTurn() { return HasTurn() && m_engine->StartComputerMove(); }

bool CPlayer::HasTurn() const { return m_engine && m_engine->GetSideToMove() == uint32_t(m_side); }
