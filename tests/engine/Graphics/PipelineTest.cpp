/*
 * Checks the exact device calls that the default pipeline makes for a material, and the rules the
 * material itself keeps. Each test builds a PipelineFixture, which starts a renderer, makes two
 * textures and a material, and then clears the journal, so that what is recorded afterwards
 * belongs to the test. The pipeline tests fill in the material, call ApplyPass or ApplyMaterial,
 * and compare the journal with the expected lines, order included. The material tests look at
 * default values, texture reference counts and the copied render state.
 */
#include <gtest/gtest.h>

#include "Graphics/D3DDefaultPipeline.h"
#include "Graphics/TextureCache.h"
#include "support/ObjectsTestSupport.h"
#include "support/RendererTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// A renderer with two small texture files in its working folder.
class PipelineFixture : public StartedRenderer {
 public:
  // The order of creation matters: the expected lines name the first texture, a, as tex1 and the
  // second, b, as tex2. The journal is cleared last, so that none of this setup shows up in a
  // test.
  explicit PipelineFixture(const D3D8RecordingConfig& config = D3D8RecordingConfig()) : StartedRenderer(config) {
    WriteBmp(Path("a.bmp"), 2, 2, {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF});
    WriteBmp(Path("b.bmp"), 1, 1, {0xFF808080});
    EXPECT_TRUE(renderer->CreateTexture("a.bmp", 0, &a));
    EXPECT_TRUE(renderer->CreateTexture("b.bmp", 0, &b));
    EXPECT_TRUE(renderer->CreateMaterial(&material, nullptr));
    D3D8ClearJournal();
  }
  // This body runs before the base class destructor, so the material and textures are given back
  // while the started renderer still exists. A test that makes further materials has to release
  // them itself.
  ~PipelineFixture() {
    material->Release();
    a->Release();
    b->Release();
    ReleaseAllTextures();
  }
  // The tests use the returned pointer without releasing it.
  IPipeline* Pipeline() {
    IPipeline* pipeline = nullptr;
    renderer->GetPipeline(&pipeline);
    return pipeline;
  }
  // Reads the current colours first and changes only four fields, so ambient, emissive and
  // specular keep the values the material already had.
  void SetColors(Color diffuse, bool fromFactor, float power = 0.0f, float second = 0.0f) {
    MaterialColors colors;
    material->GetColors(&colors);
    colors.diffuse = diffuse;
    colors.colourFromFactor = fromFactor;
    colors.power = power;
    colors.secondStageFactor = second;
    material->SetColors(colors);
  }

  ITexture* a = nullptr;
  ITexture* b = nullptr;
  IMaterial* material = nullptr;
};

// Without a texture the stage zero arguments are the same for both colour sources. Only the
// operations differ: MODULATE combines the two arguments, while SELECTARG2 takes the factor alone.
const Lines kUntexturedArgs = {
    "SetTextureStageState(0, COLORARG1, DIFFUSE)", "SetTextureStageState(0, COLORARG2, TFACTOR)",
    "SetTextureStageState(0, ALPHAARG1, DIFFUSE)", "SetTextureStageState(0, ALPHAARG2, TFACTOR)"};

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One row of the table: how the material and adapter are set up, and the full journal that pass
// zero must then produce.
struct PassCase {
  const char* name;
  bool textured;
  bool fromFactor;
  bool quirk;
  float power;
  Lines lines;
};

