#include "launcher/RegApp.h"

#include "core/CError.h"
#include "launcher/DirectXDialog.h"
#include "launcher/DirectXVersion.h"
#include "lua/LuaBridge.h"

namespace {
CRegApp* g_launcher = nullptr;

const char kScript[] = "Scripts\\launch.lua";
// The locations the error reports have always named.
const char kErrorFile[] = "RegApp";
const int kLoadErrorLine = 169;
const int kRunErrorLine = 175;

[[noreturn]] void ThrowLuaError(lua_State* L, int line, const char* format) {
  // An error value that is neither text nor number cannot be told: luaL_checklstring then ends
  // the program (exit code 1) before any report exists.
  const char* message = luaL_checklstring(L, -1, nullptr);
  THROW_ERROR_AT(kErrorFile, line, format, message);
}

const LuaFunction kLauncherFunctions[] = {LuaEntry<LaunchApp>("LaunchApp")};

void Shell(const char* file) { ShellExecuteA(nullptr, nullptr, file, nullptr, nullptr, SW_SHOWNORMAL); }
}  // namespace

CRegApp* GetLauncher() { return g_launcher; }

CRegApp::~CRegApp() {
  if (m_lua) lua_close(m_lua);
  if (g_launcher == this) g_launcher = nullptr;
}

void CRegApp::Run(HINSTANCE instance) {
  m_instance = instance;
  g_launcher = this;

  m_lua = luaL_newstate();
  lua_State* L = m_lua;
  LuaOpenLibrary(L, luaopen_base);
  LuaOpenLibrary(L, luaopen_io);
  LuaOpenLibrary(L, luaopen_string);
  LuaOpenLibrary(L, luaopen_math);
  LuaOpenLibrary(L, luaopen_debug);

  LuaRegister(L, kLauncherFunctions);

  if (luaL_loadfile(L, ResolvePath(kScript).c_str()) != 0)
    ThrowLuaError(L, kLoadErrorLine, "Lua Error - loading \"Scripts\\launch.lua\"\nError Message:%s\n");
  if (LuaProtectedCall(L, 0, LUA_MULTRET) != 0)
    ThrowLuaError(L, kRunErrorLine, "Lua Error - running \"Scripts\\launch.lua\"\nError Message:%s\n");
}

void CRegApp::LaunchFile(std::string file) {
  bool passed = false;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    // One byte more than the value may fill, so the text always ends.
    char version[255] = {};
    DWORD size = 254;
    if (RegQueryValueExA(key, "Version", nullptr, nullptr, reinterpret_cast<LPBYTE>(version), &size) == ERROR_SUCCESS)
      passed = DirectXVersionPasses(version);
    RegCloseKey(key);
  }
  if (passed) {
    Shell(file.c_str());
    return;
  }
  if (DirectXDialog() == IDC_GOTHERE) Shell(kDirectXDownloadPage);
}

int LaunchApp(lua_State* L) {
  // Both checks may raise a Lua error, so nothing with a destructor exists before them.
  size_t length = 0;
  const char* path = LuaCheckString(L, 1, &length);
  bool shell = LuaOptNumber(L, 2, 0) != 0;
  StartApp(std::string(path, length), shell);
  return 0;
}

void StartApp(std::string path, bool shell) {
  if (shell)
    Shell(path.c_str());
  else if (g_launcher)
    g_launcher->LaunchFile(path);
}
