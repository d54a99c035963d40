#include "records/GameSettings.h"

#include <cstring>

#include "core/Registry.h"

namespace {

// A stored text of more than this is not read: the reader's buffer is one byte longer, so the
// text it gets is always terminated.
constexpr DWORD kTextCapacity = 253;

void ReadInt(const char* name, int32_t* field) {
  DWORD value = 0;
  if (RegistryReadInt(name, &value)) *field = static_cast<int32_t>(value);
}

void ReadFlag(const char* name, uint8_t* field) {
  DWORD value = 0;
  if (RegistryReadInt(name, &value)) *field = value != 0;
}

void ReadText(const char* name, std::string* field) {
  char buffer[kTextCapacity + 1];
  std::memset(buffer, 0, sizeof buffer);
  if (RegistryReadString(name, buffer, kTextCapacity)) *field = buffer;
}

void WriteInt(const char* name, int32_t value) { RegistryWriteInt(name, static_cast<DWORD>(value)); }

void WriteFlag(const char* name, uint8_t value) { RegistryWriteInt(name, value ? 1 : 0); }

// The text's bytes without a terminator: the reader's zero-filled buffer ends it.
void WriteText(const char* name, const std::string& text) {
  RegistryWriteString(name, text.c_str(), static_cast<DWORD>(text.size()));
}

}  // namespace

CGameSettings::CGameSettings()
    : m_envScript("Standard.LUA"),
      m_ipAddress("xxx.xxx.xxx.xxx"),
      m_pieceScript("StandardPieces.LUA"),
      m_tutorLevel(0),
      m_diffLevel{1, 1},
      m_playerType{1, 2},
      m_showLegal(1),
      m_showHint(0),
      m_showTutorial(0),
      m_mustJump(1),
      m_unlockLevel(1) {
  ReadInt("TUTORLEVEL", &m_tutorLevel);
  ReadInt("DIFFLEVEL", &m_diffLevel[0]);
  ReadInt("DIFFLEVEL2", &m_diffLevel[1]);
  ReadInt("PLAYERTYPE0", &m_playerType[0]);
  ReadInt("PLAYERTYPE1", &m_playerType[1]);
  ReadFlag("SHOWLEGAL", &m_showLegal);
  ReadFlag("MUSTJUMP", &m_mustJump);
  ReadFlag("SHOWHINT", &m_showHint);
  ReadFlag("SHOWTUTORIAL", &m_showTutorial);
  ReadText("ENVSCRIPT", &m_envScript);
  ReadText("PIECESCRIPT", &m_pieceScript);
  ReadText("PIECEVARSTR", &m_pieceVariation);
  ReadInt("UNLOCKLEVEL", &m_unlockLevel);
  ReadText("IPADDR", &m_ipAddress);

  // The stored value is kept in the registry but never survives a load.
  m_showLegal = 1;

  // Every run starts without a network game: computer against person, or people at this machine.
  if (m_playerType[0] == 2) {
    m_playerType[1] = 1;
  } else if (m_playerType[1] == 2) {
    m_playerType[0] = 1;
  } else if (m_playerType[0] == 1 && m_playerType[1] == 1) {
    // two people at one machine
  } else {
    m_playerType[0] = 1;
    m_playerType[1] = 2;
  }
}

CGameSettings::~CGameSettings() {
  WriteInt("TUTORLEVEL", m_tutorLevel);
  WriteInt("DIFFLEVEL", m_diffLevel[0]);
  WriteInt("DIFFLEVEL2", m_diffLevel[1]);
  WriteInt("PLAYERTYPE0", m_playerType[0]);
  WriteInt("PLAYERTYPE1", m_playerType[1]);
  WriteFlag("MUSTJUMP", m_mustJump);
  WriteFlag("SHOWLEGAL", m_showLegal);
  WriteFlag("SHOWHINT", m_showHint);
  WriteFlag("SHOWTUTORIAL", m_showTutorial);
  WriteText("PIECEVARSTR", m_pieceVariation);
  WriteText("ENVSCRIPT", m_envScript);
  WriteText("PIECESCRIPT", m_pieceScript);
  WriteInt("UNLOCKLEVEL", m_unlockLevel);
  WriteText("IPADDR", m_ipAddress);
}
