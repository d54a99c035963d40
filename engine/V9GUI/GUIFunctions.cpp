// The GUI's Lua functions: thin wrappers that read and check every argument first, then act on
// the current screen (nothing without one, unless told otherwise), the GUI manager, the cursor
// or the sound manager.
#include "V9GUI/GUIFunctions.h"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ITexture.h"
#include "V9GUI/BaseGame.h"
#include "V9GUI/GUI3DObject.h"
#include "V9GUI/GUIButton.h"
#include "V9GUI/GUIChart.h"
#include "V9GUI/GUICheckBox.h"
#include "V9GUI/GUICursor.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIList.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/GUIPath.h"
#include "V9GUI/GUIProgress.h"
#include "V9GUI/GUISprite.h"
#include "V9GUI/GUISpriteList.h"
#include "V9GUI/GUISpriteRing.h"
#include "V9GUI/GUITextField.h"
#include "V9GUI/UserInterface.h"
#include "core/CError.h"
#include "lua/LuaBridge.h"
#include "sound/ISound.h"
#include "sound/ISoundSystem.h"

namespace {

// The locations this file's error reports have always named.
constexpr char kErrorFile[] = "GUIManager";
constexpr int kLineFileSearch = 941;

// Looked up again on each call and never kept. The result is null while there is no current
// screen, so every caller tests it before use.
UserInterface* Screen() { return GUIManager::CurrentScreen(); }

// Ids from a script go through LuaToId, the same conversion that w_CreateRadioGroup applies to its
// end mark of -1, so all of them can be compared as uint32_t.
uint32_t CheckId(lua_State* L, int index) { return LuaToId(LuaCheckNumber(L, index)); }

// --- Item kinds. Each reads and checks its further arguments (from index 3) first, then builds the
// item, which the caller owns. A missing image throws the screen's CError*; the half-built item
// goes with it. A new kind is one line of kItemKinds.

template <class Kind>
GUIItem* WithTexture(const char* image) {
  // The unique_ptr owns the item while SetTexture may still throw; release hands it to the caller
  // only once nothing can fail any more. A null image skips the call and leaves the item without a
  // texture.
  std::unique_ptr<Kind> item(new Kind);
  if (image) item->SetTexture(image, true);
  return item.release();
}

GUIItem* NewSprite(lua_State* L) { return WithTexture<GUISprite>(LuaCheckString(L, 3)); }
// An image that may be left out: the kinds that draw a background.
template <class Kind>
GUIItem* NewWithOptionalTexture(lua_State* L) {
  // A missing argument arrives as null, which WithTexture takes as "no image".
  return WithTexture<Kind>(LuaOptString(L, 3));
}
template <class Kind>
GUIItem* NewPlain(lua_State*) {
  // Reads nothing from the script; the unnamed parameter is there so that the function fits
  // ItemKind::build.
  return new Kind;
}

GUIItem* NewButton(lua_State* L) {
  // Only the normal image is required. The other three may be null and are passed on to Create as
  // such. All four are read before the button exists, so a bad argument leaves nothing to delete.
  const char* normal = LuaCheckString(L, 3);
  const char *hover = LuaOptString(L, 4), *pressed = LuaOptString(L, 5), *disabled = LuaOptString(L, 6);
  std::unique_ptr<GUIButton> item(new GUIButton);
  item->Create(normal, hover, pressed, disabled);
  return item.release();
}

GUIItem* NewCheckBox(lua_State* L) {
  // Filled from consecutive arguments in the order Create expects, checked before unchecked for
  // each state: i = 0 reads argument 3 (checked, normal), i = 1 argument 4 (unchecked, normal), i
  // = 2 argument 5 (checked, hover), and i = 7 argument 10 (unchecked, disabled).
  const char* names[GUICheckBox::kLookCount];  // the two normal looks required
  for (int i = 0; i < GUICheckBox::kLookCount; ++i)
    names[i] = i < 2 ? LuaCheckString(L, 3 + i) : LuaOptString(L, 3 + i);
  std::unique_ptr<GUICheckBox> item(new GUICheckBox);
  item->Create(names);
  return item.release();
}

// Ties the type name a script passes to CreateItem to the function that builds that kind. The
// pointer returned by build is owning.
struct ItemKind {
  const char* typeName;  // exact, letter case included
  GUIItem* (*build)(lua_State* L);
};

const ItemKind kItemKinds[] = {
    {GUISprite::kTypeName, NewSprite},
    {GUIButton::kTypeName, NewButton},
    {GUITextField::kTypeName, NewWithOptionalTexture<GUITextField>},
    {GUIList::kTypeName, NewWithOptionalTexture<GUIList>},
    {GUICheckBox::kTypeName, NewCheckBox},
    {GUIChart::kTypeName, NewWithOptionalTexture<GUIChart>},
    {GUISpriteList::kTypeName, NewPlain<GUISpriteList>},
    {GUISpriteRing::kTypeName, NewWithOptionalTexture<GUISpriteRing>},
    {GUIProgress::kTypeName, NewWithOptionalTexture<GUIProgress>},
    {GUI3DObject::kTypeName, NewPlain<GUI3DObject>},
};
// Adding or removing a line of the table stops the build until this count is changed with it.
static_assert(sizeof kItemKinds / sizeof kItemKinds[0] == 10, "scripts create ten kinds of item");

// --- Sounds. A handle is the sound's id: one that names no live sound names nothing.

ISound* LiveSound(uint32_t handle) {
  // 0 is the handle PlaySound and LoadSound return when they made no sound, so it is turned away
  // without a lookup. Going through the id each time means a script that keeps the handle of an
  // ended sound gets null here and not a stale pointer.
  ISoundSystem* sounds = handle ? GetSoundSystem() : nullptr;
  return sounds ? sounds->FindSound(handle) : nullptr;
}

// "Sounds\<name>", when sound is on.
ISound* NewSound(const char* name, bool positional) {
  // Null when there is no sound system, when sound is switched off, or when the sound cannot be
  // created; the callers report all three to the script as handle 0. On success the caller owns
  // one reference.
  ISoundSystem* sounds = GetSoundSystem();
  if (!sounds || !sounds->IsSoundEnabled()) return nullptr;
  ISound* sound = nullptr;
  if (!sounds->CreateSound((std::string("Sounds\\") + name).c_str(), &sound, positional, 0)) return nullptr;
  return sound;
}

// The creator's reference stays with the GUI until UnLoadSound.
void Hold(ISound* sound) {
  // Without a manager nobody could give the reference back later, so it is given back at once. The
  // sound may be gone after that, which is why callers read its id before they call Hold.
  if (GUIManager* gui = GUIManager::GetInstance())
    gui->HoldSound(sound);
  else
    sound->Release();
}

// --- Result tables: keys 1 to n the ids, "n" the count.
void PushIds(lua_State* L, const std::vector<uint32_t>& ids) {
  // For the ids 7 and 12 the script gets t[1] = 7, t[2] = 12 and t.n = 2. An empty list still
  // gives a table, with n = 0.
  lua_newtable(L);
  for (size_t i = 0; i < ids.size(); ++i) {
    lua_pushnumber(L, ids[i]);
    // The table lies at -2 below the number just pushed. Storing pops the number, so the table is
    // on top again for the next round; Lua keys start at 1, hence i + 1.
    lua_rawseti(L, -2, int(i + 1));
  }
  lua_pushstring(L, "n");
  lua_pushnumber(L, double(ids.size()));
  // Key and value lie above the table, which puts it at -3. Both are popped, leaving the table as
  // the single result.
  lua_rawset(L, -3);
}

// --- The file listing GetFirstFile fills and GetNextFile takes from.
std::deque<std::string>& FileList() {
  // One list for the whole program, whichever script asks: a second GetFirstFile drops the names
  // an earlier listing had not yet handed out.
  static std::deque<std::string> names;
  return names;
}

int PushNextFile(lua_State* L) {
  std::deque<std::string>& names = FileList();
  // An empty string marks the end of the listing. Asking again after the end gives the empty
  // string again.
  if (names.empty()) {
    lua_pushstring(L, "");
  } else {
    // Lua makes its own copy of the text, so the name can be removed right after the push, but not
    // before it.
    lua_pushstring(L, names.front().c_str());
    names.pop_front();
  }
  return 1;
}

// False for a divisor that would make the script's coordinates infinite or undefined, also once it
// is a float.
bool UsableDivisor(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX && float(value) != 0.0f; }

// --- The functions, in their table's order.

int w_SetCoordTrans(lua_State* L) {
  const double x = LuaCheckNumber(L, 1), y = LuaCheckNumber(L, 2);
  // Such a pair is passed over: the screen keeps the divisors it has.
  if (!UsableDivisor(x) || !UsableDivisor(y)) return 0;
  // UsableDivisor has already kept both values within the range of a float, so these casts are
  // defined. It refuses 1e300, which no float can hold, and also 1e-60, which is not zero as a
  // double but becomes 0 as a float.
  if (UserInterface* screen = Screen()) screen->SetCoordTrans(float(x), float(y));
  return 0;
}

int w_CreateItem(lua_State* L) {
  UserInterface* screen = Screen();
  // Left before anything is built, since a new item needs a screen to take it over.
  if (!screen) return 0;
  const uint32_t id = CheckId(L, 1);
  const char* type = LuaCheckString(L, 2);
  for (const ItemKind& kind : kItemKinds) {
    if (std::strcmp(kind.typeName, type) != 0) continue;
    // Built first: when that fails, the item that has the id stays.
    screen->AddItem(id, kind.build(L));
    // The first entry with a matching name ends the search. A type name that matches no entry
    // builds nothing, and the item already under that id is not touched.
    break;
  }
  return 0;
}

int w_DeleteItem(lua_State* L) {
  const uint32_t id = CheckId(L, 1);
  if (UserInterface* screen = Screen()) screen->DeleteItem(id);
  return 0;
}

int w_SetItemPosition(lua_State* L) {
  const uint32_t id = CheckId(L, 1);
  const float x = LuaCheckFloat(L, 2), y = LuaCheckFloat(L, 3), w = LuaCheckFloat(L, 4), h = LuaCheckFloat(L, 5);
  if (UserInterface* screen = Screen()) screen->SetItemPosition(id, x, y, w, h);
  return 0;
}

int w_SetEventHandler(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  if (UserInterface* screen = Screen()) screen->SetEventHandler(name);
  return 0;
}

int w_ItemCommand(lua_State* L) {
  const uint32_t id = CheckId(L, 1);
  const char* command = LuaCheckString(L, 2);
  UserInterface* screen = Screen();
  // The Lua stack is handed on as it is, so the id and the command name still take up indices 1
  // and 2 when the item reads its own arguments. The number returned is how many results the
  // command pushed; without a screen there are none.
  return screen ? screen->ItemCommand(L, id, command) : 0;
}

int w_RunGUI(lua_State* L) {
  const char* script = LuaCheckString(L, 1);
  if (GUIManager* gui = GUIManager::GetInstance()) gui->RunGUI(script);
  return 0;
}

int w_PlaySound(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  const bool loop = LuaOptNumber(L, 2, 0) != 0;
  const bool positional = LuaOptNumber(L, 3, 0) != 0;
  const float x = LuaOptFloat(L, 4, 0), y = LuaOptFloat(L, 5, 0), z = LuaOptFloat(L, 6, 0);
  // Releasing at the end is the default, but a looping sound has no end to wait for, so loop
  // overrides it. PlaySound("a.wav") releases itself, while PlaySound("a.wav", 1) is held until
  // UnLoadSound.
  const bool releaseWhenDone = LuaOptNumber(L, 7, 1) != 0 && !loop;
  ISound* sound = NewSound(name, positional);
  if (!sound) {
    lua_pushnumber(L, 0);
    return 1;
  }
  // Read now, because each of the three branches below may give up the reference and the sound
  // with it.
  const uint32_t handle = sound->GetId();
  const bool playing = sound->Play(loop, releaseWhenDone);
  if (positional) sound->SetPosition(Vector3(x, y, z));
  // The creator's reference goes exactly one way: to the GUI when the script is to control the
  // sound's life, back to the sound when playback keeps it alive, or into DeleteSound when
  // playback did not start.
  if (!releaseWhenDone) {
    Hold(sound);
  } else if (playing) {
    sound->Release();  // the manager's list keeps it until it has ended
  } else {
    GetSoundSystem()->DeleteSound(&sound);  // it would never end
  }
  // The script gets the id even when the sound did not start; later calls with it go through
  // LiveSound, which finds nothing for a sound that is gone.
  lua_pushnumber(L, handle);
  return 1;
}

int w_StopSound(lua_State* L) {
  const uint32_t handle = CheckId(L, 1);
  // Stopping gives back no reference, so a held sound keeps its handle and can be started again
  // with PlayLoadedSound.
  if (ISound* sound = LiveSound(handle)) sound->Stop();
  return 0;
}

int w_LoadSound(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  const bool positional = LuaOptNumber(L, 2, 0) != 0;
  ISound* sound = NewSound(name, positional);
  // Taken before Hold, which may release the sound. A failed load yields 0, a handle the other
  // sound functions ignore.
  const uint32_t handle = sound ? sound->GetId() : 0;
  if (sound) Hold(sound);
  lua_pushnumber(L, handle);
  return 1;
}

int w_UnLoadSound(lua_State* L) {
  const uint32_t handle = CheckId(L, 1);
  ISound* sound = LiveSound(handle);
  if (!sound) return 0;
  sound->Stop();
  // The held reference is the one DeleteSound gives back.
  if (GUIManager* gui = GUIManager::GetInstance()) gui->ForgetSound(handle);
  // Comes last: ForgetSound has already taken the sound off the GUI's books, so the held reference
  // is given back once and not a second time by the manager.
  GetSoundSystem()->DeleteSound(&sound);
  return 0;
}

int w_PlayLoadedSound(lua_State* L) {
  const uint32_t handle = CheckId(L, 1);
  const bool loop = LuaOptNumber(L, 2, 0) != 0;
  const bool positional = LuaOptNumber(L, 3, 0) != 0;
  const float x = LuaOptFloat(L, 4, 0), y = LuaOptFloat(L, 5, 0), z = LuaOptFloat(L, 6, 0);
  ISound* sound = LiveSound(handle);
  if (!sound) return 0;
  // Never released at its end, whatever the loop flag says: the GUI still holds the sound, and the
  // script may play it again by the same handle.
  sound->Play(loop, false);
  if (positional) sound->SetPosition(Vector3(x, y, z));
  return 0;
}

int w_StopAllSounds(lua_State*) {
  if (ISoundSystem* sounds = GetSoundSystem()) sounds->StopAll(true);
  return 0;
}

int w_SetFont(lua_State* L) {
  const uint32_t id = CheckId(L, 1);
  const char* name = LuaCheckString(L, 2);
  const int32_t size = LuaCheckInt(L, 3);
  if (UserInterface* screen = Screen()) screen->SetFont(id, name, size);
  return 0;
}

int w_EnableObject(lua_State* L) {
  const uint32_t id = CheckId(L, 1);
  const int32_t enable = LuaCheckInt(L, 2);
  const int32_t showWhenDisabled = LuaOptInt(L, 3, 0);
  // The script passes "enable" while the screen takes "disabled", hence the comparison with 0:
  // EnableObject(5, 1) passes false, and EnableObject(5, 0, 1) passes true with the item still
  // shown.
  if (UserInterface* screen = Screen()) screen->EnableObject(id, enable == 0, showWhenDisabled != 0);
  return 0;
}

int w_CreateRadioGroup(lua_State* L) {
  // The ids up to the first -1, each read and checked before the list is made.
  const uint32_t kEnd = LuaToId(-1);
  // A missing argument reads as -1, so the closing -1 may be left out: (3, 4, 5, -1) and (3, 4, 5)
  // both count 3. Ids after the first -1 are ignored.
  int count = 0;
  while (LuaToId(LuaOptNumber(L, count + 1, -1)) != kEnd) ++count;
  UserInterface* screen = Screen();
  if (!screen || count == 0) return 0;
  std::vector<uint32_t> group;
  // The counting loop has checked these same arguments, so the plain lua_tonumber is enough and no
  // argument error can arise while the vector exists.
  for (int i = 1; i <= count; ++i) group.push_back(LuaToId(lua_tonumber(L, i)));
  for (uint32_t id : group) {
    // Ids without an item, or with an item of another kind, are skipped here but stay in the list
    // the boxes receive. The type name is compared before the cast because FindItem returns just a
    // GUIItem, and SetGroup exists only on check boxes.
    GUIItem* item = screen->FindItem(id);
    if (item && std::strcmp(item->GetTypeName(), GUICheckBox::kTypeName) == 0)
      static_cast<GUICheckBox*>(item)->SetGroup(group);
  }
  return 0;
}

int w_StartTimer(lua_State* L) {
  const float seconds = LuaCheckFloat(L, 1);
  if (UserInterface* screen = Screen()) screen->StartTimer(seconds);
  return 0;
}

int w_KillTimer(lua_State*) {
  if (UserInterface* screen = Screen()) screen->KillTimer();
  return 0;
}

int w_SetButtonHoverDelay(lua_State* L) {
  const float seconds = LuaCheckFloat(L, 1);
  if (GUIManager* gui = GUIManager::GetInstance()) gui->SetHoverDelay(seconds);
  return 0;
}

int w_HideCursor(lua_State*) {
  // GetInstance makes the cursor when there is none yet, so no null test is needed and the setting
  // is kept for later.
  GUICursor::GetInstance()->SetVisible(false);
  return 0;
}

int w_ShowCursor(lua_State*) {
  GUICursor::GetInstance()->SetVisible(true);
  return 0;
}

int w_SetCursorImage(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  // The defaults apply on every call: leaving the size out puts 640 x 480 back, even if an earlier
  // call had set another.
  const float referenceWidth = LuaOptFloat(L, 2, 640), referenceHeight = LuaOptFloat(L, 3, 480);
  IGraphicsRenderer* renderer = GetRenderer();
  ITexture* texture = nullptr;
  // A texture that cannot be loaded ends the call here, with the cursor's present material and
  // reference size unchanged.
  if (!renderer->LoadTexture((std::string("Textures\\") + name).c_str(), &texture, false, Color()) || !texture)
    return 0;
  IMaterial* material = nullptr;
  if (renderer->CreateMaterial(&material, nullptr) && material) {
    material->SetTexture(0, texture);
    GUICursor* cursor = GUICursor::GetInstance();
    // The cursor takes over the reference CreateMaterial gave, so the material must not be
    // released here.
    cursor->SetMaterial(material);
    cursor->SetReferenceSize(referenceWidth, referenceHeight);
  }
  // Outside the block above so that the texture is also given back when no material could be made.
  texture->Release();  // the material holds its own
  return 0;
}

int w_SetTexture(lua_State* L) {
  const uint32_t id = CheckId(L, 1);
  const char* name = LuaOptString(L, 2);
  UserInterface* screen = Screen();
  // Without a name, null reaches the item's SetTexture, whereas WithTexture skips the call. The
  // second argument is false here and true at creation, since an item that already exists has been
  // given its place.
  if (GUIItem* item = screen ? screen->FindItem(id) : nullptr) item->SetTexture(name, false);
  return 0;
}

int w_SetTextureUV(lua_State* L) {
  const uint32_t id = CheckId(L, 1);
  float uv[8];
  // Arguments 2 to 9. All eight are read into the local array first, so one bad number leaves the
  // item's coordinates as they were.
  for (int i = 0; i < 8; ++i) uv[i] = LuaCheckFloat(L, 2 + i);
  UserInterface* screen = Screen();
  if (GUIItem* item = screen ? screen->FindItem(id) : nullptr) item->SetTextureUV(uv);
  return 0;
}

int w_CreateGUIPane(lua_State* L) {
  const int32_t paneId = LuaCheckInt(L, 1);
  const char* file = LuaCheckString(L, 2);
  if (UserInterface* screen = Screen()) screen->CreateGUIPane(paneId, file);
  return 0;
}

int w_CreateGUIPaneImage(lua_State* L) {
  // The name comes first and the pane id second, the reverse of CreateGUIPane.
  const char* name = LuaCheckString(L, 1);
  const int32_t paneId = LuaCheckInt(L, 2);
  const float left = LuaCheckFloat(L, 3), top = LuaCheckFloat(L, 4), right = LuaCheckFloat(L, 5),
              bottom = LuaCheckFloat(L, 6);
  if (UserInterface* screen = Screen()) screen->CreateGUIPaneImage(name, paneId, left, top, right, bottom);
  return 0;
}

int w_SetGUITexturePath(lua_State* L) {
  // The folder is set on the GUIItem class and not on a screen, so it outlasts a change of screen
  // until it is set again or reset. The cursor image does not follow it: w_SetCursorImage always
  // loads from "Textures".
  GUIItem::SetTextureFolder(LuaCheckString(L, 1));
  return 0;
}

int w_ResetGUITexturePath(lua_State*) {
  GUIItem::SetTextureFolder("Textures");
  return 0;
}

int w_GUIDebugMode(lua_State* L) {
  const bool on = LuaCheckInt(L, 1) != 0;
  if (CBaseGame* app = CBaseGame::GetInstance()) app->SetDebugMode(on);
  return 0;
}

int w_GetFirstFile(lua_State* L) {
  const char* pattern = LuaCheckString(L, 1);
  std::deque<std::string>& names = FileList();
  // Emptied before the search, so that a search that finds nothing or fails cannot leave names of
  // an earlier listing for GetNextFile.
  names.clear();
  _finddata_t found;
  const intptr_t search = _findfirst(pattern, &found);
  if (search == -1) {
    // Copied at once, since later library calls may change errno. ENOENT only means that no file
    // matches, and the script then gets the empty string; any other error is thrown.
    const int error = errno;
    if (error != ENOENT) THROW_ERROR_AT(kErrorFile, kLineFileSearch, "errno is %d", error);
    return PushNextFile(L);
  }
  // _findfirst has already filled in the first match, so the body runs once before _findnext is
  // asked.
  do {
    // Leaving out directories also drops "." and "..". The stored names carry no folder: the
    // pattern "Maps\*.map" gives "a.map", not "Maps\a.map".
    if (!(found.attrib & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR))) names.push_back(found.name);
  } while (_findnext(search, &found) == 0);
  _findclose(search);
  // The order in which the system finds files is not fixed, so sorting makes the listing
  // repeatable. It compares character codes: "B.lua" comes before "a.lua", and "a10" before "a2".
  std::sort(names.begin(), names.end());
  return PushNextFile(L);
}

