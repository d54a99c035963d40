// Game settings: defaults, the registry load with its normalising, and the write-back.
#include "records/GameSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include "core/Registry.h"
#include "support/TestSupport.h"
#include "win32/registry.h"

namespace {

// CGameSettings loads in its constructor and writes back in its destructor, so every test gets a
// registry directory of its own. Without that, one test's leftovers would become the next one's
// starting values.
class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied because a later setenv may invalidate the pointer from getenv. The
    // optional keeps an unset variable apart from an empty one, so TearDown can restore either
    // state.
    if (const char* old = getenv("QUORVANE_REGISTRY_DIR")) old_ = old;
    setenv("QUORVANE_REGISTRY_DIR", (temp_ / "registry").c_str(), 1);
  }
  void TearDown() override {
    if (old_)
      setenv("QUORVANE_REGISTRY_DIR", old_->c_str(), 1);
    else
      unsetenv("QUORVANE_REGISTRY_DIR");
  }

  // Reads a value through the registry calls themselves, bypassing CGameSettings, so a test sees
  // the stored type and exact bytes. A missing key or value gives nullopt.
  static std::optional<std::pair<DWORD, std::string>> Raw(const char* name) {
    BYTE data[512];
    DWORD type = 0, size = sizeof data;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Pellwick Games\\Quorvane", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    // size goes in as the capacity of data and comes back as the number of bytes stored. Building
    // the string from that length shows whether a terminating zero was stored with a text.
    const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return std::make_pair(type, std::string(reinterpret_cast<char*>(data), size));
  }

  // The bytes of a REG_DWORD, lowest first: Dword(6) is 06 00 00 00. The braces list four
  // characters, so zero bytes count and the length is always 4.
  static std::string Dword(DWORD v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  }

  testsupport::TempDir temp_;
  std::optional<std::string> old_;
};

TEST_F(GameSettingsTest, EmptyRegistryGivesDefaults) {
  CGameSettings s;
  EXPECT_EQ(0, s.m_tutorLevel);
  EXPECT_EQ(1, s.m_diffLevel[0]);
  EXPECT_EQ(1, s.m_diffLevel[1]);
  // This pair, 1 then 2, is also what unusable stored player types fall back to in
  // PlayerTypesAreNormalised.
  EXPECT_EQ(1, s.m_playerType[0]);
  EXPECT_EQ(2, s.m_playerType[1]);
  EXPECT_EQ(1, s.m_showLegal);
  EXPECT_EQ(0, s.m_showHint);
  EXPECT_EQ(0, s.m_showTutorial);
  EXPECT_EQ(1, s.m_mustJump);
  EXPECT_EQ(1, s.m_unlockLevel);
  EXPECT_EQ("Standard.LUA", s.GetEnvScript());
  EXPECT_EQ("StandardPieces.LUA", s.GetPieceScript());
  EXPECT_EQ("", s.GetPieceVariation());
  EXPECT_EQ("xxx.xxx.xxx.xxx", s.GetIPAddress());
  EXPECT_EQ("", s.GetPlayerName());
  EXPECT_EQ("", s.GetHotseatName());
}

