// One game in progress as the player sees it. The rules engine knows the position; the client
// turns it into the 3D scene and keeps it in step: the board's 64 squares and the reserve spots
// beside it, the 24 pieces, the scenery, lights and markers that the scene scripts define, and
// the two players. Every engine event reaches it through the client event queue: it animates the
// moves one after the other, tells the screens what happened (GUI events from 101 up), runs the
// turns and lets the person at this machine play with the mouse.
//
// One per game, the process-wide instance; the application's StartGame makes it and gives it
// back through Discard, which waits while the client dispatches an event or runs a scene script
// (a screen's handler may start the next game from there). After a win, a loss, a draw or
// EndGame the game is over: no more turns, no input, no searches. Main thread only.
//
// The class is one, its areas are apart: CheckersClient.cpp (lifetime, set-up and the end of the
// game), CheckersClientScene.cpp (scene building and drawing), CheckersClientPieces.cpp (the
// piece pool), CheckersClientEvents.cpp (the event dispatch), CheckersClientInput.cpp (the
// frame, the turns and the input state machine) and CheckersClientNetwork.cpp (the peer's
// messages, draw offers and chat).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/BoardSpot.h"
#include "client/IPieceHost.h"
#include "core/Math3D.h"
#include "core/Singleton.h"
#include "rules/RulesEngine.h"
#include "rules/RulesHost.h"

class CGameObject;
class CGameSettings;
class CGroundPlane;
class CMessage;
class CNetworkManager;
class CPiece;
class CPlayer;
class CSkyDome;
class IClientHost;
class ILight;

class CCheckersClient : public Singleton<CCheckersClient>, public IPieceHost, public IMoveScores {
 public:
  static constexpr int kSquareCount = 64;
  // Spot i of piece type t is record t * 8 + i; only the men's types 0 and 2 have spots.
  static constexpr int kReserveRecordCount = 96;
  static constexpr int kPiecesPerSide = 12;
  static constexpr uint8_t kNoSquare = 255;

  enum InputState : uint32_t {
    INPUT_WAITING = 0,          // nobody here is choosing; the turn starts once all is idle
    INPUT_CHOOSING_PIECE = 1,   // a person here is to move; hovering shows OK or BAD
    INPUT_HOLDING_PIECE = 2,    // a piece was picked and the left button is still down
    INPUT_CHOOSING_TARGET = 3,  // released over the picked piece: the next press chooses the target
    INPUT_NEXT_CAPTURE = 4,     // the piece must capture again from where it landed
  };

  // The client's own events, past the engine's: the network handler posts them into the event
  // queue so that they are handled behind the events of the moves that came before them.
  enum ClientEvent : uint32_t {
    // The peer ends the game: result (tag 5, i32: its sign), then whether our slide-count rule
    // could have drawn the board as the peer's end found it (tag 5, i32: 1 or 0).
    EC_PEERGAMEOVER = 17,
    EC_CONNECTIONLOST = 18,  // the network game's connection ended
  };

  enum Marker : int {
    MARKER_OK,
    MARKER_BAD,
    MARKER_LEGAL1,
    MARKER_LEGAL2,
    MARKER_SELECTED,
    MARKER_SHADOW,
    MARKER_COUNT
  };

  // Targets of one kind for the held piece, with the positions their markers stand at.
  struct TargetSet {
    static constexpr int kCapacity = 4;  // one piece has at most four diagonal targets of a kind

    bool Contains(uint8_t square) const;
    // Ignored beyond the capacity.
    void Add(uint8_t square, const Vector3& position);

    uint8_t squares[kCapacity] = {};
    Vector3 positions[kCapacity];
    uint16_t count = 0;
  };

  // Where the OK, BAD or SELECTED marker stands, and whether it is shown (0 or 1).
  struct MarkerPlace {
    Vector3 position;
    uint16_t shown = 0;
  };

  explicit CCheckersClient(IClientHost* host);
  CCheckersClient(const CCheckersClient&) = delete;
  CCheckersClient& operator=(const CCheckersClient&) = delete;

  // Deletes the client at once, or, while it dispatches an event or runs a scene script, as soon
  // as that returns; it does nothing more meanwhile. Null is ignored.
  static void Discard(CCheckersClient* client);

  // Runs the scene and piece scripts named in the settings, makes the players and the pieces,
  // listens to the engine and places the pieces of its position. A script that does not load or
  // fails throws. False when the client was discarded meanwhile: it is gone then.
  bool LoadScripts(CRulesEngine* engine);

