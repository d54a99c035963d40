/*
 * Maps ids to sprites and holds one reference for each, given back on removal, replacement or
 * Clear. Next and Previous treat the sorted ids as a ring. CheckPairs and ReadPair read the
 * script's id and name arguments, the check coming first to give the count.
 */
#include "V9GUI/GUISpriteTable.h"

#include "Graphics/ISprite.h"
#include "lua/LuaBridge.h"

namespace {
constexpr int kFirstArgument = 3;
constexpr int32_t kSkippedId = -1;
}  // namespace

void GUISpriteTable::Store(int32_t id, ISprite* sprite) {
  // Releases the sprite stored before, so storing null amounts to removing the id.
  Remove(id);
  if (sprite) m_sprites[id] = sprite;
}

void GUISpriteTable::Remove(int32_t id) {
  auto it = m_sprites.find(id);
  if (it == m_sprites.end()) return;
  it->second->Release();
  m_sprites.erase(it);
}

void GUISpriteTable::Clear() {
  for (auto& entry : m_sprites) entry.second->Release();
  m_sprites.clear();
}

ISprite* GUISpriteTable::Find(int32_t id) const {
  auto it = m_sprites.find(id);
  return it == m_sprites.end() ? nullptr : it->second;
}

// Needs a table that is not empty. With ids 2, 5 and 9, 5 leads to 9, while 9 and the unknown 7
// both lead to 2.
int32_t GUISpriteTable::Next(int32_t id) const {
  auto it = m_sprites.find(id);
  if (it == m_sprites.end() || ++it == m_sprites.end()) return m_sprites.begin()->first;
  return it->first;
}

int32_t GUISpriteTable::Previous(int32_t id) const {
  auto it = m_sprites.find(id);
  if (it == m_sprites.end() || it == m_sprites.begin()) return m_sprites.rbegin()->first;
  return (--it)->first;
}

int GUISpriteTable::CheckPairs(lua_State* L) {
  int pairs = 0;
  // Names sit at 4, 6, 8 and so on; the first missing one ends the count, whereas a missing id
  // does not.
  for (int name = kFirstArgument + 1; !lua_isnoneornil(L, name); name += 2, ++pairs) LuaCheckString(L, name);
  return pairs;
}

bool GUISpriteTable::ReadPair(lua_State* L, int i, int32_t* id, const char** name) {
  // Pair 1 has its id at 5 and its name at 6.
  const int at = kFirstArgument + 2 * i;
  *id = lua_isnoneornil(L, at) ? kSkippedId : LuaToInt(L, at);
  *name = lua_tostring(L, at + 1);
  return *id != kSkippedId;
}
