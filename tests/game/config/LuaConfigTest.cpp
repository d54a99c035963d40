/*
 * Runs the Lua configuration reader on small scripts and checks what its getters hand back. A test
 * writes a script into a temporary Scripts folder, loads it by bare name and reads the script's
 * globals through getters that take a key and a default. The working directory is moved into the
 * temporary folder first, since the load looks for Scripts from there. A failed load arrives as a
 * thrown CError pointer, which is turned into report texts before it is compared.
 */
#include "config/LuaConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "core/CError.h"
#include "support/ErrorReport.h"
#include "support/TestSupport.h"

using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {
class LuaConfigTest : public ::testing::Test {
 protected:
  void Script(const std::string& name, const std::string& text) { WriteFile(dir / ("Scripts/" + name), text); }
  // The report of the error the load throws, as the program's catcher makes it.
  testsupport::ReportSeen LoadError(const char* name) {
    try {
      config.Load(name);
    } catch (CError* e) {
      return testsupport::ReportError(e);
    }
    // Reached only when nothing was thrown; the empty report then fails the text checks of the
    // caller.
    return {};
  }
  // Declaration order matters: cwd needs the path of dir, and as members die in reverse, dir
  // outlives both cwd and config.
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
  CLuaConfig config;
};
}  // namespace

TEST_F(LuaConfigTest, GettersConvertTheLuaWayAndDefaultOnlyWhenNil) {
  Script("Smoke.lua",
         "MaxParticles = 50\nRate = '12.5'\nTable = {}\nOne = 1\nTwo = 2\nYes = true\nText = 'grey'\n"
         "OneText = '1'\nNeg = -3.7\n");
  ASSERT_TRUE(config.Load("Smoke.lua"));
  EXPECT_EQ(config.GetInt("MaxParticles", 1), 50);
  EXPECT_EQ(config.GetInt("Missing", 1), 1);
  // Truncated toward zero; rounding down would give -4.
  EXPECT_EQ(config.GetInt("Neg", 0), -3);
  EXPECT_FLOAT_EQ(config.GetFloat("Rate", 0), 12.5f);
  // A table is not nil, so the 9 is not used: what cannot be converted counts as 0.
  EXPECT_EQ(config.GetFloat("Table", 9), 0);
  EXPECT_TRUE(config.GetBool("One", false));
  EXPECT_TRUE(config.GetBool("OneText", false));
  EXPECT_FALSE(config.GetBool("Two", true));
  // Only a value that converts to the number 1 is true. A Lua boolean does not convert to a
  // number, so even true reads as false.
  EXPECT_FALSE(config.GetBool("Yes", true));
  EXPECT_TRUE(config.GetBool("Missing", true));
  EXPECT_STREQ(config.GetString("Text", "x"), "grey");
  EXPECT_STREQ(config.GetString("MaxParticles", "x"), "50");
  // The default is passed over here too, so a caller can get null even after giving a text as
  // default.
  EXPECT_EQ(config.GetString("Table", "x"), nullptr);
  EXPECT_STREQ(config.GetString("Missing", "dflt"), "dflt");
}

TEST_F(LuaConfigTest, NumbersThatAreNotFiniteGiveTheDefaultAndHugeOnesSaturate) {
  Script("Odd.lua",
         "Inf = 1/0\nNegInf = -1/0\nNaN = 0/0\nInfText = 'inf'\nNaNText = 'nan'\nHuge = 1e300\nNegHuge = -1e300\n"
         "Big = 1e12\n");
  ASSERT_TRUE(config.Load("Odd.lua"));
  const float largest = std::numeric_limits<float>::max();
  // Big fits a float but not an int, so only its integer reading saturates.
  const struct {
    const char* key;
    int asInt;
    float asFloat;
  } cases[] = {{"Inf", 7, 7.5f},
               {"NegInf", 7, 7.5f},
               {"NaN", 7, 7.5f},
               {"InfText", 7, 7.5f},
               {"NaNText", 7, 7.5f},
               {"Huge", INT_MAX, largest},
               {"NegHuge", INT_MIN, -largest},
               {"Big", INT_MAX, 1e12f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(config.GetInt(c.key, 7), c.asInt);
    EXPECT_EQ(config.GetFloat(c.key, 7.5f), c.asFloat);
  }
}

TEST_F(LuaConfigTest, ManyGettersNeitherOverflowTheStackNorInvalidateTexts) {
  std::string script;
  for (int i = 0; i < 500; ++i) script += "K" + std::to_string(i) + " = 'v" + std::to_string(i) + "'\n";
  Script("Big.lua", script);
  config.Load("Big.lua");
  const char* first = config.GetString("K0", nullptr);
  // Ten rounds over the 500 keys: a value left on the Lua stack by each call would pile up, and
  // the pointer taken before the loop must still read its text after it.
  for (int i = 0; i < 5000; ++i) config.GetString(("K" + std::to_string(i % 500)).c_str(), nullptr);
  EXPECT_STREQ(first, "v0");
  EXPECT_STREQ(config.GetString("K499", nullptr), "v499");
}

TEST_F(LuaConfigTest, SecondLoadReplacesTheFirst) {
  Script("A.lua", "Only = 1\nShared = 'a'");
  Script("B.lua", "Shared = 'b'");
  config.Load("A.lua");
  config.Load("B.lua");
  EXPECT_EQ(config.GetInt("Only", 7), 7);
  EXPECT_STREQ(config.GetString("Shared", ""), "b");
}

TEST_F(LuaConfigTest, ScriptSeesNoDebugLibrary) {
  // The scripts yield 1 or 0 because GetBool does not take a Lua boolean for true. Each default
  // below is the opposite of the expected answer, so a missing key would fail.
  Script("D.lua", "HasDebug = debug ~= nil and 1 or 0\nHasMath = math ~= nil and 1 or 0");
  config.Load("D.lua");
  EXPECT_FALSE(config.GetBool("HasDebug", true));
  EXPECT_TRUE(config.GetBool("HasMath", false));
}

TEST_F(LuaConfigTest, FailuresThrowWithTheScriptNameAndLuasText) {
  Script("Syntax.lua", "x = = 1");
  Script("Runtime.lua", "error('boom')");
  struct Case {
    const char* name;
    const char* head;  // the location the report has always named, then the message
    const char* luaText;
  } cases[] = {
      {"Absent.lua", "--- LuaConfig(56)\nLua Error - LuaConfig Load\nScript Name:Absent.lua\nError Message:",
       "cannot open"},
      {"Syntax.lua", "--- LuaConfig(56)\nLua Error - LuaConfig Load\nScript Name:Syntax.lua\nError Message:",
       "Syntax.lua"},
      {"Runtime.lua", "--- LuaConfig(63)\nLua Error - LuaConfig Call\nScript Name:Runtime.lua\nError Message:",
       "boom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ReportSeen seen = LoadError(c.name);
    EXPECT_NE(seen.log.find(std::string("===\n") + c.head), std::string::npos) << seen.log;
    EXPECT_NE(seen.log.find(c.luaText), std::string::npos) << seen.log;
    // Searching backwards from position 0 can match only there, so the box must begin with the
    // head.
    EXPECT_EQ(seen.box.rfind(c.head, 0), 0u) << seen.box;
  }
}
