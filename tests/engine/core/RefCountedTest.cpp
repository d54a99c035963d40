/*
 * Checks an object that counts its own references: the count starts at 0 instead of 1, and the
 * release of the last reference deletes the object.
 */
#include "core/RefCounted.h"

#include <gtest/gtest.h>

namespace {
// Reports its destruction through a flag outside itself, since a deleted object cannot be asked.
// The flag must outlive the probe.
struct Probe : RefCounted {
  explicit Probe(bool* gone) : gone_(gone) {}
  ~Probe() override { *gone_ = true; }
  bool* gone_;
};
}  // namespace

TEST(RefCounted, NewObjectIsOwnedByNobodyAndDiesAtZero) {
  bool gone = false;
  Probe* p = new Probe(&gone);
  EXPECT_EQ(p->GetRefCount(), 0);
  EXPECT_EQ(p->AddRef(), 1);
  EXPECT_EQ(p->Release(), 0);
  EXPECT_TRUE(gone);
}

TEST(RefCounted, SharedObjectStaysUntilLastRelease) {
  bool gone = false;
  Probe* p = new Probe(&gone);
  p->AddRef();
  p->AddRef();
  EXPECT_EQ(p->Release(), 1);
  EXPECT_FALSE(gone);
  EXPECT_EQ(p->Release(), 0);
  EXPECT_TRUE(gone);
}

#ifdef NDEBUG
TEST(RefCounted, UnmatchedReleaseDeletesAtOnceInRelease) {
  bool gone = false;
  Probe* p = new Probe(&gone);
  // The count goes from 0 to -1, and that deletes the object too.
  EXPECT_EQ(p->Release(), -1);
  EXPECT_TRUE(gone);
}
#else
TEST(RefCountedDeathTest, UnmatchedReleaseTrapsInDebug) {
  bool gone = false;
  EXPECT_DEATH((new Probe(&gone))->Release(), "Release without a matching AddRef");
}
#endif
