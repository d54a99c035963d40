/*
 * Checks the vertex and index buffer wrappers against a recording device, by comparing the journal
 * of Direct3D calls word for word. A buffer is created once, filled through Lock and Unlock or
 * SetData, and then bound to the device; it is reference counted and unlocks itself when destroyed
 * while locked. Injected faults stand for a device that refuses, and each one hits the next
 * matching call and is then used up. Creation lines are cleared from the journal where only later
 * calls matter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Graphics/D3DIndexBuffer.h"
#include "Graphics/D3DVertexBuffer.h"
#include "support/ObjectsTestSupport.h"

namespace {

// The expected journal line also serves as the trace message of its case.
struct UsageCase {
  VertexFormat format;
  uint32_t count;
  const char* line;
};

// The byte size is count times stride: 6 x 28 = 168, 10 x 24 = 240. The high bits of the format
// choose the usage: 0x2000000 adds POINTS and software processing, 0x4000000 software processing
// alone.
const UsageCase kUsages[] = {
    {0x1029, 6, "CreateVertexBuffer(168, WRITEONLY, XYZRHW|DIFFUSE|TEX1, MANAGED) = vb1"},
    {0x1009 | 0x2000000, 10, "CreateVertexBuffer(240, WRITEONLY|SOFTWAREPROCESSING|POINTS, XYZ|DIFFUSE|TEX1, MANAGED) = vb1"},
    {0x0003 | 0x4000000, 2, "CreateVertexBuffer(48, WRITEONLY|SOFTWAREPROCESSING, XYZ|NORMAL, MANAGED) = vb1"},
    {0x0003 | 0x6000000, 1, "CreateVertexBuffer(24, WRITEONLY|SOFTWAREPROCESSING|POINTS, XYZ|NORMAL, MANAGED) = vb1"},
};

TEST(VertexBufferTest, CreationAsksForTheSizeUsageAndFormat) {
  for (const UsageCase& c : kUsages) {
    SCOPED_TRACE(c.line);
    // A device for each case makes every buffer vb1 and leaves nothing but its creation in the
    // journal.
    RecordingDevice device;
    D3DVertexBuffer* buffer = new D3DVertexBuffer;
    buffer->AddRef();
    // With no initial data there is no lock either, so creation is the one call expected.
    ASSERT_TRUE(buffer->Create(c.format, c.count, nullptr, device.get()));
    EXPECT_EQ(D3D8Journal(), std::vector<std::string>{c.line});
    // The format comes back with its usage bits, although they add nothing to the stride.
    EXPECT_EQ(buffer->GetFormat(), c.format);
    EXPECT_EQ(buffer->GetCount(), c.count);
    EXPECT_EQ(buffer->GetStride(), VertexFormatStride(c.format));
    buffer->Release();
  }
}

TEST(VertexBufferTest, InitialDataIsCopiedAndASecondCreateIsRefused) {
  RecordingDevice device;
  // Format 0x3 is a position and a normal, six floats or 24 bytes, so two vertices take 48.
  float data[2][6] = {{1, 2, 3, 0, 0, 1}, {4, 5, 6, 0, 1, 0}};
  D3DVertexBuffer* buffer = new D3DVertexBuffer;
  buffer->AddRef();
  ASSERT_TRUE(buffer->Create(0x3, 2, data, device.get()));
  EXPECT_EQ(D3D8Journal(), (std::vector<std::string>{"CreateVertexBuffer(48, WRITEONLY, XYZ|NORMAL, MANAGED) = vb1",
                                                      "vb1.Lock(0, 0, 0x00000000)", "vb1.Unlock()"}));
  // The pointer is good only until Unlock, so the contents are compared in between.
  void* stored = buffer->Lock();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::memcmp(stored, data, sizeof(data)), 0);
  EXPECT_TRUE(buffer->Unlock());

  D3D8ClearJournal();
  // The refusal comes from the wrapper itself: the empty journal shows that the device was not
  // asked.
  EXPECT_FALSE(buffer->Create(0x3, 2, data, device.get()));
  EXPECT_TRUE(D3D8Journal().empty());
  buffer->Release();
}

TEST(VertexBufferTest, ZeroVerticesAskTheDeviceForAnEmptyBuffer) {
  RecordingDevice device;
  D3DVertexBuffer* buffer = new D3DVertexBuffer;
  buffer->AddRef();
  // The wrapper does not turn a count of zero away but passes a request for 0 bytes on.
  bool created = buffer->Create(0x1009, 0, nullptr, device.get());
  std::vector<std::string> journal = D3D8Journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].rfind("CreateVertexBuffer(0, WRITEONLY, XYZ|DIFFUSE|TEX1, MANAGED)", 0), 0u) << journal[0];
  // The answer is the device's: success names the buffer, failure carries its result.
  EXPECT_EQ(created, journal[0].find(" -> ") == std::string::npos);
  buffer->Release();
}

TEST(VertexBufferTest, RefusedCreationAndLockReportFailure) {
  RecordingDevice device;
  D3D8InjectFault("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  D3DVertexBuffer* refused = new D3DVertexBuffer;
  refused->AddRef();
  EXPECT_FALSE(refused->Create(0x1009, 4, nullptr, device.get()));
  // After a refused creation there is no device buffer to lock, and the answer is null.
  EXPECT_EQ(refused->Lock(), nullptr);
  refused->Release();

  D3DVertexBuffer* buffer = new D3DVertexBuffer;
  buffer->AddRef();
  ASSERT_TRUE(buffer->Create(0x1009, 4, nullptr, device.get()));
  D3D8InjectFault(".Lock", D3DERR_INVALIDCALL);
  // Four vertices of 24 bytes, the stride of format 0x1009.
  std::vector<uint8_t> data(4 * 24, 7);
  EXPECT_FALSE(buffer->SetData(data.data()));
  // SetData's lock has used up the first fault, so the direct Lock needs another. The Lock after
  // it succeeds and leaves the buffer locked for the Unlock test.
  D3D8InjectFault(".Lock", D3DERR_INVALIDCALL);
  EXPECT_EQ(buffer->Lock(), nullptr);
  EXPECT_NE(buffer->Lock(), nullptr);
  D3D8InjectFault(".Unlock", D3DERR_INVALIDCALL);
  EXPECT_FALSE(buffer->Unlock());
  buffer->Release();
}

TEST(VertexBufferTest, BindingTheSameBufferTwiceSetsTheStreamOnce) {
  RecordingDevice device;
  D3DVertexBuffer* a = new D3DVertexBuffer;
  D3DVertexBuffer* b = new D3DVertexBuffer;
  a->AddRef();
  b->AddRef();
  ASSERT_TRUE(a->Create(0x1029, 6, nullptr, device.get()));
  ASSERT_TRUE(b->Create(0x1009, 6, nullptr, device.get()));
  D3D8ClearJournal();
  EXPECT_TRUE(a->SetStreamSource(device.get()));
  // Already bound, so this call succeeds without reaching the device.
  EXPECT_TRUE(a->SetStreamSource(device.get()));
  EXPECT_TRUE(b->SetStreamSource(device.get()));
  // The comparison is with the buffer bound last: after b, binding a again has to reach the
  // device. Four calls thus give three entries, each with the buffer's own stride, 28 or 24.
  EXPECT_TRUE(a->SetStreamSource(device.get()));
  EXPECT_EQ(D3D8Journal(), (std::vector<std::string>{"SetStreamSource(0, vb1, 28)", "SetStreamSource(0, vb2, 24)",
                                                      "SetStreamSource(0, vb1, 28)"}));
  // The bound buffer is a at this point, so binding b cannot be skipped and runs into the fault.
  D3D8InjectFault("SetStreamSource", D3DERR_INVALIDCALL);
  EXPECT_FALSE(b->SetStreamSource(device.get()));
  a->Release();
  b->Release();
}

TEST(VertexBufferTest, DestroyingALockedBufferUnlocksItFirst) {
  RecordingDevice device;
  // Taken before the buffer exists, so the last check shows that its destruction leaves nothing
  // alive.
  int before = D3D8LiveObjectCount();
  D3DVertexBuffer* buffer = new D3DVertexBuffer;
  buffer->AddRef();
  ASSERT_TRUE(buffer->Create(0x1029, 6, nullptr, device.get()));
  ASSERT_NE(buffer->Lock(), nullptr);
  D3D8ClearJournal();
  // Release returns the references left; at 0 the buffer is destroyed, with its lock still open.
  EXPECT_EQ(buffer->Release(), 0);
  EXPECT_EQ(D3D8Journal(), std::vector<std::string>{"vb1.Unlock()"});
  EXPECT_EQ(D3D8LiveObjectCount(), before);
}

TEST(VertexBufferTest, ABufferReleasedAfterItsDeviceIsSafe) {
  RecordingDevice device;
  D3DVertexBuffer* buffer = new D3DVertexBuffer;
  buffer->AddRef();
  ASSERT_TRUE(buffer->Create(0x1029, 6, nullptr, device.get()));
  // Counts the buffer as well as the device, so the number has to fall once the buffer is
  // released.
  int before = D3D8LiveObjectCount();
  device.ReleaseNow();
  // The buffer alone now keeps device objects alive, and it can still be locked.
  EXPECT_GT(D3D8LiveObjectCount(), device.baseline());
  ASSERT_NE(buffer->Lock(), nullptr);
  buffer->Release();  // unlocks and releases through the device it still holds
  EXPECT_LT(D3D8LiveObjectCount(), before);
  EXPECT_EQ(D3D8LiveObjectCount(), device.baseline());
}

TEST(IndexBufferTest, CreationCopiesTheIndicesAndIsRefusedTwice) {
  RecordingDevice device;
  // Seven 16-bit indices make the 14 bytes in the journal. The count need not be a multiple of
  // three.
  const uint16_t indices[7] = {0, 1, 2, 2, 1, 3, 9};
  D3DIndexBuffer* buffer = new D3DIndexBuffer;
  buffer->AddRef();
  ASSERT_TRUE(buffer->Create(7, indices, device.get()));
  EXPECT_EQ(D3D8Journal(), (std::vector<std::string>{"CreateIndexBuffer(14, 0, INDEX16, MANAGED) = ib1",
                                                      "ib1.Lock(0, 0, 0x00000000)", "ib1.Unlock()"}));
  EXPECT_EQ(buffer->GetCount(), 7u);
  uint16_t* stored = buffer->Lock();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::memcmp(stored, indices, sizeof(indices)), 0);
  EXPECT_TRUE(buffer->Unlock());
  EXPECT_FALSE(buffer->Create(7, indices, device.get()));
  buffer->Release();
}

TEST(IndexBufferTest, SetDataFailsWhenTheLockOrTheUnlockFails) {
  RecordingDevice device;
  const uint16_t indices[3] = {0, 1, 2};
  D3DIndexBuffer* buffer = new D3DIndexBuffer;
  buffer->AddRef();
  ASSERT_TRUE(buffer->Create(3, nullptr, device.get()));
  EXPECT_TRUE(buffer->SetData(indices));
  D3D8InjectFault(".Lock", D3DERR_INVALIDCALL);
  EXPECT_FALSE(buffer->SetData(indices));
  // Here the lock and the copy succeed; a failing Unlock is enough for SetData to report failure.
  D3D8InjectFault(".Unlock", D3DERR_INVALIDCALL);
  EXPECT_FALSE(buffer->SetData(indices));
  buffer->Release();

  D3D8InjectFault("CreateIndexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  D3DIndexBuffer* refused = new D3DIndexBuffer;
  refused->AddRef();
  EXPECT_FALSE(refused->Create(3, indices, device.get()));
  refused->Release();
}

TEST(IndexBufferTest, SettingTheSameIndicesTwiceSetsThemOnceAndLockedBuffersUnlockOnDestruction) {
  RecordingDevice device;
  D3DIndexBuffer* a = new D3DIndexBuffer;
  D3DIndexBuffer* b = new D3DIndexBuffer;
  a->AddRef();
  b->AddRef();
  ASSERT_TRUE(a->Create(6, nullptr, device.get()));
  ASSERT_TRUE(b->Create(3, nullptr, device.get()));
  D3D8ClearJournal();
  EXPECT_TRUE(a->SetIndices(device.get()));
  EXPECT_TRUE(a->SetIndices(device.get()));
  EXPECT_TRUE(b->SetIndices(device.get()));
  ASSERT_NE(b->Lock(), nullptr);
  // Releases b while it is locked and is still the index buffer set last, which adds the final
  // Unlock to the journal.
  b->Release();
  EXPECT_EQ(D3D8Journal(), (std::vector<std::string>{"SetIndices(ib1, 0)", "SetIndices(ib2, 0)", "ib2.Lock(0, 0, 0x00000000)",
                                                      "ib2.Unlock()"}));
  a->Release();
}

}  // namespace
