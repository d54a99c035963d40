// The registry over files: one file per key, written whole through a temporary file and a rename.
//
// A key's file, in the store's folder, is named after the key path in lower case with every byte
// outside [a-z0-9_-] written as %XX, plus ".reg", so no key name can reach outside the folder.
// Its text:
//   QUORVANE REGISTRY 1
//   <type, decimal> <data as hex, "-" when empty> <value name, bytes <= ' ', >= 0x7f and '%' as %XX>
//   ...
//   end
// A file that does not parse to its "end" line (truncated, damaged, edited wrongly) is corrupt.
#include "win32/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

struct HKEY__ {
  bool machine;
  std::string subKey;
  std::string path;  // the key's file (user keys)
  REGSAM access;
};

namespace {

constexpr const char* kHeader = "QUORVANE REGISTRY 1";
constexpr const char* kFooter = "end";
constexpr size_t kMaxFileName = 240;
constexpr REGSAM kWriteRights = 0x0002 | 0x0004 | 0x0020 | 0x10000 | 0x40000 | 0x80000;

struct Value {
  std::string name;
  DWORD type;
  std::vector<BYTE> data;
};

typedef std::vector<Value> Values;

std::mutex g_lock;  // the open handles, the provider and every file operation
std::set<HKEY> g_open;
MachineValueHook g_provider;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool NamesEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

const char kHex[] = "0123456789abcdef";
const char kHexUpper[] = "0123456789ABCDEF";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendEscaped(std::string* out, unsigned char c) {
  *out += '%';
  *out += kHexUpper[c >> 4];
  *out += kHexUpper[c & 15];
}

std::string StoreFolder() {
  const char* dir = getenv("QUORVANE_REGISTRY_DIR");
  if (dir && *dir) return dir;
  std::string base;
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') {
    base = config;  // a relative value is to be ignored
  } else {
    const char* home = getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) return std::string();
    base = std::string(home) + "/.config";
  }
  return base + "/quorvane-registry";
}

bool MakeFolders(const std::string& folder) {
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '/') continue;
    const std::string part = folder.substr(0, i);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The sub-key with repeated, leading and trailing '\' dropped, then the file name; false when
// nothing is left or the name would be too long.
bool KeyFileName(const char* subKey, std::string* normalised, std::string* fileName) {
  normalised->clear();
  for (const char* p = subKey; *p; ++p) {
    if (*p == '\\' && (normalised->empty() || normalised->back() == '\\')) continue;
    *normalised += *p;
  }
  while (!normalised->empty() && normalised->back() == '\\') normalised->pop_back();
  if (normalised->empty()) return false;
  fileName->clear();
  for (char ch : *normalised) {
    const unsigned char c = static_cast<unsigned char>(Lower(ch));
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
      *fileName += char(c);
    else
      AppendEscaped(fileName, c);
  }
  *fileName += ".reg";
  return fileName->size() <= kMaxFileName;
}

std::string Serialise(const Values& values) {
  std::string text = std::string(kHeader) + "\n";
  for (const Value& v : values) {
    text += std::to_string(v.type);
    text += ' ';
    if (v.data.empty()) text += '-';
    for (BYTE b : v.data) {
      text += kHex[b >> 4];
      text += kHex[b & 15];
    }
    text += ' ';
    for (char ch : v.name) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c <= ' ' || c >= 0x7f || c == '%')
        AppendEscaped(&text, c);
      else
        text += ch;
    }
    text += '\n';
  }
  text += std::string(kFooter) + "\n";
  return text;
}

bool ParseLine(const std::string& line, Value* value) {
  const size_t first = line.find(' ');
  if (first == std::string::npos || first == 0 || first > 10) return false;
  const size_t second = line.find(' ', first + 1);
  if (second == std::string::npos) return false;
  uint64_t type = 0;
  for (size_t i = 0; i < first; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
    type = type * 10 + uint64_t(line[i] - '0');
  }
  if (type > 0xFFFFFFFFu) return false;
  value->type = DWORD(type);
  const std::string hex = line.substr(first + 1, second - first - 1);
  value->data.clear();
  if (hex != "-") {
    if (hex.empty() || hex.size() % 2) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return false;
      value->data.push_back(BYTE(hi * 16 + lo));
    }
  }
  value->name.clear();
  for (size_t i = second + 1; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '%') {
      if (i + 2 >= line.size()) return false;
      const int hi = HexDigit(line[i + 1]), lo = HexDigit(line[i + 2]);
      if (hi < 0 || lo < 0) return false;
      value->name += char(hi * 16 + lo);
      i += 2;
    } else if (c <= ' ' || c >= 0x7f) {
      return false;
    } else {
      value->name += char(c);
    }
  }
  return true;
}

bool Parse(const std::string& text, Values* values) {
  values->clear();
  size_t pos = 0;
  bool header = false, footer = false;
  // Names seen so far, in lower case: a pairwise check took minutes on a file of 100000 values.
  std::set<std::string> seen;
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    if (end == std::string::npos || footer) return false;  // a cut last line, or text after "end"
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!header) {
      if (line != kHeader) return false;
      header = true;
    } else if (line == kFooter) {
      footer = true;
    } else {
      Value v;
      if (!ParseLine(line, &v)) return false;
      std::string lower = v.name;
      for (char& c : lower) c = Lower(c);
      if (!seen.insert(std::move(lower)).second) return false;
      values->push_back(std::move(v));
    }
  }
  return footer;
}

