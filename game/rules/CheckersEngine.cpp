/*
 * Plays the game on m_position: checks and applies each step, keeps side to move, crowning, scores
 * and the slide count, and reports changes as messages to a callback. A computer move runs from
 * StartComputerMove through a thread that searches m_snapshot to Update, which replays the chosen
 * path through MakeMove, so both players' steps pass the same checks. m_searchPosition mirrors
 * m_position and is what the next snapshot is taken from, so board edits must end in
 * SyncSearchPosition. m_captureState caches whether the side to move can capture (255 unknown, 0
 * no, 1 yes) and must return to 255 whenever board or side changes. Until Update or StopSearch has
 * joined the thread, MakeMove refuses every step.
 */
#include "rules/CheckersEngine.h"

#include <system_error>

#include "rules/CMessage.h"
#include "win32/random.h"

namespace {
const float kLevelScoreFactor[11] = {0.0f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f,
                                     2.25f, 2.5f, 2.75f, 3.0f, 4.0f};
// Indexed by the length of the capture run; MakeMove increments the run before it looks, so entry
// 0 is not used there.
const float kJumpBonus[5] = {0.0f, 100.0f, 300.0f, 600.0f, 1500.0f};

inline int MoverOf(uint8_t piece) { return piece < 2 ? 0 : 1; }
// 1 for the first side and 0 for the second: man values +1 and -1 become (1+1)/2 = 1 and (-1+1)/2
// = 0. GetSideToMove numbers the sides the other way round.
inline int32_t SideValue(uint32_t side) { return (PieceValue(static_cast<uint8_t>(side)) + 1) / 2; }
}  // namespace

CCheckersEngine::CCheckersEngine() : m_search(m_searchContext, &m_abort) {
  SetStartPosition(m_position);
  SetStartPosition(m_searchPosition);
  SetStartPosition(m_snapshot);
}

// The thread must be joined before the pools go, since the search works in m_searchContext;
// destroying a joinable std::thread would also end the program.
CCheckersEngine::~CCheckersEngine() {
  StopSearch();
  m_searchContext.FreeSearchPools();
  m_ruleContext.FreeSearchPools();
}

void CCheckersEngine::Reset() { NewGame(); }

// Drops a running or finished search without playing its move, and gives back the depth a weak
// move had put aside. Without a search it only resets the flags.
void CCheckersEngine::StopSearch() {
  if (m_thread.joinable()) {
    m_abort.store(true, std::memory_order_relaxed);
    m_thread.join();
    // Cleared only after the join: earlier, the old search could miss it; left set, it would stop
    // the next search too.
    m_abort.store(false, std::memory_order_relaxed);
  }
  m_searchContext.FreeMoveList(m_result);
  m_result = nullptr;
  // An aborted search still sets m_done on its way out, so it is cleared after the join.
  m_done.store(false, std::memory_order_relaxed);
  if (m_savedDepth != 0) {
    m_depth.Raise(static_cast<int32_t>(m_savedDepth));
    m_savedDepth = 0;
  }
  m_thinking = false;
}

void CCheckersEngine::SyncSearchPosition() { CopyBoardNode(m_searchPosition, m_position); }

void CCheckersEngine::NewGame() {
  StopSearch();
  SetStartPosition(m_searchPosition);
  CopyBoardNode(m_position, m_searchPosition);
  m_slideCounter = 0;
  m_slideRuleLooked = false;
  m_captureState = 255;
  m_continuing = -1;
  m_mustJump = 1;
  m_forcedCapture = true;
  m_level = 1;
  RuleSettings settings;
  if (m_host != nullptr && m_host->GetRuleSettings(settings)) {
    m_mustJump = settings.mustJump ? 1 : 0;
    m_level = settings.level;
  }
  SetLevel(static_cast<uint32_t>(ClampLevel(m_level)));
  m_depth.maximum = static_cast<uint32_t>(ClampLevel(m_level));
  Post(EC_BOARDCHANGED);
}

