/*
 * Keeps one screen's items by id and passes frames, keys and drawing on to them in ascending id
 * order. Update and OnKey go through a Walk, because an item's handler may change the map; AddItem
 * and DeleteItem raise m_generation so that the Walk notices, and Retire delays the freeing. Pane
 * images build on each other: CreateGUIPane makes the material, CreateGUIPaneImage names a part of
 * it, and GetTexture looks there before it loads a file.
 */
#include "V9GUI/UserInterface.h"

#include <cstdio>
#include <cstring>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "Graphics/ITexture.h"
#include "Graphics/IV9Font.h"
#include "V9GUI/BaseGame.h"
#include "V9GUI/GUIEvent.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/GUIPath.h"
#include "V9GUI/GUISprite.h"
#include "core/CError.h"

namespace {

// The location this file's error report has always named; the report carries no message.
constexpr char kErrorFile[] = "UserInterface";
constexpr int kLineNoSuchPane = 289;

[[noreturn]] void ThrowAt(int line) {
  CError* error = new CError;
  error->AddLocation(kErrorFile, line);
  throw error;
}

bool IsSprite(const GUIItem* item) { return std::strcmp(item->GetTypeName(), GUISprite::kTypeName) == 0; }

// For events of the screen itself; the key event passes the key in place of an id. Without a
// GUIManager the event is dropped.
void FireEvent(int event, int id) {
  if (GUIManager* gui = GUIManager::GetInstance()) gui->FireEvent(event, id, 0, 0, 0, 0);
}

}  // namespace

// One walk over the items that calls out. Intact() is false once the item map changed or another
// screen became current; the walk must then stop before it takes its next step.
class UserInterface::Walk {
 public:
  explicit Walk(UserInterface* screen)
      : m_screen(screen), m_generation(screen->m_generation), m_current(GUIManager::CurrentScreen()) {
    ++screen->m_walks;
  }
  // A nested walk must leave the retired items alone: the outer loop may still be inside a method
  // of one of them.
  ~Walk() {
    if (--m_screen->m_walks == 0) m_screen->m_retired.clear();
  }
  // A copy would lower m_walks a second time and free retired items too early.
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  // A screen being walked is never freed meanwhile, so no new screen can take its address.
  bool ScreenSwitched() const { return GUIManager::CurrentScreen() != m_current; }
  bool Intact() const { return m_screen->m_generation == m_generation && !ScreenSwitched(); }

 private:
  UserInterface* m_screen;
  uint64_t m_generation;
  const UserInterface* m_current;
};

UserInterface::UserInterface() = default;

UserInterface::~UserInterface() {
  for (auto& entry : m_items) delete entry.second;
  for (auto& entry : m_panes) entry.second->Release();
}

void UserInterface::LoadScript(const char* name) {
  if (GUIManager* gui = GUIManager::GetInstance()) gui->RunScriptFile(name, true);
}

// Null removes the handler, and GetEventHandler gives null again.
void UserInterface::SetEventHandler(const char* name) {
  if (name)
    m_handler = name;
  else
    m_handler.reset();
}

GUIItem* UserInterface::FindItem(uint32_t id) const {
  auto it = m_items.find(id);
  return it == m_items.end() ? nullptr : it->second;
}

// item must not be the one already stored under id, since that one is deleted first.
void UserInterface::AddItem(uint32_t id, GUIItem* item) {
  DeleteItem(id);
  item->SetId(int32_t(id));
  m_items[id] = item;
  // Counted for a new id too: the map's iterators would survive the insertion, but a walk under
  // way could otherwise go on to the new item.
  ++m_generation;
}

void UserInterface::DeleteItem(uint32_t id) {
  auto it = m_items.find(id);
  if (it == m_items.end()) return;
  GUIItem* item = it->second;
  // Out of the map before it is destroyed, so that FindItem can no longer return it.
  m_items.erase(it);
  ++m_generation;
  Retire(item);
}