  // Scene building, for the scene scripts. Rows and columns 0 to 7 only: others would wrap into
  // real squares. A square's piece stays.
  bool DefineSquare(int32_t row, int32_t column, const Vector3& position, float halfSize);
  // A man's spot: types 0 and 2, indices 0 to 11; other records are no spot of a man's reserve.
  bool DefineCaptureSpot(int32_t type, int32_t index, const Vector3& position);
  void AddEnvironmentObject(const char* model, const Vector3& position, const Vector3& rotation);
  // Directional: the direction is normalised (a zero vector stays zero).
  void AddLight(Vector3 direction, const Color& colour);
  void AddLight(const Vector3& position, const Color& colour, float range);
  // Cones in radians.
  void AddLight(const Vector3& position, const Vector3& direction, const Color& colour, float range, float innerCone,
                float outerCone);
  void AddLight(const Color& ambient);
  // Replaces the marker's object; false when its model does not load (the marker then draws nothing).
  bool SetSelectionMarker(Marker marker, const char* model);
  // Replace the scenery; false when the geometry cannot be made (a dome's segment count is bounded).
  bool CreateSkyDome(bool cap, const char* texture, float radius, const Vector3* centre, const Color* apexColour,
                     const Color* ringColour, int32_t segments);
  bool CreateGroundPlane(const Vector3* centre, const char* texture, float radius, const Color* colour);
  // side 0 (the first side's pieces) or 1; false for any other.
  bool SetPieceSpecular(int32_t side, const Color& colour, float power);

  // The piece pool: all 24 pieces move between squares, reserve spots and the moving piece.
  static int32_t ReserveSize(int32_t type);
  BoardSpot* FindFreeReserveSpot(int32_t type);
  // A king goes back as a man. With no free spot the piece stands nowhere and is not drawn.
  void PutInReserve(CPiece* piece);
  // The highest occupied spot of type first; a king is a man of its side taken and crowned.
  CPiece* TakeFromReserve(int32_t type);
  void CreatePiece(int32_t type);
  void CreatePieces();
  // The pieces of the engine's position on their squares; a running move and the queued ones end.
  void SyncPieces();
  void ResetSelection();

  // Appends an event to the client event queue, which owns it then. The engine's callback.
  static void PostEvent(CMessage* event);
  // Every queued event in order, also those posted meanwhile, until the queue is empty.
  void DispatchEvents();
  // The oldest queued move starts when no piece moves.
  void StartNextMove();

  // One frame: events, network, input, camera, the moving piece.
  void Update(float dt);
  // Scenery, lights, environment, pieces on the board, the reserve, the moving piece, markers.
  void Render();

  // Every message the peer sent, each to HandleNetMessage, which deletes it.
  void PollNetwork();
  // The peer is outside input: a message is taken only whole, in the phase it belongs to and for
  // the peer's own seat; anything else is dropped unanswered.
  void HandleNetMessage(CMessage* message);
  // To the peer. An offer stands until the peer answers it; accepting agrees a draw.
  void OfferDraw();
  void AcceptDraw();
  void DeclineDraw();
  // A network game whose seats the set-up has not assigned yet: nobody plays, and nothing of it
  // can be recorded.
  bool IsAwaitingPeer() const;
  // The peer has ended this game: an end of ours would only answer it.
  bool HasPeerEnded() const { return m_peerEnded; }

  // Records the finished game once: results, arcade scores, the game record, "scores.dat".
  // result > 0 the first side won, < 0 the second, 0 a draw. The game is over from then on.
  void EndGame(int32_t result);
  // Ends the game without a record: no result was reached (its network set-up was given up, or
  // the connection was lost).
  void Abandon();
  bool IsGameOver() const { return m_gameOver; }
  bool IsRecorded() const { return m_recorded; }
  // Recorded or abandoned: EndGame does nothing more.
  bool IsSettled() const { return m_recorded || m_abandoned; }

  // Player 0 moves the first side, player 1 the second; null before LoadScripts.
  CPlayer* GetPlayer(int index) const;
  CRulesEngine* GetEngine() const { return m_engine; }
  const BoardSpot& GetSquare(int index) const { return m_squares[index]; }
  const BoardSpot& GetReserveRecord(int index) const { return m_reserve[index]; }
  CPiece* GetMovingPiece() const { return m_moving; }
  size_t GetQueuedMoveCount() const { return m_moveQueue.size(); }
  const std::vector<std::unique_ptr<CPiece>>& GetPieces() const { return m_pieces; }
  CGameObject* GetMarker(Marker marker) const { return m_markers[marker].get(); }
  // OK, BAD and SELECTED.
  const MarkerPlace& GetMarkerPlace(Marker marker) const { return m_places[marker]; }
  const std::vector<std::unique_ptr<CGameObject>>& GetSceneObjects() const { return m_sceneObjects; }
  const std::vector<ILight*>& GetLights() const { return m_lights; }
  CSkyDome* GetSkyDome() const { return m_skyDome.get(); }
  CGroundPlane* GetGroundPlane() const { return m_groundPlane.get(); }
  uint32_t GetInputState() const { return m_inputState; }
  uint8_t GetHoverSquare() const { return m_hover; }
  uint8_t GetSelectedSquare() const { return m_selected; }
  const TargetSet& GetContinuingTargets() const { return m_continuing; }
  const TargetSet& GetFinalTargets() const { return m_final; }

