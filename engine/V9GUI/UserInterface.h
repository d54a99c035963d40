// One GUI screen: the items one Lua script built, the handler that receives its events, the
// script's coordinate system, a one-shot timer, and panes of shared texture cut into named images.
//
// Walks that call out (update, keys) may run handlers that delete or replace items, switch
// screens or delete screens. So while a walk is under way a deleted item only leaves the map and
// is freed when the outermost walk ends, and a walk ends as soon as the item map changed or the
// screen is no longer current: it never touches a freed item, and no later item's event reaches
// another screen's handler.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct lua_State;
class GUIItem;
class IMaterial;
class ISprite;

class UserInterface {
 public:
  UserInterface();
  UserInterface(const UserInterface&) = delete;
  UserInterface& operator=(const UserInterface&) = delete;
  virtual ~UserInterface();

  // GUIManager::RunScriptFile (name, search).
  void LoadScript(const char* name);
  void SetEventHandler(const char* name);
  // Null until the script sets one.
  const char* GetEventHandler() const { return m_handler ? m_handler->c_str() : nullptr; }

  GUIItem* FindItem(uint32_t id) const;
  // Stores item under id, which it takes over, and sets its id; an item that had the id is deleted.
  void AddItem(uint32_t id, GUIItem* item);
  void DeleteItem(uint32_t id);
  void SetItemPosition(uint32_t id, float x, float y, float w, float h);
  void SetFont(uint32_t id, const char* name, int size);
  // The item's command on the arguments in L; the number of results it pushed, 0 without the item.
  int ItemCommand(lua_State* L, uint32_t id, const char* command);
  void EnableObject(uint32_t id, bool disabled, bool showWhenDisabled);

  bool OnKey(int key);
  bool Update(float dt);
  bool Render();
  bool IsMouseOver() const;
  void Layout();

  // Script values over these give fractions of the screen; 1 and 1 until the script sets them.
  void SetCoordTrans(float x, float y) {
    m_divisorX = x;
    m_divisorY = y;
  }
  float GetDivisorX() const { return m_divisorX; }
  float GetDivisorY() const { return m_divisorY; }

  void StartTimer(float seconds) {
    m_timerLeft = seconds;
    m_timerRunning = true;
  }
  void KillTimer() {
    m_timerLeft = 0;
    m_timerRunning = false;
  }
  bool IsTimerRunning() const { return m_timerRunning; }

  // "Textures\<file>" as pane paneId, point filtered. A missing file throws the loader's CError*.
  void CreateGUIPane(int32_t paneId, const char* file);
  // A named piece of a pane, in texture coordinates; the pane must exist (CError* otherwise).
  void CreateGUIPaneImage(const char* name, int32_t paneId, float left, float top, float right, float bottom);
  // The sprite for an item image: a pane image named like the file (name and extension, letter
  // case counts), else the file itself. The caller owns the sprite. A missing file throws.
  void GetTexture(const char* path, ISprite** out);

  // The sprites with a corner inside the rectangle of sprite id, in id order.
  std::vector<uint32_t> GetCollisions(uint32_t id) const;
  // The items whose rectangle holds the point (truncated to pixels), disabled ones too, in id order.
  std::vector<uint32_t> HitTest(float x, float y) const;

  // Whether a walk over the items is under way (deleted items are then kept until it ends).
  bool IsWalking() const { return m_walks > 0; }

 private:
  class Walk;
  struct PaneImage {
    int32_t paneId;
    float uv[8];  // top-left, top-right, bottom-left, bottom-right
  };

  // Frees item now, or when the outermost walk ends.
  void Retire(GUIItem* item);

  std::map<uint32_t, GUIItem*> m_items;   // owned; walks go in ascending unsigned id order
  std::map<int32_t, IMaterial*> m_panes;  // one reference each
  std::map<std::string, PaneImage> m_paneImages;
  std::optional<std::string> m_handler;
  float m_divisorX = 1, m_divisorY = 1;
  float m_timerLeft = 0;
  bool m_timerRunning = false;

  // Counts every change of the item map, so a walk can tell that the map it walks changed.
  uint64_t m_generation = 0;
  int m_walks = 0;
  std::vector<std::unique_ptr<GUIItem>> m_retired;
};
