/*
 * Checks sprites and sprite animations on the recording Direct3D 8 backend: the vertices they
 * send, the references they hold and how frames advance. SpriteTest writes two small bitmaps, and
 * DrawnVertices() reads back the vertex buffer that a draw left bound to stream 0. Anim2DTest
 * builds on the same fixture and uses real waiting time for the frame changes. Objects are counted
 * by reference, so the tests give back each one they obtain, and several of them check the counts
 * themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "Graphics/D3DAnim2D.h"
#include "Graphics/D3DSprite.h"
#include "Graphics/IAnim2D.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "Graphics/ITexture.h"
#include "Graphics/TextureCache.h"
#include "core/CError.h"
#include "support/ObjectsTestSupport.h"
#include "support/RendererTestSupport.h"

namespace {

// Mirrors the vertex format XYZRHW|DIFFUSE|TEX1: four floats, a 32-bit colour and two floats make
// 28 bytes, the stride that DrawnVertices() expects. The fields are filled by a raw copy, so their
// order and size must not change.
struct SpriteVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

// A started renderer on the recording backend with a 64 x 32 texture in "Textures".
class SpriteTest : public testing::Test {
 protected:
  SpriteTest() {
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(m_fixture.Init());
    std::filesystem::create_directories(m_fixture.Path("Textures"));
    WriteBmp(m_fixture.Path("Textures/sprite.bmp"), 64, 32, std::vector<uint32_t>(64 * 32, 0xFFFFFFFF));
    WriteBmp(m_fixture.Path("Textures/small.bmp"), 16, 8, std::vector<uint32_t>(16 * 8, 0xFFFFFFFF));
  }
  // The destructor body runs before m_fixture is destroyed, so the textures are released while the
  // renderer still exists.
  ~SpriteTest() override { ReleaseAllTextures(); }

  // The caller gets a reference and has to release it.
  ISprite* LoadSprite(const char* file = "Textures\\sprite.bmp") {
    ISprite* sprite = nullptr;
    EXPECT_TRUE(m_fixture.renderer->CreateSpriteFromFile(file, &sprite, 0, Color()));
    return sprite;
  }

  // The six vertices the last draw sent, read back from stream 0.
  std::vector<SpriteVertex> DrawnVertices() {
    IDirect3DVertexBuffer8* buffer = nullptr;
    UINT stride = 0;
    // GetStreamSource() adds a reference to the buffer it returns, which the Release() below gives
    // back.
    m_fixture.Device()->GetStreamSource(0, &buffer, &stride);
    std::vector<SpriteVertex> vertices(6);
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(stride, 28u);
    // The six zeroed vertices let a caller index the result even when no buffer was bound; the
    // failure is already recorded.
    if (!buffer) return vertices;
    BYTE* data = nullptr;
    // A size of 0 locks the whole buffer.
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(vertices.data(), data, sizeof(SpriteVertex) * 6);
    buffer->Unlock();
    buffer->Release();
    return vertices;
  }

  RendererFixture m_fixture;
};

// Leaves a small tolerance, since corners turned by sine and cosine are not exact.
void ExpectCorner(const SpriteVertex& v, float x, float y) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
}

TEST_F(SpriteTest, ALoadedSpriteCoversItsTextureSizeShiftedHalfAPixel) {
  ISprite* sprite = LoadSprite();
  ASSERT_NE(sprite, nullptr);
  float width = 0, height = 0;
  sprite->GetSize(&width, &height);
  EXPECT_EQ(width, 64.0f);
  EXPECT_EQ(height, 32.0f);
  // Direct3D 8 puts pixel centres on whole coordinates, so the quad is moved by half a pixel to
  // line texels up with pixels: the left edge is 100 - 0.5 = 99.5 and the right edge 99.5 + 64 =
  // 163.5.
  sprite->SetPosition(Vector3(100, 50, 0.5f));
  D3D8ClearJournal();
  sprite->Draw();

  std::vector<SpriteVertex> v = DrawnVertices();
  // top-left, top-right, bottom-left, bottom-left, top-right, bottom-right
  const float expected[6][4] = {{99.5f, 49.5f, 0, 0},  {163.5f, 49.5f, 1, 0}, {99.5f, 81.5f, 0, 1},
                                {99.5f, 81.5f, 0, 1},  {163.5f, 49.5f, 1, 0}, {163.5f, 81.5f, 1, 1}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    ExpectCorner(v[size_t(i)], expected[i][0], expected[i][1]);
    EXPECT_EQ(v[size_t(i)].z, 0.5f);
    EXPECT_EQ(v[size_t(i)].rhw, 1.0f);
    EXPECT_EQ(v[size_t(i)].colour, 0xFFFFFFFFu);
    EXPECT_EQ(v[size_t(i)].u, expected[i][2]);
    EXPECT_EQ(v[size_t(i)].v, expected[i][3]);
  }
  // Drawn as one pre-transformed triangle list of two triangles with the sprite's texture.
  EXPECT_EQ(D3D8JournalMatching("SetVertexShader("), std::vector<std::string>{"SetVertexShader(XYZRHW|DIFFUSE|TEX1)"});
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive("), std::vector<std::string>{"DrawPrimitive(TRIANGLELIST, 0, 2)"});
  EXPECT_EQ(m_fixture.renderer->GetMaterial(), sprite->GetMaterial());
  sprite->Release();
}

TEST_F(SpriteTest, RotationTurnsAboutTheOriginWithoutTheHalfPixel) {
  ISprite* sprite = LoadSprite();
  sprite->SetPosition(Vector3(200, 100, 0));
  // With a rotation the position marks the origin point, not the top-left corner. In the half turn
  // the top-left corner lies at (-32, -16) from the origin, turns to (32, 16) and lands at (232,
  // 116). In the quarter turn the top-right corner (64, 0) turns to (0, 64) and lands at (200,
  // 164).
  const struct {
    float originX, originY, angle;
    float corners[4][2];  // top-left, top-right, bottom-left, bottom-right
  } cases[] = {
      // A quarter turn about the top-left corner: the top edge points down the screen.
      {0, 0, HalfPi, {{200, 100}, {200, 164}, {168, 100}, {168, 164}}},
      // Half a turn about the centre.
      {32, 16, Pi, {{232, 116}, {168, 116}, {232, 84}, {168, 84}}},
  };
  for (const auto& c : cases) {
    sprite->SetRotation(c.originX, c.originY, c.angle);
    sprite->Draw();
    std::vector<SpriteVertex> v = DrawnVertices();
    // Maps the six vertices to the four corners; the two triangles share the bottom-left and
    // top-right ones.
    const int order[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) ExpectCorner(v[size_t(i)], c.corners[order[i]][0], c.corners[order[i]][1]);
  }
  sprite->Release();
}

TEST_F(SpriteTest, SetRotationStoresOnlyPositiveValues) {
  ISprite* sprite = LoadSprite();
  float ox, oy, angle;
  sprite->SetRotation(4, 6, 0.5f);
  // The three values are filtered separately: 10 and 10 replace the origin, while the angle 0 is
  // ignored and 0.5 stays.
  sprite->SetRotation(10, 10, 0);
  sprite->GetRotation(&ox, &oy, &angle);
  EXPECT_EQ(ox, 10.0f);
  EXPECT_EQ(oy, 10.0f);
  EXPECT_EQ(angle, 0.5f);
  // Neither negative values nor 0 are stored, so this call changes nothing.
  sprite->SetRotation(-1, 0, -2);
  sprite->GetRotation(&ox, &oy, &angle);
  EXPECT_EQ(ox, 10.0f);
  EXPECT_EQ(oy, 10.0f);
  EXPECT_EQ(angle, 0.5f);  // never back to 0
  sprite->Release();
}

TEST_F(SpriteTest, TextureCoordinatesChooseThePartShown) {
  ISprite* sprite = LoadSprite();
  // Four pairs of u and v in the order top-left, top-right, bottom-left, bottom-right, here
  // selecting the top-left quarter of the texture.
  const float quarter[8] = {0, 0, 0.5f, 0, 0, 0.5f, 0.5f, 0.5f};
  sprite->SetTexCoords(quarter);
  EXPECT_EQ(std::memcmp(sprite->GetTexCoords(), quarter, sizeof(quarter)), 0);
  sprite->Draw();
  std::vector<SpriteVertex> v = DrawnVertices();
  const float uv[6][2] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[size_t(i)].u, uv[i][0]);
    EXPECT_EQ(v[size_t(i)].v, uv[i][1]);
  }
  sprite->Release();
}

TEST_F(SpriteTest, ALoadedSpriteOwnsItsMaterialAndTheMaterialItsTexture) {
  ISprite* sprite = LoadSprite();
  IMaterial* material = sprite->GetMaterial();
  ASSERT_NE(material, nullptr);
  ITexture* texture = material->GetTexture(0);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(material->GetRefCount(), 1);
  EXPECT_EQ(texture->GetRefCount(), 2);  // the sprite's and the material's
  // A second reference on the texture shows that the sprite's release gives back both of its own.
  texture->AddRef();
  m_fixture.renderer->SetMaterial(nullptr);
  sprite->Release();
  // The count was 3 with the test's own reference. Releasing the sprite takes away its own and,
  // through the material it destroys, the material's, which leaves 1.
  EXPECT_EQ(texture->GetRefCount(), 1);
  texture->Release();
}

TEST_F(SpriteTest, CreateSpriteTakesAReferenceOfTheMaterialOnlyOnSuccess) {
  IMaterial* material = nullptr;
  ASSERT_TRUE(m_fixture.renderer->CreateMaterial(&material, nullptr));
  ITexture* texture = nullptr;
  ASSERT_TRUE(m_fixture.renderer->CreateTexture("Textures\\small.bmp", 0, &texture));
  material->SetTexture(0, texture);
  // The material holds its own reference, so the test can give its one back at once.
  texture->Release();

  ISprite* sprite = nullptr;
  ASSERT_TRUE(m_fixture.renderer->CreateSprite(material, &sprite));
  // One reference is the test's and one the sprite's.
  EXPECT_EQ(material->GetRefCount(), 2);
  float width, height;
  sprite->GetSize(&width, &height);
  EXPECT_EQ(width, 16.0f);
  EXPECT_EQ(height, 8.0f);
  sprite->Release();
  EXPECT_EQ(material->GetRefCount(), 1);

  // No vertex buffer: the sprite is refused and the caller's material keeps its count.
  D3D8InjectFault("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  sprite = nullptr;
  EXPECT_FALSE(m_fixture.renderer->CreateSprite(material, &sprite));
  EXPECT_EQ(material->GetRefCount(), 1);
  material->Release();
}

TEST_F(SpriteTest, AMaterialWithoutTextureGivesASizeOfZeroAndNullIsRefused) {
  D3DSprite* sprite = new D3DSprite(m_fixture.Device());
  sprite->AddRef();
  EXPECT_FALSE(sprite->SetMaterial(nullptr));
  IMaterial* material = nullptr;
  ASSERT_TRUE(m_fixture.renderer->CreateMaterial(&material, nullptr));
  // Set before the material to show that SetMaterial() overwrites the size, with 0 x 0 when there
  // is no texture to take it from.
  sprite->SetSize(5, 5);
  // Takes over the caller's reference instead of adding one, unlike CreateSprite(), so the test
  // does not release the material itself.
  EXPECT_TRUE(sprite->SetMaterial(material));
  float width, height;
  sprite->GetSize(&width, &height);
  EXPECT_EQ(width, 0.0f);
  EXPECT_EQ(height, 0.0f);
  sprite->SetSize(20, 10);
  sprite->GetSize(&width, &height);
  EXPECT_EQ(width, 20.0f);
  sprite->Release();  // gives back the reference it took over
}

TEST_F(SpriteTest, ASpriteWithoutMaterialDrawsNothing) {
  D3DSprite* sprite = new D3DSprite(m_fixture.Device());
  sprite->AddRef();
  D3D8ClearJournal();
  sprite->Draw();
  EXPECT_TRUE(D3D8Journal().empty());
  sprite->Release();
}

TEST_F(SpriteTest, AMissingTextureFileThrowsOutOfLoad) {
  D3DSprite* sprite = new D3DSprite(m_fixture.Device());
  sprite->AddRef();
  // The message has to be read in the inner handler, before the error is deleted. The rethrow then
  // only lets EXPECT_THROW match the type; the pointer must not be used again.
  EXPECT_THROW(
      {
        try {
          sprite->Load("Textures\\missing.bmp", 0);
        } catch (CError* error) {
          EXPECT_EQ(error->Lines().back(), "Texture Load Error: Textures\\missing.bmp\n");
          delete error;
          throw;
        }
      },
      CError*);
  // A failed load leaves the sprite without a material, so it can still be released normally.
  EXPECT_EQ(sprite->GetMaterial(), nullptr);
  sprite->Release();
}

// Animations.

class Anim2DTest : public SpriteTest {
 protected:
  // Returns an animation without frames, with a reference the caller must release.
  IAnim2D* NewAnim() {
    IAnim2D* anim = nullptr;
    EXPECT_TRUE(m_fixture.renderer->CreateAnim2D(&anim));
    return anim;
  }
};

TEST_F(Anim2DTest, FramesAdvanceOnePerFrameTimeAndWrap) {
  IAnim2D* anim = NewAnim();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(anim->AddFrameFromFile("Textures\\sprite.bmp"));
  anim->SetFrameTime(0.25f);
  EXPECT_EQ(anim->GetFrameTime(), 0.25f);
  D3DAnim2D* d3d = static_cast<D3DAnim2D*>(anim);
  EXPECT_EQ(d3d->GetCurrentFrame(), 0);
  anim->Update();  // the first change was due at creation
  EXPECT_EQ(d3d->GetCurrentFrame(), 1);
  // Comes right after the first change, well within the 0.25 seconds, so the frame stays at 1.
  anim->Update();
  EXPECT_EQ(d3d->GetCurrentFrame(), 1);
  // Continues from frame 1 of three: on to 2, then around to 0 and 1.
  const int expected[] = {2, 0, 1};
  for (int frame : expected) {
    // 300 ms is longer than the frame time of 250 ms, so exactly one change is due for each wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    anim->Update();
    anim->Update();  // at most one frame per due time
    EXPECT_EQ(d3d->GetCurrentFrame(), frame);
  }
  anim->Release();
}

TEST_F(Anim2DTest, DrawingPlacesTheCurrentFrameAtTheAnimationsPosition) {
  IAnim2D* anim = NewAnim();
  D3D8ClearJournal();
  anim->Draw();
  EXPECT_TRUE(D3D8Journal().empty());  // no frames: nothing

  ISprite* a = LoadSprite();
  ISprite* b = LoadSprite("Textures\\small.bmp");
  EXPECT_TRUE(anim->AddFrame(a));
  EXPECT_TRUE(anim->AddFrame(b));
  anim->SetPosition(Vector3(10, 20, 0.25f));
  anim->Update();  // frame 1
  D3D8ClearJournal();
  anim->Draw();
  Vector3 position;
  b->GetPosition(&position);
  EXPECT_EQ(position.x, 10.0f);
  EXPECT_EQ(position.y, 20.0f);
  EXPECT_EQ(position.z, 0.25f);
  a->GetPosition(&position);
  // Only the sprite being drawn receives the animation's position; the other frame keeps its own.
  EXPECT_EQ(position.x, 0.0f);
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive(").size(), 1u);
  // The current frame is drawn like a plain sprite, half a pixel up and to the left of (10, 20).
  ExpectCorner(DrawnVertices()[0], 9.5f, 19.5f);
  a->Release();
  b->Release();
  anim->Release();
}

TEST_F(Anim2DTest, ManyFramesAreKeptAndReleasedWithTheLastReference) {
  IAnim2D* anim = NewAnim();
  ISprite* frames[21];
  for (ISprite*& frame : frames) {
    frame = LoadSprite("Textures\\small.bmp");
    ASSERT_TRUE(anim->AddFrame(frame));
  }
  EXPECT_FALSE(anim->AddFrame(nullptr));
  EXPECT_FALSE(anim->AddFrameFromFile(nullptr));
  // The two refused calls above must not have added an entry.
  EXPECT_EQ(static_cast<D3DAnim2D*>(anim)->GetFrameCount(), 21);
  // The test and the animation each hold one reference to a frame.
  for (ISprite* frame : frames) EXPECT_EQ(frame->GetRefCount(), 2);

  anim->AddRef();
  // A reference to the animation is still left after this, so its frames must keep theirs.
  anim->Release();
  for (ISprite* frame : frames) EXPECT_EQ(frame->GetRefCount(), 2);
  // The last reference: the animation goes away and gives back one reference for each frame.
  anim->Release();
  for (ISprite* frame : frames) {
    EXPECT_EQ(frame->GetRefCount(), 1);
    frame->Release();
  }
}

TEST_F(Anim2DTest, SizePositionAndTheReservedSlots) {
  IAnim2D* anim = NewAnim();
  anim->SetSize(30, 40);
  float width, height;
  anim->GetSize(&width, &height);
  EXPECT_EQ(width, 30.0f);
  EXPECT_EQ(height, 40.0f);
  anim->SetPosition(Vector3(1, 2, 3));
  Vector3 position;
  // GetPosition() fills the argument and also returns a pointer through which the position can be
  // read.
  EXPECT_EQ(anim->GetPosition(&position)->z, 3.0f);
  EXPECT_EQ(anim->ReservedA(1, 2), 0u);
  EXPECT_EQ(anim->ReservedB(1), 0u);
  EXPECT_EQ(anim->ReservedC(), 0u);
  anim->Release();
}

}  // namespace
