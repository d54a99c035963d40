// A kind's item commands as a table of names and member functions, looked up by exact name.
#pragma once

#include <cstddef>
#include <cstring>

struct lua_State;

template <class Kind>
struct GUICommand {
  const char* name;  // exact, letter case included
  int (Kind::*run)(lua_State* L);
};

// The command of the table called name, run on item: the number of results it pushed. A name
// the table does not hold does nothing and pushes nothing.
template <class Kind, size_t N>
int RunGUICommand(Kind* item, const GUICommand<Kind> (&table)[N], const char* name, lua_State* L) {
  for (const GUICommand<Kind>& command : table)
    if (std::strcmp(command.name, name) == 0) return (item->*command.run)(L);
  return 0;
}
