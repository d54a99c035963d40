// The file-backed registry, against a temporary store folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "win32/registry.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Runs the registry calls against store folders the tests own and checks both the returned codes
// and the files left on disk. The RegistryStore fixture points QUORVANE_REGISTRY_DIR into a fresh
// temporary folder, so a test starts with no store at all. Tests go in by two routes: through the
// calls, with Create, Set and Get, and straight to the key file, to plant or inspect its bytes.
// Two tests fork, to kill a writer halfway and to let two writers compete. The last tests do
// without the fixture: one for the default location taken from the environment, one for
// HKEY_LOCAL_MACHINE, whose values come from a hook.
const char kSubKey[] = "Software\\Pellwick Games\\Quorvane";
// The whole key path becomes one file name: lower case, each backslash as %5C, each space as %20,
// then ".reg". A key therefore never makes subfolders.
const char kFileName[] = "software%5Cpellwick%20games%5Cquorvane.reg";

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  // The old value is copied before setenv runs, since the pointer from getenv may not survive the
  // change. A null value unsets the variable, which is not the same as setting it to an empty
  // string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  // Empty when the variable was not set before, so the destructor unsets it again instead of
  // leaving it set but empty.
  std::optional<std::string> old_;
};

class RegistryStore : public ::testing::Test {
 protected:
  // Only names the folder and does not make it; the first key created has to do that.
  RegistryStore() : folder_(temp_.path() / "store" / "registry"), env_("QUORVANE_REGISTRY_DIR", folder_.c_str()) {}

  // Opens the key when it exists already, so tests also use it to reopen one. A failure is
  // recorded but does not stop the test, and the returned key is then whatever the call left, null
  // at first.
  HKEY Create(const char* subKey = kSubKey, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    char keyClass[] = "Test";
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, keyClass, REG_OPTION_NON_VOLATILE, access,
                                             nullptr, &key, disposition));
    return key;
  }

  // Stores exactly bytes.size() bytes with no terminating zero added: "x" is one byte. The ASSERT
  // leaves only this helper, so the calling test goes on after a failure.
  void Set(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                            DWORD(bytes.size())));
  }

  // The value's type and bytes, or nullopt when the query fails.
  std::optional<std::pair<DWORD, std::string>> Get(HKEY key, const char* name) {
    // 999 is a type no test stores, so a query that succeeds without filling in the type shows up
    // as a mismatch.
    DWORD type = 999, size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::string bytes(size, '\0');
    // The second query gets a buffer of exactly the size the first one reported, so it checks that
    // an exact fit is accepted and that both calls agree on the size.
    DWORD size2 = size;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size2));
    EXPECT_EQ(size, size2);
    return std::make_pair(type, bytes);
  }

  std::string KeyFile() const { return (folder_ / kFileName).string(); }

  // Directory iteration has no fixed order, so the names are sorted to be comparable. The iterator
  // throws if the folder does not exist.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The order of these three members matters: folder_ is built from temp_, and env_ from folder_.
  // Destruction runs backwards, so the variable is restored before the folder goes.
  TempDir temp_;
  fs::path folder_;
  ScopedEnv env_;
};

