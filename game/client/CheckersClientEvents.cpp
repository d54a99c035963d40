// The event dispatch: each engine event, network reaction and end of an animation in the order
// posted, turned into animations of the pieces and GUI events for the screens.
#include "V9GUI/BaseGame.h"
#include "client/CheckersClient.h"
#include "client/ClientEventQueue.h"
#include "client/Piece.h"
#include "network/NetworkManager.h"
#include "rules/CMessage.h"

namespace {

// GUI event codes of the game's events.
enum GameEventCode : int {
  GUI_MOVE = 101,  // id 0 on arrival, the mover's side when its animation starts
  GUI_GAMEOVER = 102,
  GUI_DRAW = 103,
  GUI_PLAYERJOINED = 108,
  GUI_WEAKMOVE = 109,
  GUI_CROWNED = 110,
  GUI_SIDECHANGED = 113,
  GUI_DRAWOFFERED = 114,
  GUI_DRAWACCEPTED = 115,
  GUI_DRAWDECLINED = 116,
  GUI_CONNECTIONLOST = 117,  // a network game lost its connection before its end
};

// Event types 8 to 11 are posted by nobody; the screens still hear them as codes 104 to 107.
constexpr uint32_t kFirstSpareEvent = 8;
constexpr uint32_t kValuedSpareEvent = 10;
constexpr uint32_t kLastSpareEvent = 11;
constexpr int kFirstSpareCode = 104;

// The event's tag-5 integer, 0 without one.
int32_t ValueOf(CMessage* event) {
  int32_t value = 0;
  event->Rewind().Read(&value, 4, TAG_INT);
  return value;
}

}  // namespace

void CCheckersClient::PostEvent(CMessage* event) {
  if (CClientEventQueue* queue = CClientEventQueue::GetInstance())
    queue->Post(event);
  else
    delete event;
}

void CCheckersClient::Fire(int code, int id) {
  if (CBaseGame* game = CBaseGame::GetInstance()) game->FireEvent(code, id, 0.0f, 0.0f, 0.0f, 0.0f);
}

void CCheckersClient::DispatchEvents() {
  CClientEventQueue* queue = CClientEventQueue::GetInstance();
  // A discarded client stops at once: what is left in the queue belongs to the next game.
  while (!m_discarded) {
    CMessage* event = queue->Take();
    if (!event) break;
    ProcessEvent(event);
  }
}

void CCheckersClient::ProcessEvent(CMessage* event) {
  std::unique_ptr<CMessage> owned(event);
  const uint32_t type = event->type;
  switch (type) {
    case EC_MOVE:
      Fire(GUI_MOVE, 0);
      if (m_discarded) break;
      m_moveQueue.push_back(std::move(owned));
      StartNextMove();
      break;
    case EC_DONEMOVE:
      // One that no longer matches the moving piece (the board was rebuilt since) is dropped.
      if (m_moving && m_moving->MatchesDoneMove(event)) {
        m_moving = nullptr;
        StartNextMove();
      }
      break;
    case EC_GAMEOVER:
      EnterGameOver();
      Fire(GUI_GAMEOVER, ValueOf(event));
      break;
    case EC_DRAW:
      EnterGameOver();
      Fire(GUI_DRAW, 0);
      break;
    case EC_PEERGAMEOVER: {
      int32_t sign = 0, ruleDraw = 0;
      event->Rewind().Read(&sign, 4, TAG_INT).Read(&ruleDraw, 4, TAG_INT);
      ProcessPeerGameOver(sign, ruleDraw != 0);
      break;
    }
    case EC_CONNECTIONLOST: ProcessConnectionLost(); break;
    case EC_DRAWOFFERED: Fire(GUI_DRAWOFFERED, 0); break;
    case EC_DRAWACCEPTED: Fire(GUI_DRAWACCEPTED, 0); break;
    case EC_DRAWDECLINED: Fire(GUI_DRAWDECLINED, 0); break;
    case EC_PLAYERJOINED: Fire(GUI_PLAYERJOINED, ValueOf(event)); break;
    case EC_WEAKMOVE: Fire(GUI_WEAKMOVE, 0); break;
    case EC_CROWNED: Fire(GUI_CROWNED, 0); break;
    case EC_BOARDCHANGED: SyncPieces(); break;
    case EC_SIDECHANGED: Fire(GUI_SIDECHANGED, ValueOf(event)); break;
    default:
      if (type >= kFirstSpareEvent && type <= kLastSpareEvent)
        Fire(kFirstSpareCode + int(type - kFirstSpareEvent), type == kValuedSpareEvent ? ValueOf(event) : 0);
      break;
  }
}

void CCheckersClient::ProcessPeerGameOver(int32_t sign, bool ruleDraw) {
  // Our engine, or our own end, came first: the peer's is the same game's end, not another.
  if (m_gameOver || IsSettled()) {
    m_peerEnded = true;
    return;
  }
  // Otherwise only an end the peer can give: its own resignation, the draw both agreed, or the
  // slide-count rule's draw, which the peer's engine reaches at a look of the rule (at a depth of
  // its own level's) and claims right behind that slide. Once taken the game is over here: no
  // move comes to our engine, so its own draw never follows, and the game is recorded once. Any
  // other claim (that we lost, or a draw the rule cannot give, while our engine sees the game go
  // on) is refused.
  const int loser = sign > 0 ? 1 : 0;
  const bool resigns = sign != 0 && loser == PeerSeat();
  const bool drawn = sign == 0 && (m_drawAgreed || ruleDraw);
  if (!resigns && !drawn) return;
  m_peerEnded = true;
  EnterGameOver();
  if (drawn)
    Fire(GUI_DRAW, 0);
  else
    Fire(GUI_GAMEOVER, loser == 0 ? 1 : 0);  // the losing side as EC_GAMEOVER tells it: 1 the first
}

void CCheckersClient::ProcessConnectionLost() {
  if (m_network) m_network->Disconnect();
  // A game that had ended lost nothing; one that had not has no result anybody reached.
  if (m_gameOver || IsSettled()) return;
  Abandon();
  Fire(GUI_CONNECTIONLOST, 0);
}

void CCheckersClient::StartNextMove() {
  // A move whose square holds no piece starts nothing; the next one is tried at once.
  while (!m_moving && !m_moveQueue.empty()) {
    std::unique_ptr<CMessage> move = std::move(m_moveQueue.front());
    m_moveQueue.pop_front();
    int16_t from = -1, to = -1;
    move->Rewind().Read(&from, 2, TAG_SQUARE).Read(&to, 2, TAG_SQUARE);
    if (from < 0 || from >= kSquareCount || to < -1 || to >= kSquareCount) continue;
    BoardSpot& source = m_squares[from];
    CPiece* mover = source.piece;
    if (!mover) continue;
    // A captured piece (to -1) flies to a free spot of its own man's reserve.
    BoardSpot* target = to == -1 ? FindFreeReserveSpot(mover->GetBaseType()) : &m_squares[to];
    const int32_t kind = to == -1 ? CPiece::kCaptured : CPiece::kStep;
    if (!target) {
      source.piece = nullptr;  // a full reserve: the piece leaves the board unseen
      continue;
    }
    m_moving = mover;
    mover->StartMove(&source, target, kind);
    Fire(GUI_MOVE, CPiece::SideOfType(mover->GetBaseType()));
  }
}
