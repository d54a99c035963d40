// Needs a display with OpenGL 3.3 (Xvfb with Mesa's llvmpipe).
#include <gtest/gtest.h>

#include "launcher/GraphicsRuntime.h"
#include "support/ProcessSupport.h"
#include "support/TestSupport.h"

namespace {

TEST(GraphicsProbe, FindsTheRuntimeOnADisplayWithOpenGL) {
  if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
  EXPECT_EQ(ProbeGraphicsRuntime(), std::optional<std::string>(kGraphicsRuntimeVersion));
  // A second probe finds the same: the first one left SDL as it found it.
  EXPECT_EQ(ProbeGraphicsRuntime(), std::optional<std::string>(kGraphicsRuntimeVersion));
}

TEST(GraphicsProbe, TheLauncherStartsTheProgramAfterProbing) {
  if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "Scripts/launch.lua", "LaunchApp(\"marker.sh\")\n");
  testsupport::WriteProgram(dir / "marker.sh", "echo started >> marker.txt");
  testsupport::ProcessResult r = testsupport::RunProcess(
      TOVRIN_PATH, dir.path(), {{"QUORVANE_TEST", "1"}, {"QUORVANE_GRAPHICS_VERSION", std::nullopt}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(testsupport::WaitForLines(dir / "marker.txt", 1)) << r.output;
}

}  // namespace