int w_GetNextFile(lua_State* L) { return PushNextFile(L); }

int w_SwapExt(lua_State* L) {
  const char* path = LuaCheckString(L, 1);
  const char* extension = LuaCheckString(L, 2);
  std::string name = GUIPath(path).name;
  // The extension is given without its dot: the name "menu" with "txt" becomes "menu.txt". An
  // empty extension adds nothing, not even the dot.
  if (*extension) name = name + "." + extension;
  lua_pushstring(L, name.c_str());
  return 1;
}

int w_RunScript(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  // Only exactly 1 turns the search on, and it is the default. Any other number turns it off,
  // unlike the flags of the sound functions, where everything but 0 counts as set.
  const bool search = LuaOptInt(L, 2, 1) == 1;
  if (GUIManager* gui = GUIManager::GetInstance()) gui->RunScriptFile(name, search);
  return 0;
}

int w_RunString(lua_State* L) {
  const char* text = LuaCheckString(L, 1);
  if (GUIManager* gui = GUIManager::GetInstance()) gui->RunString(text);
  return 0;
}

int w_GetMousePosition(lua_State* L) {
  int x = 0, y = 0;
  uint32_t buttons = 0;
  // The query fills in the buttons too, but the script gets only the position, x first. No screen
  // is needed for it.
  CBaseGame::QueryInputState(&x, &y, &buttons);
  lua_pushnumber(L, x);
  lua_pushnumber(L, y);
  return 2;
}