TEST_F(GameSettingsTest, StoredValuesLoadUnclamped) {
  RegistryWriteInt("TUTORLEVEL", 7);
  RegistryWriteInt("DIFFLEVEL", 0);
  RegistryWriteInt("DIFFLEVEL2", 50);
  RegistryWriteInt("SHOWLEGAL", 0);
  RegistryWriteInt("MUSTJUMP", 0);
  // Flags are reduced to 0 or 1 on loading, unlike the levels: 5 becomes 1 here, while the tutor
  // level of 7 stays 7.
  RegistryWriteInt("SHOWHINT", 5);
  RegistryWriteInt("SHOWTUTORIAL", 0x100);  // any non-zero is on
  RegistryWriteInt("UNLOCKLEVEL", 0xFFFFFFFFu);
  // Ten bytes are the ten letters of this text without a terminating zero, while the next text has
  // nine letters and its zero. Both forms have to load as the same plain string.
  RegistryWriteString("ENVSCRIPT", "Garden.LUA", 10);
  RegistryWriteString("PIECESCRIPT", "Glass.LUA", 10);  // with its NUL
  RegistryWriteString("PIECEVARSTR", "red", 3);
  RegistryWriteString("IPADDR", "10.0.0.2", 8);
  CGameSettings s;
  EXPECT_EQ(7, s.m_tutorLevel);
  EXPECT_EQ(0, s.m_diffLevel[0]);
  EXPECT_EQ(50, s.m_diffLevel[1]);
  EXPECT_EQ(1, s.m_showLegal);  // on at every load
  EXPECT_EQ(0, s.m_mustJump);
  EXPECT_EQ(1, s.m_showHint);
  EXPECT_EQ(1, s.m_showTutorial);
  // The stored 0xFFFFFFFF is read as a signed 32-bit number, which makes it -1.
  EXPECT_EQ(-1, s.m_unlockLevel);
  EXPECT_EQ("Garden.LUA", s.GetEnvScript());
  EXPECT_EQ("Glass.LUA", s.GetPieceScript());
  EXPECT_EQ("red", s.GetPieceVariation());
  EXPECT_EQ("10.0.0.2", s.GetIPAddress());
}

TEST_F(GameSettingsTest, PlayerTypesAreNormalised) {
  struct Case {
    int stored0, stored1;
    int loaded0, loaded1;
  } cases[] = {
      {2, 2, 2, 1}, {1, 2, 1, 2}, {3, 0, 1, 2}, {1, 1, 1, 1}, {0, 1, 1, 2},
      {2, 3, 2, 1}, {3, 2, 1, 2}, {0, 0, 1, 2}, {-1, 9, 1, 2}, {2, 1, 2, 1},
  };
  // In these cases a first type of 2 always loads as 2, 1. A first type other than 1 or 2 loads as
  // 1, 2 whatever the second was, so 0, 1 becomes 1, 2. With a first type of 1, a second of 1 or 2
  // is kept.
  for (const Case& c : cases) {
    // A negative type is stored as its 32-bit pattern, so -1 goes in as 0xFFFFFFFF.
    RegistryWriteInt("PLAYERTYPE0", DWORD(c.stored0));
    RegistryWriteInt("PLAYERTYPE1", DWORD(c.stored1));
    // Held by pointer so that reset can run the destructor, and with it the write-back, before the
    // raw values are read.
    auto s = std::make_unique<CGameSettings>();
    EXPECT_EQ(c.loaded0, s->m_playerType[0]) << c.stored0 << "," << c.stored1;
    EXPECT_EQ(c.loaded1, s->m_playerType[1]) << c.stored0 << "," << c.stored1;
    // Written back as they are at the end, network types included.
    s->m_playerType[0] = 3;
    s->m_playerType[1] = 0;
    s.reset();
    // The next load would turn 3, 0 into 1, 2. Finding them unchanged shows that normalising
    // belongs to loading and not to saving.
    EXPECT_EQ(Dword(3), Raw("PLAYERTYPE0")->second);
    EXPECT_EQ(Dword(0), Raw("PLAYERTYPE1")->second);
  }
}

TEST_F(GameSettingsTest, TextLengthLimit) {
  struct Case {
    std::string stored;
    std::string loaded;
  } cases[] = {
      {std::string(253, 'a'), std::string(253, 'a')},
      {std::string(254, 'b'), "Standard.LUA"},
      {std::string(1000, 'c'), "Standard.LUA"},
      {"", ""},  // an empty text replaces the default
  };
  // The limit lies between 253 and 254 bytes. A longer text is not cut but dropped, leaving the
  // default in place, whereas a stored empty text counts as a value.
  for (const Case& c : cases) {
    RegistryWriteString("ENVSCRIPT", c.stored.c_str(), DWORD(c.stored.size()));
    // Each round's object writes its settings when the round ends; the next round stores its own
    // text before loading, so nothing carries over.
    CGameSettings s;
    EXPECT_EQ(c.loaded, s.GetEnvScript()) << c.stored.size();
    s.SetEnvScript(c.loaded);  // the destructor writes the field back
  }
  // A stored NUL-terminated 253-byte text does not fit either.
  const std::string text(253, 'd');
  // The zero counts towards the size: 253 letters and the zero make 254 bytes, one too many.
  RegistryWriteString("IPADDR", text.c_str(), 254);
  CGameSettings s;
  EXPECT_EQ("xxx.xxx.xxx.xxx", s.GetIPAddress());
}

