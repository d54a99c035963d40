// Every GUI image that tools/gui/README.md lists is in the run folder, loads, has its listed
// size and, when listed as a cut-out, transparent corners; and nothing there goes unlisted.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kFolder = std::filesystem::path(QUORVANE_RUN_DIR) / "Textures" / "GUI";

struct Listed {
  std::string file;
  int width, height;
  bool cutout;
};

// Expands the first brace group ({a,b} or {1..10}) and recurses on the rest.
void Expand(const std::string& pattern, std::vector<std::string>* out) {
  // With two groups the first varies slowest: "a{1..2}_{x,y}.png" gives a1_x, a1_y, a2_x and a2_y.
  // A pattern without a complete group ends the recursion and is stored as it is.
  const size_t open = pattern.find('{'), close = pattern.find('}', open);
  if (open == std::string::npos || close == std::string::npos) {
    out->push_back(pattern);
    return;
  }
  const std::string head = pattern.substr(0, open), body = pattern.substr(open + 1, close - open - 1),
                    tail = pattern.substr(close + 1);
  std::smatch range;
  if (std::regex_match(body, range, std::regex(R"((\d+)\.\.(\d+))"))) {
    // Both ends are included. Numbers are written without leading zeros, so {01..03} gives 1, 2
    // and 3.
    for (int i = std::stoi(range[1]); i <= std::stoi(range[2]); ++i) Expand(head + std::to_string(i) + tail, out);
    return;
  }
  size_t start = 0;
  for (size_t comma; (comma = body.find(',', start)) != std::string::npos; start = comma + 1)
    Expand(head + body.substr(start, comma - start) + tail, out);
  // The piece after the last comma, or the whole body when it has no comma.
  Expand(head + body.substr(start) + tail, out);
}

std::vector<Listed> ReadList() {
  std::ifstream readme(std::string(QUORVANE_SOURCE_DIR) + "/tools/gui/README.md");
  // The groups are the name pattern, width, height and shape; the column before the shape is
  // matched but not kept. Table headings and prose do not match and are skipped, and so is a row
  // with different spacing.
  const std::regex row(R"(^\| `([^`]+)` \| (\d+)x(\d+) \| [^|]+ \| (cut-out|rect) \|)");
  std::vector<Listed> list;
  std::smatch m;
  for (std::string line; std::getline(readme, line);) {
    if (!std::regex_search(line, m, row)) continue;
    std::vector<std::string> files;
    // The matches point into line, so they must be used before the next line is read.
    Expand(m[1], &files);
    for (const std::string& f : files) list.push_back({f, std::stoi(m[2]), std::stoi(m[3]), m[4] == "cut-out"});
  }
  return list;
}

TEST(GuiImagesTest, EveryListedImageLoadsWithItsSizeAndShape) {
  const std::vector<Listed> list = ReadList();
  // Guards against an empty pass: if the table's layout changed and no row matched, the loop below
  // would check nothing.
  ASSERT_GT(list.size(), 100u) << "the table of tools/gui/README.md was not read";
  for (const Listed& item : list) {
    SCOPED_TRACE(item.file);
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, so the alpha byte is at offset 3 of each pixel;
    // channels receives the file's own count.
    unsigned char* pixels = stbi_load((kFolder / item.file).c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, item.width);
    EXPECT_EQ(h, item.height);
    if (item.cutout) {
      // Pixel numbers of the four corners, row by row. For a 4x3 image they are 0, 3, 8 and 11,
      // and the last one's alpha is byte 47.
      for (int corner : {0, w - 1, (h - 1) * w, h * w - 1})
        EXPECT_EQ(int(pixels[corner * 4 + 3]), 0) << "corner " << corner;
    }
    stbi_image_free(pixels);
  }
}

TEST(GuiImagesTest, EveryImageInTheFolderIsListed) {
  std::set<std::string> listed;
  for (const Listed& item : ReadList()) listed.insert(item.file);
  ASSERT_TRUE(std::filesystem::is_directory(kFolder)) << "build game_data first";
  // The reverse of the test above. Subfolders are not entered, but a subfolder would itself count
  // as an unlisted entry.
  for (const auto& entry : std::filesystem::directory_iterator(kFolder))
    EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path().filename() << " is not in the README";
}

}  // namespace