TEST_F(RegistryStore, CreateThenOpenExisting) {
  HKEY missing = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, kSubKey, 0, KEY_READ, &missing));
  // A failed open must leave no trace, not even the empty store folder.
  EXPECT_FALSE(fs::exists(folder_));

  DWORD disposition = 0;
  HKEY key = Create(kSubKey, KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
  ASSERT_TRUE(fs::is_regular_file(KeyFile()));
  struct stat st;
  ASSERT_EQ(0, stat(KeyFile().c_str(), &st));
  // Only the owner may read the store. The mask drops the file type bits that st_mode also
  // carries.
  EXPECT_EQ(0600u, st.st_mode & 0777);
  ASSERT_EQ(0, stat(folder_.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);

  key = Create(kSubKey, KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);
  RegCloseKey(key);
  // Key names too are matched without regard to case.
  HKEY open = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\pellwick games\\QUORVANE", 0, KEY_READ, &open));
  RegCloseKey(open);
  // The open with other capitals must have found the same file and not made a second one.
  EXPECT_EQ(std::vector<std::string>{kFileName}, FolderEntries());
}

TEST_F(RegistryStore, ValuesRoundTripByteExact) {
  // Every byte value once, including zero, newline and space, which would break a line-based text
  // file if written raw.
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes += char(i);
  // The cases cover text with and without its terminating zero, a value of no bytes, a type number
  // (77) without a constant, and a name holding a space, a percent sign, a tab and UTF-8 bytes.
  // SCREENWIDTH is 0x0320, or 800, low byte first.
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
  } cases[] = {
      {"ENVSCRIPT", REG_SZ, std::string("Standard.LUA", 12)},  // no terminating NUL
      {"VERSION", REG_SZ, std::string("1.00\0", 5)},
      {"EMPTY", REG_SZ, std::string("\0", 1)},
      {"SCREENWIDTH", REG_DWORD, std::string("\x20\x03\x00\x00", 4)},
      {"Blob", REG_BINARY, allBytes},
      {"Nothing", REG_BINARY, std::string()},
      {"odd 100% name\t\xc3\xa9", 77, "x"},
      {"", REG_SZ, "default value"},
  };
  HKEY key = Create();
  for (const Case& c : cases) Set(key, c.name, c.type, c.bytes);
  RegCloseKey(key);

  // Read back through a new, read-only handle, so the values have to outlast the one that wrote
  // them.
  key = Create(kSubKey, KEY_READ);
  for (const Case& c : cases) {
    const auto value = Get(key, c.name);
    // Must be an ASSERT, as the next lines dereference the optional.
    ASSERT_TRUE(value) << c.name;
    EXPECT_EQ(c.type, value->first) << c.name;
    EXPECT_EQ(c.bytes, value->second) << c.name;
  }
  RegCloseKey(key);
}

TEST_F(RegistryStore, NamesIgnoreCaseAndReplaceKeepsSpelling) {
  HKEY key = Create();
  Set(key, "ScreenWidth", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
  Set(key, "SCREENWIDTH", REG_DWORD, std::string("\x02\x00\x00\x00", 4));
  Set(key, "screenwidth", REG_SZ, "text");
  // The three writes address one value: type and bytes come from the last of them, the spelling
  // from the first.
  const auto value = Get(key, "sCrEeNwIdTh");
  ASSERT_TRUE(value);
  EXPECT_EQ(REG_SZ, value->first);
  EXPECT_EQ("text", value->second);
  RegCloseKey(key);
  const std::string file = ReadFile(KeyFile());
  // The name ends its line in the file, so the space and the newline around it pin down the whole
  // name.
  EXPECT_NE(std::string::npos, file.find(" ScreenWidth\n"));
  EXPECT_EQ(std::string::npos, file.find("SCREENWIDTH"));
}

TEST_F(RegistryStore, ReadThatDoesNotFitLeavesBufferAlone) {
  HKEY key = Create();
  // Eleven characters and a terminating zero make 12 bytes. A capacity of 11 would hold the text
  // but not the zero, and must already fail.
  Set(key, "IPADDR", REG_SZ, std::string("192.168.0.1\0", 12));
  struct Case {
    DWORD capacity;
    LSTATUS status;
  } cases[] = {{0, ERROR_MORE_DATA}, {11, ERROR_MORE_DATA}, {12, ERROR_SUCCESS}, {200, ERROR_SUCCESS}};
  for (const Case& c : cases) {
    std::vector<BYTE> buffer(256, 0xAA);
    DWORD size = c.capacity, type = 0;
    EXPECT_EQ(c.status, RegQueryValueExA(key, "IPADDR", nullptr, &type, buffer.data(), &size)) << c.capacity;
    // The size comes back as the 12 bytes needed whether the read fitted or not, so a caller can
    // retry with the right buffer.
    EXPECT_EQ(12u, size);
    if (c.status == ERROR_SUCCESS) {
      EXPECT_EQ(0, std::memcmp(buffer.data(), "192.168.0.1\0", 12));
      // Even with a capacity of 200, nothing past the value's own 12 bytes is touched.
      EXPECT_EQ(0xAA, buffer[12]);
    } else {
      EXPECT_EQ(std::vector<BYTE>(256, 0xAA), buffer);
    }
  }
  // Missing value: not found, buffer and size untouched.
  std::vector<BYTE> buffer(8, 0x55);
  DWORD size = 8;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(key, "MISSING", nullptr, nullptr, buffer.data(), &size));
  EXPECT_EQ(std::vector<BYTE>(8, 0x55), buffer);
  EXPECT_EQ(8u, size);
  // Bad arguments.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExA(key, "IPADDR", nullptr, nullptr, buffer.data(), nullptr));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegSetValueExA(key, "X", 0, REG_BINARY, nullptr, 4));
  RegCloseKey(key);
}

