// Display modes, sound and music volumes, the effects switch, music and the profiler.
#include <iterator>

#include "app/CheckersApp.h"
#include "scripting/Bindings.h"

namespace bindings {

namespace {

// The scripts name the offered modes by index.
constexpr int32_t kResolutionCount = int32_t(std::size(CCheckersApp::kScreenModes));

// Any width the table lacks reads as the first.
int32_t ResolutionIndex(CCheckersApp& app) {
  uint32_t width = 0, height = 0;
  app.GetScreenSize(&width, &height);
  for (int32_t i = 0; i < kResolutionCount; ++i)
    if (uint32_t(CCheckersApp::kScreenModes[i].width) == width) return i;
  return 0;
}

}  // namespace

int w_GetScreenRes(lua_State* L) {
  CCheckersApp& app = App(L);
  lua_pushnumber(L, ResolutionIndex(app));
  lua_pushnumber(L, app.GetColourDepth());
  return 2;
}

int w_SetScreenRes(lua_State* L) {
  const int32_t index = LuaCheckInt(L, 1);
  const int32_t depth = LuaCheckInt(L, 2);
  CCheckersApp& app = App(L);
  if (index != ResolutionIndex(app)) {
    if (index >= 0 && index < kResolutionCount) {
      const CCheckersApp::ScreenMode& mode = CCheckersApp::kScreenModes[index];
      app.SetScreenRes(mode.width, mode.height);
    }
    app.Layout();
  }
  if (depth != app.GetColourDepth() && (depth == 16 || depth == 32)) app.ApplyDisplayMode(depth);
  return 0;
}

int w_GetSoundVolume(lua_State* L) {
  lua_pushnumber(L, App(L).GetSoundVolume());
  return 1;
}

int w_SetSoundVolume(lua_State* L) {
  const int32_t level = LuaCheckInt(L, 1);
  App(L).SetSoundVolume(level);
  return 0;
}

int w_GetMusicVolume(lua_State* L) {
  lua_pushnumber(L, App(L).GetMusicVolume());
  return 1;
}

int w_SetMusicVolume(lua_State* L) {
  const int32_t level = LuaCheckInt(L, 1);
  App(L).SetMusicVolume(level);
  return 0;
}

int w_GetFXEnabled(lua_State* L) {
  LuaPushFlag(L, App(L).GetEffects());
  return 1;
}

int w_SetFXEnabled(lua_State* L) {
  // Compared as a number, not cut to an integer first, so 0.5 also switches the effects on.
  const bool on = LuaCheckNumber(L, 1) != 0;
  App(L).SetEffects(on);
  return 0;
}

int w_PlayMusic(lua_State* L) {
  const char* file = LuaCheckString(L, 1);
  // With a file name alone the music loops, starts without a fade and is not released when done.
  const bool loop = LuaOptNumber(L, 2, 1) != 0;
  const float fadeIn = LuaOptFloat(L, 3, 0.0f);
  const bool releaseWhenDone = LuaOptNumber(L, 4, 0) != 0;
  App(L).PlayMusic(file, loop, fadeIn, releaseWhenDone);
  return 0;
}

int w_StopMusic(lua_State* L) {
  App(L).StopMusic();
  return 0;
}

int w_SetProfiler(lua_State* L) {
  const bool visible = LuaCheckNumber(L, 1) != 0;
  App(L).SetProfilerVisible(visible);
  return 0;
}

// The game starts no particle effect itself: both names take any arguments and do nothing.
int w_ParticleEffect(lua_State*) { return 0; }

}  // namespace bindings
