// The checkers rules engine with its computer opponent.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "rules/Board.h"
#include "rules/MoveGen.h"
#include "rules/RulesEngine.h"
#include "rules/RulesHost.h"
#include "rules/Search.h"

class CCheckersEngine : public CRulesEngine {
 public:
  CCheckersEngine();
  ~CCheckersEngine() override;

  void Reset() override;
  void Update() override;
  void NewGame() override;
  MoveTargetList* GetLegalMoves(int8_t square) override;
  MoveTargetList* MakeMove(int8_t from, int8_t to) override;
  // False while an earlier search has not been collected by Update; that search goes on.
  bool StartComputerMove() override;
  uint32_t GetSideToMove() override;
  int32_t GetPieceAtSquare(int8_t square) override;
  int32_t GetPieceAt(int8_t row, int8_t column) override;
  void SetLevel(uint32_t level) override;
  int32_t GetLevel() override;
  void PlacePiece(int8_t square, int8_t pieceCode) override;
  void ClearBoard() override;
  bool IsDraw() override;

  int32_t GetPieceOnBoard(const uint8_t* board, int8_t row, int8_t column);
  uint32_t GetSearchDepth();
  void SetSquare(int8_t square, int8_t externalCode);

  MoveTargetList* GetJumpTargets(int square);
  bool Crown(int square);
  bool CheckGameOver();
  bool SwitchSide();
  // side 0 or 2; posts EC_SIDECHANGED when it changed. Returns whether it posted.
  bool SetSideToMove(uint32_t side);
  void SetMustJump(bool mustJump);

  // The game's side of the engine; either may be null.
  void SetHost(IRulesHost* host) { m_host = host; }
  void SetMoveScores(IMoveScores* scores) { m_scores = scores; }

  uint32_t GetMaximumSearchDepth() const { return m_depth.maximum; }
  int32_t GetSlideCounter() const { return m_slideCounter; }
  // Whether the slide-count rule could have drawn this board at some search depth: the last step
  // on it was a slide at which the rule looked (a new game, or a board set by SetSquare,
  // PlacePiece or ClearBoard, has had no step), the first side has fewer than 6 pieces and the
  // second as many or more. The rule looks at fixed slides whatever the depth, and a network
  // peer, whose depth is its own, draws at one of them: its claim comes right behind that slide.
  bool SlideRuleCouldDraw() const;
  const BoardNode& GetPosition() const { return m_position; }
  const BoardNode& GetSearchPosition() const { return m_searchPosition; }
  bool GetMustJump() const { return m_mustJump != 0; }
  uint8_t GetCaptureState() const { return m_captureState; }

 protected:
  // Starts SearchThreadProc on its own thread; false when no thread could be made.
  virtual bool LaunchSearch();
  void SearchThreadProc();

 private:
  void StopSearch();
  void SyncSearchPosition();
  void SettleCaptureState();
  // The pieces of the first side and of the second on the engine's board.
  void CountSides(int* first, int* second) const;
  void ApplySlideRule();
  // After the board was set from outside: no capture sequence open, no look at it.
  void TakeRebuiltBoard();
  void AddScore(int player, float delta);
  void Post(uint32_t type);
  void PostInt(uint32_t type, int32_t value);
  void PostMove(int from, int to, int piece);

  BoardNode m_position;
  int32_t m_slideCounter = 0;
  // The last step was a slide at which the slide-count rule looked. Kept apart: the counter is
  // 40 after every look (0 after one that crowned), values it also passes between looks.
  bool m_slideRuleLooked = false;
  int32_t m_level = 1;
  uint32_t m_savedDepth = 0;
  uint8_t m_captureState = 255;
  uint8_t m_mustJump = 1;
  std::thread m_thread;

  // The piece (internal index) that must capture again, -1 when no capture sequence is open.
  int m_continuing = -1;
  int32_t m_captureRun[2] = {0, 0};  // jumps in a row per side
  IRulesHost* m_host = nullptr;
  IMoveScores* m_scores = nullptr;

  BoardNode m_searchPosition;
  SearchDepth m_depth;
  bool m_forcedCapture = true;
  SearchContext m_ruleContext;  // the main thread's rule queries

  // The search thread's own: context, search, and the snapshot it starts from.
  SearchContext m_searchContext;
  Search m_search;
  BoardNode m_snapshot;
  uint32_t m_snapshotDepth = 1;
  MoveList* m_result = nullptr;
  std::atomic<bool> m_abort{false};
  std::atomic<bool> m_done{false};
};