TEST_F(RegistryStore, ReadsTheDocumentedFormat) {
  // After the header, a line holds the type number, the bytes in hex and the escaped name; "-"
  // stands for no bytes, and "end" closes the file. Here 20030000 is the DWORD 800, and
  // odd%20name%25 is "odd name%".
  WriteFile(KeyFile(), "QUORVANE REGISTRY 1\n4 20030000 SCREENWIDTH\n1 - Empty\n3 00ff odd%20name%25\nend\n");
  HKEY key = Create(kSubKey, KEY_READ);
  EXPECT_EQ(std::make_pair(DWORD(REG_DWORD), std::string("\x20\x03\x00\x00", 4)), *Get(key, "screenwidth"));
  EXPECT_EQ(std::make_pair(DWORD(REG_SZ), std::string()), *Get(key, "EMPTY"));
  EXPECT_EQ(std::make_pair(DWORD(REG_BINARY), std::string("\x00\xff", 2)), *Get(key, "odd name%"));
  RegCloseKey(key);
}

// A key of many values (a file edited or damaged far beyond what the game writes) still reads
// whole, and a repeated name far down it still makes it corrupt.
TEST_F(RegistryStore, KeyOfManyValuesReads) {
  std::string text = "QUORVANE REGISTRY 1\n";
  // The names run from v100000 to v139999, all different. The single byte is the last digit of i,
  // so the last line (i = 39999) holds 09.
  for (int i = 0; i < 40000; ++i) text += "4 0" + std::to_string(i % 10) + " v" + std::to_string(100000 + i) + "\n";
  WriteFile(KeyFile(), text + "end\n");
  HKEY key = Create(kSubKey, KEY_READ);
  EXPECT_EQ(std::make_pair(DWORD(REG_DWORD), std::string("\x09", 1)), *Get(key, "V139999"));
  RegCloseKey(key);
  // V100001 repeats v100001 in other capitals. That spoils the whole file, so even the untouched
  // v100000 can no longer be read.
  WriteFile(KeyFile(), text + "4 01 V100001\nend\n");
  key = Create(kSubKey, KEY_READ);
  EXPECT_FALSE(Get(key, "v100000"));
  RegCloseKey(key);
}

TEST_F(RegistryStore, CorruptFileReadsEmptyAndIsKeptAside) {
  const std::string valid = "QUORVANE REGISTRY 1\n4 01000000 A\n1 6869 B\nend\n";
  // Damage of different kinds: a wrong header version, hex of odd length or with other letters, a
  // type that is no number or exceeds 32 bits, a broken or cut escape in a name, and text after
  // "end".
  std::vector<std::string> damaged = {
      "garbage\x01\x02",
      "QUORVANE REGISTRY 2\nend\n",
      "QUORVANE REGISTRY 1\n4 0100000 A\nend\n",  // odd hex
      "QUORVANE REGISTRY 1\n4 01zz0000 A\nend\n",
      "QUORVANE REGISTRY 1\nx 01 A\nend\n",
      "QUORVANE REGISTRY 1\n99999999999 01 A\nend\n",
      "QUORVANE REGISTRY 1\n4 01 A\n4 02 a\nend\n",  // the same name twice
      "QUORVANE REGISTRY 1\n4 01 bad%zzname\nend\n",
      "QUORVANE REGISTRY 1\n4 01 cut%2\nend\n",
      "QUORVANE REGISTRY 1\nend\n4 01 A\n",  // after the end
      std::string("QUORVANE REGISTRY 1\n4 01 A\0B\nend\n", 32),
  };
  // The cuts run from the empty file to one lacking just its last newline, so that newline is a
  // required part of the format.
  for (size_t cut = 0; cut < valid.size(); ++cut) damaged.push_back(valid.substr(0, cut));  // every truncation

  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    // Also removes the copy set aside in the previous pass; otherwise this one would get a
    // numbered name and the check below would read the old bytes.
    fs::remove_all(folder_);
    WriteFile(KeyFile(), bytes);
    // Creating the key succeeds in spite of the damage; the key simply holds no values.
    HKEY key = Create();
    EXPECT_FALSE(Get(key, "A"));
    // Kept aside, byte for byte, and a write then makes a sound file again.
    EXPECT_EQ(bytes, ReadFile(KeyFile() + ".corrupt"));
    Set(key, "C", REG_DWORD, std::string(4, '\x07'));
    RegCloseKey(key);
    key = Create(kSubKey, KEY_READ);
    EXPECT_EQ(std::string(4, '\x07'), Get(key, "c")->second);
    RegCloseKey(key);
  }
}

