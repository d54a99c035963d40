// The installed How to Play screen, headless: it opens from the title at its first page, Next and
// Back turn its pages and their diagrams both ways and leave it at either end, Escape goes back,
// the page on compulsory captures tells the rule of the next game, and every line of every page
// fits its place at each of the game's resolutions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/IV9Font.h"
#include "V9GUI/GUITextField.h"

#include "InstalledScreens.h"

namespace {

const char* const kTitles[] = {"Moving", "Capturing", "Compulsory captures", "Crowning", "Winning", "Drawn games"};
constexpr int kPages = 6;

class HowToPlay : public screenstest::InstalledScreens {
 public:
  void Open() { Click("Title.OnEvent", "Title.ids.help"); }
  void Press(const char* button) { Click("HowToPlay.OnEvent", std::string("HowToPlay.ids.") + button); }

  std::string Text(const std::string& item) { return host->String("ItemCommand(" + item + ", 'GetString')"); }
  int Diagram() { return int(host->Number("ItemCommand(HowToPlay.ids.diagram, 'GetSpriteID')")); }
  // The page's body, its lines joined by blanks.
  std::string Body() {
    std::string body;
    for (int i = 1; i <= int(host->Number("#HowToPlay.ids.lines")); ++i) {
      const std::string line = Text("HowToPlay.ids.lines[" + std::to_string(i) + "]");
      if (!line.empty()) body += (body.empty() ? "" : " ") + line;
    }
    return body;
  }
  // The page shown: its number, from the diagram, the title and the count, which must agree.
  int Page() {
    const int page = Diagram();
    if (page < 1 || page > kPages) return page;
    EXPECT_EQ(kTitles[page - 1], Text("HowToPlay.ids.title"));
    EXPECT_EQ(std::to_string(page) + " of " + std::to_string(kPages), Text("HowToPlay.ids.count"));
    EXPECT_EQ(page == kPages ? "Done" : "Next", Text("HowToPlay.ids.next + 2"));
    return page;
  }
};

TEST_F(HowToPlay, NextAndBackTurnThePagesAndLeaveAtEitherEnd) {
  Open();
  ASSERT_EQ("HowToPlay.OnEvent", Screen());
  EXPECT_EQ(1, Page());
  std::string bodies[kPages];
  for (int page = 1; page <= kPages; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(page, Page());
    bodies[page - 1] = Body();
    EXPECT_FALSE(bodies[page - 1].empty());
    for (int before = 0; before < page - 1; ++before) EXPECT_NE(bodies[before], bodies[page - 1]);
    Press("next");
  }
  EXPECT_EQ("Title.OnEvent", Screen());  // Done

  // Shown again, it opens at the first page; Back turns back, and leaves from the first page.
  Open();
  EXPECT_EQ(1, Page());
  Press("next");
  Press("next");
  Press("next");
  EXPECT_EQ(4, Page());
  Press("back");
  EXPECT_EQ(3, Page());
  EXPECT_EQ(bodies[2], Body());
  Press("back");
  Press("back");
  EXPECT_EQ(1, Page());
  Press("back");
  EXPECT_EQ("Title.OnEvent", Screen());
}

TEST_F(HowToPlay, EscapeGoesBackToTheTitleFromAnyPage) {
  for (int page = 1; page <= kPages; ++page) {
    SCOPED_TRACE(page);
    Open();
    for (int i = 1; i < page; ++i) Press("next");
    ASSERT_EQ(page, Page());
    Key("HowToPlay.OnEvent", 27);
    EXPECT_EQ("Title.OnEvent", Screen());
  }
  // Other keys leave the page as it is.
  Open();
  Press("next");
  Key("HowToPlay.OnEvent", 'q');
  EXPECT_EQ("HowToPlay.OnEvent", Screen());
  EXPECT_EQ(2, Page());
}

// The rule the set-up screens last chose, read each time the screen is shown.
TEST_F(HowToPlay, ThePageOnCompulsoryCapturesTellsTheNextGamesRule) {
  struct Case {
    int mustJump;
    const char* says;
  };
  const Case cases[] = {{0, "In your next game captures are not compulsory."},
                        {1, "In your next game captures are compulsory."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mustJump);
    host->Run("SetJumpRequiredWhenPossible(" + std::to_string(c.mustJump) + ")");
    Open();
    Press("next");
    Press("next");
    ASSERT_EQ(3, Page());
    const std::string body = Body();
    EXPECT_EQ(body.size() - std::string(c.says).size(), body.rfind(c.says)) << body;
    Key("HowToPlay.OnEvent", 27);
  }
}

// At each resolution of the Options screen, every text of every page is narrower than its field
// (a field draws one line and cuts what does not fit), and the body ends above the buttons.
TEST_F(HowToPlay, EveryLineFitsItsPlaceAtEveryResolution) {
  Open();
  UserInterface* screen = GUIManager::CurrentScreen();
  ASSERT_NE(nullptr, screen);
  const char* const sizes[] = {"640x480", "800x600", "1024x768", "1600x1200"};
  for (int resolution = 0; resolution < 4; ++resolution) {
    SCOPED_TRACE(sizes[resolution]);
    host->Run("SetScreenRes(" + std::to_string(resolution) + ", 32)");
    ASSERT_TRUE(host->Frame());
    for (int page = 1; page <= kPages; ++page) {
      SCOPED_TRACE(page);
      if (page > 1) Press("next");
      ASSERT_EQ(page, Page());
      struct Text {
        std::string item;
        bool body;
      };
      std::vector<Text> texts = {{"3", false},
                                 {"HowToPlay.ids.count", false},
                                 {"HowToPlay.ids.title", true},
                                 {"HowToPlay.ids.next + 2", false}};
      for (int i = 1; i <= int(host->Number("#HowToPlay.ids.lines")); ++i)
        texts.push_back({"HowToPlay.ids.lines[" + std::to_string(i) + "]", true});
      const int32_t buttonsTop = screen->FindItem(uint32_t(host->Number("HowToPlay.ids.next")))->GetRect()[1];
      for (const Text& text : texts) {
        SCOPED_TRACE(text.item);
        auto* field = dynamic_cast<GUITextField*>(screen->FindItem(uint32_t(host->Number(text.item))));
        ASSERT_NE(nullptr, field);
        if (field->GetText().empty()) continue;
        ASSERT_NE(nullptr, field->GetFont());
        int width = 0, height = 0;
        ASSERT_TRUE(field->GetFont()->MeasureText(field->GetText().c_str(), &width, &height));
        const int32_t* rect = field->GetRect();
        EXPECT_LE(width, rect[2] - rect[0]) << field->GetText();
        if (text.body) {
          EXPECT_LE(rect[1] + height, buttonsTop) << field->GetText();
        }
      }
    }
    Press("next");  // back to the title, and in again at the first page
    Open();
  }
}

}  // namespace
