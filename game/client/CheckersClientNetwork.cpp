// The client's side of a network game: the set-up that assigns the seats, the peer's moves, its
// end of the game, the draw offers and chat. The peer is outside input: each message is read
// whole before anything is done with it, taken only in the phase it belongs to and only for the
// peer's own seat, and whatever does not fit is dropped unanswered.
#include <cmath>
#include <memory>
#include <string>

#include "Graphics/TextConsole.h"
#include "client/CheckersClient.h"
#include "client/IClientHost.h"
#include "network/NetworkManager.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/CMessage.h"
#include "rules/CheckersEngine.h"

namespace {

// Texts of the set-up, a name or the rule: read with a limit of 127 bytes, so at most 126 and
// the NUL. A longer one is cut there, and the fields behind it read as not sent: a name cut
// has the avatar 0, a rule cut the empty name and the avatar 0.
constexpr uint32_t kTextBytes = 127;
// A chat line: at most 1023 bytes and the NUL, shown for a finite time. A longer one has lost
// its time and colour behind the cut, and is refused.
constexpr uint32_t kChatBytes = 1024;
constexpr float kMaxChatSeconds = 60.0f;

const char kMustJump[] = "MustJump";
const char kCanSlide[] = "CanSlide";

CMessage* NewMessage(uint32_t type) {
  CMessage* message = new CMessage;
  message->SetType(type);
  return message;
}

void WriteText(CMessage* message, const std::string& text) {
  // The peer takes at most 126 bytes whole, and the fields behind a longer text not at all.
  const std::string sent = text.substr(0, kTextBytes - 1);
  message->Write(sent.c_str(), uint32_t(sent.size() + 1), TAG_STRING);
}

void WriteIndex(CMessage* message, uint32_t value) {
  const uint16_t index = uint16_t(value);
  message->Write(&index, 2, TAG_INDEX);
}

void PostValue(uint32_t type, int32_t value) {
  CMessage* event = NewMessage(type);
  event->Write(&value, 4, TAG_INT);
  CCheckersClient::PostEvent(event);
}

}  // namespace

void CCheckersClient::StartNetPhase() {
  // The application's HostGame and JoinGame leave type 0 on the seats the set-up is to assign:
  // a host has the peer's seat (type 3) already, a joiner knows neither.
  const int32_t first = m_players[0]->type, second = m_players[1]->type;
  if (first == 0 && second == 0)
    m_netPhase = NetPhase::kAwaitSetup;
  else if ((first == 0 && second == CPlayer::kNetwork) || (first == CPlayer::kNetwork && second == 0))
    m_netPhase = NetPhase::kAwaitHello;
  else if (first == CPlayer::kNetwork || second == CPlayer::kNetwork)
    m_netPhase = NetPhase::kPlaying;
  else
    m_netPhase = NetPhase::kLocal;
}

bool CCheckersClient::IsAwaitingPeer() const {
  return m_netPhase == NetPhase::kAwaitHello || m_netPhase == NetPhase::kAwaitSetupReply ||
         m_netPhase == NetPhase::kAwaitSetup;
}

int CCheckersClient::PeerSeat() const {
  for (int seat = 0; seat < 2; ++seat)
    if (m_players[seat] && m_players[seat]->type == CPlayer::kNetwork) return seat;
  return -1;
}

void CCheckersClient::PollNetwork() {
  if (!m_network) return;
  while (!m_discarded) {
    CMessage* message = m_network->Receive();
    if (!message) break;
    HandleNetMessage(message);
  }
}

void CCheckersClient::HandleNetMessage(CMessage* message) {
  std::unique_ptr<CMessage> owned(message);
  if (!message || !m_players[0] || !m_players[1]) return;
  message->Rewind();
  switch (message->type) {
    case NET_HELLO: OnHello(); break;
    case NET_SETUP: OnSetup(*message); break;
    case NET_SETUPREPLY: OnSetupReply(*message); break;
    case NET_MOVE: OnPeerMove(*message); break;
    case NET_GAMEOVER: OnPeerGameOver(*message); break;
    case NET_OFFERDRAW:
    case NET_ACCEPTDRAW:
    case NET_DECLINEDRAW: OnDrawMessage(message->type); break;
    case NET_CHAT: OnChat(*message); break;
    case NET_CONNECTIONLOST: OnConnectionLost(); break;
    default: break;  // a type of a later version: nothing
  }
}