void CCheckersEngine::Update() {
  // The acquire pairs with the release store in SearchThreadProc, so m_result is complete once
  // m_done reads true.
  if (!m_thinking || !m_done.load(std::memory_order_acquire)) return;
  // Must come before the replay, because MakeMove refuses every step while the thread is joinable.
  m_thread.join();
  m_done.store(false, std::memory_order_relaxed);
  MoveList* result = m_result;
  m_result = nullptr;
  if (result != nullptr && result->count > 0) {
    BoardNode* move = result->nodes[Win32Rand() % result->count];
    std::deque<int> path = BuildMovePath(*move);
    // Each neighbouring pair of squares is one step: 40, 26, 12 becomes 40 to 26, then 26 to 12.
    // The list MakeMove returns belongs to the caller, hence the delete.
    while (path.size() >= 2) {
      delete MakeMove(static_cast<int8_t>(path[0]), static_cast<int8_t>(path[1]));
      path.pop_front();
    }
    // The move goes back to the side that did not search (the first side when the computer
    // plays the second, as it normally does).
    SetSideToMove(OtherSide(m_snapshot.side));
    m_captureState = 255;
    if (m_savedDepth != 0) {
      m_depth.Raise(static_cast<int32_t>(m_savedDepth));
      m_savedDepth = 0;
    }
  }
  m_searchContext.FreeMoveList(result);
  m_thinking = false;
}

// Asks GetJumpTargets rather than GetLegalMoves, which itself calls this while the state is 255.
// Stops at the first piece with a capture.
void CCheckersEngine::SettleCaptureState() {
  m_captureState = 0;
  for (int index = 0; index < kBoardSquares && m_captureState != 1; ++index) {
    if (PieceColour(m_position.squares[index]) != static_cast<int>(m_position.side)) continue;
    MoveTargetList* jumps = GetJumpTargets(IndexToSquare(index));
    if (jumps != nullptr && !jumps->empty()) m_captureState = 1;
    delete jumps;
  }
}

// Null means the square holds no piece of the side to move; an empty list means such a piece that
// may not move now. The caller deletes the list.
MoveTargetList* CCheckersEngine::GetLegalMoves(int8_t square) {
  if (!IsPlayableSquare(square)) return nullptr;
  uint8_t piece = m_position.squares[SquareToIndex(square)];
  if (piece == PIECE_EMPTY || PieceColour(piece) != static_cast<int>(m_position.side)) return nullptr;
  MoveTargetList* list = nullptr;
  if (m_captureState != 0) list = GetJumpTargets(square);
  if (list == nullptr) list = new MoveTargetList;
  if (!list->empty()) m_captureState = 1;
  if (m_captureState == 255) SettleCaptureState();
  // The list may be empty here: another piece has the capture, and this one may not slide.
  if (m_captureState == 1 && m_mustJump) return list;
  if (!list->empty()) return list;
  int row = square / 8, column = square % 8;
  for (int dr = -1; dr <= 1; dr += 2)
    for (int dc = -1; dc <= 1; dc += 2)
      if (CheckMoveAt(row, column, row + dr, column + dc, m_position.squares) == MOVE_SLIDE)
        list->push_back({static_cast<uint8_t>((row + dr) * 8 + column + dc), 1});
  return list;
}

// Lists single jumps, not whole sequences. Uses m_ruleContext, not the search's context, so it can
// be asked while the thread is searching.
MoveTargetList* CCheckersEngine::GetJumpTargets(int square) {
  if (!IsPlayableSquare(square)) return nullptr;
  int index = SquareToIndex(square);
  uint8_t piece = m_position.squares[index];
  if (piece == PIECE_EMPTY || PieceColour(piece) != static_cast<int>(m_position.side)) return nullptr;
  BoardNode node;
  CopyBoardNode(node, m_position);
  node.path[0] = kPathEnd;
  // Names the one piece whose jumps are wanted.
  node.score = index;
  MoveList* jumps = m_ruleContext.GenerateJumps(node);
  MoveTargetList* list = new MoveTargetList;
  for (uint32_t i = 0; i < jumps->count; ++i) {
    const BoardNode& after = *jumps->nodes[i];
    int landing = after.path[1];
    int row = IndexRow(landing), column = IndexColumn(landing);
    uint8_t final = 1;
    // A score of 255 leaves no piece to go on, so the jump is final. Otherwise the four squares
    // two steps away are tried on the board after the jump, and one capture there makes it not
    // final.
    if (after.score != 255) {
      for (int dr = -2; dr <= 2 && final; dr += 4)
        for (int dc = -2; dc <= 2 && final; dc += 4)
          if (CheckMoveAt(row, column, row + dr, column + dc, after.squares) == MOVE_CAPTURE) final = 0;
    }
    list->push_back({static_cast<uint8_t>(row * 8 + column), final});
  }
  m_ruleContext.FreeMoveList(jumps);
  return list;
}

