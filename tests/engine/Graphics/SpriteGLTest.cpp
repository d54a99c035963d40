/*
 * Draws sprites through a real OpenGL device into a 320 x 240 scene and checks the pixels that
 * come out. A test writes a tiny DDS texture into the scene's Textures folder, loads it with
 * Sprite(), places the sprite, draws it with Frame() and then looks up single pixels with
 * m_scene.At(). Where texels are checked one by one, linear filtering is switched off first, since
 * blending between neighbours would change the colours.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "ObjectsGLSupport.h"
#include "support/ObjectsTestSupport.h"

namespace {

// Every texel its own colour, so a pixel names the texel it shows.
uint32_t TexelColour(int i, int j) { return 0xFF000000u | uint32_t(40 + i * 25) << 16 | uint32_t(30 + j * 40) << 8 | 0x55u; }

class SpriteGLTest : public testing::Test {
 protected:
  SpriteGLTest() : m_scene(320, 240) {}

  void SetUp() override {
    // The display check comes first because GTEST_SKIP() leaves SetUp(); without a display the
    // next assertion would report a failure instead of a skip.
    if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(m_scene.started) << "no OpenGL device";
    std::filesystem::create_directories(m_scene.Path("Textures"));
  }

  // A failed load is recorded but does not stop the test, so callers check the result for null
  // before they use it.
  ISprite* Sprite(const char* name, uint32_t colourKey = 0) {
    ISprite* sprite = nullptr;
    EXPECT_TRUE(m_scene.renderer->CreateSpriteFromFile(name, &sprite, colourKey, Color()));
    return sprite;
  }
  // Clears, draws one sprite and reads the picture back after EndScene(), so that lookups see the
  // finished frame.
  void Frame(Color background, ISprite* sprite) {
    ASSERT_TRUE(m_scene.renderer->BeginScene());
    ASSERT_TRUE(m_scene.renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH, background, 1.0f, 0));
    sprite->Draw();
    ASSERT_TRUE(m_scene.renderer->EndScene());
    m_scene.Read();
  }

  GLScene m_scene;
};

TEST_F(SpriteGLTest, APointFilteredSpriteIsDrawnTexelForPixel) {
  // Over 8 x 4 texels red runs from 40 to 215 and green from 30 to 150, so no channel overflows
  // and no two texels share a colour.
  std::vector<uint32_t> texels;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 8; ++i) texels.push_back(TexelColour(i, j));
  WriteDds(m_scene.Path("Textures/grid.dds"), 8, 4, texels);
  ISprite* sprite = Sprite("Textures\\grid.dds");
  ASSERT_NE(sprite, nullptr);
  sprite->GetMaterial()->GetRenderState()->SetLinearFiltering(false);

  // Width and height are the same whole multiple of the texture size, so integer division finds
  // the texel: at scale 4, pixel x = 31 shows column (31 - 20) / 4 = 2.
  const struct {
    float width, height;  // drawn size; the texture is 8 x 4
    int scale;
  } cases[] = {{8, 4, 1}, {32, 16, 4}, {24, 12, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    sprite->SetPosition(Vector3(20, 10, 0));
    sprite->SetSize(c.width, c.height);
    Frame(0xFF000000, sprite);
    // The loops go two pixels past the sprite on every side, so a sprite that is shifted or one
    // pixel too large is noticed.
    for (int y = 8; y < 12 + int(c.height); ++y) {
      for (int x = 18; x < 22 + int(c.width); ++x) {
        bool inside = x >= 20 && x < 20 + int(c.width) && y >= 10 && y < 10 + int(c.height);
        uint32_t expected = inside ? TexelColour((x - 20) / c.scale, (y - 10) / c.scale) : 0xFF000000u;
        // The OR fills in the alpha byte, which leaves only red, green and blue to compare.
        ASSERT_EQ(Hex(m_scene.At(x, y) | 0xFF000000u), Hex(expected)) << "pixel " << x << ", " << y;
      }
    }
  }
  // Drawing leaves the sprite's material set in the renderer, so it is unset before the sprite is
  // released.
  m_scene.renderer->SetMaterial(nullptr);
  sprite->Release();
}

TEST_F(SpriteGLTest, TexelsAtAlphaEightOrBelowAreNotDrawn) {
  // White texels with alpha 0, 8, 9, 128, 255 over a black background.
  const uint32_t alphas[] = {0, 8, 9, 128, 255};
  std::vector<uint32_t> texels;
  for (uint32_t a : alphas) texels.push_back(a << 24 | 0xFFFFFFu);
  WriteDds(m_scene.Path("Textures/alpha.dds"), 5, 1, texels);
  ISprite* sprite = Sprite("Textures\\alpha.dds");
  ASSERT_NE(sprite, nullptr);
  sprite->GetMaterial()->GetRenderState()->SetLinearFiltering(false);
  sprite->SetPosition(Vector3(40, 40, 0));
  Frame(0xFF000000, sprite);
  // White over black gives the alpha itself: 9 becomes about 9 and 128 about 128, with two steps
  // of room for rounding. Alpha 8 would give 8 if it were blended, so 0 shows that the texel was
  // rejected.
  const struct {
    int low, high;
  } expected[] = {{0, 0}, {0, 0}, {7, 11}, {126, 130}, {255, 255}};  // blended by alpha above the test
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(testing::Message() << "alpha " << alphas[i]);
    uint32_t pixel = m_scene.At(40 + i, 40);
    EXPECT_GE(Green(pixel), expected[i].low) << Hex(pixel);
    EXPECT_LE(Green(pixel), expected[i].high) << Hex(pixel);
  }
  m_scene.renderer->SetMaterial(nullptr);
  sprite->Release();
}

TEST_F(SpriteGLTest, TheColourKeyMakesOpaqueBlackTransparent) {
  const uint32_t texels[] = {0xFF000000, 0xFF00FF00, 0xFF010000, 0xFF000000};
  WriteDds(m_scene.Path("Textures/keyed.dds"), 4, 1, std::vector<uint32_t>(texels, texels + 4));
  // The argument 1 switches the key on; the texels it removes are the black ones, not ones of
  // value 1.
  ISprite* keyed = Sprite("Textures\\keyed.dds", 1);
  ASSERT_NE(keyed, nullptr);
  keyed->GetMaterial()->GetRenderState()->SetLinearFiltering(false);
  keyed->SetPosition(Vector3(60, 30, 0));
  Frame(0xFF2040C0, keyed);
  EXPECT_EQ(Hex(m_scene.At(60, 30)), Hex(0xFF2040C0));
  EXPECT_EQ(Hex(m_scene.At(61, 30) | 0xFF000000u), Hex(0xFF00FF00));
  EXPECT_EQ(Hex(m_scene.At(62, 30) | 0xFF000000u), Hex(0xFF010000));  // near black stays
  EXPECT_EQ(Hex(m_scene.At(63, 30)), Hex(0xFF2040C0));
  m_scene.renderer->SetMaterial(nullptr);
  keyed->Release();
}

TEST_F(SpriteGLTest, ARotatedSpriteTurnsClockwiseOnTheScreen) {
  // A 40 x 10 bar, turned a quarter about its left end, hangs down from the origin point.
  WriteDds(m_scene.Path("Textures/bar.dds"), 4, 1, std::vector<uint32_t>(4, 0xFFFFFFFF));
  ISprite* bar = Sprite("Textures\\bar.dds");
  ASSERT_NE(bar, nullptr);
  bar->SetSize(40, 10);
  bar->SetPosition(Vector3(100, 50, 0));
  // The turn takes an offset (x, y) to (-y, x). The far corner (40, 10) moves to (-10, 40), which
  // is (90, 90) on the screen, so the bar's thickness lies to the left of x = 100.
  bar->SetRotation(0, 0, HalfPi);
  Frame(0xFF000000, bar);
  // Covered: x from 90 to 100, y from 50 to 90.
  EXPECT_EQ(Green(m_scene.At(95, 70)), 255);
  // Two pixels before the lower end, which shows that the bar keeps its full length.
  EXPECT_EQ(Green(m_scene.At(95, 88)), 255);
  EXPECT_EQ(Green(m_scene.At(120, 55)), 0);  // where the unturned bar would be
  EXPECT_EQ(Green(m_scene.At(103, 70)), 0);
  m_scene.renderer->SetMaterial(nullptr);
  bar->Release();
}

}  // namespace