// The diffuse colour 0xFF112233 goes out as the texture factor in each case except textured with
// vertex colour, which has no use for it. Specular is switched by the power when there is a
// texture: 8 gives SPECULARENABLE 1 and 0 gives 0. Untextured, even a power of 5 sends no specular
// state. The adapter quirk turns ALPHAOP to DISABLE only for textured with factor colour; the
// specular case has the quirk on as well and keeps MODULATE.
TEST(PipelineTest, PassZeroSetsStageZeroByTextureAndColourSource) {
  const PassCase cases[] = {
      {"untextured, vertex colour", false, false, false, 0.0f,
       Concat({{"SetTexture(0, null)", "SetRenderState(TEXTUREFACTOR, 0xFF112233)",
                "SetTextureStageState(0, COLOROP, MODULATE)", "SetRenderState(AMBIENTMATERIALSOURCE, COLOR1)",
                "SetTextureStageState(0, ALPHAOP, MODULATE)"},
               kUntexturedArgs,
               {"SetTexture(1, null)"}})},
      {"untextured, factor colour (specular untouched)", false, true, false, 5.0f,
       Concat({{"SetTexture(0, null)", "SetRenderState(TEXTUREFACTOR, 0xFF112233)",
                "SetTextureStageState(0, COLOROP, SELECTARG2)", "SetRenderState(AMBIENTMATERIALSOURCE, MATERIAL)",
                "SetTextureStageState(0, ALPHAOP, SELECTARG2)"},
               kUntexturedArgs,
               {"SetTexture(1, null)"}})},
      {"textured, vertex colour", true, false, false, 0.0f,
       {"SetTexture(0, tex1)", "SetRenderState(AMBIENTMATERIALSOURCE, COLOR1)",
        "SetTextureStageState(0, COLOROP, MODULATE)", "SetTextureStageState(0, COLORARG1, TEXTURE)",
        "SetTextureStageState(0, COLORARG2, DIFFUSE)", "SetTextureStageState(0, ALPHAARG1, TEXTURE)",
        "SetTextureStageState(0, ALPHAARG2, DIFFUSE)", "SetTextureStageState(0, ALPHAOP, MODULATE)",
        "SetRenderState(SPECULARMATERIALSOURCE, MATERIAL)", "SetRenderState(SPECULARENABLE, 0)",
        "SetTexture(1, null)"}},
      {"textured, vertex colour, specular", true, false, true, 8.0f,
       {"SetTexture(0, tex1)", "SetRenderState(AMBIENTMATERIALSOURCE, COLOR1)",
        "SetTextureStageState(0, COLOROP, MODULATE)", "SetTextureStageState(0, COLORARG1, TEXTURE)",
        "SetTextureStageState(0, COLORARG2, DIFFUSE)", "SetTextureStageState(0, ALPHAARG1, TEXTURE)",
        "SetTextureStageState(0, ALPHAARG2, DIFFUSE)", "SetTextureStageState(0, ALPHAOP, MODULATE)",
        "SetRenderState(SPECULARMATERIALSOURCE, MATERIAL)", "SetRenderState(SPECULARENABLE, 1)",
        "SetTexture(1, null)"}},
      {"textured, factor colour", true, true, false, 0.0f,
       {"SetTexture(0, tex1)", "SetRenderState(AMBIENTMATERIALSOURCE, MATERIAL)",
        "SetRenderState(TEXTUREFACTOR, 0xFF112233)", "SetTextureStageState(0, COLOROP, MODULATE)",
        "SetTextureStageState(0, COLORARG1, TEXTURE)", "SetTextureStageState(0, COLORARG2, TFACTOR)",
        "SetTextureStageState(0, ALPHAARG1, TEXTURE)", "SetTextureStageState(0, ALPHAARG2, TFACTOR)",
        "SetTextureStageState(0, ALPHAOP, MODULATE)", "SetRenderState(SPECULARMATERIALSOURCE, MATERIAL)",
        "SetRenderState(SPECULARENABLE, 0)", "SetTexture(1, null)"}},
      {"textured, factor colour, adapter quirk", true, true, true, 0.0f,
       {"SetTexture(0, tex1)", "SetRenderState(AMBIENTMATERIALSOURCE, MATERIAL)",
        "SetRenderState(TEXTUREFACTOR, 0xFF112233)", "SetTextureStageState(0, COLOROP, MODULATE)",
        "SetTextureStageState(0, COLORARG1, TEXTURE)", "SetTextureStageState(0, COLORARG2, TFACTOR)",
        "SetTextureStageState(0, ALPHAARG1, TEXTURE)", "SetTextureStageState(0, ALPHAARG2, TFACTOR)",
        "SetTextureStageState(0, ALPHAOP, DISABLE)", "SetRenderState(SPECULARMATERIALSOURCE, MATERIAL)",
        "SetRenderState(SPECULARENABLE, 0)", "SetTexture(1, null)"}},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    D3D8RecordingConfig config;
    if (c.quirk) {  // the quirk comes from the adapter list at creation
      config.adapter.vendorId = 0x1002;
      config.adapter.deviceId = 0x5159;
    }
    // A new fixture for each case, since the adapter is fixed once the renderer is created and the
    // material must start from its defaults.
    PipelineFixture fixture(config);
    fixture.SetColors(0xFF112233, c.fromFactor, c.power);
    if (c.textured) fixture.material->SetTexture(0, fixture.a);
    EXPECT_TRUE(fixture.Pipeline()->ApplyPass(0, fixture.material));
    // The whole journal is compared, so an extra, missing or reordered call fails the case.
    EXPECT_EQ(D3D8Journal(), c.lines);
  }
}

