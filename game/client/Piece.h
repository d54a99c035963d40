// One checkers piece of the scene. It shows the model and texture registered for a piece type,
// switches them when a man is crowned or a captured king goes back to the reserve, and animates
// every move: a step lifts the piece in an arc, a captured piece flies higher to its reserve spot
// and tumbles on the way. At the end it stands on its target spot and posts EC_DONEMOVE.
//
// What the game client provides:
// - IPieceHost (client/IPieceHost.h), passed to Init: the rules engine, the specular colour and
//   power of each side (the client keeps a PieceSpecular per side, which the scene script sets)
//   and the shadow marker; each is one line of the client.
// - The pool index given to the constructor (0 to 23 in the order the client makes its pieces).
//   EC_DONEMOVE carries it with the number of the move that ended (two tag-5 integers), and
//   MatchesDoneMove tells the dispatcher whether an EC_DONEMOVE still belongs to the moving
//   piece's latest move; one that does not (the board was rebuilt since) is dropped.
// The events go into the client event queue (client/ClientEventQueue.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "client/GameObject.h"

class CMessage;
class CRulesEngine;
class IPieceHost;
struct BoardSpot;

class CPiece : public CGameObject {
 public:
  // Move kinds of StartMove.
  static constexpr int32_t kStep = 0;      // a step across the board
  static constexpr int32_t kCaptured = 1;  // the flight of a captured piece to the reserve

  // Models and textures of the piece types (the external piece codes 0 to 3), filled by the piece
  // script. Looking a type up enters it with an empty name.
  static std::map<int32_t, std::string> PieceModels;
  static std::map<int32_t, std::string> PieceTextures;

  explicit CPiece(int32_t index);

  void Update(float dt) override;
  // The piece, and while it moves the host's shadow marker under it.
  void Render() override;
  // Shows the registered model and texture of type and gives it the side's specular lighting;
  // false when the model does not load. host may be null (no engine, no specular, no shadow).
  virtual bool Init(int32_t type, IPieceHost* host);

  // Shows another type's model and texture; throws when no model is registered for it.
  void SetActingPieceType(int32_t type);
  void ApplyTypeTexture();
  // The side's specular colour and power on the shown model's material.
  void ApplySpecular();
  // Leaves from (its piece becomes null) for to; false, starting nothing, without both spots.
  bool StartMove(BoardSpot* from, BoardSpot* to, int32_t kind);
  // Ends the move where the piece is, without the arrival.
  void StopMove();
  // The piece takes its place on the spot, at rest and upright: the end of every move, and how
  // the client sets its pieces down when it rebuilds the board, whatever they were doing.
  void StandOn(BoardSpot* spot);
  void UpdateMoveAnimation();
  bool MatchesDoneMove(CMessage* doneMove);

  static void RegisterPieceType(int32_t type, const char* model);
  static void RegisterPieceTexture(int32_t type, const char* texture);
  static void ClearRegistry();
  // 0 for the first side's types 0 and 1, 1 for any other.
  static int SideOfType(int32_t type) { return type == 0 || type == 1 ? 0 : 1; }

  int32_t GetIndex() const { return m_index; }
  int32_t GetBaseType() const { return m_baseType; }
  int32_t GetShownType() const { return m_shownType; }
  bool IsMoving() const { return m_to != nullptr; }
  float GetDuration() const { return m_duration; }

 private:
  // The point fraction f of the way along the straight line of the move.
  Vector3 PathPoint(float f) const;
  void PostDoneMove();

  CRulesEngine* m_engine = nullptr;
  IPieceHost* m_host = nullptr;
  int32_t m_baseType = -1;
  int32_t m_shownType = -1;
  BoardSpot* m_from = nullptr;
  BoardSpot* m_to = nullptr;  // set exactly while the piece moves
  float m_elapsed = 0.0f;
  float m_duration = 0.0f;
  int32_t m_moveKind = kStep;
  int32_t m_index;
  int32_t m_moveNumber = 0;  // moves started so far
};
