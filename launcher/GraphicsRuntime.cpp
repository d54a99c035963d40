/*
 * Finds out whether the needed OpenGL context can be had and presents the result as a registry
 * version value. The hook recognises the key and value name, asks its source on the first match
 * and replays that answer afterwards. With MachineGraphicsRuntime as the source, the answer comes
 * from the test environment or from the probe, which opens a hidden window and takes it down again
 * before returning.
 */
#include "launcher/GraphicsRuntime.h"

#include <SDL.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

const char kGraphicsRuntimeVersion[] = "4.09.00.0904";

namespace {
const char kRuntimeKey[] = "Software\\Microsoft\\DirectX";
const char kVersionValue[] = "Version";
const int kNeedMajor = 3, kNeedMinor = 3;
const unsigned kGlVersion = 0x1F02;  // GL_VERSION

bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The version the current context really has, from "3.3 (Compatibility Profile) Mesa ...".
bool ContextIsNewEnough() {
  using GetString = const unsigned char* (*)(unsigned);
  GetString getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  // Needs a current context: SDL_GL_CreateContext has just made one current when the probe calls
  // this.
  if (!getString) return false;
  const unsigned char* text = getString(kGlVersion);
  int major = 0, minor = 0;
  if (!text || std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &major, &minor) != 2) return false;
  // 3.3 and 4.0 pass, 3.2 does not; the minor number counts only when the majors are equal.
  return major > kNeedMajor || (major == kNeedMajor && minor >= kNeedMinor);
}
}  // namespace

std::optional<std::string> ProbeGraphicsRuntime() {
  if (!HaveDisplay()) return std::nullopt;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
  bool ok = false;
  // Attributes are global to SDL, so they are reset before the probe and again after it, leaving
  // no request behind for later windows.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kNeedMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kNeedMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
      ok = ContextIsNewEnough();
      // The context is released from the thread before it is deleted, and the window outlives it.
      SDL_GL_MakeCurrent(window, nullptr);
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
  }
  SDL_GL_ResetAttributes();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!ok) return std::nullopt;
  return std::string(kGraphicsRuntimeVersion);
}

std::optional<std::string> MachineGraphicsRuntime() {
  const char* test = std::getenv("QUORVANE_TEST");
  if (test && *test && *test != '0') {
    if (const char* version = std::getenv("QUORVANE_GRAPHICS_VERSION")) {
      if (!*version) return std::nullopt;
      return std::string(version);
    }
  }
  return ProbeGraphicsRuntime();
}

MachineValueHook MakeGraphicsRuntimeHook(GraphicsVersionSource source) {
  struct Cache {
    GraphicsVersionSource source;
    bool asked = false;
    std::optional<std::string> version;
  };
  // Copies of the returned lambda share this cache, and with it the single answer.
  auto cache = std::make_shared<Cache>();
  cache->source = std::move(source);
  return [cache](const std::string& subKey, const std::string& valueName, DWORD* type, std::vector<BYTE>* data) {
    if (strcasecmp(subKey.c_str(), kRuntimeKey) != 0 || strcasecmp(valueName.c_str(), kVersionValue) != 0)
      return false;
    if (!cache->asked) {
      // Set before the call, so an empty answer is remembered too and the probe is not repeated.
      cache->asked = true;
      if (cache->source) cache->version = cache->source();
    }
    if (!cache->version) return false;
    if (type) *type = REG_SZ;
    if (data) {
      const std::string& text = *cache->version;
      data->assign(text.begin(), text.end());
      // Registry text carries its terminator: "4.09.00.0904" gives 13 bytes.
      data->push_back(0);
    }
    return true;
  };
}
