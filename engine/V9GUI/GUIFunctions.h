// The global Lua functions through which screen scripts build and drive the GUI.
#pragma once

struct lua_State;

// Registers them in L, in the order of their table.
void RegisterGUIFunctions(lua_State* L);
