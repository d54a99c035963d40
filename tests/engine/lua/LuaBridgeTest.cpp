/*
 * Tests the layer that lets C++ functions called from Lua report failure by throwing. An exception
 * leaves the function as a Lua error, which a script can catch. If a CError gets through the whole
 * script, LuaProtectedCall throws it again to its C++ caller; other errors come back as a nonzero
 * status with the message on the Lua stack. Each fixture test runs small scripts in a new state
 * holding the base library and kFunctions, while the last two tests check number conversion
 * without a state.
 */
#include "lua/LuaBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {
int g_destroyed = 0;
struct Counted {
  ~Counted() { ++g_destroyed; }
};

int Fails(lua_State*) { THROW_ERROR("from C++ %d", 42); }
int Throws(lua_State*) { throw std::runtime_error("a standard exception"); }
int ThrowsAnything(lua_State*) { throw 7; }
int Twice(lua_State* L) {
  lua_pushnumber(L, 2 * LuaCheckNumber(L, 1));
  return 1;
}
// Reads every argument first, so an argument error leaves no C++ object behind.
int Named(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  int32_t count = LuaCheckInt(L, 2);
  Counted counted;
  // lua_pushstring copies the text, so the temporary string may end with this statement.
  lua_pushstring(L, (std::string(name) + std::to_string(count)).c_str());
  return 1;
}
const LuaFunction kFunctions[] = {LuaEntry<Fails>("Fails"), LuaEntry<Throws>("Throws"),
                                  LuaEntry<ThrowsAnything>("ThrowsAnything"), LuaEntry<Twice>("Twice"),
                                  LuaEntry<Named>("Named")};

class LuaBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    LuaOpenLibrary(L, luaopen_base);
    LuaRegister(L, kFunctions);
  }
  void TearDown() override { lua_close(L); }
  // Returns the status of the call. After a Lua error the message is left on the stack for
  // RunError to pop, while a CError leaves this method as a C++ exception.
  int Run(const char* code) {
    EXPECT_EQ(luaL_loadstring(L, code), 0);
    return LuaProtectedCall(L, 0, 0);
  }
  std::string RunError(const char* code) {
    EXPECT_NE(Run(code), 0);
    // Copied before the pop, after which Lua is free to collect the string.
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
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
    // A CError is thrown by pointer, so whoever catches it must delete it.
    delete e;
  }
  EXPECT_EQ(Run("Twice(1)"), 0);  // the kept error was taken, the state works on
}

TEST_F(LuaBridgeTest, AnErrorAScriptCaughtItselfIsNotThrownAgain) {
  // To the script a CError looks like any error with a string message.
  EXPECT_EQ(Run("local ok, message = pcall(Fails); assert(not ok and type(message) == 'string')"), 0);
  // A later plain Lua error is not mistaken for the handled CError.
  EXPECT_NE(RunError("pcall(Fails); error('later')").find("later"), std::string::npos);
  EXPECT_EQ(Run("Twice(2)"), 0);
}

TEST_F(LuaBridgeTest, ACErrorCaughtAndRaisedAgainByTheScriptReachesTheCaller) {
  // Level 0 stops error() from putting a position in front, so the script raises the very message
  // it caught.
  EXPECT_THROW(
      {
        try {
          Run("local ok, message = pcall(Fails); error(message, 0)");
        } catch (CError* e) {
          // EXPECT_THROW checks the type and deletes nothing, so the object is freed here. The
          // pointer thrown on is not read again.
          delete e;
          throw;
        }
      },
      CError*);
}

TEST_F(LuaBridgeTest, OtherCppExceptionsBecomeLuaErrors) {
  EXPECT_EQ(RunError("Throws()"), "a standard exception");
  // An int carries no text, so a fixed message takes its place.
  EXPECT_EQ(RunError("ThrowsAnything()"), "unknown C++ exception");
}

TEST_F(LuaBridgeTest, ScriptAndArgumentErrorsStayLuaErrors) {
  EXPECT_NE(RunError("error('plain')").find("plain"), std::string::npos);
  EXPECT_NE(RunError("Twice('x')").find("bad argument"), std::string::npos);
}

TEST_F(LuaBridgeTest, AnArgumentErrorSkipsNoDestructor) {
  g_destroyed = 0;
  // The second argument is absent, so LuaCheckInt raises the error before counted is reached.
  RunError("Named('a')");
  EXPECT_EQ(g_destroyed, 0);  // never built
  EXPECT_EQ(Run("assert(Named('a', 3) == 'a3')"), 0);
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(LuaBridgeTest, ProtectedCallReturnsResults) {
  luaL_loadstring(L, "return Twice(21)");
  ASSERT_EQ(LuaProtectedCall(L, 0, 1), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 42);
}

TEST_F(LuaBridgeTest, RegistersInTableOrderAsGuardedClosures) {
  for (const LuaFunction& f : kFunctions) {
    lua_getglobal(L, f.Name());
    EXPECT_EQ(lua_tocfunction(L, -1), f.Function()) << f.Name();
    lua_pop(L, 1);
  }
}

// Fractions are cut towards zero, values beyond either end stop at that end, and NaN gives 0. A
// plain cast would be undefined for the values out of range.
TEST(LuaToInt32, IsDefinedForEveryNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in;
    int32_t out;
  } cases[] = {
      {0.9, 0},           {-0.9, 0},           {11.7, 11},           {-11.7, -11},
      {2147483647.0, 2147483647}, {3e9, 2147483647}, {-3e9, -2147483647 - 1},
      {inf, 2147483647},  {-inf, -2147483647 - 1}, {std::nan(""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(LuaToInt32(c.in), c.out);
  }
}

TEST(LuaToId, NegativeIdsAreTheirPatternAndUnsignedOnesThemselves) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in;
    uint32_t out;
  } cases[] = {
      {-1, 4294967295u}, {4294967295.0, 4294967295u}, {2147483648.5, 2147483648u}, {7.9, 7u},
      {-2147483648.0, 2147483648u}, {-3e9, 2147483648u}, {5e9, 4294967295u}, {inf, 4294967295u},
      {-inf, 2147483648u}, {std::nan(""), 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(LuaToId(c.in), c.out);
  }
}
