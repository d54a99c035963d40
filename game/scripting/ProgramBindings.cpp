// Network play and the end of the program.
#include "app/CheckersApp.h"
#include "scripting/Bindings.h"

namespace bindings {

// Waits until connected or failed; 1 when connected and greeted.
int w_JoinMPGame(lua_State* L) {
  const char* address = LuaCheckString(L, 1);
  LuaPushFlag(L, App(L).JoinGame(address));
  return 1;
}

int w_HostMPGame(lua_State* L) {
  const bool peerIsPlayer1 = LuaCheckNumber(L, 1) != 0;
  App(L).HostGame(peerIsPlayer1);
  return 0;
}

int w_QuitProgram(lua_State* L) {
  App(L).Quit();
  return 0;
}

}  // namespace bindings
