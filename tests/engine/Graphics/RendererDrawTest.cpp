/*
 * Tests the renderer's draw calls and its factory methods on a recording device. A draw applies
 * render state, binds buffers and then draws once for each pass of the current pipeline; the
 * journal shows the order and where a failure stops it. The factory tests follow reference counts
 * and the number of live device objects: a successful call hands out one reference, while a failed
 * one leaves the out pointer null and no object behind. Injected faults make single device calls
 * fail.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Graphics/D3DDefaultPipeline.h"
#include "Graphics/IAnim2D.h"
#include "Graphics/ICamera.h"
#include "Graphics/IIndexBuffer.h"
#include "Graphics/ILight.h"
#include "Graphics/ISprite.h"
#include "Graphics/IVertexBuffer.h"
#include "Graphics/TextureCache.h"
#include "core/CError.h"
#include "support/ObjectsTestSupport.h"
#include "support/RendererTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// A started renderer with seven vertices and seven indices, a number that does not divide by
// three. The journal is cleared so that it starts with the draw.
struct DrawFixture : StartedRenderer {
  DrawFixture() {
    EXPECT_TRUE(renderer->CreateVertexBuffer(0x1009, 7, nullptr, &vertices));
    const uint16_t indices[7] = {0, 1, 2, 2, 1, 3, 4};
    EXPECT_TRUE(renderer->CreateIndexBuffer(7, indices, &index7));
    D3D8ClearJournal();
  }
  ~DrawFixture() {
    // Runs before the base class destructor, so the buffers go while the renderer still exists.
    vertices->Release();
    index7->Release();
  }
  // Position of the first journal line starting with prefix, or -1.
  static long Find(const Lines& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return long(i);
    return -1;
  }
  IVertexBuffer* vertices = nullptr;
  IIndexBuffer* index7 = nullptr;
};

// A pipeline of two passes that can refuse the second, for the draw loops.
class TwoPassPipeline : public IPipeline {
 public:
  // The inner pipeline is not owned; it only serves to create real materials.
  explicit TwoPassPipeline(IPipeline* inner) : m_inner(inner) {}
  uint32_t GetType() override { return 9; }
  bool ReservedA(uint32_t, uint32_t) override { return false; }
  bool Load(std::string) override { return false; }
  bool CreateMaterial(IMaterial** out) override {
    ++created;
    return m_inner->CreateMaterial(out);
  }
  uint32_t GetPassCount(IMaterial*) override { return 2; }
  // The pass is recorded before it can be refused, and nothing is sent to the device, so draws in
  // the journal come from the renderer's loop alone.
  bool ApplyPass(uint32_t pass, IMaterial*) override {
    passes.push_back(pass);
    return !(refuseSecond && pass == 1);
  }
  bool ApplyMaterial(IMaterial*) override {
    ++materials;
    return true;
  }

  bool refuseSecond = false;
  int created = 0;
  int materials = 0;
  std::vector<uint32_t> passes;

 private:
  IPipeline* m_inner;
};

TEST(RendererDrawTest, IndexedDrawOfSevenIndicesDrawsTwoTriangles) {
  DrawFixture fixture;
  EXPECT_TRUE(fixture.renderer->DrawIndexed(fixture.vertices, fixture.index7));
  const Lines journal = D3D8Journal();
  ASSERT_FALSE(journal.empty());
  // The arguments are lowest index 0, seven vertices, first index 0 and two triangles. 7 / 3
  // rounds down, so the seventh index is not drawn.
  EXPECT_EQ(journal.back(), "DrawIndexedPrimitive(TRIANGLELIST, 0, 7, 0, 2)");
  // Render state first, then format and stream, indices, the material, the pass, the draw.
  const long blend = DrawFixture::Find(journal, "SetRenderState(SRCBLEND");
  const long shader = DrawFixture::Find(journal, "SetVertexShader(XYZ|DIFFUSE|TEX1)");
  const long stream = DrawFixture::Find(journal, "SetStreamSource(0, vb1, 24)");
  const long indices = DrawFixture::Find(journal, "SetIndices(ib1, 0)");
  const long material = DrawFixture::Find(journal, "SetMaterial(");
  // The default material has no texture, so applying the pass shows up as a null texture on stage
  // 0.
  const long pass = DrawFixture::Find(journal, "SetTexture(0, null)");
  ASSERT_NE(blend, -1);
  EXPECT_LT(blend, shader);
  EXPECT_LT(shader, stream);
  EXPECT_LT(stream, indices);
  EXPECT_LT(indices, material);
  EXPECT_LT(material, pass);
  // ZBIAS is the last render state sent, so the vertex format follows it directly.
  EXPECT_EQ(DrawFixture::Find(journal, "SetRenderState(ZBIAS, 0)") + 1, shader);
}

TEST(RendererDrawTest, UnindexedDrawsTakeAThirdOfTheVertices) {
  DrawFixture fixture;
  EXPECT_TRUE(fixture.renderer->DrawIndexed(fixture.vertices, nullptr));
  const Lines journal = D3D8Journal();
  // Seven vertices also give 7 / 3 = 2 triangles. No index buffer is bound, but the material is
  // still sent.
  EXPECT_EQ(journal.back(), "DrawPrimitive(TRIANGLELIST, 0, 2)");
  EXPECT_EQ(DrawFixture::Find(journal, "SetIndices("), -1);
  EXPECT_NE(DrawFixture::Find(journal, "SetMaterial("), -1);
}

TEST(RendererDrawTest, PrimitiveKindsMapAndTheMaterialIsNotSent) {
  // Kinds outside 0 to 3 fall back to a triangle list. The count is passed on as given, in
  // primitives and not in vertices.
  const std::pair<PrimitiveKind, const char*> cases[] = {{0, "TRIANGLELIST"},  {1, "TRIANGLEFAN"},
                                                         {2, "LINELIST"},      {3, "TRIANGLESTRIP"},
                                                         {4, "TRIANGLELIST"}, {77, "TRIANGLELIST"}};
  DrawFixture fixture;
  for (const auto& c : cases) {
    D3D8ClearJournal();
    EXPECT_TRUE(fixture.renderer->DrawPrimitive(fixture.vertices, 2, c.first));
    const Lines journal = D3D8Journal();
    EXPECT_EQ(journal.back(), std::string("DrawPrimitive(") + c.second + ", 0, 2)");
    EXPECT_EQ(DrawFixture::Find(journal, "SetMaterial("), -1);
  }
  // The stream is bound once for the same buffer.
  EXPECT_TRUE(D3D8JournalMatching("SetStreamSource(").empty());
}

TEST(RendererDrawTest, DrawsWithoutAVertexBufferTouchNothing) {
  DrawFixture fixture;
  // The check comes before any state is applied, so a refused draw leaves the device as it was.
  EXPECT_FALSE(fixture.renderer->DrawPrimitive(nullptr, 3, 0));
  EXPECT_FALSE(fixture.renderer->DrawIndexed(nullptr, fixture.index7));
  EXPECT_FALSE(fixture.renderer->DrawIndexed(nullptr, nullptr));
  EXPECT_TRUE(D3D8Journal().empty());
}

TEST(RendererDrawTest, AFailedDrawOrARefusedPassEndsTheDraw) {
  DrawFixture fixture;
  // A fault hits one call only: the same DrawPrimitive call succeeds again further down.
  D3D8InjectFault("DrawPrimitive(", D3DERR_INVALIDCALL);
  EXPECT_FALSE(fixture.renderer->DrawPrimitive(fixture.vertices, 1, 0));
  D3D8InjectFault("DrawIndexedPrimitive(", D3DERR_INVALIDCALL);
  EXPECT_FALSE(fixture.renderer->DrawIndexed(fixture.vertices, fixture.index7));

  IPipeline* standard = nullptr;
  fixture.renderer->GetPipeline(&standard);
  TwoPassPipeline pipeline(standard);
  EXPECT_TRUE(fixture.renderer->SetPipeline(&pipeline));
  D3D8ClearJournal();
  // Two passes mean the same geometry is drawn twice. DrawPrimitive does not apply the material,
  // so the materials counter stays at 0 here.
  EXPECT_TRUE(fixture.renderer->DrawPrimitive(fixture.vertices, 1, 0));
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive(").size(), 2u);
  EXPECT_EQ(pipeline.passes, (std::vector<uint32_t>{0, 1}));

  pipeline.refuseSecond = true;
  D3D8ClearJournal();
  // Pass 0 is already drawn when pass 1 is refused, so the result is false with one draw in the
  // journal. A caller cannot take false to mean that nothing was drawn.
  EXPECT_FALSE(fixture.renderer->DrawIndexed(fixture.vertices, fixture.index7));
  EXPECT_EQ(D3D8JournalMatching("DrawIndexedPrimitive(").size(), 1u);
  EXPECT_EQ(pipeline.materials, 1);
  // Null brings back the standard pipeline. This must happen here because the local pipeline is
  // destroyed before the fixture and its renderer.
  EXPECT_TRUE(fixture.renderer->SetPipeline(nullptr));
  IPipeline* current = nullptr;
  fixture.renderer->GetPipeline(&current);
  EXPECT_EQ(current, standard);
}

TEST(RendererDrawTest, MaterialsAlwaysComeFromTheCurrentPipeline) {
  StartedRenderer fixture;
  IPipeline* standard = nullptr;
  fixture.renderer->GetPipeline(&standard);
  TwoPassPipeline other(standard);
  fixture.renderer->SetPipeline(&other);
  IMaterial* material = nullptr;
  EXPECT_TRUE(fixture.renderer->CreateMaterial(&material, standard));  // the argument only counts when null
  // The count shows that the current pipeline made the material even though the standard one was
  // passed in.
  EXPECT_EQ(other.created, 1);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetRefCount(), 1);
  material->Release();
  fixture.renderer->SetPipeline(nullptr);
}

TEST(RendererDrawTest, SetMaterialNullRestoresTheDefault) {
  StartedRenderer fixture;
  IMaterial* material = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateMaterial(&material, nullptr));
  // The material is only remembered; a later DrawIndexed sends it to the device.
  EXPECT_TRUE(fixture.renderer->SetMaterial(material));
  EXPECT_EQ(fixture.renderer->GetMaterial(), material);
  EXPECT_TRUE(D3D8Journal().empty());  // nothing reaches the device here
  EXPECT_TRUE(fixture.renderer->SetMaterial(nullptr));
  EXPECT_EQ(fixture.renderer->GetMaterial(), fixture.renderer->GetDefaultMaterial());
  material->Release();
}

TEST(RendererDrawTest, WorldMatrixGoesToTheDevice) {
  StartedRenderer fixture;
  Matrix4 world;
  // Translation sits in the fourth row, as Direct3D's row vectors need. The other entries keep the
  // identity that a new Matrix4 starts with.
  world.m[3][0] = 1.0f;
  world.m[3][1] = 2.0f;
  world.m[3][2] = 3.0f;
  EXPECT_TRUE(fixture.renderer->SetWorldMatrix(world));
  EXPECT_EQ(D3D8Journal(), Lines{"SetTransform(WORLD, [1 0 0 0, 0 1 0 0, 0 0 1 0, 1 2 3 1])"});
}

TEST(RendererFactoryTest, MaterialFromFileHoldsTheOnlyTextureReference) {
  StartedRenderer fixture;
  WriteBmp(fixture.Path("wood.bmp"), 2, 2, {0xFF804020, 0xFF804020, 0xFF804020, 0xFF804020});
  IMaterial* material = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateMaterialFromFile("wood.bmp", &material));
  ITexture* texture = material->GetTexture(0);
  ASSERT_NE(texture, nullptr);
  // The material holds this one reference and GetTexture adds none, so the texture must not be
  // released here. Releasing the material gives it up.
  EXPECT_EQ(texture->GetRefCount(), 1);
  EXPECT_EQ(material->GetRenderState()->GetLightingMode(), 3u);
  EXPECT_EQ(material->GetRefCount(), 1);
  const Lines loads = D3D8JournalMatching("D3DXCreateTextureFromFileExA(");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_NE(loads[0].find("wood.bmp, DEFAULT, DEFAULT, 0, "), std::string::npos) << loads[0];  // full mip chain
  material->Release();
  ReleaseAllTextures();
}

TEST(RendererFactoryTest, AMissingTextureThrowsAndLeavesNothingBehind) {
  StartedRenderer fixture;
  const int live = D3D8LiveObjectCount();
  IMaterial* material = nullptr;
  // A missing file is reported by a thrown CError pointer, not by a false result, and whoever
  // catches it has to delete it.
  try {
    fixture.renderer->CreateMaterialFromFile("missing.bmp", &material);
    ADD_FAILURE() << "no error thrown";
  } catch (CError* error) {
    EXPECT_NE(error->Text().find("Texture Load Error: missing.bmp"), std::string::npos) << error->Text();
    delete error;
  }
  EXPECT_EQ(material, nullptr);
  ISprite* sprite = nullptr;
  try {
    fixture.renderer->CreateSpriteFromFile("missing.png", &sprite, 0, Color());
    ADD_FAILURE() << "no error thrown";
  } catch (CError* error) {
    delete error;
  }
  EXPECT_EQ(sprite, nullptr);
  // Anything created on the way to the failed load must have been released again.
  EXPECT_EQ(D3D8LiveObjectCount(), live);
}

TEST(RendererFactoryTest, SpritesTakeAMaterialReferenceOnlyOnSuccess) {
  StartedRenderer fixture;
  IMaterial* material = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateMaterial(&material, nullptr));
  ISprite* sprite = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateSprite(material, &sprite));
  // One reference is the caller's and one the sprite's. Releasing the sprite gives back its own.
  EXPECT_EQ(material->GetRefCount(), 2);
  EXPECT_EQ(sprite->GetRefCount(), 1);
  EXPECT_EQ(sprite->GetMaterial(), material);
  sprite->Release();
  EXPECT_EQ(material->GetRefCount(), 1);

  // The sprite's vertex buffer is refused: the caller's material keeps its count.
  D3D8InjectFault("CreateVertexBuffer(", D3DERR_OUTOFVIDEOMEMORY);
  ISprite* failed = nullptr;
  EXPECT_FALSE(fixture.renderer->CreateSprite(material, &failed));
  EXPECT_EQ(failed, nullptr);
  // A sprite that took its reference and then failed without returning it would leave 2 here, and
  // the material would never be freed.
  EXPECT_EQ(material->GetRefCount(), 1);
  EXPECT_FALSE(fixture.renderer->CreateSprite(nullptr, &failed));
  material->Release();
}

TEST(RendererFactoryTest, BuffersAndAnimationsComeWithOneReference) {
  StartedRenderer fixture;
  IVertexBuffer* vertices = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateVertexBuffer(0x1029, 6, nullptr, &vertices));
  EXPECT_EQ(vertices->GetRefCount(), 1);
  EXPECT_EQ(vertices->GetStride(), 28u);
  IIndexBuffer* indices = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateIndexBuffer(3, nullptr, &indices));
  EXPECT_EQ(indices->GetRefCount(), 1);
  IAnim2D* anim = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateAnim2D(&anim));
  EXPECT_EQ(anim->GetRefCount(), 1);
  const int live = D3D8LiveObjectCount();

  // Each fault waits for its own call, so both can be set up before the two creations.
  D3D8InjectFault("CreateVertexBuffer(", D3DERR_OUTOFVIDEOMEMORY);
  D3D8InjectFault("CreateIndexBuffer(", D3DERR_OUTOFVIDEOMEMORY);
  IVertexBuffer* noVertices = nullptr;
  IIndexBuffer* noIndices = nullptr;
  EXPECT_FALSE(fixture.renderer->CreateVertexBuffer(0x1029, 6, nullptr, &noVertices));
  EXPECT_FALSE(fixture.renderer->CreateIndexBuffer(3, nullptr, &noIndices));
  EXPECT_EQ(noVertices, nullptr);
  EXPECT_EQ(noIndices, nullptr);
  EXPECT_EQ(D3D8LiveObjectCount(), live);
  vertices->Release();
  indices->Release();
  anim->Release();
}

TEST(RendererFactoryTest, TheFirstCameraBecomesActiveOnTheBackBuffer) {
  StartedRenderer fixture(D3D8RecordingConfig(), WindowedSettings(640, 480));
  ICamera* first = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateCamera(&first));
  EXPECT_EQ(fixture.renderer->GetActiveCamera(), first);
  // The first camera covers the whole back buffer. It becomes active without a call to
  // SetActiveCamera.
  EXPECT_EQ(D3D8JournalMatching("SetViewport("), Lines{"SetViewport(0, 0, 640, 480, 0, 1)"});
  Viewport viewport;
  first->GetViewport(&viewport);
  EXPECT_EQ(viewport.width, 640);

  ICamera* second = nullptr;
  D3D8ClearJournal();
  // With a camera already active, creating another sends nothing and changes nothing on the
  // device.
  ASSERT_TRUE(fixture.renderer->CreateCamera(&second));
  EXPECT_EQ(fixture.renderer->GetActiveCamera(), first);
  EXPECT_TRUE(D3D8Journal().empty());

  EXPECT_TRUE(fixture.renderer->SetActiveCamera(second));
  EXPECT_EQ(fixture.renderer->GetActiveCamera(), second);
  EXPECT_FALSE(D3D8JournalMatching("SetTransform(VIEW").empty());
  D3D8ClearJournal();
  // Only the active camera passes its changes on to the device.
  first->SetPosition(Vector3(1, 2, 3));  // inactive now
  EXPECT_TRUE(D3D8Journal().empty());

  EXPECT_TRUE(fixture.renderer->DestroyCamera(second));
  // Destroying the active camera leaves none active; the renderer does not fall back to the first
  // one.
  EXPECT_EQ(fixture.renderer->GetActiveCamera(), nullptr);
  EXPECT_TRUE(fixture.renderer->DestroyCamera(first));
  EXPECT_TRUE(fixture.renderer->DestroyCamera(nullptr));
}

TEST(RendererFactoryTest, LightsAreAppliedWhenAddedAndKeptOnce) {
  StartedRenderer fixture;
  ILightAmbient* ambient = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateAmbientLight(&ambient));
  ambient->SetColor(0x00336699);
  EXPECT_TRUE(fixture.renderer->AddLight(ambient));
  // The alpha byte is forced to FF: 0x00336699 goes out as 0xFF336699. A single line also shows
  // that SetColor sent nothing before the light was added.
  EXPECT_EQ(D3D8Journal(), Lines{"SetRenderState(AMBIENT, 0xFF336699)"});
  // Adding a light twice succeeds but does not list it again.
  EXPECT_TRUE(fixture.renderer->AddLight(ambient));
  EXPECT_EQ(fixture.Instance()->GetLightCount(), 1u);

  ILightPoint* point = nullptr;
  ILightSpot* spot = nullptr;
  ASSERT_TRUE(fixture.renderer->CreatePointLight(&point));
  ASSERT_TRUE(fixture.renderer->CreateSpotLight(&spot));
  fixture.renderer->AddLight(point);
  fixture.renderer->AddLight(spot);
  EXPECT_EQ(fixture.Instance()->GetLightCount(), 3u);
  // The ambient light is a render state and takes no light index, so the point light gets 0 and
  // the spot light 1.
  EXPECT_EQ(D3D8JournalMatching("LightEnable("), (Lines{"LightEnable(0, 1)", "LightEnable(1, 1)"}));

  D3D8ClearJournal();
  EXPECT_TRUE(fixture.renderer->RemoveLight(point));
  EXPECT_TRUE(D3D8Journal().empty());  // it stays on the device until destroyed
  EXPECT_EQ(fixture.Instance()->GetLightCount(), 2u);
  EXPECT_TRUE(fixture.renderer->DestroyLight(spot));
  EXPECT_EQ(fixture.Instance()->GetLightCount(), 1u);
  // Destroying a light switches off its own index, 1 for the spot light, and also takes it off the
  // renderer's list.
  EXPECT_EQ(D3D8Journal(), Lines{"LightEnable(1, 0)"});
  EXPECT_FALSE(fixture.renderer->AddLight(nullptr));
  EXPECT_TRUE(fixture.renderer->DestroyLight(nullptr));
  // The point light was already removed from the list, and destroying it afterwards still works.
  fixture.renderer->DestroyLight(point);
  fixture.renderer->DestroyLight(ambient);
  EXPECT_EQ(fixture.Instance()->GetLightCount(), 0u);
}

TEST(RendererFactoryTest, AFontThatCannotLoadIsNotHandedOut) {
  StartedRenderer fixture;
  const int live = D3D8LiveObjectCount();
  IV9Font* font = nullptr;
  // The size is a fraction of the screen height, here 20 pixels of 600. A failed load must free
  // the half-made font and leave the pointer null.
  EXPECT_FALSE(fixture.renderer->CreateFont("Nowhere", &font, 20.0f / 600.0f, 0));
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(D3D8LiveObjectCount(), live);
}

TEST(RendererFactoryTest, ShutdownEmptiesTheTextureCacheAndReportsFalse) {
  StartedRenderer fixture;
  WriteBmp(fixture.Path("a.bmp"), 1, 1, {0xFFFFFFFF});
  ITexture* texture = nullptr;
  ASSERT_TRUE(fixture.renderer->LoadTexture("a.bmp", &texture, true, Color()));
  EXPECT_EQ(TextureCache::Instance().GetCount(), 1u);
  // Shutdown returns false here although it does its work: the cache is empty afterwards.
  EXPECT_FALSE(fixture.renderer->Shutdown());
  EXPECT_EQ(TextureCache::Instance().GetCount(), 0u);
  uint32_t w = 0, h = 0;
  EXPECT_TRUE(texture->GetSize(&w, &h));  // still usable with its own reference
  texture->Release();
  // Releasing an already empty cache still succeeds.
  EXPECT_TRUE(fixture.renderer->ReleaseAllTextures());
}

}  // namespace
