/*
 * Checks a modal notice's fixed caption and text and where its answer comes from. A hook, when
 * set, answers first; otherwise a test run takes QUORVANE_NOTICE_ANSWER or falls back to Cancel,
 * and without a display the result is Cancel. Hook and environment are process-wide, so the
 * fixture undoes both after each test.
 */
#include "launcher/DirectXDialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "EnvSupport.h"

using testsupport::ScopedNoDisplay;

namespace {

TEST(DirectXDialog, TextNamesTheDownloadPage) {
  EXPECT_STREQ(DirectXDialogCaption(), "Directx 9.0 Required");
  EXPECT_EQ(DirectXDialogText(),
            "This game requires DirectX 8.1 or later.  You can download the latest DirectX from "
            "https://docs.mesa3d.org/.  If you're connected to the internet, you can click the \"Go there now\" "
            "button.");
}

class DirectXDialogAnswer : public ::testing::Test {
 protected:
  void TearDown() override { SetDirectXDialogHook(nullptr); }
  testsupport::ScopedEnv test{"QUORVANE_TEST", "1"};
  testsupport::ScopedEnv answer{"QUORVANE_NOTICE_ANSWER", std::nullopt};
};

// Codes other than IDC_GOTHERE, here -1 and IDOK, come back as IDCANCEL, so callers need to tell
// only two results apart.
TEST_F(DirectXDialogAnswer, HookAnswersAndAnythingButGoThereIsCancel) {
  struct {
    int pressed, answer;
  } cases[] = {{IDC_GOTHERE, IDC_GOTHERE}, {IDCANCEL, IDCANCEL}, {-1, IDCANCEL}, {IDOK, IDCANCEL}};
  for (auto c : cases) {
    std::string seenCaption, seenText;
    SetDirectXDialogHook([&](const char* caption, const std::string& text) {
      seenCaption = caption;
      seenText = text;
      return c.pressed;
    });
    EXPECT_EQ(DirectXDialog(), c.answer) << c.pressed;
    EXPECT_EQ(seenCaption, DirectXDialogCaption());
    EXPECT_EQ(seenText, DirectXDialogText());
  }
}

TEST_F(DirectXDialogAnswer, UnderTestItAnswersCancelAtOnceUnlessToldOtherwise) {
  // Plain setenv is enough here: the fixture's ScopedEnv members saved the earlier values and
  // restore them on destruction.
  setenv("QUORVANE_TEST", "1", 1);
  EXPECT_EQ(DirectXDialog(), IDCANCEL);
  setenv("QUORVANE_NOTICE_ANSWER", "1004", 1);
  EXPECT_EQ(DirectXDialog(), IDC_GOTHERE);
  setenv("QUORVANE_NOTICE_ANSWER", "2", 1);
  EXPECT_EQ(DirectXDialog(), IDCANCEL);
}

TEST_F(DirectXDialogAnswer, WithoutTheTestSwitchTheAnswerVariableIsIgnored) {
  ScopedNoDisplay noDisplay;
  setenv("QUORVANE_TEST", "0", 1);
  // 1004 would yield IDC_GOTHERE if it were read, so Cancel shows it was not.
  setenv("QUORVANE_NOTICE_ANSWER", "1004", 1);
  EXPECT_EQ(DirectXDialog(), IDCANCEL);  // no display: Cancel at once
}

}  // namespace