// The local player's name and avatar, for the set-up messages.
void CCheckersClient::SendSetupName(CMessage* message) {
  const std::string name = m_settings ? m_settings->GetPlayerName() : std::string();
  CScores* scores = GetScores();
  const int32_t avatar = scores ? scores->GetAvatar(name) : 0;
  WriteText(message, name);
  WriteIndex(message, uint32_t(avatar));
  if (m_network) m_network->Send(message);
  const int seat = PeerSeat() == 0 ? 1 : 0;
  m_players[seat]->type = CPlayer::kPerson;
  m_players[seat]->SetName(name);
  m_players[seat]->avatar = uint16_t(avatar);
}

void CCheckersClient::OnHello() {
  if (m_netPhase != NetPhase::kAwaitHello) return;
  const int joiner = m_players[0]->type == CPlayer::kNetwork ? 0 : 1;
  const bool mustJump = m_settings ? m_settings->m_mustJump != 0 : true;
  CMessage* reply = NewMessage(NET_SETUP);
  WriteIndex(reply, uint32_t(joiner));
  WriteText(reply, mustJump ? kMustJump : kCanSlide);
  if (m_settings) {
    m_settings->m_playerType[1 - joiner] = CPlayer::kPerson;
    m_settings->m_playerType[joiner] = CPlayer::kNetwork;
  }
  SendSetupName(reply);
  m_netPhase = NetPhase::kAwaitSetupReply;
}

void CCheckersClient::OnSetup(CMessage& message) {
  if (m_netPhase != NetPhase::kAwaitSetup) return;
  uint16_t seat = 0xFFFF, avatar = 0;
  char rule[kTextBytes], name[kTextBytes];
  message.Read(&seat, 2, TAG_INDEX).ReadString(rule, kTextBytes).ReadString(name, kTextBytes).Read(&avatar, 2, TAG_INDEX);
  if (!message.ReadOk() || seat > 1) return;

  const int host = 1 - seat;
  m_players[seat]->type = CPlayer::kPerson;
  m_players[host]->type = CPlayer::kNetwork;
  m_players[host]->SetName(name);
  m_players[host]->avatar = avatar;
  // The host's rule is this game's only: the settings keep the joiner's own for its next games,
  // whose NewGame takes it from there.
  if (CCheckersEngine* engine = dynamic_cast<CCheckersEngine*>(m_engine))
    engine->SetMustJump(std::string(rule) == kMustJump);
  if (m_settings) {
    m_settings->m_playerType[seat] = CPlayer::kPerson;
    m_settings->m_playerType[host] = CPlayer::kNetwork;
  }
  SendSetupName(NewMessage(NET_SETUPREPLY));
  m_netPhase = NetPhase::kPlaying;
  PostValue(EC_PLAYERJOINED, int32_t(seat));
}

void CCheckersClient::OnSetupReply(CMessage& message) {
  if (m_netPhase != NetPhase::kAwaitSetupReply) return;
  uint16_t avatar = 0;
  char name[kTextBytes];
  message.ReadString(name, kTextBytes).Read(&avatar, 2, TAG_INDEX);
  if (!message.ReadOk()) return;
  const int joiner = PeerSeat();
  m_players[joiner]->SetName(name);
  m_players[joiner]->avatar = avatar;
  // The seat is this peer's now: the host keeps it past the set-up time and stops listening.
  if (m_network) m_network->SetupComplete();
  m_netPhase = NetPhase::kPlaying;
  PostValue(EC_PLAYERJOINED, int32_t(1 - joiner));
}

