// The game started on the run folder's own screens and scenes (headless unless the options say
// otherwise), its screens driven as the GUI drives them: an event of an item goes to the current
// screen's handler.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "support/AppTestHost.h"

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override { Begin(testsupport::AppTestHost::Options()); }

  // The game on the run folder's data, at the stored resolution when one is given.
  void Begin(testsupport::AppTestHost::Options options, int width = 0, int height = 0) {
    options.runData = true;
    host.emplace(options);
    if (width > 0) {
      host->SetRegistryInt("SCREENWIDTH", DWORD(width));
      host->SetRegistryInt("SCREENHEIGHT", DWORD(height));
    }
    ASSERT_TRUE(host->StartInstalled());
    ASSERT_TRUE(host->Frame());
  }

  // The event to the handler for the item named by the Lua expression, then a frame.
  void Event(const std::string& handler, const std::string& item, int event) {
    host->Run(handler + "(" + item + ", " + std::to_string(event) + ", 0, 0, 0, 0)");
    ASSERT_TRUE(host->Frame());
  }
  void Click(const std::string& handler, const std::string& item) { Event(handler, item, 0); }

  // The current screen, by the handler it named.
  static std::string Screen() {
    const char* handler = GUIManager::CurrentScreen() ? GUIManager::CurrentScreen()->GetEventHandler() : nullptr;
    return handler ? handler : "";
  }

  std::optional<testsupport::AppTestHost> host;
};
