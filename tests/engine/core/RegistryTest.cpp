// The settings store's six functions over the file-backed registry.
#include "core/Registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TestSupport.h"
#include "win32/registry.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty store by pointing the environment variable into a temporary folder.
// TearDown restores the earlier value, or removes the variable if there was none, so an unset
// variable does not come back as an empty one.
class RegistryFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, because the later setenv may invalidate the pointer that getenv
    // returned.
    if (const char* old = getenv("QUORVANE_REGISTRY_DIR")) old_ = old;
    folder_ = temp_.path() / "registry";
    setenv("QUORVANE_REGISTRY_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (old_)
      setenv("QUORVANE_REGISTRY_DIR", old_->c_str(), 1);
    else
      unsetenv("QUORVANE_REGISTRY_DIR");
  }

  // The stored type and bytes, read past the functions under test.
  std::optional<std::pair<DWORD, std::string>> Raw(const char* name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Pellwick Games\\Quorvane", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    BYTE data[512];
    // size goes in as the room in data and comes back as the number of bytes stored. Building the
    // string from that count keeps any NUL bytes.
    DWORD type = 0, size = sizeof data;
    const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return std::make_pair(type, std::string(reinterpret_cast<char*>(data), size));
  }

  testsupport::TempDir temp_;
  fs::path folder_;
  std::optional<std::string> old_;
};

TEST_F(RegistryFunctions, FirstWriteCreatesTheKey) {
  EXPECT_FALSE(Raw("SFX"));
  EXPECT_EQ(1, RegistryWriteInt("SFX", 0x12345678u));
  // The number is stored with its lowest byte first.
  EXPECT_EQ(std::make_pair(DWORD(REG_DWORD), std::string("\x78\x56\x34\x12", 4)), *Raw("SFX"));
  DWORD value = 0;
  // Written as SFX and read as sfx: value names match without regard to case.
  EXPECT_EQ(1, RegistryReadInt("sfx", &value));
  EXPECT_EQ(0x12345678u, value);
}

TEST_F(RegistryFunctions, MissingIntLeavesTheValue) {
  DWORD value = 77;
  // At this point the key itself does not exist. After the write below it does, and just the value
  // is missing; both cases must fail alike.
  EXPECT_EQ(0, RegistryReadInt("NOSUCHVALUE", &value));
  EXPECT_EQ(77u, value);
  RegistryWriteInt("OTHER", 1);
  EXPECT_EQ(0, RegistryReadInt("NOSUCHVALUE", &value));
  EXPECT_EQ(77u, value);
}

TEST_F(RegistryFunctions, Strings) {
  struct Case {
    std::string text;
    DWORD size;  // bytes stored
    DWORD capacity;
    int result;
    std::string read;  // the buffer's text after the read (buffer zero-filled, 16 bytes)
  } cases[] = {
      {"", 1, 15, 1, ""},  // an empty REG_SZ of one NUL byte
      {"", 0, 15, 1, ""},  // no bytes at all
      {"1.00", 5, 15, 1, "1.00"},
      {"Standard.LUA", 12, 15, 1, "Standard.LUA"},  // no NUL stored
      {"exactly15bytes.", 15, 15, 1, "exactly15bytes."},
      {"sixteen bytes!!!", 16, 15, 0, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The size is stored as given, so the NUL is included only if the caller counts it: 5 for
    // "1.00" does, 12 for "Standard.LUA" does not.
    EXPECT_EQ(1, RegistryWriteString("ENVSCRIPT", c.text.c_str(), c.size));
    EXPECT_EQ(std::make_pair(DWORD(REG_SZ), std::string(c.text.c_str(), c.size)), *Raw("ENVSCRIPT"));
    char buffer[16] = {};
    std::strcpy(buffer, "untouched");
    // A stored string may have no NUL, so a reader must clear the buffer and keep one byte back,
    // which is why the capacity is 15 of 16. The failing case keeps its old text to show that
    // nothing was written.
    if (c.result) std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(c.result, RegistryReadString("ENVSCRIPT", buffer, c.capacity));
    EXPECT_EQ(c.read, std::string(buffer));
  }
}

TEST_F(RegistryFunctions, ReadDoesNotCompareTypes) {
  const BYTE bytes[2] = {0x34, 0x12};
  EXPECT_EQ(1, RegistryWrite("ODD", bytes, 2, REG_BINARY));
  DWORD value = 0xAABBCCDDu;
  EXPECT_EQ(1, RegistryReadInt("ODD", &value));  // fits in four bytes: read as it is
  // Two bytes replace only the low half, 0xCCDD, and the upper 0xAABB stays. A caller has to
  // initialise the value before such a read.
  EXPECT_EQ(0xAABB1234u, value);
  BYTE out[8] = {};
  EXPECT_EQ(1, RegistryRead("ODD", out, sizeof out, REG_SZ));
  EXPECT_EQ(0x34, out[0]);
  EXPECT_EQ(1, RegistryWriteString("TEXT", "12345", 6));
  EXPECT_EQ(0, RegistryReadInt("TEXT", &value));  // six bytes do not fit
  EXPECT_EQ(0xAABB1234u, value);
}

TEST_F(RegistryFunctions, UnusableStoreFailsQuietly) {
  // An ordinary file now occupies the folder's path, so the store can be neither opened nor
  // created.
  testsupport::WriteFile(folder_.string(), "a file where the folder should be");
  DWORD value = 5;
  char text[8] = "keep";
  EXPECT_EQ(0, RegistryWriteInt("SFX", 1));
  EXPECT_EQ(0, RegistryReadInt("SFX", &value));
  EXPECT_EQ(0, RegistryWriteString("ENVSCRIPT", "x", 2));
  EXPECT_EQ(0, RegistryReadString("ENVSCRIPT", text, 7));
  EXPECT_EQ(5u, value);
  EXPECT_STREQ("keep", text);
}

}  // namespace
