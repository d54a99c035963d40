/*
 * Lists the entries of one folder that match a wildcard, through the _findfirst family of calls.
 * _findfirst reads the whole folder at once into a sorted list on the heap and returns the list's
 * address as the handle. _findnext only steps through that list, so later changes on disk do not
 * show. A handle stays valid until _findclose frees it; a failed _findfirst leaves nothing to
 * close.
 */
#include <io.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "win32/paths.h"

namespace {

struct Search {
  std::vector<_finddata_t> entries;
  size_t next = 0;
};

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// * any run of characters, ? any one; ASCII case is ignored.
bool Matches(const char* pattern, const char* name) {
  // The last * met, and the place in the name where the text it covers ends for now.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern && Lower(*pattern) == Lower(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      // On a mismatch the last * swallows one more character and matching restarts after it. With
      // "*ab" and "aab", b fails against the second a, so the * takes the first a and "ab" then
      // fits.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

unsigned Attributes(const std::string& path, const char* name) {
  const bool dots = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
  unsigned attrib = name[0] == '.' && !dots ? _A_HIDDEN : _A_NORMAL;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return attrib | _A_SYSTEM;  // e.g. a link to nothing
  if (S_ISDIR(st.st_mode)) return attrib | _A_SUBDIR;
  if (!S_ISREG(st.st_mode)) return attrib | _A_SYSTEM;
  return attrib;
}

void Fill(Search* search, _finddata_t* data) { *data = search->entries[search->next++]; }

}  // namespace

intptr_t _findfirst(const char* pattern, _finddata_t* data) {
  if (!pattern || !data) {
    errno = EINVAL;
    return -1;
  }
  std::string path(pattern);
  size_t slash = path.find_last_of("\\/");
  // The separator stays on the folder part, so a pattern in the root keeps "/" instead of an empty
  // name. "saves\*.sav" splits into "saves\", which is resolved, and "*.sav".
  std::string folder = slash == std::string::npos ? std::string(".") : ResolvePath(path.substr(0, slash + 1).c_str());
  std::string wildcard = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    // A path that leads through a plain file is reported like a missing folder.
    errno = errno == ENOTDIR ? ENOENT : errno;
    return -1;
  }
  Search* search = new Search;
  while (dirent* entry = ::readdir(dir)) {
    if (!Matches(wildcard.c_str(), entry->d_name)) continue;
    _finddata_t found = {};
    std::snprintf(found.name, sizeof found.name, "%s", entry->d_name);
    std::string full = folder + (folder.back() == '/' ? "" : "/") + entry->d_name;
    found.attrib = Attributes(full, entry->d_name);
    search->entries.push_back(found);
  }
  ::closedir(dir);
  // An empty result never becomes a handle, so the first Fill has an entry to copy.
  if (search->entries.empty()) {
    delete search;
    errno = ENOENT;
    return -1;
  }
  std::sort(search->entries.begin(), search->entries.end(),
            [](const _finddata_t& a, const _finddata_t& b) { return std::strcmp(a.name, b.name) < 0; });
  Fill(search, data);
  return reinterpret_cast<intptr_t>(search);
}

int _findnext(intptr_t handle, _finddata_t* data) {
  Search* search = reinterpret_cast<Search*>(handle);
  if (handle == -1 || !search || !data) {
    errno = EINVAL;
    return -1;
  }
  if (search->next >= search->entries.size()) {
    errno = ENOENT;
    return -1;
  }
  Fill(search, data);
  return 0;
}

int _findclose(intptr_t handle) {
  if (handle == -1 || handle == 0) {
    errno = EINVAL;
    return -1;
  }
  delete reinterpret_cast<Search*>(handle);
  return 0;
}
