/*
 * Maps paths with backslashes or the wrong letter case to names that exist on a case-sensitive
 * file system, and opens or tests files by them. FileOpen and FileExists both pass their path
 * through ResolvePath first. Nothing is cached: each call looks at the disk again.
 */
#include "win32/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <strings.h>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to ASCII case, or empty.
std::string FindCaseless(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::string();
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // If several names differ only in case, the first one readdir returns wins, and that order is
    // not defined.
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool IsReadOnlyMode(const char* mode) {
  return mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
}

}  // namespace

std::string ResolvePath(const char* path) {
  if (!path) return std::string();
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  // An exact spelling wins and avoids reading any folder.
  if (p.empty() || Exists(p)) return p;

  // Rebuilds the path one component at a time. With data/maps on disk, "Data/Maps/New.txt" becomes
  // "data/maps/New.txt": the missing name keeps its spelling, so a file can be created under it.
  std::string out;
  size_t pos = 0;
  if (p[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool matching = true;  // once a component is missing, the rest cannot exist either
  while (pos <= p.size()) {
    size_t slash = p.find('/', pos);
    if (slash == std::string::npos) slash = p.size();
    std::string comp = p.substr(pos, slash - pos);
    if (!comp.empty()) {
      std::string dir = out;
      std::string next = (out.empty() || out.back() == '/') ? out + comp : out + "/" + comp;
      if (matching && comp != "." && comp != ".." && !Exists(next)) {
        std::string real = FindCaseless(dir.empty() ? std::string(".") : dir, comp);
        if (!real.empty())
          next = (out.empty() || out.back() == '/') ? out + real : out + "/" + real;
        else
          matching = false;
      }
      out = next;
    }
    if (slash == p.size()) break;
    pos = slash + 1;
  }
  // The loop drops empty components, so a trailing slash has to be put back.
  if (!p.empty() && p.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

FILE* FileOpen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  std::string real = ResolvePath(path);
  // fopen can succeed on a directory in read mode, so only regular files pass. Modes that can
  // write skip the test, as their file may not exist yet.
  if (IsReadOnlyMode(mode)) {
    struct stat st;
    if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  }
  return std::fopen(real.c_str(), mode);
}

bool FileExists(const char* path) {
  struct stat st;
  return path && ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return 0;
  DWORD len = static_cast<DWORD>(std::strlen(cwd));
  // The length leaves out the terminator: a path of 10 characters needs a size of 11.
  if (!buffer || size <= len) return len + 1;  // the size needed, as Win32 answers
  std::memcpy(buffer, cwd, len + 1);
  return len;
}
