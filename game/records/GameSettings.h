// The game options that outlive a run: loaded from the registry when constructed, written back
// when destroyed. The numbers and flags are read and changed in place by their users.
#pragma once

#include <cstdint>
#include <string>

class CGameSettings {
 public:
  CGameSettings();
  virtual ~CGameSettings();

  std::string GetEnvScript() const { return m_envScript; }
  void SetEnvScript(std::string script) { m_envScript = std::move(script); }
  std::string GetIPAddress() const { return m_ipAddress; }
  void SetIPAddress(std::string address) { m_ipAddress = std::move(address); }
  std::string GetPieceScript() const { return m_pieceScript; }
  void SetPieceScript(std::string script) { m_pieceScript = std::move(script); }
  std::string GetPieceVariation() const { return m_pieceVariation; }
  void SetPieceVariation(std::string variation) { m_pieceVariation = std::move(variation); }
  std::string GetPlayerName() const { return m_playerName; }
  void SetPlayerName(std::string name) { m_playerName = std::move(name); }
  std::string GetHotseatName() const { return m_hotseatName; }
  void SetHotseatName(std::string name) { m_hotseatName = std::move(name); }

 private:
  std::string m_envScript;  // ENVSCRIPT: the scene script below "Scripts\"
  std::string m_ipAddress;  // IPADDR: the address to join
  std::string m_pieceScript;  // PIECESCRIPT
  std::string m_pieceVariation;  // PIECEVARSTR: only the scripts read it

 public:
  // Stored as read: no range check here, the users clamp what they need.
  int32_t m_tutorLevel;  // TUTORLEVEL
  int32_t m_diffLevel[2];  // DIFFLEVEL, DIFFLEVEL2 (the computer opponent's level)
  int32_t m_playerType[2];  // PLAYERTYPE0/1: 1 person here, 2 computer, 3 network peer, 0 setting up
  uint8_t m_showLegal;  // SHOWLEGAL: on at every load
  uint8_t m_showHint;  // SHOWHINT
  uint8_t m_showTutorial;  // SHOWTUTORIAL
  uint8_t m_mustJump;  // MUSTJUMP
  int32_t m_unlockLevel;  // UNLOCKLEVEL

 private:
  // Not registry values: they come from "scores.dat".
  std::string m_playerName;
  std::string m_hotseatName;
};