int w_GetCollisions(lua_State* L) {
  const uint32_t id = CheckId(L, 1);
  UserInterface* screen = Screen();
  // Without a screen the script still gets a table, with n = 0, so it can loop over the result
  // without testing for nil.
  PushIds(L, screen ? screen->GetCollisions(id) : std::vector<uint32_t>());
  return 1;
}

int w_HitTest(lua_State* L) {
  const float x = LuaCheckFloat(L, 1), y = LuaCheckFloat(L, 2);
  UserInterface* screen = Screen();
  PushIds(L, screen ? screen->HitTest(x, y) : std::vector<uint32_t>());
  return 1;
}

// Script output goes nowhere.
int w_Print(lua_State*) { return 0; }

// The names are what scripts call. Lua tells upper from lower case, so w_Print needs an entry for
// each spelling.
const LuaFunction kGUIFunctions[] = {
    LuaEntry<w_SetCoordTrans>("SetCoordTrans"),
    LuaEntry<w_CreateItem>("CreateItem"),
    LuaEntry<w_DeleteItem>("DeleteItem"),
    LuaEntry<w_SetItemPosition>("SetItemPosition"),
    LuaEntry<w_SetEventHandler>("SetEventHandler"),
    LuaEntry<w_ItemCommand>("ItemCommand"),
    LuaEntry<w_RunGUI>("RunGUI"),
    LuaEntry<w_PlaySound>("PlaySound"),
    LuaEntry<w_StopSound>("StopSound"),
    LuaEntry<w_LoadSound>("LoadSound"),
    LuaEntry<w_UnLoadSound>("UnLoadSound"),
    LuaEntry<w_PlayLoadedSound>("PlayLoadedSound"),
    LuaEntry<w_StopAllSounds>("StopAllSounds"),
    LuaEntry<w_SetFont>("SetFont"),
    LuaEntry<w_EnableObject>("EnableObject"),
    LuaEntry<w_CreateRadioGroup>("CreateRadioGroup"),
    LuaEntry<w_StartTimer>("StartTimer"),
    LuaEntry<w_KillTimer>("KillTimer"),
    LuaEntry<w_SetButtonHoverDelay>("SetButtonHoverDelay"),
    LuaEntry<w_HideCursor>("HideCursor"),
    LuaEntry<w_ShowCursor>("ShowCursor"),
    LuaEntry<w_SetCursorImage>("SetCursorImage"),
    LuaEntry<w_SetTexture>("SetTexture"),
    LuaEntry<w_SetTextureUV>("SetTextureUV"),
    LuaEntry<w_CreateGUIPane>("CreateGUIPane"),
    LuaEntry<w_CreateGUIPaneImage>("CreateGUIPaneImage"),
    LuaEntry<w_SetGUITexturePath>("SetGUITexturePath"),
    LuaEntry<w_ResetGUITexturePath>("ResetGUITexturePath"),
    LuaEntry<w_GUIDebugMode>("GUIDebugMode"),
    LuaEntry<w_GetFirstFile>("GetFirstFile"),
    LuaEntry<w_GetNextFile>("GetNextFile"),
    LuaEntry<w_SwapExt>("SwapExt"),
    LuaEntry<w_RunScript>("RunScript"),
    LuaEntry<w_RunString>("RunString"),
    LuaEntry<w_GetMousePosition>("GetMousePosition"),
    LuaEntry<w_GetCollisions>("GetCollisions"),
    LuaEntry<w_HitTest>("HitTest"),
    LuaEntry<w_Print>("Print"),
    LuaEntry<w_Print>("print"),
};
// Counts table lines, so the two spellings of Print make two of the 39.
static_assert(sizeof kGUIFunctions / sizeof kGUIFunctions[0] == 39, "the GUI offers 39 functions");

}  // namespace

// Everything above sits in the unnamed namespace, so this is the way in from other source files.
// It works on the given Lua state, so a function is known only in a state this was called for.
void RegisterGUIFunctions(lua_State* L) { LuaRegister(L, kGUIFunctions); }
