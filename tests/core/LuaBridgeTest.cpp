/*
 * Checks how errors and results pass between C functions wrapped in LuaGuard and the caller of
 * LuaProtectedCall. A CError thrown inside such a function comes out as a C++ exception, while
 * errors raised by Lua itself come back as a non-zero status with the message on the stack. Each
 * test gets a fresh state.
 */
#include "LuaBridge.h"

#include <gtest/gtest.h>

namespace {
int Fails(lua_State*) { THROW_ERROR("from C++ %d", 42); }
int Twice(lua_State* L) {
  lua_pushnumber(L, 2 * luaL_checknumber(L, 1));
  return 1;
}
const LuaFunction kFunctions[] = {{"Fails", LuaGuard<Fails>}, {"Twice", LuaGuard<Twice>}, {nullptr, nullptr}};

class LuaBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    LuaOpenLibrary(L, luaopen_base);
    LuaRegister(L, kFunctions);
  }
  void TearDown() override { lua_close(L); }
  int Run(const char* code) {
    EXPECT_EQ(luaL_loadstring(L, code), 0);
    return LuaProtectedCall(L, 0, 0);
  }
  lua_State* L = nullptr;
};
}  // namespace

TEST_F(LuaBridgeTest, CErrorCrossesLuaAndIsThrownAgainUnchanged) {
  try {
    Run("local x = 1; Fails(); x = 2");
    FAIL() << "no CError";
  } catch (CError* e) {
    EXPECT_NE(e->Text().find("from C++ 42\n"), std::string::npos);
    // The error is thrown as a pointer, so the catcher frees it.
    delete e;
  }
  EXPECT_EQ(Run("Twice(1)"), 0);  // the kept error was taken, the state works on
}

TEST_F(LuaBridgeTest, ScriptErrorsStayLuaErrors) {
  EXPECT_NE(Run("error('plain')"), 0);
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("plain"), std::string::npos);
  lua_pop(L, 1);
  EXPECT_NE(Run("Twice('x')"), 0);  // an argument check is a Lua error, not a CError
}

TEST_F(LuaBridgeTest, ProtectedCallReturnsResults) {
  // The loaded chunk waits on the stack for the call, which passes no arguments and keeps one
  // result.
  luaL_loadstring(L, "return Twice(21)");
  ASSERT_EQ(LuaProtectedCall(L, 0, 1), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 42);
}
