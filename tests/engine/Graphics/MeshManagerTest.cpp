/*
 * Checks how the mesh cache hands out models and counts references to them. A shared load returns
 * the model stored under the given path and adds a reference for the caller beside the cache's
 * own, while an unshared load builds a new model that belongs to the caller alone. Emptying or
 * deleting the cache drops just its own references, so a model lives until its last holder
 * releases it. Failed loads must change neither the caller's pointer nor the cache, and without a
 * device no load succeeds.
 */
#include <gtest/gtest.h>

#include "support/ModelFixtures.h"

namespace {

using fixture::Binary;
using fixture::OneTriangle;
using fixture::Text;

class MeshManagerTest : public ModelTest {};

TEST_F(MeshManagerTest, SharedLoadsGiveOneModelCountedByHoldersAndCache) {
  Write("Models/piece.b3d", Binary(OneTriangle()));
  CMeshManager* cache = CMeshManager::GetInstance();
  IMesh* first = nullptr;
  IMesh* second = nullptr;
  ASSERT_TRUE(cache->LoadMesh("Models\\piece.b3d", &first, true));
  ASSERT_TRUE(cache->LoadMesh("Models\\piece.b3d", &second, true));
  EXPECT_EQ(first, second);
  // Two callers and the cache hold one reference each.
  EXPECT_EQ(first->GetRefCount(), 3);
  EXPECT_EQ(cache->GetSharedCount(), 1u);
  // Only one model's buffers were made.
  EXPECT_EQ(D3D8JournalMatching("CreateIndexBuffer(").size(), 1u);

  EXPECT_TRUE(cache->ReleaseAll());
  EXPECT_EQ(cache->GetSharedCount(), 0u);
  // The cache's reference went with ReleaseAll, taking the count from 3 to 2. Release returns what
  // remains, so 1 and then 0.
  EXPECT_EQ(first->Release(), 1);
  EXPECT_GT(Live(), 0);
  EXPECT_EQ(second->Release(), 0);
  EXPECT_EQ(Live(), 0);
}

TEST_F(MeshManagerTest, UnsharedLoadsGiveDistinctModelsOwnedByTheCaller) {
  Write("Models/piece.b3d", Binary(OneTriangle()));
  CMeshManager* cache = CMeshManager::GetInstance();
  IMesh* first = nullptr;
  IMesh* second = nullptr;
  ASSERT_TRUE(cache->LoadMesh("Models\\piece.b3d", &first, false));
  ASSERT_TRUE(cache->LoadMesh("Models\\piece.b3d", &second, false));
  EXPECT_NE(first, second);
  // The cache keeps no reference, so the caller's Release is the last one.
  EXPECT_EQ(first->GetRefCount(), 1);
  EXPECT_EQ(cache->GetSharedCount(), 0u);
  first->Release();
  second->Release();
  EXPECT_EQ(Live(), 0);
}

TEST_F(MeshManagerTest, ExtensionIgnoresLetterCaseButTheKeyKeepsIt) {
  Write("Models/piece.b3d", Binary(OneTriangle()));
  CMeshManager* cache = CMeshManager::GetInstance();
  IMesh* upper = nullptr;
  IMesh* lower = nullptr;
  ASSERT_TRUE(cache->LoadMesh("Models\\PIECE.B3D", &upper, true));  // the resolver finds the file
  ASSERT_TRUE(cache->LoadMesh("Models\\piece.b3d", &lower, true));
  // Both names lead to the same file, but the key is the path as spelled, so two models are built
  // and cached.
  EXPECT_NE(upper, lower);
  EXPECT_EQ(cache->GetSharedCount(), 2u);
  upper->Release();
  lower->Release();
}

TEST_F(MeshManagerTest, FirstLineDecidesWhetherTextKeyframesFollow) {
  fixture::Model model = OneTriangle();
  model.keyframes = fixture::Sliding(1, 2);
  // Keyframes are left unread only if the first line is exactly X3DMESH. One trailing space is
  // enough to make the reader expect them.
  const struct {
    const char* header;
    bool animated;
  } cases[] = {{"X3DMESH", false}, {"X3DMESH ", true}, {"X3DMESHANIM", true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    // Each case needs its own file name.
    const std::string name = "Models/text" + std::to_string(n++) + ".x3d";
    Write(name, Text(model, c.header));
    CMesh* mesh = LoadOwn(name);
    ASSERT_NE(mesh, nullptr);
    // Starts non-null, so a refused query has to be seen clearing it.
    void* animation = &n;
    EXPECT_EQ(mesh->QueryInterface(1, &animation), c.animated);
    EXPECT_EQ(animation != nullptr, c.animated);
    mesh->Release();
  }
}

TEST_F(MeshManagerTest, FailuresLeaveTheOutputAloneAndCacheNothing) {
  Write("Models/bad.b3d", "\x01");
  Write("Models/empty.x3d", "");
  // A made-up address that is compared and never dereferenced. It catches any write to the output,
  // even one that stores null.
  IMesh* sentinel = reinterpret_cast<IMesh*>(0x1);
  IMesh* out = sentinel;
  CMeshManager* cache = CMeshManager::GetInstance();
  // The last two names have three characters, too few for a dot and a three-letter extension.
  for (const char* name : {"Models\\missing.b3d", "Models\\missing.x3d", "Models\\bad.b3d", "Models\\empty.x3d",
                           "b3d", ".b3"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(cache->LoadMesh(name, &out, true));
    EXPECT_EQ(out, sentinel);
  }
  EXPECT_FALSE(cache->LoadMesh(nullptr, &out, true));
  EXPECT_EQ(cache->GetSharedCount(), 0u);
  EXPECT_EQ(Live(), 0);
}

TEST_F(MeshManagerTest, DeletingTheCacheReleasesItsReferencesAndTheSingleton) {
  Write("Models/piece.b3d", Binary(OneTriangle()));
  CMeshManager* cache = CMeshManager::GetInstance();
  EXPECT_EQ(CMeshManager::GetInstance(), cache);
  IMesh* held = nullptr;
  ASSERT_TRUE(cache->LoadMesh("Models\\piece.b3d", &held, true));
  // Takes the count from 2 to 1.
  delete cache;
  EXPECT_EQ(held->GetRefCount(), 1);  // the holder's reference outlives the cache
  // Compared with null and not with the old pointer, because a new cache may be given the same
  // address.
  EXPECT_NE(CMeshManager::GetInstance(), nullptr);
  held->Release();
  EXPECT_EQ(Live(), 0);
}

}  // namespace

namespace {

// Before the renderer has a device no model or font can be made, and asking is safe.
TEST(MeshWithoutDeviceTest, LoadsFailBeforeTheRendererStarts) {
  RendererFixture fixture;
  // The local variable has the namespace's name, but lookup before :: ignores variables, so
  // fixture:: still means the namespace. Both files are valid, which leaves the absent device as
  // the reason for the failures.
  testsupport::WriteFile(fixture.Path("Models/piece.b3d"), fixture::Binary(fixture::OneTriangle()));
  testsupport::WriteFile(fixture.Path("Models/piece.x3d"), fixture::Text(fixture::OneTriangle(), "X3DMESH"));
  IMesh* mesh = nullptr;
  // A local cache, so the test does not touch the singleton. Being declared after the fixture, it
  // is destroyed first.
  CMeshManager cache;
  EXPECT_FALSE(cache.LoadMesh("Models\\piece.b3d", &mesh, true));
  EXPECT_FALSE(cache.LoadMesh("Models\\piece.x3d", &mesh, true));
  EXPECT_EQ(mesh, nullptr);
  IV9Font* font = nullptr;
  EXPECT_FALSE(fixture.renderer->CreateFont("Arial", &font, 0.05f, 0));
}

}  // namespace