TEST_F(GameSettingsTest, DestructorWritesEveryValue) {
  {
    // The inner block ends the object's life, so its destructor has written everything before the
    // first Raw call.
    CGameSettings s;
    s.m_tutorLevel = 2;
    s.m_diffLevel[0] = 4;
    s.m_diffLevel[1] = 9;
    s.m_showLegal = 0;
    s.m_showHint = 7;  // flags go out as 0 or 1
    s.m_showTutorial = 1;
    s.m_mustJump = 0;
    s.m_unlockLevel = 6;
    s.SetEnvScript("Night.LUA");
    s.SetPieceScript("Stone.LUA");
    s.SetPieceVariation("");
    s.SetIPAddress("192.168.1.20");
    s.SetPlayerName("Alice");  // not a registry value
  }
  struct Expected {
    const char* name;
    DWORD type;
    std::string bytes;
  } expected[] = {
      {"TUTORLEVEL", REG_DWORD, Dword(2)},    {"DIFFLEVEL", REG_DWORD, Dword(4)},
      {"DIFFLEVEL2", REG_DWORD, Dword(9)},    {"PLAYERTYPE0", REG_DWORD, Dword(1)},
      {"PLAYERTYPE1", REG_DWORD, Dword(2)},   {"MUSTJUMP", REG_DWORD, Dword(0)},
      {"SHOWLEGAL", REG_DWORD, Dword(0)},     {"SHOWHINT", REG_DWORD, Dword(1)},
      {"SHOWTUTORIAL", REG_DWORD, Dword(1)},  {"PIECEVARSTR", REG_SZ, ""},
      {"ENVSCRIPT", REG_SZ, "Night.LUA"},     {"PIECESCRIPT", REG_SZ, "Stone.LUA"},
      {"UNLOCKLEVEL", REG_DWORD, Dword(6)},   {"IPADDR", REG_SZ, "192.168.1.20"},
  };
  // The player types were not touched above, so finding 1 and 2 shows that unchanged defaults are
  // written as well.
  for (const Expected& e : expected) {
    const auto raw = Raw(e.name);
    ASSERT_TRUE(raw) << e.name;
    EXPECT_EQ(e.type, raw->first) << e.name;
    EXPECT_EQ(e.bytes, raw->second) << e.name;  // texts without a terminating zero
  }
  EXPECT_FALSE(Raw("PLAYERNAME"));

  // And they read back unchanged (show legal aside, which is on at every load).
  CGameSettings again;
  EXPECT_EQ(2, again.m_tutorLevel);
  EXPECT_EQ(9, again.m_diffLevel[1]);
  EXPECT_EQ(1, again.m_showLegal);
  EXPECT_EQ(1, again.m_showHint);
  EXPECT_EQ(0, again.m_mustJump);
  EXPECT_EQ("Night.LUA", again.GetEnvScript());
  EXPECT_EQ("", again.GetPieceVariation());
  EXPECT_EQ("192.168.1.20", again.GetIPAddress());
  EXPECT_EQ("", again.GetPlayerName());
}

TEST_F(GameSettingsTest, Accessors) {
  CGameSettings s;
  // Three different texts, so setters or getters that mixed up their fields would be noticed.
  s.SetPlayerName("Bob");
  s.SetHotseatName("Carol");
  s.SetPieceVariation("marble");
  EXPECT_EQ("Bob", s.GetPlayerName());
  EXPECT_EQ("Carol", s.GetHotseatName());
  EXPECT_EQ("marble", s.GetPieceVariation());
}

}  // namespace