void UserInterface::Retire(GUIItem* item) {
  if (m_walks > 0)
    m_retired.emplace_back(item);
  else
    delete item;
}

// With a horizontal divisor of 800, x 400 becomes 0.5 and w 200 becomes 0.25. A negative w of any
// size is passed on as -800, not as a fraction; heights work alike with the other divisor.
void UserInterface::SetItemPosition(uint32_t id, float x, float y, float w, float h) {
  const float width = w < 0 ? -m_divisorX : w / m_divisorX;
  const float height = h < 0 ? -m_divisorY : h / m_divisorY;
  if (GUIItem* item = FindItem(id)) item->SetRect(x / m_divisorX, y / m_divisorY, width, height, 0.99f);
}

// The size is a fraction of the height: 12 over a divisor of 600 gives 0.02.
void UserInterface::SetFont(uint32_t id, const char* name, int size) {
  if (GUIItem* item = FindItem(id)) item->SetFont(name, float(size) / m_divisorY);
}

int UserInterface::ItemCommand(lua_State* L, uint32_t id, const char* command) {
  GUIItem* item = FindItem(id);
  return item ? item->Command(command, L) : 0;
}

void UserInterface::EnableObject(uint32_t id, bool disabled, bool showWhenDisabled) {
  if (GUIItem* item = FindItem(id)) item->SetDisabled(disabled, showWhenDisabled);
}

bool UserInterface::OnKey(int key) {
  bool taken = false, intact = true;
  {
    Walk walk(this);
    for (auto& entry : m_items) {
      taken = entry.second->OnKey(key);
      // Asked before the loop advances, because the handler may have erased the entry the iterator
      // stands on.
      intact = walk.Intact();
      if (taken || !intact) break;
    }
  }
  // Sent after this walk has ended, and only when no item took the key. After a screen switch it
  // would reach the wrong screen's handler.
  if (!taken && intact) FireEvent(GUIEvent::Key, key);
  return true;
}

bool UserInterface::Update(float dt) {
  bool switched = false;
  {
    Walk walk(this);
    for (auto& entry : m_items) {
      if (entry.second->IsDisabled()) continue;
      const bool goOn = entry.second->Update(dt, this);
      // An item that returns false holds back the items after it, but not the timer below.
      if (!walk.Intact() || !goOn) break;
    }
    switched = walk.ScreenSwitched();
  }
  // The timer counts only while this screen is current, and a handler may have switched screens.
  if (m_timerRunning && !switched) {
    m_timerLeft -= dt;
    if (m_timerLeft <= 0) {
      // Cleared before the event, so that a handler can call StartTimer again without its new
      // timer being stopped here. A timer of 0.5 s at 0.2 s per frame fires in the third frame, at
      // -0.1.
      m_timerRunning = false;
      FireEvent(GUIEvent::Timer, 0);
    }
  }
  return true;
}

bool UserInterface::Render() {
  // No Walk guards this loop or the one in Layout, so the items' Render and Layout must not add or
  // delete items.
  for (auto& entry : m_items)
    if (!entry.second->IsDisabled() || entry.second->IsShownWhenDisabled()) entry.second->Render();
  // A second pass, so that the ids lie on top of all items. An id above 2147483647 shows as
  // negative; the longest text, 11 characters, fits the buffer.
  IV9Font* font = CBaseGame::GetDebugFont();
  if (CBaseGame::IsDebugMode() && font) {
    for (auto& entry : m_items) {
      const GUIItem* item = entry.second;
      if (item->IsDisabled() && !item->IsShownWhenDisabled()) continue;
      char text[16];
      std::snprintf(text, sizeof text, "%d", item->GetId());
      font->DrawText(item->GetRect()[0], item->GetRect()[1], 0.0f, Color(0xFFFF00FF), text, 0);
    }
  }
  return true;
}

