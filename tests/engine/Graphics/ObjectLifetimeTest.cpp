/*
 * Makes one object of several kinds through a renderer on the recording device, destroys the
 * renderer, and only then gives the objects back. The texture and the light are also used in
 * between, to show that they still work without it. A count of live device objects, taken before
 * the fixture exists and again after it has gone, shows whether anything was left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Graphics/IAnim2D.h"
#include "Graphics/ICamera.h"
#include "Graphics/IIndexBuffer.h"
#include "Graphics/ILight.h"
#include "Graphics/ISprite.h"
#include "Graphics/ITexture.h"
#include "Graphics/IVertexBuffer.h"
#include "Graphics/TextureCache.h"
#include "support/ObjectsTestSupport.h"
#include "support/RendererTestSupport.h"

namespace {

// Every object made through the renderer may be given back after the renderer is gone.
TEST(ObjectLifetimeTest, ObjectsReleasedAfterTheRendererIsDestroyedAreSafe) {
  int before = D3D8LiveObjectCount();
  {
    RendererFixture fixture;
    ASSERT_TRUE(fixture.Init());
    std::filesystem::create_directories(fixture.Path("Textures"));
    // The 8 by 8 size is what the texture must still report once the renderer is gone.
    WriteBmp(fixture.Path("Textures/a.bmp"), 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    IGraphicsRenderer* renderer = fixture.renderer;

    ITexture* texture = nullptr;
    ASSERT_TRUE(renderer->CreateTexture("Textures\\a.bmp", 0, &texture));
    ISprite* sprite = nullptr;
    ASSERT_TRUE(renderer->CreateSpriteFromFile("Textures\\a.bmp", &sprite, 0, Color()));
    IAnim2D* anim = nullptr;
    ASSERT_TRUE(renderer->CreateAnim2D(&anim));
    anim->AddFrame(sprite);
    IVertexBuffer* vertices = nullptr;
    ASSERT_TRUE(renderer->CreateVertexBuffer(0x1009, 3, nullptr, &vertices));
    IIndexBuffer* indices = nullptr;
    ASSERT_TRUE(renderer->CreateIndexBuffer(3, nullptr, &indices));
    ICamera* camera = nullptr;
    ASSERT_TRUE(renderer->CreateCamera(&camera));
    ILightDirectional* light = nullptr;
    ASSERT_TRUE(renderer->CreateDirectionalLight(&light));
    renderer->AddLight(light);
    ASSERT_NE(vertices->Lock(), nullptr);  // still locked when it goes

    renderer->ReleaseAllTextures();
    renderer->SetMaterial(nullptr);
    DestroyRenderer();

    // Emptied after the renderer has gone, so the journal compared below holds only what the
    // deleted light sends.
    D3D8ClearJournal();
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(texture->GetSize(&width, &height));
    EXPECT_EQ(width, 8u);
    // The light switches its slot off on the device it still holds.
    delete light;
    EXPECT_EQ(D3D8Journal(), std::vector<std::string>{"LightEnable(0, 0)"});
    delete camera;
    vertices->Release();
    indices->Release();
    // The sprite is released before the animation that took it as a frame, so the animation is the
    // later of the two to go.
    sprite->Release();
    anim->Release();
    texture->Release();
  }
  // Compared outside the inner block, because the fixture's destructor must have run first.
  EXPECT_EQ(D3D8LiveObjectCount(), before);
}

}  // namespace