TEST(PipelineTest, StageOneTakesAGreyFactorThatReplacesTheFirst) {
  const std::pair<float, const char*> cases[] = {
      {0.5f, "0x7F7F7F7F"}, {1.0f, "0xFFFFFFFF"}, {0.0f, "0x00000000"}, {0.25f, "0x3F3F3F3F"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    PipelineFixture fixture;
    fixture.SetColors(0xFF112233, false, 0.0f, c.first);
    fixture.material->SetTexture(1, fixture.b);
    EXPECT_TRUE(fixture.Pipeline()->ApplyPass(0, fixture.material));
    const Lines journal = D3D8Journal();
    // Nine lines belong to untextured stage zero, whose usual closing SetTexture(1, null) is
    // absent because stage one has a texture. The other eight set up stage one.
    ASSERT_EQ(journal.size(), 9u + 8u);
    EXPECT_EQ(Lines(journal.begin() + 9, journal.end()),
              (Lines{std::string("SetRenderState(TEXTUREFACTOR, ") + c.second + ")", "SetTexture(1, tex2)",
                     "SetTextureStageState(1, COLOROP, MODULATE)", "SetTextureStageState(1, COLORARG1, CURRENT)",
                     "SetTextureStageState(1, COLORARG2, TEXTURE)", "SetTextureStageState(1, ALPHAARG1, TFACTOR)",
                     "SetTextureStageState(1, ALPHAARG2, TFACTOR)", "SetTextureStageState(1, ALPHAOP, DISABLE)"}));
  }
}

// Passes other than zero succeed without sending anything. The empty journal also shows that
// putting textures on a material does not reach the device; that waits for pass zero. Textures in
// stages 2 to 5 are stored but not sent, and the empty stage one is sent as null.
TEST(PipelineTest, OtherPassesAndHigherStagesSendNothing) {
  PipelineFixture fixture;
  fixture.material->SetTexture(0, fixture.a);
  for (uint32_t stage = 2; stage < 6; ++stage) fixture.material->SetTexture(stage, fixture.b);
  EXPECT_TRUE(fixture.Pipeline()->ApplyPass(1, fixture.material));
  EXPECT_TRUE(fixture.Pipeline()->ApplyPass(7, fixture.material));
  EXPECT_TRUE(D3D8Journal().empty());
  EXPECT_TRUE(fixture.Pipeline()->ApplyPass(0, fixture.material));
  EXPECT_TRUE(D3D8JournalMatching("SetTexture(2").empty());
  EXPECT_EQ(D3D8JournalMatching("SetTexture("), (Lines{"SetTexture(0, tex1)", "SetTexture(1, null)"}));
}

// Colours are written as alpha, red, green, blue but recorded with alpha last, so 0x01020304
// appears as (2 3 4 1). The channels keep the range 0 to 255 and are not divided down to 0 to 1.
TEST(PipelineTest, MaterialColoursAreSentOnTheByteScale) {
  PipelineFixture fixture;
  MaterialColors colors;
  colors.diffuse = 0xFF808080;
  colors.ambient = 0x80FF0001;
  colors.emissive = 0x00000010;
  colors.specular = 0x01020304;
  colors.power = 12.5f;
  fixture.material->SetColors(colors);
  EXPECT_TRUE(fixture.Pipeline()->ApplyMaterial(fixture.material));
  EXPECT_EQ(D3D8Journal(), Lines{"SetMaterial(diffuse(128 128 128 255) ambient(255 0 1 128) specular(2 3 4 1) "
                                 "emissive(0 0 16 0) power 12.5)"});
  // Reads the floats back from the device, so the scale is checked apart from the way the journal
  // prints it.
  D3DMATERIAL8 sent;
  fixture.Device()->GetMaterial(&sent);
  EXPECT_EQ(sent.Diffuse.r, 128.0f);
  EXPECT_EQ(sent.Diffuse.a, 255.0f);
}

TEST(PipelineTest, TheDefaultPipelineAnswersItsFixedValues) {
  PipelineFixture fixture;
  IPipeline* pipeline = fixture.Pipeline();
  EXPECT_EQ(pipeline->GetType(), 2u);
  EXPECT_FALSE(pipeline->ReservedA(1, 2));
  EXPECT_FALSE(pipeline->Load("anything"));
  // One pass agrees with ApplyPass, which sends state for pass zero only.
  EXPECT_EQ(pipeline->GetPassCount(fixture.material), 1u);
}

TEST(MaterialTest, NewMaterialsHoldTheDefaults) {
  PipelineFixture fixture;
  EXPECT_EQ(fixture.material->GetRefCount(), 1);
  MaterialColors colors;
  // Values that differ from the defaults, so a GetColors that wrote nothing would be noticed.
  colors.diffuse = 0;
  colors.power = 3.0f;
  fixture.material->GetColors(&colors);
  EXPECT_EQ(colors.diffuse, Color(0xFFFFFFFF));
  EXPECT_EQ(colors.ambient, Color(0xFFFFFFFF));
  EXPECT_EQ(colors.emissive, Color(0));
  EXPECT_EQ(colors.specular, Color(0));
  EXPECT_EQ(colors.power, 0.0f);
  EXPECT_FALSE(colors.colourFromFactor);
  EXPECT_EQ(colors.secondStageFactor, 0.0f);
  EXPECT_EQ(fixture.material->GetRenderState()->GetStateWord(), 0u);
  IPipeline* owner = nullptr;
  EXPECT_TRUE(fixture.material->GetPipeline(&owner));
  // The fixture passed null as the second argument of CreateMaterial, and the material still
  // belongs to the renderer's own pipeline.
  EXPECT_EQ(owner, fixture.Pipeline());
  for (uint32_t stage = 0; stage < 6; ++stage) EXPECT_EQ(fixture.material->GetTexture(stage), nullptr);
}

TEST(MaterialTest, TextureStagesHoldOneReferenceEach) {
  PipelineFixture fixture;
  // Counts are compared with this starting value, because the test's own pointer need not be the
  // only reference.
  const int32_t base = fixture.a->GetRefCount();
  EXPECT_TRUE(fixture.material->SetTexture(0, fixture.a));
  EXPECT_EQ(fixture.a->GetRefCount(), base + 1);
  // Setting the texture that is already there must leave the count unchanged, neither adding a
  // reference nor losing one.
  EXPECT_TRUE(fixture.material->SetTexture(0, fixture.a));  // the same texture again
  EXPECT_EQ(fixture.a->GetRefCount(), base + 1);
  EXPECT_TRUE(fixture.material->SetTexture(3, fixture.a));
  EXPECT_EQ(fixture.a->GetRefCount(), base + 2);
  // Replacing a texture gives back the reference of that stage only; stage 3 still holds its own.
  EXPECT_TRUE(fixture.material->SetTexture(0, fixture.b));
  EXPECT_EQ(fixture.a->GetRefCount(), base + 1);
  EXPECT_EQ(fixture.material->GetTexture(0), fixture.b);
  EXPECT_TRUE(fixture.material->SetTexture(3, nullptr));
  EXPECT_EQ(fixture.a->GetRefCount(), base);
  // Valid stages are 0 to 5. Stage 6 is refused, takes no reference and reads back as null.
  EXPECT_FALSE(fixture.material->SetTexture(6, fixture.a));
  EXPECT_EQ(fixture.material->GetTexture(6), nullptr);
  EXPECT_EQ(fixture.a->GetRefCount(), base);

  // The last release of the material gives its textures back.
  const int32_t bBase = fixture.b->GetRefCount();
  IMaterial* other = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateMaterial(&other, nullptr));
  other->SetTexture(5, fixture.b);
  EXPECT_EQ(fixture.b->GetRefCount(), bBase + 1);
  other->AddRef();
  // Release returns the references that remain. The texture stays held at 1 and is given back only
  // when the count reaches 0.
  EXPECT_EQ(other->Release(), 1);
  EXPECT_EQ(fixture.b->GetRefCount(), bBase + 1);
  EXPECT_EQ(other->Release(), 0);
  EXPECT_EQ(fixture.b->GetRefCount(), bBase);
}

TEST(MaterialTest, RenderStateIsCopiedInAndEditableInPlace) {
  PipelineFixture fixture;
  RenderState state;
  state.SetBlendMode(2);
  state.SetDoubleSided(true);
  EXPECT_TRUE(fixture.material->SetRenderState(state));
  EXPECT_EQ(fixture.material->GetRenderState()->GetStateWord(), state.GetStateWord());
  state.SetBlendMode(0);  // the material keeps its own copy
  EXPECT_EQ(fixture.material->GetRenderState()->GetBlendMode(), 2u);
  // The argument here is the material's own state, so copying it onto itself must leave it intact.
  EXPECT_TRUE(fixture.material->SetRenderState(*fixture.material->GetRenderState()));
  EXPECT_EQ(fixture.material->GetRenderState()->GetBlendMode(), 2u);
  // The pointer leads to the state inside the material, so an edit through it shows up at the next
  // read without another SetRenderState.
  fixture.material->GetRenderState()->SetLightingMode(3);
  EXPECT_EQ(fixture.material->GetRenderState()->GetLightingMode(), 3u);
}

}  // namespace