// Asks each item's own HitTest, so a text field that is disabled or not editable does not count;
// the screen's HitTest looks at rectangles alone.
bool UserInterface::IsMouseOver() const {
  int x = 0, y = 0;
  uint32_t buttons = 0;
  CBaseGame::QueryInputState(&x, &y, &buttons);
  for (auto& entry : m_items)
    if (entry.second->HitTest(x, y)) return true;
  return false;
}

void UserInterface::Layout() {
  for (auto& entry : m_items) entry.second->Layout();
}

void UserInterface::CreateGUIPane(int32_t paneId, const char* file) {
  IGraphicsRenderer* renderer = GetRenderer();
  ITexture* texture = nullptr;
  if (!renderer->LoadTexture((std::string("Textures\\") + file).c_str(), &texture, false, Color()) || !texture) return;
  IMaterial* material = nullptr;
  if (!renderer->CreateMaterial(&material, nullptr) || !material) {
    texture->Release();
    return;
  }
  material->SetTexture(0, texture);
  texture->Release();
  // Changes one setting in a copy and writes the whole state back, which keeps the other settings.
  RenderState state(*material->GetRenderState());
  state.SetLinearFiltering(false);
  material->SetRenderState(state);
  // Replaced only now that the new material is complete; the early returns above leave an existing
  // pane as it was. For a new id the entry starts as null.
  IMaterial*& pane = m_panes[paneId];
  if (pane) pane->Release();
  pane = material;
}

void UserInterface::CreateGUIPaneImage(const char* name, int32_t paneId, float left, float top, float right,
                                       float bottom) {
  if (m_panes.find(paneId) == m_panes.end()) ThrowAt(kLineNoSuchPane);
  // Left 0, top 0, right 0.5, bottom 0.25 become (0,0), (0.5,0), (0,0.25), (0.5,0.25). A name used
  // before is overwritten.
  m_paneImages[name] = PaneImage{paneId, {left, top, right, top, left, bottom, right, bottom}};
}

void UserInterface::GetTexture(const char* path, ISprite** out) {
  *out = nullptr;
  const std::string key = GUIPath(path).FileName();
  IGraphicsRenderer* renderer = GetRenderer();
  auto image = m_paneImages.find(key);
  // The image holds the pane's id, not its material, so a pane replaced since then supplies its
  // new material.
  auto pane = image == m_paneImages.end() ? m_panes.end() : m_panes.find(image->second.paneId);
  if (pane != m_panes.end()) {
    // If this fails, the file is not tried.
    if (renderer->CreateSprite(pane->second, out)) (*out)->SetTexCoords(image->second.uv);
    return;
  }
  try {
    renderer->CreateSpriteFromFile(path, out, 0, Color());
  } catch (CError* error) {
    // Adds the name to the loader's report and rethrows the same object, which must not be deleted
    // here.
    error->AddMessage("Missing texture:%s Not in file or panes", key.c_str());
    throw;
  }
}

// Not symmetric: for a target of 10,10 to 20,20, a sprite of 0,0 to 30,30 has no corner inside and
// is left out, while a query for the larger one finds the smaller.
std::vector<uint32_t> UserInterface::GetCollisions(uint32_t id) const {
  std::vector<uint32_t> found;
  const GUIItem* target = FindItem(id);
  if (!target || !IsSprite(target)) return found;
  const int32_t* r = target->GetRect();
  for (auto& entry : m_items) {
    const GUIItem* other = entry.second;
    if (other == target || !IsSprite(other)) continue;
    const int32_t* o = other->GetRect();
    if (PointInRect(o[0], o[1], r) || PointInRect(o[2], o[1], r) || PointInRect(o[0], o[3], r) ||
        PointInRect(o[2], o[3], r))
      found.push_back(entry.first);
  }
  return found;
}

std::vector<uint32_t> UserInterface::HitTest(float x, float y) const {
  const int px = TruncateToPixels(x), py = TruncateToPixels(y);
  std::vector<uint32_t> found;
  for (auto& entry : m_items)
    if (PointInRect(px, py, entry.second->GetRect())) found.push_back(entry.first);
  return found;
}
