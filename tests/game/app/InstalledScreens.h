// The installed screens in an application, headless unless a suite starts it otherwise: the title
// shown, the controls pressed as the GUI presses them, through the screen's handler with the
// item's id.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "support/AppTestHost.h"

namespace screenstest {

using testsupport::AppTestHost;

class InstalledScreens : public ::testing::Test {
 public:
  void SetUp() override { Start(AppTestHost::Options()); }

  // The application on the run folder's data, at the stored resolution when one is given.
  void Start(AppTestHost::Options options, int width = 0, int height = 0) {
    options.runData = true;
    host.emplace(options);
    if (width > 0) {
      host->SetRegistryInt("SCREENWIDTH", DWORD(width));
      host->SetRegistryInt("SCREENHEIGHT", DWORD(height));
    }
    ASSERT_TRUE(host->StartInstalled());
    ASSERT_TRUE(host->Frame());
  }

  // A click on the item of the current screen named by the Lua expression.
  void Click(const std::string& handler, const std::string& item) {
    host->Run(handler + "(" + item + ", 0, 0, 0, 0, 0)");
    ASSERT_TRUE(host->Frame());
  }
  void Key(const std::string& handler, int key) {
    host->Run(handler + "(" + std::to_string(key) + ", 4, 0, 0, 0, 0)");
    ASSERT_TRUE(host->Frame());
  }
  // Whether the check box named by the expression is checked.
  bool Checked(const std::string& box) { return host->Number("ItemCommand(" + box + ", 'Get')") != 0; }
  // The current screen, by the handler it named.
  std::string Screen() {
    const char* handler = GUIManager::CurrentScreen() ? GUIManager::CurrentScreen()->GetEventHandler() : nullptr;
    return handler ? handler : "";
  }

  void OpenOptions() { Click("Title.OnEvent", "Title.ids.options"); }

  std::optional<AppTestHost> host;
};

}  // namespace screenstest