TEST_F(RegistryStore, SecondCorruptionDoesNotOverwriteTheFirst) {
  WriteFile(KeyFile(), "first damage");
  HKEY key = Create();
  EXPECT_FALSE(Get(key, "A"));
  // Replaced while the handle is open: the next Get must look at the file again and not answer
  // from what it read before.
  WriteFile(KeyFile(), "second damage");
  EXPECT_FALSE(Get(key, "A"));
  RegCloseKey(key);
  EXPECT_EQ("first damage", ReadFile(KeyFile() + ".corrupt"));
  EXPECT_EQ("second damage", ReadFile(KeyFile() + ".corrupt.1"));
}

TEST_F(RegistryStore, WritesLeaveNoTemporaryFiles) {
  HKEY key = Create();
  // Five names are written four times each. V4 last gets 19 and V0 last gets 15, which the reads
  // below expect.
  for (int i = 0; i < 20; ++i) Set(key, ("V" + std::to_string(i % 5)).c_str(), REG_DWORD, std::string(4, char(i)));
  RegCloseKey(key);
  EXPECT_EQ(std::vector<std::string>{kFileName}, FolderEntries());
  struct stat st;
  ASSERT_EQ(0, stat(KeyFile().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  key = Create(kSubKey, KEY_READ);
  EXPECT_EQ(std::string(4, char(19)), Get(key, "V4")->second);
  EXPECT_EQ(std::string(4, char(15)), Get(key, "V0")->second);
  RegCloseKey(key);
}

// A writer killed between making its temporary and the rename (here by SIGXFSZ, as its write
// passes the file size limit) leaves the temporary behind; the next write takes it over.
TEST_F(RegistryStore, KilledWritersLeaveOneTemporaryThatTheNextWriteTakesOver) {
  HKEY key = Create();
  Set(key, "Kept", REG_SZ, "old");
  RegCloseKey(key);
  for (int run = 0; run < 3; ++run) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Sixteen bytes are fewer than the 20 of the header line alone, so writing any key file
      // passes the limit. SIGXFSZ dumps core by default, which the zero core limit prevents. Both
      // limits apply to the child only.
      const rlimit noCore = {0, 0}, size = {16, 16};
      setrlimit(RLIMIT_CORE, &noCore);
      setrlimit(RLIMIT_FSIZE, &size);
      HKEY writer = nullptr;
      RegOpenKeyExA(HKEY_CURRENT_USER, kSubKey, 0, KEY_ALL_ACCESS, &writer);
      const BYTE byte = 1;
      RegSetValueExA(writer, "Lost", 0, REG_BINARY, &byte, 1);
      // Reached only if the write survived, which the parent then reports. _exit skips the
      // destructors, so the child cannot delete the temporary folder the parent still uses.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  }
  // The key file and one temporary: three killed writers have not left three files.
  EXPECT_EQ(2u, FolderEntries().size()) << ::testing::PrintToString(FolderEntries());
  key = Create();
  Set(key, "Next", REG_SZ, "new");
  EXPECT_EQ(std::vector<std::string>{kFileName}, FolderEntries());
  EXPECT_EQ("old", Get(key, "Kept")->second);
  // The killed writers' value never reached the key file, and taking over their temporary must not
  // bring it in.
  EXPECT_FALSE(Get(key, "Lost"));
  EXPECT_EQ("new", Get(key, "Next")->second);
  RegCloseKey(key);
}

TEST_F(RegistryStore, TwoProcessesWritingLoseNothing) {
  // The key exists before the fork, so both children can simply open it.
  RegCloseKey(Create());
  constexpr int kValues = 40;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      HKEY key = nullptr;
      RegOpenKeyExA(HKEY_CURRENT_USER, kSubKey, 0, KEY_ALL_ACCESS, &key);
      int failures = 0;
      for (int i = 0; i < kValues; ++i) {
        // The two children use separate names, P0_0 to P0_39 and P1_0 to P1_39, in the same key
        // file. A writer that saved from an outdated reading would drop values the other had just
        // added, and one of the 80 would be missing below.
        const std::string name = "P" + std::to_string(c) + "_" + std::to_string(i);
        const BYTE byte = BYTE(i);
        failures += RegSetValueExA(key, name.c_str(), 0, REG_BINARY, &byte, 1) != ERROR_SUCCESS;
      }
      RegCloseKey(key);
      // The count of failed writes is the exit status; at most 40, it fits the eight bits that
      // waitpid passes on.
      _exit(failures);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  HKEY key = Create(kSubKey, KEY_READ);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kValues; ++i) {
      const std::string name = "P" + std::to_string(c) + "_" + std::to_string(i);
      const auto value = Get(key, name.c_str());
      ASSERT_TRUE(value) << name;
      EXPECT_EQ(std::string(1, char(i)), value->second);
    }
  RegCloseKey(key);
  EXPECT_EQ(std::vector<std::string>{kFileName}, FolderEntries());
}

TEST_F(RegistryStore, KeyNamesCannotLeaveTheFolder) {
  const char* hostile[] = {"..\\..\\evil", "../../evil", "/etc/passwd", "a/../../b", "..", ".", "\\\\x\\\\",
                           "con\x01trol"};
  for (const char* subKey : hostile) {
    HKEY key = Create(subKey);
    ASSERT_NE(nullptr, key) << subKey;
    Set(key, "V", REG_SZ, "x");
    RegCloseKey(key);
  }
  // Only the temporary folder's store has files, each directly in it.
  for (const auto& entry : fs::recursive_directory_iterator(temp_.path())) {
    // The walk starts at the temporary folder, above the store, so a file that climbed out of the
    // store but not out of that folder is found too.
    if (entry.is_directory()) continue;
    EXPECT_EQ(folder_, entry.path().parent_path()) << entry.path();
    EXPECT_EQ(".reg", entry.path().extension()) << entry.path();
  }
  // As many files as names: no two of these keys share a file.
  EXPECT_EQ(size_t(std::size(hostile)), FolderEntries().size());
  // Leading, trailing and doubled separators name the same key.
  HKEY a = Create("\\Software\\\\Test\\"), b = nullptr;
  RegCloseKey(a);
  EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &b));
  RegCloseKey(b);
}