// Moves a damaged file out of the way without replacing an earlier one.
bool SetAside(const std::string& path) {
  for (int n = 0; n < 1000; ++n) {
    const std::string target = path + ".corrupt" + (n ? "." + std::to_string(n) : std::string());
    if (link(path.c_str(), target.c_str()) == 0) return unlink(path.c_str()) == 0 || errno == ENOENT;
    if (errno == ENOENT) return true;  // someone else moved it already
    if (errno != EEXIST) return false;
  }
  return false;
}

enum class Load { kLoaded, kMissing, kFailed };

// Reads a key's values; a corrupt file is set aside and reads as no values.
Load LoadValues(const std::string& path, Values* values) {
  values->clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? Load::kMissing : Load::kFailed;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Load::kFailed;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return Load::kFailed;
    }
    if (n == 0) break;
    text.append(buffer, size_t(n));
  }
  close(fd);
  if (Parse(text, values)) return Load::kLoaded;
  values->clear();
  return SetAside(path) ? Load::kLoaded : Load::kFailed;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The whole key through a temporary file beside it, so a crash leaves the old or the new file.
// The caller holds the folder lock, so one temporary name serves every writer, and the next write
// takes over one that a killed writer left.
bool SaveValues(const std::string& path, const Values& values) {
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, Serialise(values)) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Serialises the read-modify-write of a key between processes (two copies of the game on one
// machine both write their settings at exit). A folder that cannot be opened holds nothing to guard.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

bool IsOpen(HKEY key) { return g_open.count(key) != 0; }

HKEY NewHandle(bool machine, const std::string& subKey, const std::string& path, REGSAM access) {
  HKEY handle = new HKEY__{machine, subKey, path, access};
  g_open.insert(handle);
  return handle;
}

LSTATUS OpenKey(HKEY root, const char* subKey, REGSAM access, bool create, PHKEY result, LPDWORD disposition) {
  if (!result || !subKey) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE) return ERROR_INVALID_HANDLE;
  std::string normalised, fileName;
  if (!KeyFileName(subKey, &normalised, &fileName)) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(g_lock);
  if (root == HKEY_LOCAL_MACHINE) {
    if (access & kWriteRights) return ERROR_ACCESS_DENIED;
    *result = NewHandle(true, normalised, std::string(), access);
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  }
  const std::string folder = StoreFolder();
  if (folder.empty()) return ERROR_ACCESS_DENIED;
  const std::string path = folder + "/" + fileName;
  if (create && !MakeFolders(folder)) return ERROR_ACCESS_DENIED;
  FolderLock folderLock(folder);
  struct stat st;
  DWORD how = REG_OPENED_EXISTING_KEY;
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return ERROR_ACCESS_DENIED;
    if (!create) return ERROR_FILE_NOT_FOUND;
    if (!SaveValues(path, Values())) return ERROR_ACCESS_DENIED;
    how = REG_CREATED_NEW_KEY;
  } else if (!S_ISREG(st.st_mode)) {
    return ERROR_ACCESS_DENIED;
  }
  *result = NewHandle(false, normalised, path, access);
  if (disposition) *disposition = how;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES,
                        PHKEY result, LPDWORD disposition) {
  return OpenKey(key, subKey, access, true, result, disposition);
}

LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM access, PHKEY result) {
  return OpenKey(key, subKey, access, false, result, nullptr);
}

LSTATUS RegQueryValueExA(HKEY key, const char* valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  const std::string name = valueName ? valueName : "";
  DWORD foundType = REG_NONE;
  std::vector<BYTE> found;
  {
    std::unique_lock<std::mutex> lock(g_lock);
    if (!IsOpen(key)) return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (key->machine) {
      const MachineValueHook provider = g_provider;
      const std::string subKey = key->subKey;
      lock.unlock();  // the provider may be any code
      if (!provider || !provider(subKey, name, &foundType, &found)) return ERROR_FILE_NOT_FOUND;
    } else {
      Values values;
      FolderLock folderLock(FolderOf(key->path));
      switch (LoadValues(key->path, &values)) {
        case Load::kFailed:
          return ERROR_ACCESS_DENIED;
        case Load::kMissing:
          return ERROR_FILE_NOT_FOUND;
        case Load::kLoaded:
          break;
      }
      const Value* match = nullptr;
      for (const Value& v : values)
        if (NamesEqual(v.name, name)) match = &v;
      if (!match) return ERROR_FILE_NOT_FOUND;
      foundType = match->type;
      found = match->data;
    }
  }
  if (type) *type = foundType;
  if (!dataSize) return ERROR_SUCCESS;
  const DWORD needed = DWORD(found.size());
  if (data && *dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;  // the caller's buffer stays as it was
  }
  if (data && needed) std::memcpy(data, found.data(), needed);
  *dataSize = needed;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(g_lock);
  if (!IsOpen(key)) return ERROR_INVALID_HANDLE;
  if (key->machine || !(key->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  // A folder removed behind an open key comes back with the value.
  if (!MakeFolders(FolderOf(key->path))) return ERROR_ACCESS_DENIED;
  FolderLock folderLock(FolderOf(key->path));
  Values values;
  if (LoadValues(key->path, &values) == Load::kFailed) return ERROR_ACCESS_DENIED;
  const std::string name = valueName ? valueName : "";
  std::vector<BYTE> bytes(data, data + dataSize);
  Value* match = nullptr;
  for (Value& v : values)
    if (NamesEqual(v.name, name)) match = &v;
  if (match) {
    match->type = type;
    match->data = std::move(bytes);
  } else {
    values.push_back(Value{name, type, std::move(bytes)});
  }
  return SaveValues(key->path, values) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_open.erase(key)) return ERROR_INVALID_HANDLE;
  delete key;
  return ERROR_SUCCESS;
}

void SetMachineValueHook(MachineValueHook provider) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_provider = std::move(provider);
}
