/*
 * Real image files go into a temporary folder, D3DTexture loads them through the process-wide
 * TextureCache, and a recording device journals the D3DX calls that result. A read from disk
 * leaves a journal line and a cache hit leaves none, so counting lines shows which loads were
 * shared. Reference counts, read by probing with AddRef, show who still holds a Direct3D texture.
 * Because the cache outlives a single test, the fixture empties it before and after, and no test
 * may rely on entries from another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Graphics/D3DTexture.h"
#include "Graphics/TextureCache.h"
#include "core/CError.h"
#include "support/ErrorReport.h"
#include "support/ImageHeaders.h"
#include "support/ObjectsTestSupport.h"
#include "support/TestSupport.h"

namespace {

std::vector<uint32_t> Pixels(int width, int height, uint32_t colour) {
  return std::vector<uint32_t>(size_t(width * height), colour);
}

// A working folder with a Textures folder, a recording device and an empty cache.
class TextureCacheTest : public testing::Test {
 protected:
  // m_cwd is built from m_dir, so m_dir has to stay declared before it.
  TextureCacheTest() : m_cwd(m_dir.path()) {
    std::filesystem::create_directories(m_dir.path() / "Textures");
    ReleaseAllTextures();
  }
  // This body runs before the members are destroyed, so the cache lets go of its textures while
  // m_device still exists.
  ~TextureCacheTest() override { ReleaseAllTextures(); }

  // Files are written with forward slashes, but the tests load with backslashes, and that spelling
  // is what the journal and the cache keys hold.
  void Bmp(const std::string& name, int width, int height) {
    WriteBmp(m_dir / name, width, height, Pixels(width, height, 0xFF336699));
  }
  void Dds(const std::string& name, int width, int height) {
    WriteDds(m_dir / name, width, height, Pixels(width, height, 0xFF996633));
  }
  // The caller owns the one reference taken here and must Release it. A Load that throws never
  // reaches the return, so this helper suits names that are expected to load.
  D3DTexture* Load(const std::string& name, TextureFlags flags = 0) {
    D3DTexture* texture = new D3DTexture(m_device.get());
    texture->AddRef();
    texture->Load(name.c_str(), flags);
    return texture;
  }
  std::vector<std::string> Loads() { return D3D8JournalMatching("D3DXCreateTextureFromFileExA("); }

  testsupport::TempDir m_dir;
  testsupport::ScopedWorkingDir m_cwd;
  RecordingDevice m_device;
};

TEST_F(TextureCacheTest, ABmpNameLoadsItsDdsTwinWhenThereIsOne) {
  Bmp("Textures/wood.bmp", 4, 2);
  Dds("Textures/wood.dds", 8, 4);
  Bmp("Textures/plain.BMP", 4, 2);
  // The whole tail from ".bmp" on gives way to ".DDS", so the x disappears too: odd.bmpx becomes
  // odd.DDS.
  Bmp("Textures/odd.bmpx", 4, 2);
  Dds("Textures/odd.DDS", 16, 16);
  Bmp("Textures/grass.bmp", 2, 2);  // a twin with another base name does not count
  Dds("Textures/grass2.dds", 8, 8);
  // The sizes tell which file was read: for wood, 8 x 4 is the DDS and 4 x 2 would be the BMP. The
  // expected names keep the requested spelling of the base and gain an upper-case ".DDS", although
  // the file on disk is wood.dds.
  const struct {
    const char* requested;
    const char* loaded;
    uint32_t width, height;
  } cases[] = {
      {"Textures\\wood.bmp", "Textures\\wood.DDS", 8, 4},
      {"Textures\\WOOD.BMP", "Textures\\WOOD.DDS", 8, 4},
      {"Textures\\plain.BMP", "Textures\\plain.BMP", 4, 2},
      {"Textures\\odd.bmpx", "Textures\\odd.DDS", 16, 16},  // four characters compared
      {"Textures\\grass.bmp", "Textures\\grass.bmp", 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    // Without this the count of one below would include the loads of earlier cases.
    D3D8ClearJournal();
    D3DTexture* texture = Load(c.requested);
    EXPECT_STREQ(texture->GetName(), c.loaded);
    std::vector<std::string> loads = Loads();
    ASSERT_EQ(loads.size(), 1u);
    // rfind with position 0 is a starts-with test, and the comma ends the name so that a longer
    // one cannot match.
    EXPECT_EQ(loads[0].rfind(std::string("D3DXCreateTextureFromFileExA(") + c.loaded + ",", 0), 0u) << loads[0];
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(texture->GetSize(&width, &height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_NE(TextureCache::Instance().Find(c.loaded), nullptr);
    texture->Release();
  }
  // The entry is keyed by the name that was loaded, not by the one requested.
  EXPECT_EQ(TextureCache::Instance().Find("Textures\\wood.bmp"), nullptr);
}

// Three separate files are needed, since a second load of a cached name would reach no D3DX call.
// After the two default sizes comes the mip level count, where 1 is a single level and 0 asks for
// the full chain. The last value is the colour key: 0 turns it off, 0xFF000000 makes opaque black
// transparent.
TEST_F(TextureCacheTest, FlagsChooseTheColourKeyAndTheMipChain) {
  Bmp("Textures/a.bmp", 4, 4);
  Bmp("Textures/b.bmp", 4, 4);
  Bmp("Textures/c.bmp", 4, 4);
  Load("Textures\\a.bmp", 0)->Release();
  Load("Textures\\b.bmp", TEXTURE_COLORKEY)->Release();
  Load("Textures\\c.bmp", TEXTURE_COLORKEY | TEXTURE_MIPMAPS)->Release();
  EXPECT_EQ(JoinLines(Loads()),
            "D3DXCreateTextureFromFileExA(Textures\\a.bmp, DEFAULT, DEFAULT, 1, 0, UNKNOWN, MANAGED, LINEAR, DEFAULT, "
            "0x00000000) = tex1\n"
            "D3DXCreateTextureFromFileExA(Textures\\b.bmp, DEFAULT, DEFAULT, 1, 0, UNKNOWN, MANAGED, LINEAR, DEFAULT, "
            "0xFF000000) = tex2\n"
            "D3DXCreateTextureFromFileExA(Textures\\c.bmp, DEFAULT, DEFAULT, 0, 0, UNKNOWN, MANAGED, LINEAR, DEFAULT, "
            "0xFF000000) = tex3\n");
}

TEST_F(TextureCacheTest, TheSameNameIsReadOnceAndSharedWhateverTheFlags) {
  Bmp("Textures/a.bmp", 4, 4);
  D3DTexture* first = Load("Textures\\a.bmp", 0);
  D3DTexture* second = Load("Textures\\a.bmp", TEXTURE_COLORKEY | TEXTURE_MIPMAPS);
  EXPECT_EQ(Loads().size(), 1u);
  EXPECT_EQ(first->GetD3DTexture(), second->GetD3DTexture());
  EXPECT_STREQ(second->GetName(), "Textures\\a.bmp");
  // Two texture objects and the cache hold the Direct3D texture.
  IDirect3DTexture8* shared = first->GetD3DTexture();
  // AddRef returns the new count: two texture objects, the cache and this probe make 4.
  EXPECT_EQ(shared->AddRef(), 4u);
  shared->Release();
  first->Release();
  second->Release();
  // The raw pointer is still valid because the cache holds a reference; with the probe that makes
  // 2.
  EXPECT_EQ(shared->AddRef(), 2u);
  shared->Release();
}

// The keys are compared with case, so one file on disk can be read twice and held as two textures.
TEST_F(TextureCacheTest, NamesDifferingInCaseAreTwoEntries) {
  Bmp("Textures/a.bmp", 4, 4);
  D3DTexture* lower = Load("Textures\\a.bmp");
  D3DTexture* upper = Load("TEXTURES\\A.bmp");
  EXPECT_EQ(Loads().size(), 2u);
  EXPECT_NE(lower->GetD3DTexture(), upper->GetD3DTexture());
  EXPECT_EQ(TextureCache::Instance().GetCount(), 2u);
  lower->Release();
  upper->Release();
}

TEST_F(TextureCacheTest, AfterReleaseAllTexturesAFileIsReadAgainAndLiveTexturesKeepWorking) {
  Bmp("Textures/a.bmp", 4, 2);
  D3DTexture* kept = Load("Textures\\a.bmp");
  IDirect3DTexture8* first = kept->GetD3DTexture();
  // This drops the cache's references; kept has its own, so its texture survives.
  ReleaseAllTextures();
  EXPECT_EQ(TextureCache::Instance().GetCount(), 0u);
  uint32_t width = 0, height = 0;
  EXPECT_TRUE(kept->GetSize(&width, &height));
  EXPECT_EQ(width, 4u);

  D3DTexture* again = Load("Textures\\a.bmp");
  EXPECT_EQ(Loads().size(), 2u);
  // kept is still holding the first texture here, so its address cannot have been reused and
  // differing pointers do prove a new one.
  EXPECT_NE(again->GetD3DTexture(), first);
  kept->Release();
  again->Release();
}

TEST_F(TextureCacheTest, AnUnloadedTextureHasNoSizeAndTouchesNoOutput) {
  D3DTexture* texture = new D3DTexture(m_device.get());
  texture->AddRef();
  // Arbitrary non-zero values, so that a failed GetSize writing zeros would be noticed.
  uint32_t width = 77, height = 88;
  EXPECT_FALSE(texture->GetSize(&width, &height));
  EXPECT_EQ(width, 77u);
  EXPECT_EQ(height, 88u);
  EXPECT_EQ(texture->GetName(), nullptr);

  Bmp("Textures/a.bmp", 4, 2);
  texture->Load("Textures\\a.bmp", 0);
  EXPECT_TRUE(texture->Unload());
  EXPECT_EQ(texture->GetName(), nullptr);
  EXPECT_FALSE(texture->GetSize(&width, &height));
  EXPECT_NE(TextureCache::Instance().Find("Textures\\a.bmp"), nullptr);  // the cache entry stays
  texture->Release();
}

TEST_F(TextureCacheTest, AFileThatCannotBeLoadedThrowsTheLoadError) {
  testsupport::WriteFile(m_dir / "Textures/broken.png", "not an image");
  const std::vector<uint8_t> huge = testsupport::TgaClaiming(65535, 4096);
  testsupport::WriteFile(m_dir / "Textures/huge.tga", std::string(huge.begin(), huge.end()));
  // The last name carries a %s to check that the error text reproduces it literally instead of
  // treating it as a format.
  for (const char* name :
       {"Textures\\missing.png", "Textures\\broken.png", "Textures\\huge.tga", "Textures\\100%s.png"}) {
    SCOPED_TRACE(name);
    // Built by hand rather than with the Load helper, so the pointer is still at hand after the
    // throw for the checks and the Release.
    D3DTexture* texture = new D3DTexture(m_device.get());
    texture->AddRef();
    try {
      texture->Load(name, 0);
      ADD_FAILURE() << "no error";
    } catch (CError* error) {
      // The location every texture load error has always named, in the log and in the box.
      const std::string lines = std::string("--- Graphics\\D3DTexture(188)\nTexture Load Error: ") + name + "\n";
      testsupport::ReportSeen seen = testsupport::ReportError(error);
      EXPECT_NE(seen.log.find("===\n" + lines + "\n\n\n\n"), std::string::npos) << seen.log;
      EXPECT_EQ(seen.box, lines);
    }
    uint32_t width = 0, height = 0;
    EXPECT_FALSE(texture->GetSize(&width, &height));
    // A failed load leaves no entry behind under its name.
    EXPECT_EQ(TextureCache::Instance().Find(name), nullptr);
    texture->Release();
  }
}

TEST_F(TextureCacheTest, LoadExUsesTheColourKeyFlagOnly) {
  Bmp("Textures/a.bmp", 4, 4);
  D3DTexture* texture = new D3DTexture(m_device.get());
  texture->AddRef();
  // The 12345 does not show up in the recorded call: the key is still 0xFF000000, and the mip
  // level count is 1.
  EXPECT_TRUE(texture->LoadEx("Textures\\a.bmp", true, 12345));
  std::vector<std::string> loads = Loads();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_NE(loads[0].find(", 1, 0, UNKNOWN, MANAGED, LINEAR, DEFAULT, 0xFF000000)"), std::string::npos) << loads[0];
  // A second load on the same object gives back the first texture.
  Bmp("Textures/b.bmp", 4, 4);
  IDirect3DTexture8* first = texture->GetD3DTexture();
  texture->Load("Textures\\b.bmp", 0);
  // Had the object kept its first texture when loading b.bmp, the count would be 3.
  EXPECT_EQ(first->AddRef(), 2u);  // the cache and this probe
  first->Release();
  texture->Release();
}

TEST_F(TextureCacheTest, TexturesAndTheCacheOutliveTheirDevice) {
  Bmp("Textures/a.bmp", 4, 4);
  D3DTexture* texture = Load("Textures\\a.bmp");
  // The fixture's device goes first, while a texture object and the cache still hold the Direct3D
  // texture.
  m_device.ReleaseNow();
  uint32_t width = 0, height = 0;
  EXPECT_TRUE(texture->GetSize(&width, &height));
  texture->Release();
  ReleaseAllTextures();
  // Compared only after both holders have let go, since a reference left over would keep an object
  // alive and raise the count above the baseline.
  EXPECT_EQ(D3D8LiveObjectCount(), m_device.baseline());
}

}  // namespace