// The piece must already stand on its new square. A king returns false, so crowning is reported
// and scored once per man.
bool CCheckersEngine::Crown(int square) {
  if (!IsPlayableSquare(square)) return false;
  int index = SquareToIndex(square);
  uint8_t& piece = m_position.squares[index];
  int row = square / 8;
  if (piece == PIECE_SECOND_MAN && row == 0)
    piece = PIECE_SECOND_KING;
  else if (piece == PIECE_FIRST_MAN && row == 7)
    piece = PIECE_FIRST_KING;
  else
    return false;
  PostInt(EC_CROWNED, square);
  return true;
}

bool CCheckersEngine::CheckGameOver() {
  for (int index = 0; index < kBoardSquares; ++index) {
    if (PieceColour(m_position.squares[index]) != static_cast<int>(m_position.side)) continue;
    MoveTargetList* moves = GetLegalMoves(static_cast<int8_t>(IndexToSquare(index)));
    // Under forced capture a blocked piece gets an empty list while another can capture; the
    // state, settled by GetLegalMoves, then shows that the game goes on. A side without pieces
    // falls through the loop and the game is over.
    bool goesOn = (moves != nullptr && !moves->empty()) || m_captureState == 1;
    delete moves;
    if (goesOn) return false;
  }
  PostInt(EC_GAMEOVER, SideValue(m_position.side));
  return true;
}

bool CCheckersEngine::SetSideToMove(uint32_t side) {
  bool changed = m_position.side != side;
  m_position.side = side;
  m_searchPosition.side = side;
  if (changed) PostInt(EC_SIDECHANGED, SideValue(side));
  // Tells whether a side change was posted, not merely whether the side changed.
  return changed && m_callback != nullptr;
}

bool CCheckersEngine::SwitchSide() { return SetSideToMove(OtherSide(m_position.side)); }

void CCheckersEngine::SetMustJump(bool mustJump) {
  m_mustJump = mustJump ? 1 : 0;
  m_forcedCapture = mustJump;
}

uint32_t CCheckersEngine::GetSideToMove() { return m_position.side == SIDE_FIRST ? 0 : 1; }

int32_t CCheckersEngine::GetPieceAtSquare(int8_t square) {
  // A negative square gives a negative row or column (-1 becomes row 0, column -1), which the
  // dark-square test answers with -1.
  return GetPieceAt(static_cast<int8_t>(square / 8), static_cast<int8_t>(square % 8));
}

int32_t CCheckersEngine::GetPieceAt(int8_t row, int8_t column) {
  return GetPieceOnBoard(m_position.squares, row, column);
}

int32_t CCheckersEngine::GetPieceOnBoard(const uint8_t* board, int8_t row, int8_t column) {
  if (!IsDarkSquare(row, column)) return -1;
  return PieceCodeToExternal(board[row * 4 + column / 2]);
}

// Leaves m_level alone, so the single weak move that StartComputerMove makes at level 1 does not
// change the game's level or its score factor.
void CCheckersEngine::SetLevel(uint32_t level) {
  int clamped = level > 10 ? 10 : static_cast<int>(level);
  m_depth.maximum = static_cast<uint32_t>(GetLevelRow(clamped).depth);
  m_depth.Adjust(static_cast<int32_t>(m_depth.maximum) - static_cast<int32_t>(m_depth.current));
}

int32_t CCheckersEngine::GetLevel() { return m_level; }

uint32_t CCheckersEngine::GetSearchDepth() { return m_depth.current; }

void CCheckersEngine::PlacePiece(int8_t square, int8_t pieceCode) { SetSquare(square, pieceCode); }

void CCheckersEngine::ClearBoard() {
  StopSearch();
  for (uint8_t& s : m_position.squares) s = PIECE_EMPTY;
  TakeRebuiltBoard();
}

void CCheckersEngine::SetSquare(int8_t square, int8_t externalCode) {
  if (!IsPlayableSquare(square)) return;
  StopSearch();
  m_position.squares[SquareToIndex(square)] = ExternalToPieceCode(externalCode);
  TakeRebuiltBoard();
}

void CCheckersEngine::TakeRebuiltBoard() {
  SyncSearchPosition();
  m_captureState = 255;
  m_continuing = -1;
  // No look of the slide-count rule was at this board: a peer cannot have drawn by it.
  m_slideRuleLooked = false;
  Post(EC_BOARDCHANGED);
}

