// The game's Lua functions: what the screens and the scene scripts may ask of the game.
#pragma once

struct lua_State;

// Registers them as globals of L, in the order of their table.
void RegisterGameFunctions(lua_State* L);
