// The text console and chat; the console calls do nothing while there is no console.
#include <string>

#include "Graphics/TextConsole.h"
#include "app/CheckersApp.h"
#include "network/NetworkManager.h"
#include "rules/CMessage.h"
#include "scripting/Bindings.h"

namespace bindings {

namespace {

constexpr double kDefaultSeconds = 5.0;
constexpr int32_t kDefaultChannel = 255;
// The peer takes a chat text of at most 1023 bytes; a longer one would be refused whole.
constexpr size_t kMaxChatText = 1023;

struct ConsoleLine {
  const char* text;
  float seconds;
  uint8_t red, green, blue, alpha;  // the low 8 bits of each integer
};

// text, seconds (default 5), red, green, blue, alpha (each default 255).
ConsoleLine CheckLine(lua_State* L) {
  ConsoleLine line;
  line.text = LuaCheckString(L, 1);
  line.seconds = LuaOptFloat(L, 2, float(kDefaultSeconds));
  line.red = uint8_t(LuaOptInt(L, 3, kDefaultChannel));
  line.green = uint8_t(LuaOptInt(L, 4, kDefaultChannel));
  line.blue = uint8_t(LuaOptInt(L, 5, kDefaultChannel));
  line.alpha = uint8_t(LuaOptInt(L, 6, kDefaultChannel));
  return line;
}

void AddLine(CCheckersApp& app, const ConsoleLine& line) {
  if (CTextConsole* console = app.GetConsole())
    console->AddText(line.text, line.seconds, Color(line.red, line.green, line.blue, line.alpha));
}

}  // namespace

int w_AddTextToConsole(lua_State* L) {
  const ConsoleLine line = CheckLine(L);
  AddLine(App(L), line);
  return 0;
}

int w_ClearConsole(lua_State* L) {
  if (CTextConsole* console = App(L).GetConsole()) console->ClearLines();
  return 0;
}

int w_PlaceConsole(lua_State* L) {
  const float x = LuaCheckFloat(L, 1);
  const float y = LuaCheckFloat(L, 2);
  const float width = LuaCheckFloat(L, 3);
  const float height = LuaCheckFloat(L, 4);
  if (CTextConsole* console = App(L).GetConsole()) console->Place(x, y, width, height);
  return 0;
}

// The line shows here first; the peer's game shows it on its own console.
int w_AddChatMessage(lua_State* L) {
  const ConsoleLine line = CheckLine(L);
  CCheckersApp& app = App(L);
  AddLine(app, line);
  CNetworkManager* network = app.GetNetwork();
  if (!network || network->GetState() != CNetworkManager::STATE_CONNECTED) return 0;
  const std::string text = std::string(line.text).substr(0, kMaxChatText);
  auto* chat = new CMessage;
  chat->SetType(NET_CHAT)
      .Write(text.c_str(), uint32_t(text.size() + 1), TAG_STRING)
      .Write(&line.seconds, sizeof line.seconds, TAG_FLOAT)
      .Write(&line.red, 1, TAG_BYTE)
      .Write(&line.green, 1, TAG_BYTE)
      .Write(&line.blue, 1, TAG_BYTE)
      .Write(&line.alpha, 1, TAG_BYTE);
  network->Send(chat);
  return 0;
}

int w_IsNetworkGame(lua_State* L) {
  LuaPushFlag(L, App(L).IsNetworkGame());
  return 1;
}

}  // namespace bindings