TEST_F(RegistryStore, RejectsBadKeysAndHandles) {
  HKEY key = nullptr;
  char keyClass[] = "";
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegCreateKeyExA(HKEY_CURRENT_USER, "", 0, keyClass, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  // Separators alone leave no name once they are dropped, so this counts as an empty key.
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegCreateKeyExA(HKEY_CURRENT_USER, "\\\\", 0, keyClass, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyExA(HKEY_CURRENT_USER, std::string(300, 'k').c_str(), 0, keyClass,
                                                     0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  // A number that is neither a predefined root nor a handle given out must be refused, not
  // followed as a pointer.
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegOpenKeyExA(reinterpret_cast<HKEY>(uintptr_t(0x1234)), "X", 0, KEY_READ, &key));

  key = Create();
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));  // closed twice
  DWORD size = 4;
  BYTE data[4];
  // No key is opened after the close, so the old handle value cannot have been given out again and
  // must be recognised as closed.
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueExA(key, "A", nullptr, nullptr, data, &size));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegSetValueExA(key, "A", 0, REG_DWORD, data, 4));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueExA(nullptr, "A", nullptr, nullptr, data, &size));
}

TEST_F(RegistryStore, ReadAccessCannotWrite) {
  // The key is created even with read access only; the access asked for limits what this handle
  // may do later.
  HKEY key = Create(kSubKey, KEY_READ);
  const BYTE one[4] = {1, 0, 0, 0};
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExA(key, "A", 0, REG_DWORD, one, 4));
  RegCloseKey(key);
  // The reverse: a handle that may set values may not read back even the one it just wrote.
  HKEY writeOnly = Create(kSubKey, KEY_SET_VALUE);
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(writeOnly, "A", 0, REG_DWORD, one, 4));
  DWORD size = 4;
  BYTE data[4];
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegQueryValueExA(writeOnly, "A", nullptr, nullptr, data, &size));
  RegCloseKey(writeOnly);
}

TEST_F(RegistryStore, KeyFileRemovedBehindAnOpenHandle) {
  HKEY key = Create();
  // The handle outlives its file and folder: a read finds nothing, and the next write makes both
  // again.
  fs::remove_all(folder_);
  EXPECT_FALSE(Get(key, "A"));
  Set(key, "A", REG_SZ, "back");
  EXPECT_EQ("back", Get(key, "a")->second);
  RegCloseKey(key);
}