bool CCheckersEngine::IsDraw() {
  RuleSettings settings;
  if (m_host == nullptr || !m_host->GetRuleSettings(settings) || settings.secondPlayerType != 2)
    return false;
  int fm = 0, fk = 0, sm = 0, sk = 0;
  for (uint8_t code : m_position.squares) {
    fm += code == PIECE_FIRST_MAN;
    fk += code == PIECE_FIRST_KING;
    sm += code == PIECE_SECOND_MAN;
    sk += code == PIECE_SECOND_KING;
  }
  if (fm + fk < sm + sk) return false;
  if (fm >= 11 && sm > 10) return false;
  // Needs a king on the second side. First side with one king and two men against two kings: 3
  // pieces to 2 passes the count, this line fails (1 < 2), and the last one answers true.
  if (sk >= 1 && fk >= sk) return true;
  return fk == 1 && sk == 2;
}

bool CCheckersEngine::StartComputerMove() {
  // One search at a time: until Update has collected the running (or finished) one, its thread,
  // snapshot and result are still in use.
  if (m_thread.joinable()) return false;
  m_savedDepth = 0;
  int level = ClampLevel(m_level);
  if (level < 8 && m_depth.maximum > 1 && m_depth.maximum < 5) {
    // Scales 0..32767 to 0..100 for comparison with weakChance. The number is drawn only when the
    // level and depth test passes, so other moves do not advance the random sequence.
    double r = Win32Rand() * (100.0 / 32767.0);
    if (r < GetLevelRow(level).weakChance) {
      // At least 1, as the maximum is above 1 here; 0 is kept to mean that nothing was put aside.
      m_savedDepth = m_depth.maximum - 1;
      SetLevel(1);
      Post(EC_WEAKMOVE);
    }
  }
  m_thinking = true;
  // The thread searches its own copy: the board, the depth and the capture rule as they are now.
  CopyBoardNode(m_snapshot, m_searchPosition);
  m_snapshotDepth = m_depth.current;
  // Set before the launch because the thread reads this context.
  m_searchContext.forcedCapture = m_forcedCapture;
  m_done.store(false, std::memory_order_relaxed);
  if (!LaunchSearch()) {
    m_thinking = false;
    if (m_savedDepth != 0) {
      m_depth.Raise(static_cast<int32_t>(m_savedDepth));
      m_savedDepth = 0;
    }
    return false;
  }
  return true;
}

bool CCheckersEngine::LaunchSearch() {
  try {
    m_thread = std::thread(&CCheckersEngine::SearchThreadProc, this);
  } catch (const std::system_error&) {
    // std::thread throws when the system cannot start one; m_thread then stays unjoinable and a
    // later start can try again.
    return false;
  }
  return true;
}

void CCheckersEngine::SearchThreadProc() {
  m_result = m_search.Run(m_snapshot, m_snapshotDepth);
  // Last, after m_result is written: from here on Update may take the result.
  m_done.store(true, std::memory_order_release);
}

void CCheckersEngine::AddScore(int player, float delta) {
  if (m_scores != nullptr) m_scores->AddMoveScore(player, delta);
}

