// Player records ("scores.dat") and game records ("games.PDN").
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "core/Singleton.h"

class CGameSettings;

// 192 bytes, the same in memory and in the file (little-endian).
struct PlayerRecord {
  char name[64];  // NUL-terminated, at most 63 characters
  int32_t avatar;
  int32_t arcadeScore;  // the best score reached
  int32_t results[30];  // against the computer: 3 * (level - 1) + (sign + 1)
};
static_assert(sizeof(PlayerRecord) == 192, "PlayerRecord is stored byte for byte");

class CScores : public Singleton<CScores> {
 public:
  // Loads "scores.dat" from the working directory; the names it last saved become the settings'
  // player and hotseat names. settings may be null.
  explicit CScores(CGameSettings* settings = nullptr);
  virtual ~CScores();
  CScores(const CScores&) = delete;
  CScores& operator=(const CScores&) = delete;

  void Save();
  int GetPlayerCount();
  // The record of that name, created (and saved) when missing; null for an empty name.
  PlayerRecord* FindRecord(const std::string& name);
  int GetAvatar(const std::string& name);
  bool SetAvatar(int avatar, const std::string& name);
  bool AddResultVsComputer(const std::string& name, int sign, int level);
  int GetResultVsComputer(const std::string& name, int sign, int level);
  bool SetArcadeScore(const std::string& name, int score);
  bool UpdateArcadeScore(const std::string& name, int score);
  int GetArcadeScore(const std::string& name);
  bool RemovePlayer(int number);
  int FindPlayerNumber(const char* name);
  const char* GetPlayerName(int number);

  // One move or capture step: squares 1..32, the mover's piece code, '-' or 'x'.
  bool AddMove(int from, int to, int pieceCode, char kind);
  // Appends the game's record and empties the move lists for the next game.
  void WritePDN(const std::string& file, const std::string& mode, const std::string& firstName,
                const std::string& secondName, int sign);
  // Forgets the moves recorded so far (a new game starts).
  void ClearMoves();

  const std::list<std::string>& GetFirstMoves() const { return m_firstMoves; }
  const std::list<std::string>& GetSecondMoves() const { return m_secondMoves; }

 private:
  void Load();
  int CounterIndex(int sign, int level) const;

  std::list<PlayerRecord> m_records;
  std::list<std::string> m_firstMoves;
  std::list<std::string> m_secondMoves;
  int32_t m_currentRecord = -1;
  int32_t m_hotseatRecord = -1;
  CGameSettings* m_settings;
};

// The one CScores, null before start-up created it and after shutdown.
CScores* GetScores();