  // What the pieces ask of the client.
  CRulesEngine* GetRulesEngine() override { return m_engine; }
  const PieceSpecular& GetPieceSpecular(int side) override { return m_specular[side == 0 ? 0 : 1]; }
  CGameObject* GetShadowMarker() override { return m_markers[MARKER_SHADOW].get(); }
  // The engine's move scores go to the players' arcade scores.
  void AddMoveScore(int player, float delta) override;

 private:
  // Holds the client while it runs code that may discard it (a screen's handler, a scene
  // script); the outermost one deletes a discarded client on the way out.
  class Busy {
   public:
    explicit Busy(CCheckersClient* client) : m_client(client) { ++client->m_busy; }
    ~Busy() {
      if (--m_client->m_busy == 0 && m_client->m_discarded) delete m_client;
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    CCheckersClient* m_client;
  };

  ~CCheckersClient() override;

  void RunSceneScript(const std::string& path);
  // GUI event code with id, to the current screen.
  void Fire(int code, int id);
  void ProcessEvent(CMessage* event);
  // No more turns and no input; the markers go.
  void EnterGameOver();
  // The settings' seats go back to a person against the computer.
  void ResetSeatSettings();

  // Network play: where the game stands with the peer.
  enum class NetPhase : uint8_t {
    kLocal,            // a game at this machine: it takes no message of the peer
    kAwaitHello,       // hosting: the joiner's greeting comes first
    kAwaitSetupReply,  // hosting: the joiner's name and avatar
    kAwaitSetup,       // joined: the host's seats, rule, name and avatar
    kPlaying,          // both sides know the seats
  };
  void StartNetPhase();
  // The seat of the network peer, -1 when no seat is the peer's.
  int PeerSeat() const;
  void SendSetupName(CMessage* message);
  void OnHello();
  void OnSetup(CMessage& message);
  void OnSetupReply(CMessage& message);
  void OnPeerMove(CMessage& message);
  void OnPeerGameOver(CMessage& message);
  void OnDrawMessage(uint32_t type);
  void OnChat(CMessage& message);
  void OnConnectionLost();
  void ProcessPeerGameOver(int32_t sign, bool ruleDraw);
  void ProcessConnectionLost();

  // The input state machine, one handler per state, and their steps.
  void StartTurn();
  void ChoosePiece();
  void HoldPiece();
  void ChooseTarget();
  void ChooseNextCapture();
  void BeginHumanTurn();
  void SelectPiece();
  void ReleaseOnPiece();
  void UpdateHover();
  void TryMove();
  void ContinueCapture();
  void UpdateCamera();
  // The names and the computer's level, in the first frame.
  void FirstFrame();
  void PickSquare();
  Vector3 GetSquarePosition(uint8_t square);
  void SetLegalTargets(MoveTargetList* list);
  bool LeftButtonDown() const;
  void ShowMarker(Marker marker, uint8_t square);
  void HideMarker(Marker marker) { m_places[marker].shown = 0; }

  IClientHost* m_host;
  CRulesEngine* m_engine = nullptr;
  CGameSettings* m_settings = nullptr;
  CNetworkManager* m_network = nullptr;
  BoardSpot m_squares[kSquareCount];
  BoardSpot m_reserve[kReserveRecordCount];
  // The pool: the client owns every piece; the records point at them.
  std::vector<std::unique_ptr<CPiece>> m_pieces;
  // EC_MOVE events whose animation has not started yet.
  std::deque<std::unique_ptr<CMessage>> m_moveQueue;
  CPiece* m_moving = nullptr;
  std::vector<std::unique_ptr<CGameObject>> m_sceneObjects;
  std::vector<ILight*> m_lights;  // given back through the renderer
  std::unique_ptr<CGameObject> m_markers[MARKER_COUNT];
  PieceSpecular m_specular[2];
  std::unique_ptr<CSkyDome> m_skyDome;
  std::unique_ptr<CGroundPlane> m_groundPlane;
  TargetSet m_continuing;              // landings from which the same piece must capture again
  TargetSet m_final;                   // slides and last landings
  MarkerPlace m_places[MARKER_COUNT];  // of OK, BAD and SELECTED
  uint8_t m_hover = kNoSquare;
  uint8_t m_selected = kNoSquare;
  uint8_t m_mouseOverGUI = 0;
  uint32_t m_inputState = INPUT_WAITING;
  std::unique_ptr<CPlayer> m_players[2];
  uint8_t m_firstFrameDone = 0;

  NetPhase m_netPhase = NetPhase::kLocal;
  bool m_drawOffered = false;      // our offer waits for the peer's answer
  bool m_peerOfferedDraw = false;  // the peer's offer waits for ours
  bool m_drawAgreed = false;
  bool m_peerEnded = false;

  bool m_gameOver = false;
  bool m_recorded = false;
  bool m_abandoned = false;
  int m_busy = 0;
  bool m_discarded = false;
};
