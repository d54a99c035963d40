/*
 * Runs the _findfirst family against real files in a temporary folder and checks names, order,
 * attributes and errno. Each search test builds its tree, makes it the working directory and
 * passes a relative pattern to FindAll, which drives a search from opening to closing. Since dir
 * is declared before cwd, cwd is destroyed first, while the folder still exists.
 */
#include <gtest/gtest.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/TestSupport.h"

using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

struct Found {
  std::string name;
  unsigned attrib;
};

// Every entry of a search, or errno when it found none.
std::vector<Found> FindAll(const char* pattern, int* error = nullptr) {
  std::vector<Found> found;
  _finddata_t data;
  // Cleared so that a value left by an earlier call can't pass for this search's error.
  errno = 0;
  intptr_t handle = _findfirst(pattern, &data);
  if (handle == -1) {
    if (error) *error = errno;
    return found;
  }
  // _findfirst has already filled data with the first match, so it is stored before _findnext is
  // asked for another.
  do found.push_back({data.name, data.attrib});
  while (_findnext(handle, &data) == 0);
  // ENOENT marks a normal end of the search. It is checked before _findclose, which could change
  // errno.
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(_findclose(handle), 0);
  return found;
}

std::vector<std::string> Names(const std::vector<Found>& found) {
  std::vector<std::string> names;
  for (const Found& f : found) names.push_back(f.name);
  return names;
}

}  // namespace

TEST(FindFirst, MatchesWildcardsWithoutRegardToCaseInByteOrder) {
  TempDir dir;
  // Created out of order, so the sorted results below can't just echo the order of creation.
  for (const char* name : {"Scripts/b.lua", "Scripts/A.LUA", "Scripts/c.Lua", "Scripts/menu.txt", "Scripts/ab.lua"})
    WriteFile(dir / name, "x");
  ScopedWorkingDir cwd(dir.path());
  const struct {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"scripts\\*.lua", {"A.LUA", "ab.lua", "b.lua", "c.Lua"}},
      {"SCRIPTS/?.lua", {"A.LUA", "b.lua", "c.Lua"}},
      {"Scripts\\M*", {"menu.txt"}},
      {"Scripts\\*b*", {"ab.lua", "b.lua"}},
      {"Scripts\\menu.txt", {"menu.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Names(FindAll(c.pattern)), c.names);
  }
}

TEST(FindFirst, NothingFoundIsENOENT) {
  TempDir dir;
  WriteFile(dir / "Scripts/a.lua", "x");
  ScopedWorkingDir cwd(dir.path());
  // Three ways to find nothing: no name matches, the folder is missing, or a file stands where a
  // folder is needed.
  for (const char* pattern : {"Scripts\\*.lub", "Missing\\*.lua", "Scripts\\a.lua\\*"}) {
    SCOPED_TRACE(pattern);
    int error = 0;
    EXPECT_TRUE(FindAll(pattern, &error).empty());
    EXPECT_EQ(error, ENOENT);
  }
}

TEST(FindFirst, FoldersHiddenEntriesAndOtherKindsCarryTheirAttributes) {
  TempDir dir;
  WriteFile(dir / "Data/plain.txt", "x");
  WriteFile(dir / "Data/.hidden", "x");
  WriteFile(dir / "Data/Sub/inner.txt", "x");
  ASSERT_EQ(::mkfifo((dir / "Data/pipe").c_str(), 0600), 0);
  // A link is judged by its target: the dangling one has none and counts as a system entry, while
  // link.txt reaches plain.txt and is normal.
  ASSERT_EQ(::symlink("nowhere", (dir / "Data/dangling").c_str()), 0);
  ASSERT_EQ(::symlink("plain.txt", (dir / "Data/link.txt").c_str()), 0);
  ScopedWorkingDir cwd(dir.path());
  std::vector<Found> found = FindAll("data\\*");
  // Byte order puts "Sub" before "dangling", as capitals come before small letters. The search
  // doesn't descend, so inner.txt is absent.
  const std::vector<Found> expected = {
      {".", _A_SUBDIR},        {"..", _A_SUBDIR},       {".hidden", _A_HIDDEN}, {"Sub", _A_SUBDIR},
      {"dangling", _A_SYSTEM}, {"link.txt", _A_NORMAL}, {"pipe", _A_SYSTEM},    {"plain.txt", _A_NORMAL},
  };
  // The sizes must agree before the loop indexes both lists.
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(found[i].name, expected[i].name);
    EXPECT_EQ(found[i].attrib, expected[i].attrib);
  }
}

TEST(FindFirst, APatternWithoutFolderSearchesTheWorkingDirectory) {
  TempDir dir;
  WriteFile(dir / "one.lua", "x");
  ScopedWorkingDir cwd(dir.path());
  EXPECT_EQ(Names(FindAll("*.LUA")), std::vector<std::string>{"one.lua"});
}

TEST(FindNext, ABadHandleIsRefused) {
  _finddata_t data;
  errno = 0;
  EXPECT_EQ(_findnext(-1, &data), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(_findclose(-1), -1);
}
