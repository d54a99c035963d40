// A game client in a test: the GUI test host as the application (its screen records the client's
// GUI events, the mouse is the test's), the settings, the player records, the real rules engine,
// and a camera that looks straight down, so that pixel (400 + 50 x, 300 + 50 z) lies over the
// point (x, z) of the board. The scene is built as the scene scripts build it, through the
// client's own operations: squares one unit wide centred on the origin (square row, column at
// x = column - 3.5, z = row - 3.5), the capture spots in two rows beside the board, markers.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "Graphics/CMeshManager.h"
#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "client/CheckersClient.h"
#include "client/ClientEventQueue.h"
#include "client/IClientHost.h"
#include "client/Piece.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/CheckersEngine.h"
#include "rules/Search.h"
#include "support/GUITestHost.h"
#include "support/ModelFixtures.h"

namespace clienttest {

// Looks straight down: each pixel's ray is vertical, from 20 above the board.
class DownCamera : public ICamera {
 public:
  static constexpr float kPixelsPerUnit = 50.0f;

  static int PixelX(float x) { return int(400.0f + kPixelsPerUnit * x); }
  static int PixelY(float z) { return int(300.0f + kPixelsPerUnit * z); }

  bool SetPosition(const Vector3&) override { return true; }
  bool SetOrientation(const Orientation&) override { return true; }
  bool SetViewMatrix(const Matrix4&) override { return true; }
  void SetOrthographic(float, float, float, float) override {}
  void LookAt(const Vector3&, const Vector3&) override {}
  bool SetProjection(float, float, float) override { return true; }
  bool SetViewport(const Viewport&) override { return true; }
  Vector3* GetPosition(Vector3* out) override { return out; }
  Orientation* GetOrientation(Orientation* out) override { return out; }
  void GetViewMatrix(Matrix4* out) override { out->SetIdentity(); }
  Vector3* GetDirection(Vector3* out) override { return out; }
  void GetProjection(float*, float*, float*) override {}
  Viewport* GetViewport(Viewport* out) override {
    *out = Viewport{0, 0, 800, 600};
    return out;
  }
  bool GetFrustum(Frustum*) override { return false; }
  bool Pick(float x, float y, Ray* out) override {
    if (x < 0 || y < 0 || x >= 800 || y >= 600) return false;
    out->origin = Vector3((x - 400.0f) / kPixelsPerUnit, 20.0f, (y - 300.0f) / kPixelsPerUnit);
    out->direction = Vector3(0.0f, -1.0f, 0.0f);
    return true;
  }
};

struct ClientHost : IClientHost {
  lua_State* GetLuaState() const override { return lua; }
  CGameSettings* GetSettings() const override { return settings; }
  void UpdateCamera() override { ++cameraUpdates; }
  ICamera* GetViewCamera() const override { return camera; }

  lua_State* lua = nullptr;
  CGameSettings* settings = nullptr;
  ICamera* camera = nullptr;
  int cameraUpdates = 0;
};

// The application's side of the engine: the settings it reads and the notation for the records.
struct RulesHost : IRulesHost {
  bool GetRuleSettings(RuleSettings& out) override {
    out.mustJump = settings->m_mustJump;
    out.level = settings->m_diffLevel[1];
    out.secondPlayerType = settings->m_playerType[1];
    return true;
  }
  void AddMove(int from, int to, int pieceCode, char kind) override {
    if (CScores* scores = GetScores()) scores->AddMove(from, to, pieceCode, kind);
  }
  CGameSettings* settings = nullptr;
};

inline Vector3 SquareCentre(int row, int column) { return Vector3(float(column) - 3.5f, 0.0f, float(row) - 3.5f); }
inline Vector3 CaptureSpot(int type, int index) {
  return Vector3(type == 0 ? -5.5f : 5.5f, 0.0f, 0.6f * float(index) - 3.3f);
}
inline int Square(int row, int column) { return row * 8 + column; }

class ClientFixture : public ::testing::Test {
 protected:
  // The four piece types, each with a model of its own, and every marker.
  static constexpr const char* kPieceModels[4] = {"man0.x3d", "king1.x3d", "man2.x3d", "king3.x3d"};

