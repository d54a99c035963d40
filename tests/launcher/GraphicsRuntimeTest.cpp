/*
 * Checks how a graphics version reaches code that reads it as a machine registry value. A provider
 * built around a source callback answers one key and value name and asks the source on the first
 * matching read. The version itself comes from probing the display or, in a test run, from
 * QUORVANE_GRAPHICS_VERSION.
 */
#include "launcher/GraphicsRuntime.h"

#include <gtest/gtest.h>

#include "EnvSupport.h"
#include "launcher/DirectXVersion.h"

using testsupport::ScopedEnv;

namespace {

struct Answer {
  bool present = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

Answer Ask(const MachineValueHook& provider, const std::string& key, const std::string& value) {
  Answer a;
  a.present = provider(key, value, &a.type, &a.data);
  return a;
}

TEST(GraphicsRuntimeProvider, AnswersTheVersionValueAsText) {
  MachineValueHook provider = MakeGraphicsRuntimeHook([] { return std::string("4.09.00.0904"); });
  // Key and value names match without regard to case, as in the Windows registry.
  for (const char* key : {"Software\\Microsoft\\DirectX", "SOFTWARE\\microsoft\\directx"}) {
    for (const char* value : {"Version", "VERSION"}) {
      Answer a = Ask(provider, key, value);
      ASSERT_TRUE(a.present) << key << " " << value;
      EXPECT_EQ(a.type, REG_SZ);
      // The length 13 takes in the literal's closing NUL: 12 characters plus the terminator that
      // registry strings normally carry.
      EXPECT_EQ(std::string(a.data.begin(), a.data.end()), std::string("4.09.00.0904", 13));
    }
  }
}

TEST(GraphicsRuntimeProvider, KnowsNothingElse) {
  int asked = 0;
  MachineValueHook provider = MakeGraphicsRuntimeHook([&] {
    ++asked;
    return std::string("4.09.00.0904");
  });
  // Near misses: the right key with another value name, then the right value name under another
  // key.
  EXPECT_FALSE(Ask(provider, "Software\\Microsoft\\DirectX", "InstalledVersion").present);
  EXPECT_FALSE(Ask(provider, "Software\\Microsoft\\Direct3D", "Version").present);
  EXPECT_FALSE(Ask(provider, "", "").present);
  EXPECT_EQ(asked, 0) << "the runtime is probed only when its value is read";
}

// The absent answer is remembered too: three reads call the source once, whether it gives a
// version or nullopt.
TEST(GraphicsRuntimeProvider, AsksItsSourceOnce) {
  for (bool present : {true, false}) {
    int asked = 0;
    MachineValueHook provider = MakeGraphicsRuntimeHook([&]() -> std::optional<std::string> {
      ++asked;
      if (!present) return std::nullopt;
      return std::string("4.08.01.0810");
    });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Ask(provider, "Software\\Microsoft\\DirectX", "Version").present, present);
    EXPECT_EQ(asked, 1);
  }
}

TEST(GraphicsRuntime, ThePresentVersionPassesTheCheck) { EXPECT_TRUE(DirectXVersionPasses(kGraphicsRuntimeVersion)); }

TEST(GraphicsRuntime, WithoutADisplayThereIsNone) {
  testsupport::ScopedNoDisplay noDisplay;
  EXPECT_FALSE(ProbeGraphicsRuntime());
  // Clears the override so that the result can come only from the probe.
  ScopedEnv version("QUORVANE_GRAPHICS_VERSION", std::nullopt);
  EXPECT_FALSE(MachineGraphicsRuntime());
}

TEST(GraphicsRuntime, UnderTestTheVersionCanBeGiven) {
  testsupport::ScopedNoDisplay noDisplay;
  ScopedEnv test("QUORVANE_TEST", "1");
  {
    // With no display the probe finds nothing, so this version can only have come from the
    // variable.
    ScopedEnv version("QUORVANE_GRAPHICS_VERSION", "4.07.00.0700");
    EXPECT_EQ(MachineGraphicsRuntime(), std::optional<std::string>("4.07.00.0700"));
  }
  {
    ScopedEnv version("QUORVANE_GRAPHICS_VERSION", "");
    EXPECT_FALSE(MachineGraphicsRuntime());
  }
}

TEST(GraphicsRuntime, OutsideTestsTheGivenVersionIsIgnored) {
  testsupport::ScopedNoDisplay noDisplay;
  ScopedEnv test("QUORVANE_TEST", std::nullopt);
  ScopedEnv version("QUORVANE_GRAPHICS_VERSION", "4.09.00.0904");
  EXPECT_FALSE(MachineGraphicsRuntime());
}

}  // namespace