TEST_F(RegistryStore, KeyPathThatIsNotAFileFails) {
  HKEY key = Create();
  Set(key, "A", REG_SZ, "kept");
  // Something else takes the key's place: reads and writes fail, nothing replaces it.
  fs::rename(KeyFile(), temp_ / "saved");
  fs::create_directory(KeyFile());
  EXPECT_FALSE(Get(key, "A"));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExA(key, "B", 0, REG_SZ, nullptr, 0));
  EXPECT_TRUE(fs::is_directory(KeyFile()));
  HKEY other = nullptr;
  // Access denied and not "file not found", so a caller does not take the blocked key for one that
  // was never made.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegOpenKeyExA(HKEY_CURRENT_USER, kSubKey, 0, KEY_READ, &other));
  // Removes a directory only when it is empty, so this also fails if a write put something inside.
  fs::remove(KeyFile());
  fs::rename(temp_ / "saved", KeyFile());
  EXPECT_EQ("kept", Get(key, "A")->second);
  RegCloseKey(key);
}

TEST(RegistryLocation, XdgConfigHomeThenHome) {
  TempDir temp;
  // The override has to be out of the way, or the key would be stored there and the other
  // variables would not count.
  ScopedEnv noOverride("QUORVANE_REGISTRY_DIR", nullptr);
  const std::string config = temp / "config";
  const std::string home = temp / "home";
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
    HKEY key = nullptr;
    char keyClass[] = "";
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, "A\\B", 0, keyClass, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    EXPECT_TRUE(fs::is_regular_file(config + "/quorvane-registry/a%5Cb.reg"));
  }
  // An unset, an empty and a relative XDG_CONFIG_HOME all lead to .config under HOME. The cast
  // gives the list one element type, as a bare nullptr beside string literals would not compile.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", xdg);
    ScopedEnv homeEnv("HOME", home.c_str());
    HKEY key = nullptr;
    char keyClass[] = "";
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, "C", 0, keyClass, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    EXPECT_TRUE(fs::is_regular_file(home + "/.config/quorvane-registry/c.reg"));
    // Cleared so that the next pass has to create the file itself and cannot pass on the one left
    // here.
    fs::remove_all(home);
  }
}

// The hook is shared by the whole process, and the one set below refers to locals of its test.
// TearDown clears it even when an ASSERT ends the test early.
class MachineKeys : public ::testing::Test {
 protected:
  void TearDown() override { SetMachineValueHook(nullptr); }
};

TEST_F(MachineKeys, ReadOnlyAndAnsweredByTheProvider) {
  HKEY key = nullptr;
  char keyClass[] = "";
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", 0, keyClass, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
  EXPECT_EQ(nullptr, key);
  EXPECT_EQ(ERROR_ACCESS_DENIED,
            RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", 0, KEY_WRITE, &key));

  // Without a provider the key opens but holds nothing.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", 0, KEY_READ, &key));
  char buffer[254] = {};
  // One less than the buffer, which is zero-filled, so the text compared below is terminated in
  // any case.
  DWORD size = 253;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(key, "Version", nullptr, nullptr, (BYTE*)buffer, &size));

  std::string askedKey, askedValue;
  // Set while the key is already open: the provider is asked at each query, not when the key is
  // opened.
  SetMachineValueHook([&](const std::string& subKey, const std::string& valueName, DWORD* type,
                              std::vector<BYTE>* data) {
    askedKey = subKey;
    askedValue = valueName;
    if (valueName != "Version") return false;
    *type = REG_SZ;
    const char text[] = "4.09.00.0904";
    // sizeof counts the terminating zero: 12 characters and the zero give the 13 bytes expected
    // below.
    data->assign(text, text + sizeof text);
    return true;
  });
  DWORD type = 0;
  size = 253;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Version", nullptr, &type, (BYTE*)buffer, &size));
  EXPECT_EQ(REG_SZ, type);
  EXPECT_EQ(13u, size);
  EXPECT_STREQ("4.09.00.0904", buffer);
  // The provider gets the key as the caller spelled it, not in the lower case used for file names.
  EXPECT_EQ("Software\\Microsoft\\DirectX", askedKey);
  // Four bytes cannot hold the 13, so a provider's value follows the same size rule as a stored
  // one.
  size = 4;
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExA(key, "Version", nullptr, &type, (BYTE*)buffer, &size));
  // The hook returns false for this name, which the caller sees as a missing value.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(key, "Other", nullptr, nullptr, (BYTE*)buffer, &size));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExA(key, "Version", 0, REG_SZ, (const BYTE*)"9", 2));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
}

}  // namespace
