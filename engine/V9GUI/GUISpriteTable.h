// The sprites of a sprite list or a sprite ring, by id, walked in ascending id order; and the
// (id, image) pairs of their "AddSprite" command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

struct lua_State;
class ISprite;

class GUISpriteTable {
 public:
  GUISpriteTable() = default;
  GUISpriteTable(const GUISpriteTable&) = delete;
  GUISpriteTable& operator=(const GUISpriteTable&) = delete;
  ~GUISpriteTable() { Clear(); }

  // Takes over the caller's reference of sprite, releasing the sprite stored under id before;
  // null leaves id without a sprite.
  void Store(int32_t id, ISprite* sprite);
  // Releases and removes the sprite under id, when there is one.
  void Remove(int32_t id);
  void Clear();

  // Null when none is stored under id.
  ISprite* Find(int32_t id) const;
  bool Contains(int32_t id) const { return m_sprites.count(id) > 0; }
  bool Empty() const { return m_sprites.empty(); }
  size_t Size() const { return m_sprites.size(); }
  // On a table that is not empty: the next higher stored id, the lowest after the highest, and
  // the lowest for an id not stored; Previous the other way round (the highest for one not stored).
  int32_t Next(int32_t id) const;
  int32_t Previous(int32_t id) const;
  int32_t Lowest() const { return m_sprites.begin()->first; }

  // "AddSprite"'s arguments from Lua index 3 on: pairs of an id (-1 when missing) and an image
  // name, up to the first pair without a name. Checks every name and gives the number of pairs.
  static int CheckPairs(lua_State* L);
  // Pair i of those; false for the id -1, which is skipped.
  static bool ReadPair(lua_State* L, int i, int32_t* id, const char** name);

 private:
  std::map<int32_t, ISprite*> m_sprites;  // one reference each
};