  ClientFixture() {
    // The settings read and write a registry of the test's own.
    if (const char* old = getenv("QUORVANE_REGISTRY_DIR")) m_oldRegistry = old;
    setenv("QUORVANE_REGISTRY_DIR", gui.Path("registry").c_str(), 1);
    CClientEventQueue::GetInstance()->Clear();
    ResetLevelTable();
    settings.reset(new CGameSettings);
    settings->SetEnvScript("Scene.lua");
    settings->SetPieceScript("Pieces.lua");
    settings->SetPlayerName("Ann");
    settings->SetHotseatName("Bob");
    settings->m_playerType[0] = CPlayer::kPerson;
    settings->m_playerType[1] = CPlayer::kPerson;
    settings->m_diffLevel[0] = settings->m_diffLevel[1] = 1;
    settings->m_mustJump = 1;
    settings->m_showLegal = 1;
    scores.reset(new CScores(settings.get()));
    rulesHost.settings = settings.get();
    engine.SetHost(&rulesHost);
    engine.Reset();
    clientHost.lua = gui.Lua();
    clientHost.settings = settings.get();
    clientHost.camera = &camera;

    gui.WriteScript("Scene.lua", "sceneRuns = (sceneRuns or 0) + 1\n");
    gui.WriteScript("Pieces.lua", "pieceRuns = (pieceRuns or 0) + 1\n");
    gui.WriteFile("Models/piece.x3d", fixture::Text(fixture::OneTriangle(), "X3DMESH"));
    for (const char* model : kPieceModels)
      gui.WriteFile(std::string("Models/") + model, fixture::Text(fixture::OneTriangle(), "X3DMESH"));
    gui.WriteFile("Models/marker.x3d", fixture::Text(fixture::OneTriangle(), "X3DMESH"));
    gui.Start("SetCoordTrans(800, 600)\nSetEventHandler('OnEvent')\n");
  }

  ~ClientFixture() override {
    CCheckersClient::Discard(client);
    client = nullptr;
    engine.SetEventCallback(nullptr);
    delete CMeshManager::GetInstance();
    CClientEventQueue::GetInstance()->Clear();
    settings.reset();
    if (m_oldRegistry.empty())
      unsetenv("QUORVANE_REGISTRY_DIR");
    else
      setenv("QUORVANE_REGISTRY_DIR", m_oldRegistry.c_str(), 1);
  }

  // The scene a script would build: the squares, 24 capture spots, the six markers.
  static void StandardScene(CCheckersClient& c) {
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column) c.DefineSquare(row, column, SquareCentre(row, column), 0.5f);
    for (int type : {0, 2})
      for (int i = 0; i < 12; ++i) c.DefineCaptureSpot(type, i, CaptureSpot(type, i));
    for (int marker = 0; marker < CCheckersClient::MARKER_COUNT; ++marker)
      c.SetSelectionMarker(CCheckersClient::Marker(marker), "marker.x3d");
  }

  // A new client with that scene and the piece models registered, its scripts run, then the
  // engine's new game (its EC_BOARDCHANGED waits for the first frame).
  void Start(const std::function<void(CCheckersClient&)>& scene = StandardScene) {
    CCheckersClient::Discard(client);
    client = new CCheckersClient(&clientHost);
    scene(*client);
    for (int type = 0; type < 4; ++type) CPiece::RegisterPieceType(type, kPieceModels[type]);
    ASSERT_TRUE(client->LoadScripts(&engine));
    engine.NewGame();
  }

  // One frame as the application runs it: engine, client, GUI.
  void Frame(float dt = 1.0f / 30.0f) {
    engine.Update();
    if (client) client->Update(dt);
    gui.Frame(dt);
  }

  // Frames until no piece moves, no move waits and the engine does not think (at most 60 s of
  // game time, and the computer's search at its own pace).
  void Settle() {
    for (int i = 0; i < 1800; ++i) {
      Frame();
      if (!client->GetMovingPiece() && client->GetQueuedMoveCount() == 0 && !engine.IsThinking()) {
        Frame();  // what the last arrival posted
        if (!client->GetMovingPiece() && !engine.IsThinking()) return;
      }
      if (engine.IsThinking()) usleep(1000);
    }
    ADD_FAILURE() << "the game did not settle";
  }

  // The mouse over the centre of a square (or anywhere), with the left button as given.
  void Mouse(int row, int column, bool left = false) {
    const Vector3 c = SquareCentre(row, column);
    gui.SetMouse(DownCamera::PixelX(c.x), DownCamera::PixelY(c.z), left ? 1 : 0);
  }

  // The board as piece codes, row 7 first: '.' empty, 'w' 'W' the first side's man and king,
  // 'r' 'R' the second side's.
  std::string Board() {
    std::string rows;
    for (int row = 7; row >= 0; --row) {
      for (int column = 0; column < 8; ++column) rows += ".wWrR"[engine.GetPieceAt(int8_t(row), int8_t(column)) + 1];
      rows += row ? "/" : "";
    }
    return rows;
  }

  // Pieces placed on an empty board through the engine (square, piece code), first side to move.
  void SetPosition(const std::vector<std::pair<int, int>>& pieces) {
    engine.ClearBoard();
    for (const auto& p : pieces) engine.PlacePiece(int8_t(p.first), int8_t(p.second));
  }

  testsupport::GUITestHost gui;
  std::unique_ptr<CGameSettings> settings;
  std::unique_ptr<CScores> scores;
  RulesHost rulesHost;
  CCheckersEngine engine;
  DownCamera camera;
  ClientHost clientHost;
  CCheckersClient* client = nullptr;

 private:
  std::string m_oldRegistry;
};

}  // namespace clienttest
