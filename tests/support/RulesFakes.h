// Doubles of the game's side of the engine, and a recorder of its events.
#pragma once

#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "rules/CMessage.h"
#include "rules/CheckersEngine.h"
#include "rules/RulesHost.h"

namespace rulestest {

struct Event {
  uint32_t type;
  std::vector<int> fields;  // tag-4 and tag-5 values in order
  bool operator==(const Event& o) const { return type == o.type && fields == o.fields; }
};

inline std::vector<Event>& Events() {
  static std::vector<Event> events;
  return events;
}

inline void RecordEvent(CMessage* m) {
  Event e{m->type, {}};
  m->Rewind();
  while (m->PeekTag() != TAG_END) {
    uint32_t tag = m->PeekTag();
    if (tag == TAG_SQUARE) {
      int16_t v = 0;
      m->Read(&v, 2, TAG_SQUARE);
      e.fields.push_back(v);
    } else if (tag == TAG_INT) {
      int32_t v = 0;
      m->Read(&v, 4, TAG_INT);
      e.fields.push_back(v);
    } else {
      e.fields.push_back(-999);
      break;
    }
  }
  Events().push_back(e);
  delete m;
}

struct FakeHost : IRulesHost {
  bool hasSettings = true;
  RuleSettings settings;
  std::vector<std::string> moves;
  bool GetRuleSettings(RuleSettings& out) override {
    if (hasSettings) out = settings;
    return hasSettings;
  }
  void AddMove(int from, int to, int pieceCode, char kind) override {
    moves.push_back(std::to_string(from) + kind + std::to_string(to) + "/" + std::to_string(pieceCode));
  }
};

struct FakeScores : IMoveScores {
  float score[2] = {0, 0};
  void AddMoveScore(int player, float delta) override { score[player] += delta; }
};

// (square number, external piece code)
typedef std::vector<std::pair<int, int>> Placement;

// Empties the board and places the pieces without events, then sets `callback`; side 0 or 2.
inline void SetUp(CCheckersEngine& engine, const Placement& pieces, uint32_t side,
                  EventCallback callback = nullptr) {
  engine.SetEventCallback(nullptr);
  engine.ClearBoard();
  for (const auto& p : pieces) engine.SetSquare(static_cast<int8_t>(p.first), static_cast<int8_t>(p.second));
  engine.SetSideToMove(side);
  engine.SetEventCallback(callback);
}

inline std::vector<std::pair<int, int>> Targets(MoveTargetList* list) {
  std::vector<std::pair<int, int>> out;
  if (list == nullptr) return out;
  for (const MoveTarget& t : *list) out.push_back({t.square, t.final});
  delete list;
  return out;
}

// A node with the given pieces (square numbers) and side.
inline BoardNode MakeNode(const Placement& pieces, uint32_t side) {
  BoardNode node;
  SetStartPosition(node);
  for (uint8_t& s : node.squares) s = PIECE_EMPTY;
  for (const auto& p : pieces) node.squares[SquareToIndex(p.first)] = ExternalToPieceCode(p.second);
  node.side = side;
  return node;
}

// Boards no game reaches as well: men on any row, many kings, captures everywhere. Each square
// is empty with the chance emptyTenths / 10, else holds one of the four pieces.
inline BoardNode RandomBoard(std::mt19937& random, uint32_t side, uint32_t emptyTenths = 6) {
  BoardNode node;
  SetStartPosition(node);
  for (uint8_t& s : node.squares) {
    uint32_t r = random() % 10;
    s = r < emptyTenths ? static_cast<uint8_t>(PIECE_EMPTY) : static_cast<uint8_t>((r - emptyTenths) % 4);
  }
  node.side = side;
  return node;
}

}  // namespace rulestest