// A list comes back only when the same piece must capture again, and the caller deletes it. Null
// stands both for a refused step and for a finished move.
MoveTargetList* CCheckersEngine::MakeMove(int8_t from, int8_t to) {
  if (m_thread.joinable()) return nullptr;  // the position is not ours while a search runs
  // A peer's squares: only dark squares 0..63, a piece of the side to move, and inside a capture
  // sequence only the piece that must capture again.
  if (!IsPlayableSquare(from) || !IsPlayableSquare(to)) return nullptr;
  int fromIndex = SquareToIndex(from), toIndex = SquareToIndex(to);
  uint8_t piece = m_position.squares[fromIndex];
  if (piece == PIECE_EMPTY || PieceColour(piece) != static_cast<int>(m_position.side)) return nullptr;
  if (m_continuing >= 0 && fromIndex != m_continuing) return nullptr;
  int kind = CheckMove(from, to, m_position.squares);
  if (kind == MOVE_ILLEGAL) return nullptr;
  if (m_continuing >= 0 && kind != MOVE_CAPTURE) return nullptr;
  if (kind == MOVE_SLIDE && m_mustJump) {
    if (m_captureState == 255) SettleCaptureState();
    if (m_captureState == 1) return nullptr;
  }
  const float f = kLevelScoreFactor[ClampLevel(m_level)];
  const int mover = MoverOf(piece);
  const int external = PieceCodeToExternal(piece);

  if (kind == MOVE_SLIDE) {
    m_captureRun[0] = m_captureRun[1] = 0;
    AddScore(mover, -f);
    AddScore(1 - mover, f);
    if (m_host != nullptr) m_host->AddMove(fromIndex + 1, toIndex + 1, external, '-');
    // A look counts until the next step, also when its slide crowns: a peer that draws by it
    // says so right behind this slide.
    const bool looks = ++m_slideCounter > 50;
    if (looks) {
      ApplySlideRule();
      m_slideCounter = 40;
    }
    m_slideRuleLooked = looks;
    m_position.squares[toIndex] = piece;
    m_position.squares[fromIndex] = PIECE_EMPTY;
    if (Crown(to)) {
      m_slideCounter = 0;
      AddScore(mover, 150 * f);
    }
    SyncSearchPosition();
    PostMove(from, to, PieceCodeToExternal(m_position.squares[toIndex]));
    // The cached answer was for the side that just moved; kept, a stale 1 would make CheckGameOver
    // report that the game goes on.
    m_captureState = 255;
    SwitchSide();
    CheckGameOver();
    return nullptr;
  }

  m_slideCounter = 0;
  m_slideRuleLooked = false;
  m_captureRun[1 - mover] = 0;
  int run = ++m_captureRun[mover];
  // Second capture of a run at factor 1.25: 300 * 1.25 = 375. Captures after the fourth add
  // nothing, which also keeps the index inside the table.
  if (run <= 4) AddScore(mover, kJumpBonus[run] * f);
  if (m_host != nullptr) m_host->AddMove(fromIndex + 1, toIndex + 1, external, 'x');
  m_position.squares[toIndex] = piece;
  m_position.squares[fromIndex] = PIECE_EMPTY;
  bool crowned = Crown(to);
  if (crowned) AddScore(mover, 150 * f);
  // The square midway: from 40 (row 5, column 0) to 26 (row 3, column 2) it is row 4, column 1,
  // square 33.
  int jumped = ((from / 8 + to / 8) / 2) * 8 + (from % 8 + to % 8) / 2;
  m_position.squares[SquareToIndex(jumped)] = PIECE_EMPTY;
  SyncSearchPosition();
  PostMove(from, to, PieceCodeToExternal(m_position.squares[toIndex]));
  PostMove(jumped, -1, -1);
  if (!crowned) {
    // Asked before SwitchSide, since GetJumpTargets answers only for the side to move, and after
    // the taken piece is gone. A man that has just crowned does not go on.
    MoveTargetList* further = GetJumpTargets(to);
    if (further != nullptr && !further->empty()) {
      m_continuing = toIndex;
      return further;
    }
    delete further;
  }
  m_continuing = -1;
  SwitchSide();
  m_captureState = 255;
  CheckGameOver();
  return nullptr;
}

void CCheckersEngine::CountSides(int* first, int* second) const {
  *first = *second = 0;
  for (uint8_t code : m_position.squares) {
    *first += code < 2;
    *second += code == PIECE_SECOND_MAN || code == PIECE_SECOND_KING;
  }
}

// Wider than ApplySlideRule, which with more pieces on the second side draws only at a depth above
// 11: 3 against 5 is true here at any depth.
bool CCheckersEngine::SlideRuleCouldDraw() const {
  int first = 0, second = 0;
  CountSides(&first, &second);
  return m_slideRuleLooked && first < 6 && second >= first;
}

void CCheckersEngine::ApplySlideRule() {
  int first = 0, second = 0;
  CountSides(&first, &second);
  if (first >= 6) return;
  int32_t d = static_cast<int32_t>(m_depth.current);
  if (second == first || (second > first && d > 11)) {
    Post(EC_DRAW);
    return;
  }
  // Depth 8 passes 4, the distance to 12; depth 1 passes 1 and depths 2 to 6 pass 2. Above 12 the
  // value is negative.
  m_depth.Raise(d > 6 ? 12 - d : (d == 1 ? 1 : 2));
}

void CCheckersEngine::Post(uint32_t type) {
  if (m_callback == nullptr) return;
  CMessage* m = new CMessage;
  m->SetType(type);
  // The message is not deleted here after the call; it is the callback's from now on.
  m_callback(m);
}

void CCheckersEngine::PostInt(uint32_t type, int32_t value) {
  if (m_callback == nullptr) return;
  CMessage* m = new CMessage;
  m->SetType(type).Write(&value, 4, TAG_INT);
  m_callback(m);
}

void CCheckersEngine::PostMove(int from, int to, int piece) {
  if (m_callback == nullptr) return;
  // Narrowed first, so that the two bytes written are the whole value in any byte order.
  int16_t f = static_cast<int16_t>(from), t = static_cast<int16_t>(to), p = static_cast<int16_t>(piece);
  CMessage* m = new CMessage;
  m->SetType(EC_MOVE).Write(&f, 2, TAG_SQUARE).Write(&t, 2, TAG_SQUARE).Write(&p, 2, TAG_SQUARE);
  m_callback(m);
}