void CCheckersClient::OnPeerMove(CMessage& message) {
  if (m_netPhase != NetPhase::kPlaying || m_gameOver || IsSettled()) return;
  uint16_t side = 0xFFFF;
  int16_t from = -1, to = -1;
  message.Read(&side, 2, TAG_INDEX).Read(&from, 2, TAG_SQUARE).Read(&to, 2, TAG_SQUARE);
  // Squares are checked at their full width: narrowed first, 300 would be square 44.
  if (!message.ReadOk() || int(side) != PeerSeat() || from < 0 || from >= kSquareCount || to < 0 ||
      to >= kSquareCount)
    return;
  // The seat plays only on its turn and the engine only what the rules allow: anything else
  // leaves the board as it was.
  bool accepted = false;
  delete m_players[side]->MakeMove(int8_t(from), int8_t(to), &accepted);
}

void CCheckersClient::OnPeerGameOver(CMessage& message) {
  if (m_netPhase != NetPhase::kPlaying) return;
  int16_t result = 0;
  message.Read(&result, 2, TAG_SQUARE);
  if (!message.ReadOk()) return;
  // Judged behind the events of the moves that came before it, and on the board those moves
  // left: whether the last of them was a look of our slide-count rule that could have drawn it,
  // at the peer's depth if not at ours.
  CCheckersEngine* engine = dynamic_cast<CCheckersEngine*>(m_engine);
  const int32_t sign = result < 0 ? -1 : result > 0 ? 1 : 0;
  const int32_t ruleDraw = engine && engine->SlideRuleCouldDraw() ? 1 : 0;
  CMessage* event = NewMessage(EC_PEERGAMEOVER);
  event->Write(&sign, 4, TAG_INT).Write(&ruleDraw, 4, TAG_INT);
  PostEvent(event);
}

void CCheckersClient::OnDrawMessage(uint32_t type) {
  if (m_netPhase != NetPhase::kPlaying || m_gameOver || IsSettled()) return;
  if (type == NET_OFFERDRAW) {
    if (m_peerOfferedDraw) return;  // one offer at a time
    m_peerOfferedDraw = true;
    PostEvent(NewMessage(EC_DRAWOFFERED));
    return;
  }
  // An answer only to an offer of ours that is still open.
  if (!m_drawOffered) return;
  m_drawOffered = false;
  if (type == NET_ACCEPTDRAW) m_drawAgreed = true;
  PostEvent(NewMessage(type == NET_ACCEPTDRAW ? EC_DRAWACCEPTED : EC_DRAWDECLINED));
}

void CCheckersClient::OnChat(CMessage& message) {
  if (m_netPhase != NetPhase::kPlaying) return;
  char text[kChatBytes];
  float seconds = 0.0f;
  uint8_t colour[4] = {};
  message.ReadString(text, kChatBytes).Read(&seconds, 4, TAG_FLOAT);
  for (uint8_t& channel : colour) message.Read(&channel, 1, TAG_BYTE);
  if (!message.ReadOk() || message.TextCut() || !std::isfinite(seconds)) return;
  seconds = std::fmin(std::fmax(seconds, 0.0f), kMaxChatSeconds);
  if (CTextConsole* console = m_host->GetConsole())
    console->AddText(text, seconds, Color(colour[0], colour[1], colour[2], colour[3]));
}

void CCheckersClient::OnConnectionLost() {
  // A host whose joiner left during the set-up still hosts: the next joiner starts it again.
  const bool stillHosting = m_network && m_network->GetState() != CNetworkManager::STATE_IDLE;
  if (stillHosting && (m_netPhase == NetPhase::kAwaitHello || m_netPhase == NetPhase::kAwaitSetupReply)) {
    m_netPhase = NetPhase::kAwaitHello;
    return;
  }
  if (m_netPhase == NetPhase::kLocal) return;
  // Behind the events of the peer's last moves.
  PostEvent(NewMessage(EC_CONNECTIONLOST));
}

void CCheckersClient::OfferDraw() {
  m_drawOffered = true;
  if (m_network) m_network->Send(NewMessage(NET_OFFERDRAW));
}

void CCheckersClient::AcceptDraw() {
  if (m_peerOfferedDraw) m_drawAgreed = true;
  m_peerOfferedDraw = false;
  if (m_network) m_network->Send(NewMessage(NET_ACCEPTDRAW));
}

void CCheckersClient::DeclineDraw() {
  m_peerOfferedDraw = false;
  if (m_network) m_network->Send(NewMessage(NET_DECLINEDRAW));
}
