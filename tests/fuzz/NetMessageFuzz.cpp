// A network peer's messages, through the game client's own handler. The input's first byte sets
// the game up (Setup); the rest is what the peer sends, frames of [u32 length][u32 type][payload]
// taken as the network worker takes them from the wire and unpacked into messages. The client
// is the one the client's suites make (the GUI test host, the real rules engine and records)
// with a console for chat; after each message one frame runs, and the screen answers the client
// as the game's screen does: an end of the game is recorded, a draw offer answered.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzRendering.h"
#include "Graphics/TextConsole.h"
#include "game/client/ClientFixture.h"
#include "network/NetworkManager.h"
#include "rules/CMessage.h"

namespace {

constexpr float kFrameSeconds = 0.25f;
// The game screen's codes: the end of the game, the peer's draw offer and its acceptance.
constexpr int kGameOver = 102, kDraw = 103, kDrawOffered = 114, kDrawAccepted = 115;

// Only to reach the client fixture's scene and piece models.
struct Fixture : clienttest::ClientFixture {
  using ClientFixture::kPieceModels;
  using ClientFixture::StandardScene;
};

struct ConsoleHost : clienttest::ClientHost {
  CTextConsole* GetConsole() const override { return console; }
  CTextConsole* console = nullptr;
};

// The application of the process, with the files the client fixture writes.
testsupport::GUITestHost& Host() {
  static testsupport::GUITestHost* host = [] {
    auto* made = new testsupport::GUITestHost;
    fuzzing::QuietBoxes();
    setenv("QUORVANE_REGISTRY_DIR", made->Path("registry").c_str(), 1);
    made->WriteScript("Scene.lua", "");
    made->WriteScript("Pieces.lua", "");
    const std::string model = fixture::Text(fixture::OneTriangle(), "X3DMESH");
    for (const char* name : Fixture::kPieceModels) made->WriteFile(std::string("Models/") + name, model);
    made->WriteFile("Models/marker.x3d", model);
    made->Start("SetCoordTrans(800, 600)\nSetEventHandler('OnEvent')\n");
    return made;
  }();
  // The host lives as long as the process; its run folder goes when the process ends.
  static const struct RunFolder {
    ~RunFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::string path;
  } folder{host->Path("")};
  return *host;
}

// The first byte of the input: the phase the game is in when the peer's messages come (hosting,
// awaiting the joiner's hello; joined, awaiting the host's set-up; playing), the peer's seat (not
// the joiner's: the host's set-up gives it), whether the player here has offered a draw, and
// whether the screen accepts the peer's offers.
struct Setup {
  explicit Setup(uint8_t byte)
      : phase(byte % 3), peerSeat(byte / 3 % 2), offered(byte / 6 % 2 != 0), accepts(byte / 12 % 2 != 0) {}
  enum { kHosting, kJoined, kPlaying };
  int phase, peerSeat;
  bool offered, accepts;
};

class PeerGame {
 public:
  explicit PeerGame(const Setup& setup) : m_setup(setup), m_gui(Host()) {
    ResetLevelTable();
    m_settings.reset(new CGameSettings);
    m_settings->SetEnvScript("Scene.lua");
    m_settings->SetPieceScript("Pieces.lua");
    m_settings->SetPlayerName("Ann");
    // HostGame and JoinGame leave these for the set-up.
    const int local = 1 - setup.peerSeat;
    m_settings->m_playerType[setup.peerSeat] = setup.phase == Setup::kJoined ? 0 : CPlayer::kNetwork;
    m_settings->m_playerType[local] = setup.phase == Setup::kPlaying ? CPlayer::kPerson : 0;
    m_scores.reset(new CScores(m_settings.get()));
    m_rulesHost.settings = m_settings.get();
    m_engine.SetHost(&m_rulesHost);
    m_engine.Reset();
    m_network.reset(new CNetworkManager);
    m_host.lua = m_gui.Lua();
    m_host.settings = m_settings.get();
    m_host.camera = &m_camera;
    m_host.console = &m_console;
    m_client = new CCheckersClient(&m_host);
    Fixture::StandardScene(*m_client);
    for (int type = 0; type < 4; ++type) CPiece::RegisterPieceType(type, Fixture::kPieceModels[type]);
    if (!m_client->LoadScripts(&m_engine)) abort();
    m_engine.NewGame();
    Frame();
    if (setup.offered) m_client->OfferDraw();
  }

  ~PeerGame() {
    CCheckersClient::Discard(m_client);
    m_engine.SetEventCallback(nullptr);
    CClientEventQueue::GetInstance()->Clear();
    m_network.reset();
    m_scores.reset();
    m_settings.reset();
    m_gui.TakeEvents();
    for (const char* written : {"scores.dat", "games.PDN", "registry"})
      std::filesystem::remove_all(m_gui.Path(written));
    fuzzing::ForgetRendering();
  }

  void Receive(CMessage* message) {
    m_client->HandleNetMessage(message);
    Frame();
  }

  // Frames until the moves that came have been played out.
  void Settle() {
    for (int i = 0; i < 100 && (m_client->GetMovingPiece() || m_client->GetQueuedMoveCount()); ++i) Frame();
  }

 private:
  void Frame() {
    m_engine.Update();
    m_client->Update(kFrameSeconds);
    m_gui.Frame(kFrameSeconds);
    for (const std::string& event : m_gui.TakeEvents()) {
      int id = 0, code = 0;
      if (std::sscanf(event.c_str(), "%d,%d", &id, &code) != 2) continue;
      if (code == kGameOver) m_client->EndGame(id == 1 ? -1 : 1);
      if (code == kDraw || code == kDrawAccepted) m_client->EndGame(0);
      if (code == kDrawOffered) m_setup.accepts ? m_client->AcceptDraw() : m_client->DeclineDraw();
    }
  }

  Setup m_setup;
  testsupport::GUITestHost& m_gui;
  std::unique_ptr<CGameSettings> m_settings;
  std::unique_ptr<CScores> m_scores;
  clienttest::RulesHost m_rulesHost;
  CCheckersEngine m_engine;
  std::unique_ptr<CNetworkManager> m_network;
  clienttest::DownCamera m_camera;
  CTextConsole m_console;
  ConsoleHost m_host;
  CCheckersClient* m_client = nullptr;
};

uint32_t Word(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

// The peer's frames as the network worker takes them from the wire.
void Converse(const uint8_t* data, size_t size) {
  PeerGame game{Setup(data[0])};
  size_t at = 1;
  bool lost = false;
  while (at < size) {
    // A length outside what the worker takes, or a frame cut short, ends the connection.
    const size_t left = size - at;
    const uint32_t length = left >= 8 ? Word(data + at) : 0;
    lost = length < 8 || length > CNetworkManager::MaxFrameBytes || length > left;
    if (lost) break;
    // Only this program makes these: the worker drops them.
    if (Word(data + at + 4) < NET_LOCAL_TYPES) {
      uint8_t* frame = new uint8_t[length];
      std::memcpy(frame, data + at, length);
      CMessage* message = new CMessage;
      message->Unpack(frame, length);
      game.Receive(message);
    }
    at += length;
  }
  if (lost) {
    CMessage* message = new CMessage;
    message->SetType(NET_CONNECTIONLOST);
    game.Receive(message);
  }
  game.Settle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0) fuzzing::Handle([&] { Converse(data, size); });
  return 0;
}
