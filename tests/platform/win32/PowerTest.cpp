// Keeping the display awake: SDL's screen-saver switch, set before or after the video starts.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "win32/power.h"

namespace {

class DisplayAwake : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }  // no display needed
  void TearDown() override {
    SetThreadExecutionState(ES_CONTINUOUS);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

TEST_F(DisplayAwake, AContinuousStateHoldsUntilTheNextOne) {
  struct Call {
    const char* name;
    EXECUTION_STATE flags;
    EXECUTION_STATE previous;
    bool screenSaver;  // allowed afterwards
  };
  const Call calls[] = {
      {"display required", ES_CONTINUOUS | ES_DISPLAY_REQUIRED, ES_CONTINUOUS, false},
      // Without ES_CONTINUOUS nothing lasts: the state stays as it was.
      {"a one-off request", ES_SYSTEM_REQUIRED, ES_CONTINUOUS | ES_DISPLAY_REQUIRED, false},
      {"cleared", ES_CONTINUOUS, ES_CONTINUOUS | ES_DISPLAY_REQUIRED, true},
      {"system only", ES_CONTINUOUS | ES_SYSTEM_REQUIRED, ES_CONTINUOUS, true},
      {"display again", ES_CONTINUOUS | ES_DISPLAY_REQUIRED, ES_CONTINUOUS | ES_SYSTEM_REQUIRED, false},
  };
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  SetThreadExecutionState(ES_CONTINUOUS);
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.previous, SetThreadExecutionState(c.flags));
    EXPECT_EQ(c.screenSaver, SDL_IsScreenSaverEnabled() == SDL_TRUE);
  }
}

// Asked for before any window, the state reaches the video when it starts.
TEST_F(DisplayAwake, AStateSetBeforeTheVideoAppliesWhenItStarts) {
  for (bool awake : {true, false}) {
    SCOPED_TRACE(awake);
    SetThreadExecutionState(awake ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    EXPECT_EQ(!awake, SDL_IsScreenSaverEnabled() == SDL_TRUE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

}  // namespace
