/*
 * Checks the mouse cursor through the vertices it leaves in its buffer and through the journal of
 * recorded draw calls. A test starts a host, sets the screen, mouse or image, and runs a frame,
 * since the quad is read back after that frame. The cursor is one shared object that is reached
 * through GetExisting, which gives null after Shutdown, so the helpers need a started host. Sizes
 * are compared as whole pixels.
 */
#include <gtest/gtest.h>

#include <d3d8_recording.h>

#include <cstring>
#include <vector>

#include "Graphics/IVertexBuffer.h"
#include "V9GUI/GUICursor.h"
#include "support/GUITestHost.h"

using testsupport::GUITestHost;

namespace {

// Must match the buffer's vertex layout byte for byte, because Vertices copies raw memory into it.
// The stride check there catches a change in size, but not a change of order.
struct CursorVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

std::vector<CursorVertex> Vertices() {
  IVertexBuffer* buffer = GUICursor::GetExisting()->GetVertexBuffer();
  std::vector<CursorVertex> vertices(6);
  EXPECT_EQ(buffer->GetCount(), 6u);
  EXPECT_EQ(buffer->GetStride(), sizeof(CursorVertex));
  // Copied out before Unlock, so the tests hold their own vertices and not a pointer into the
  // buffer.
  std::memcpy(vertices.data(), buffer->Lock(), sizeof(CursorVertex) * 6);
  buffer->Unlock();
  return vertices;
}

// The drawn size, from the corner opposite the mouse position.
std::pair<float, float> DrawnSize(int x, int y) {
  // Vertex 5 is the bottom right corner of the second triangle, so subtracting the mouse position
  // leaves width and height.
  const CursorVertex corner = Vertices()[5];
  return {corner.x - float(x), corner.y - float(y)};
}

}  // namespace

TEST(GUICursor, TwoTrianglesWithTheirTopLeftCornerAtTheMouse) {
  GUITestHost host(GUITestHost::Options{640, 480, false});
  host.Start("");
  host.SetMouse(100, 50);
  host.Frame();
  const std::vector<CursorVertex> v = Vertices();
  const float expected[6][4] = {{100, 50, 0, 0}, {132, 50, 1, 0}, {100, 82, 0, 1},
                                {100, 82, 0, 1}, {132, 50, 1, 0}, {132, 82, 1, 1}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(v[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(v[i].y, expected[i][1]);
    EXPECT_FLOAT_EQ(v[i].u, expected[i][2]);
    EXPECT_FLOAT_EQ(v[i].v, expected[i][3]);
    EXPECT_EQ(v[i].z, 0.0f);
    EXPECT_EQ(v[i].rhw, 1.0f);
    EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
  }
}

TEST(GUICursor, WithoutAnImageASquareOf32PixelsScaledFrom640By480) {
  GUITestHost host(GUITestHost::Options{640, 480, false});
  host.Start("");
  // The size is 32 * width / 640 by 32 * height / 480, truncated: 100 x 100 gives 5 by 6, from 5.0
  // and 6.67. The axes scale apart, so 1280 x 720 gives 64 by 48.
  const struct {
    uint32_t width, height;
    float w, h;
  } cases[] = {{640, 480, 32, 32}, {1280, 960, 64, 64}, {1280, 720, 64, 48}, {800, 600, 40, 40}, {100, 100, 5, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    host.SetScreenSize(c.width, c.height);
    host.SetMouse(10, 20);
    host.Frame();
    EXPECT_EQ(DrawnSize(10, 20), std::make_pair(c.w, c.h));
  }
}

TEST(GUICursor, AnImageKeepsItsPixelSizeOnAScreenOfItsReferenceSize) {
  GUITestHost host(GUITestHost::Options{1024, 768, false});
  host.WriteTexture("arrow.png", 48, 24, 0xFFFFFFFF);
  host.Start("SetCursorImage('arrow.png', 1024, 768)");
  host.Frame();
  EXPECT_EQ(DrawnSize(0, 0), std::make_pair(48.0f, 24.0f));
  host.Run("SetCursorImage('arrow.png')");  // meant for 640 x 480
  host.Frame();
  // 48 * 1024 / 640 = 76.8 and 24 * 768 / 480 = 38.4, both cut to whole pixels.
  EXPECT_EQ(DrawnSize(0, 0), std::make_pair(76.0f, 38.0f));
  host.Run("SetCursorImage('arrow.png', 0, 0)");  // no finite size: the square spans nothing sensible, but no fault
  host.Frame();
  EXPECT_NE(GUICursor::GetExisting()->GetMaterial(), nullptr);
}

TEST(GUICursor, DrawnOnlyWhileVisibleAndOverTheScreen) {
  GUITestHost host;
  host.WriteTexture("a.png", 4, 4, 0xFFFFFFFF);
  host.Start("CreateItem(1, 'Sprite', 'a.png')");
  const struct {
    const char* call;
    size_t draws;  // the sprite, and the cursor when it shows
  } steps[] = {{"", 2}, {"HideCursor()", 1}, {"ShowCursor()", 2}};
  // Visibility carries over from step to step. The empty first call tests the state after the
  // start, in which the cursor shows.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.call);
    host.Run(step.call);
    // Cleared after the call and before the frame, so the count covers exactly one frame.
    D3D8ClearJournal();
    host.Frame();
    const std::vector<std::string> draws = D3D8JournalMatching("DrawPrimitive");
    ASSERT_EQ(draws.size(), step.draws);
  }
  host.ShowCursor(false);
  EXPECT_FALSE(GUICursor::GetExisting()->IsVisible());
}

TEST(GUICursor, ASecondStartLeavesTheCursorWithoutItsImage) {
  GUITestHost host;
  host.WriteTexture("arrow.png", 8, 8, 0xFFFFFFFF);
  // The global keeps the image from being set twice in one Lua state, so the null material after
  // the second Init must come from the start itself.
  host.Start("if not shown then SetCursorImage('arrow.png') shown = true end");
  GUICursor* cursor = GUICursor::GetExisting();
  EXPECT_NE(cursor->GetMaterial(), nullptr);
  host.Init(host.Lua());
  EXPECT_EQ(GUICursor::GetExisting(), cursor);
  EXPECT_EQ(cursor->GetMaterial(), nullptr);
  EXPECT_TRUE(cursor->IsVisible());
  host.Shutdown();
  EXPECT_EQ(GUICursor::GetExisting(), nullptr);
}
