// Pixel checks of the OpenGL backend's mapping of Direct3D 8 (run under Xvfb with llvmpipe).
#include <cmath>

#include "GLFixture.h"
#include "support/PngWriter.h"
#include "support/TestSupport.h"

namespace gltest {

// Draws small scenes with the OpenGL backend and compares single pixels with colours worked out by
// hand from Direct3D's rules. Each test gets a new device, so it sets just the states that differ
// from Direct3D's defaults and relies on the rest, such as lighting being on and counter-clockwise
// faces being culled. Textures take the way of real files: TextureFromPixels writes its 0xAARRGGBB
// values to a PNG and loads that through D3DX, and the test releases the result. Letterboxing,
// full screen and multisampling need other windows or back buffers and are tested at the end.
IDirect3DTexture8* GLDevice::TextureFromPixels(const char* name, int w, int h, const std::vector<uint32_t>& argb) {
  // One folder shared by all calls in the process; a name used twice overwrites the earlier file.
  static testsupport::TempDir dir;
  std::vector<unsigned char> rgba;
  for (uint32_t p : argb) {
    // PNG wants the bytes red, green, blue, alpha: 0xFF336699 becomes 33 66 99 FF.
    rgba.push_back((p >> 16) & 0xFF);
    rgba.push_back((p >> 8) & 0xFF);
    rgba.push_back(p & 0xFF);
    rgba.push_back((p >> 24) & 0xFF);
  }
  std::string path = dir / name;
  EXPECT_TRUE(stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4));
  IDirect3DTexture8* texture = nullptr;
  EXPECT_EQ(D3DXCreateTextureFromFileExA(device_, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                         D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_DEFAULT, 0, nullptr, nullptr,
                                         &texture),
            D3D_OK);
  return texture;
}

namespace {

// Laid out as D3DFVF_XYZ | D3DFVF_NORMAL demands: position, then normal, without gaps.
struct LitVertex {
  float x, y, z, nx, ny, nz;
};
struct ColourVertex {
  float x, y, z;
  DWORD colour;
};

// A unit sphere around the origin as a triangle list, with two triangles for each cell of the
// grid: 32 slices by 16 stacks give 3072 vertices, or 1024 triangles. At the poles one triangle of
// each cell shrinks to nothing, which does no harm.
std::vector<LitVertex> Sphere(int slices, int stacks) {
  std::vector<LitVertex> out;
  // On a unit sphere the normal equals the position, so the same three numbers serve as both.
  // theta runs down from the +y pole, phi around the y axis.
  auto point = [](float theta, float phi) {
    float x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
    return LitVertex{x, y, z, x, y, z};
  };
  const float pi = 3.14159265f;
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      float t0 = pi * i / stacks, t1 = pi * (i + 1) / stacks;
      float p0 = 2 * pi * j / slices, p1 = 2 * pi * (j + 1) / slices;
      LitVertex a = point(t0, p0), b = point(t0, p1), c = point(t1, p0), d = point(t1, p1);
      out.insert(out.end(), {a, b, c, c, b, d});
    }
  }
  return out;
}

// The aspect ratio of 1 suits the square back buffer of GLDevice. What is drawn must lie between
// depth 1 and 100.
void Perspective(IDirect3DDevice8* device, float fovDegrees) {
  D3DXMATRIX proj;
  D3DXMatrixPerspectiveFovLH(&proj, fovDegrees * 3.14159265f / 180.0f, 1.0f, 1.0f, 100.0f);
  device->SetTransform(D3DTS_PROJECTION, &proj);
}

// The eye must not lie on the y axis: up would then run along the line of sight and leave the
// sideways axis undefined.
void LookAt(IDirect3DDevice8* device, float x, float y, float z) {
  D3DXMATRIX view;
  D3DXVECTOR3 eye(x, y, z), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  device->SetTransform(D3DTS_VIEW, &view);
}

// Lit, white, from a light in the +x half of the world.
void LightFromPlusX(IDirect3DDevice8* device) {
  D3DLIGHT8 light = {};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 1, 1, 1};
  // The direction is the way the light travels, so -x lights the surfaces that face +x.
  light.Direction = {-1, 0, 0};
  device->SetLight(0, &light);
  device->LightEnable(0, TRUE);
  // Ambient and emissive stay 0, so surfaces turned away from the light come out black.
  D3DMATERIAL8 material = {};
  material.Diffuse = {1, 1, 1, 1};
  device->SetMaterial(&material);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

TEST_F(GLDevice, ClearColourHonoursTheViewportAndIgnoresWriteMasks) {
  Clear(0xFF0000FF);
  // Covers columns 16 to 35 and rows 32 to 41. The points below sit on its first and last pixels
  // and just beyond them.
  D3DVIEWPORT8 vp = {16, 32, 20, 10, 0.0f, 1.0f};
  device_->SetViewport(&vp);
  // With these masks a draw would change neither colour nor depth; Clear has to do its work all
  // the same.
  device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF8000, 1.0f, 0), D3D_OK);
  auto p = Pixels();
  EXPECT_EQ(At(p, 16, 32), 0xFF8000u);
  EXPECT_EQ(At(p, 35, 41), 0xFF8000u);
  EXPECT_EQ(At(p, 15, 32), 0x0000FFu);
  EXPECT_EQ(At(p, 36, 41), 0x0000FFu);
  EXPECT_EQ(At(p, 16, 42), 0x0000FFu);
  EXPECT_EQ(At(p, 200, 200), 0x0000FFu);
}

TEST_F(GLDevice, LitSphereFacesItsLightWhateverTheView) {
  Perspective(device_, 45.0f);
  LightFromPlusX(device_);
  std::vector<LitVertex> sphere = Sphere(32, 16);
  struct View {
    float x, z;
    int litX, darkX;  // screen columns of the lit and dark sides
  };
  // Seen from z = -5 the world's +x is on the right, from z = 5 on the left, so the lit side must
  // change places. A light left in world space while the normals are turned into view space would
  // pass the first view and fail the second. The sphere's radius on screen is about 63 pixels, so
  // columns 40 from the centre at 128 are well inside it.
  const View views[] = {{0, -5, 168, 88}, {0, 5, 88, 168}};
  for (const View& v : views) {
    Clear(0xFF000000);
    LookAt(device_, v.x, 0, v.z);
    ASSERT_EQ(Draw(D3DFVF_XYZ | D3DFVF_NORMAL, D3DPT_TRIANGLELIST, sphere, UINT(sphere.size() / 3)), D3D_OK);
    auto p = Pixels();
    Rgb lit = Split(At(p, v.litX, 128)), dark = Split(At(p, v.darkX, 128));
    EXPECT_GT(lit.r, 100) << "camera z " << v.z;
    EXPECT_LT(dark.r, 20) << "camera z " << v.z;
  }
}

TEST_F(GLDevice, MaterialChannelsOnThe255ScaleAreNotClamped) {
  Perspective(device_, 45.0f);
  LookAt(device_, 0, 0, -5);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFF010101);
  D3DMATERIAL8 material = {};
  // If the material were clamped to 1 first, the product would be 1/255 and the sphere almost
  // black. No light is enabled, so nothing but ambient adds to the result.
  material.Ambient = {255, 0, 0, 255};  // times an ambient of 1/255: full red
  device_->SetMaterial(&material);
  std::vector<LitVertex> sphere = Sphere(16, 8);
  Clear(0xFF000000);
  ASSERT_EQ(Draw(D3DFVF_XYZ | D3DFVF_NORMAL, D3DPT_TRIANGLELIST, sphere, UINT(sphere.size() / 3)), D3D_OK);
  ExpectNear(At(Pixels(), 128, 128), 255, 0, 0, 1, "ambient-lit centre");
}

TEST_F(GLDevice, TextureTimesVertexColour) {
  IDirect3DTexture8* texture = TextureFromPixels("grey.png", 2, 2, std::vector<uint32_t>(4, 0xFF808080));
  device_->SetTexture(0, texture);
  Clear(0xFF000000);
  ASSERT_EQ(Quad(10, 10, 50, 50, 0xFFFF8000), D3D_OK);
  // Stage 0 multiplies texture and vertex colour by default: red 255 * 128/255 = 128, green 128 *
  // 128/255 = 64, blue 0.
  ExpectNear(At(Pixels(), 30, 30), 128, 64, 0, 2, "grey texture times orange");
  // Unbound first, so that the device no longer refers to the texture when the test lets go of it.
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(GLDevice, AdditiveAndAlphaBlending) {
  // No texture is bound, so the alpha that the blend factors read is taken from the vertex colour.
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Clear(0xFF640000);  // red 100
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  ASSERT_EQ(Quad(0, 0, 20, 20, 0x8000C800), D3D_OK);  // green 200 at half alpha, added
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  ASSERT_EQ(Quad(40, 0, 60, 20, 0x8000C800), D3D_OK);  // blended over
  auto p = Pixels();
  // Alpha 0x80 is 128/255, about a half, so 200 of green becomes 100. With factor ONE the old red
  // of 100 stays whole; with INVSRCALPHA it is halved to 50.
  ExpectNear(At(p, 10, 10), 100, 100, 0, 2, "additive");
  ExpectNear(At(p, 50, 10), 50, 100, 0, 2, "alpha blend");
  ExpectNear(At(p, 100, 10), 100, 0, 0, 0, "untouched");
}

TEST_F(GLDevice, AlphaTestPassesOnlyAboveTheReference) {
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  // The comparison is strict, so the two quads use alpha 8 and 9, the values on either side of the
  // limit.
  device_->SetRenderState(D3DRS_ALPHAREF, 8);
  Clear(0xFF000000);
  ASSERT_EQ(Quad(0, 0, 10, 10, 0x08FFFFFF), D3D_OK);
  ASSERT_EQ(Quad(20, 0, 30, 10, 0x09FFFFFF), D3D_OK);
  auto p = Pixels();
  EXPECT_EQ(At(p, 5, 5), 0x000000u) << "alpha 8 is not above 8";
  EXPECT_EQ(At(p, 25, 5), 0xFFFFFFu) << "alpha 9 is";
}

TEST_F(GLDevice, PointFilteredSpriteIsTexelExact) {
  std::vector<uint32_t> texels(16);
  // Gives each cell its own colour, so a texel fetched from the wrong place can't match. Cell 5
  // has red 80, green 175 and blue 255, which is 0xFF50AFFF; the largest red is 240, so no channel
  // spills into the next.
  for (int i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (uint32_t(i * 16) << 16) | (uint32_t(255 - i * 16) << 8) | (i % 2 ? 0xFF : 0);
  IDirect3DTexture8* texture = TextureFromPixels("cells.png", 4, 4, texels);
  device_->SetTexture(0, texture);
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  Clear(0xFF000000);
  ASSERT_EQ(Quad(100, 50, 104, 54, 0xFFFFFFFF), D3D_OK);  // 1:1
  ASSERT_EQ(Quad(10, 10, 22, 22, 0xFFFFFFFF), D3D_OK);    // 3:1
  auto p = Pixels();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(At(p, 100 + x, 50 + y), texels[y * 4 + x] & 0xFFFFFF) << x << "," << y;
      // k walks the 3 x 3 block that one texel covers at the larger size: k % 3 is the column, k /
      // 3 the row.
      for (int k = 0; k < 9; ++k)
        EXPECT_EQ(At(p, 10 + 3 * x + k % 3, 10 + 3 * y + k / 3), texels[y * 4 + x] & 0xFFFFFF) << x << "," << y;
    }
  // The pixels just left and right of the small sprite. A half-pixel error in the placement would
  // colour one of them.
  EXPECT_EQ(At(p, 99, 50), 0u);
  EXPECT_EQ(At(p, 104, 53), 0u);
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(GLDevice, CounterClockwiseFacesAreCulledByDefault) {
  Clear(0xFF000000);
  // Clockwise on the screen (y grows downwards): the front face.
  std::vector<TLVertex> cw = {{10, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                              {60, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                              {10, 60, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
  // The same shape 100 pixels to the right with its last two corners swapped, which turns its
  // winding round.
  std::vector<TLVertex> ccw = {{110, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                               {110, 60, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                               {160, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
  ASSERT_EQ(Draw(kTLFormat, D3DPT_TRIANGLELIST, cw, 1), D3D_OK);
  ASSERT_EQ(Draw(kTLFormat, D3DPT_TRIANGLELIST, ccw, 1), D3D_OK);
  // Transformed: clip-space y up, so (-1,-1), (0,1), (1,-1) runs clockwise on the screen.
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  // No transforms have been set, so the identity defaults apply and these coordinates are clip
  // space already.
  std::vector<ColourVertex> world = {{-0.2f, -0.9f, 0.5f, 0xFFFFFFFF}, {0.0f, -0.5f, 0.5f, 0xFFFFFFFF},
                                     {0.2f, -0.9f, 0.5f, 0xFFFFFFFF}};
  ASSERT_EQ(Draw(D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPT_TRIANGLELIST, world, 1), D3D_OK);
  std::vector<ColourVertex> reversed = {world[0], world[2], world[1]};
  // Moves the reversed triangle to y = 0.3 to 0.7, clear of the first. Row 128 - 58 is y = 0.45,
  // inside it, and row 128 + 96 is y = -0.75, inside the first one.
  for (auto& v : reversed) v.y += 1.2f;
  ASSERT_EQ(Draw(D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPT_TRIANGLELIST, reversed, 1), D3D_OK);
  auto p = Pixels();
  EXPECT_EQ(At(p, 20, 20), 0xFFFFFFu) << "clockwise, pre-transformed";
  EXPECT_EQ(At(p, 120, 20), 0u) << "counter-clockwise, pre-transformed";
  EXPECT_EQ(At(p, 128, 128 + 96), 0xFFFFFFu) << "clockwise, transformed";
  EXPECT_EQ(At(p, 128, 128 - 58), 0u) << "counter-clockwise, transformed";

  // The results must swap. This also proves that the counter-clockwise triangle covers its test
  // point, which a black pixel alone could not show.
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  Clear(0xFF000000);
  ASSERT_EQ(Draw(kTLFormat, D3DPT_TRIANGLELIST, cw, 1), D3D_OK);
  ASSERT_EQ(Draw(kTLFormat, D3DPT_TRIANGLELIST, ccw, 1), D3D_OK);
  p = Pixels();
  EXPECT_EQ(At(p, 20, 20), 0u);
  EXPECT_EQ(At(p, 120, 20), 0xFFFFFFu);
}

TEST_F(GLDevice, LinearTableFogByEyeDepth) {
  Perspective(device_, 90.0f);
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  device_->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
  float start = 0.0f, end = 10.0f;
  DWORD s, e;
  // Fog distances are floats, but SetRenderState takes a DWORD, so the bits are copied over. A
  // plain conversion would turn 10.0 into the integer 10, whose bits are a tiny float.
  std::memcpy(&s, &start, 4);
  std::memcpy(&e, &end, 4);
  device_->SetRenderState(D3DRS_FOGSTART, s);
  device_->SetRenderState(D3DRS_FOGEND, e);
  Clear(0xFF000000);
  // The view transform is the identity, so z = 5 is the eye depth. With a 90 degree view the quad
  // reaches a fifth of the way from the centre to each edge and covers the pixel read below.
  std::vector<ColourVertex> near5 = {{-1, 1, 5, 0xFFFF0000}, {1, 1, 5, 0xFFFF0000}, {-1, -1, 5, 0xFFFF0000},
                                     {1, -1, 5, 0xFFFF0000}};
  ASSERT_EQ(Draw(D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPT_TRIANGLESTRIP, near5, 2), D3D_OK);
  // The factor is (10 - 5) / (10 - 0) = 0.5, half red and half blue. Fog worked out from the depth
  // buffer's value, about 0.81 here, would leave red near 234.
  ExpectNear(At(Pixels(), 128, 128), 128, 0, 127, 4, "half way into the fog");
  device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
  Clear(0xFF000000);
  ASSERT_EQ(Draw(D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPT_TRIANGLESTRIP, near5, 2), D3D_OK);
  ExpectNear(At(Pixels(), 128, 128), 255, 0, 0, 0, "fog off");
}

TEST_F(GLDevice, TextureFactorAndEmptyStagesOfTheEngine) {
  // Stage 0 takes its colour from the factor; stage 1 still modulates but has no texture.
  device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF336699);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  // With no texture bound, this argument must count as white for the factor's colour to come
  // through unchanged; counted as black it would wipe the colour out.
  device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  Clear(0xFF000000);
  ASSERT_EQ(Quad(0, 0, 10, 10, 0xFFFFFFFF), D3D_OK);
  EXPECT_EQ(At(Pixels(), 5, 5), 0x336699u);
}

TEST_F(GLDevice, StencilMasksLaterDraws) {
  device_->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  // Wherever the first quad passes, the reference 1 replaces the 0 that Clear left in the stencil
  // buffer.
  device_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
  device_->SetRenderState(D3DRS_STENCILREF, 1);
  device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  Clear(0xFF000000);
  ASSERT_EQ(Quad(0, 0, 20, 20, 0xFFFFFFFF), D3D_OK);  // stencil only
  device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  device_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  // Only pixels holding 1 pass. Both quads lie at depth 0.5, and the default LESSEQUAL lets the
  // second through on equal depth.
  ASSERT_EQ(Quad(0, 0, 40, 40, 0xFF00FF00), D3D_OK);
  auto p = Pixels();
  EXPECT_EQ(At(p, 10, 10), 0x00FF00u);
  EXPECT_EQ(At(p, 30, 30), 0u);
}

TEST_F(GLDevice, DepthTestAndWritesFollowTheirStates) {
  struct Row {
    const char* what;
    DWORD zfunc, zwrite;
    float secondZ;
    uint32_t want;  // colour where the two quads overlap
  };
  const Row rows[] = {
      {"nearer wins", D3DCMP_LESSEQUAL, TRUE, 0.2f, 0x0000FF},
      {"farther loses", D3DCMP_LESSEQUAL, TRUE, 0.8f, 0xFF0000},
      {"greater passes", D3DCMP_GREATER, TRUE, 0.8f, 0x0000FF},
  };
  for (const Row& row : rows) {
    // Put back for each row, as the row before may have left GREATER, under which the first quad
    // at 0.5 could not pass against the cleared depth of 1.
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, row.zwrite);
    Clear(0xFF000000);
    ASSERT_EQ(Quad(0, 0, 20, 20, 0xFFFF0000, 0.5f), D3D_OK);
    device_->SetRenderState(D3DRS_ZFUNC, row.zfunc);
    ASSERT_EQ(Quad(10, 10, 30, 30, 0xFF0000FF, row.secondZ), D3D_OK);
    // The quads overlap from 10 to 20 in both directions, so (15, 15) shows which of them won.
    EXPECT_EQ(At(Pixels(), 15, 15), row.want) << row.what;
  }
  // Without depth writes the first quad leaves the buffer at 1: a later far quad still passes.
  device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  Clear(0xFF000000);
  ASSERT_EQ(Quad(0, 0, 20, 20, 0xFFFF0000, 0.5f), D3D_OK);
  ASSERT_EQ(Quad(10, 10, 30, 30, 0xFF0000FF, 0.8f), D3D_OK);
  EXPECT_EQ(At(Pixels(), 15, 15), 0x0000FFu);
}

TEST_F(GLDevice, FlatShadingTakesTheFirstVertexColour) {
  device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  Clear(0xFF000000);
  std::vector<TLVertex> tri = {{10, 10, 0.5f, 1, 0xFFFF0000, 0, 0},
                               {90, 10, 0.5f, 1, 0xFF00FF00, 0, 0},
                               {10, 90, 0.5f, 1, 0xFF0000FF, 0, 0}};
  ASSERT_EQ(Draw(kTLFormat, D3DPT_TRIANGLELIST, tri, 1), D3D_OK);
  // OpenGL by default takes a flat colour from the last vertex, which would make this pixel blue.
  EXPECT_EQ(At(Pixels(), 30, 30), 0xFF0000u);
}

TEST_F(GLDevice, ResetRebuildsTheBackBufferAndKeepsDrawing) {
  // A value other than the default, so the check after Reset can tell whether the states went
  // back.
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  D3DPRESENT_PARAMETERS pp = {};
  pp.BackBufferWidth = 128;
  pp.BackBufferHeight = 64;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  ASSERT_EQ(device_->Reset(&pp), D3D_OK);
  DWORD cull;
  device_->GetRenderState(D3DRS_CULLMODE, &cull);
  EXPECT_EQ(cull, (DWORD)D3DCULL_CCW);
  // The new depth buffer is D16 and has no stencil, so the fixture's Clear, which asks for stencil
  // too, can't be used here.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0), D3D_OK);
  // Fills the last corner of the new buffer. It would come out in the wrong place if viewport or
  // projection still used the old 256 x 256.
  ASSERT_EQ(Quad(120, 60, 128, 64, 0xFFFF0000), D3D_OK);
  UINT w, h;
  auto p = Pixels(&w, &h);
  EXPECT_EQ(w, 128u);
  EXPECT_EQ(h, 64u);
  EXPECT_EQ(At(p, 127, 63), 0xFF0000u);
  EXPECT_EQ(At(p, 0, 0), 0x00FF00u);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(GLDevice, TextureReleasedAfterTheDeviceIsSafe) {
  IDirect3DTexture8* texture = TextureFromPixels("late.png", 1, 1, {0xFFFFFFFF});
  device_->SetTexture(0, texture);
  Clear(0xFF000000);
  ASSERT_EQ(Quad(0, 0, 4, 4, 0xFFFFFFFF), D3D_OK);
  // The texture is still bound at this point, so the device has to give up its reference as it
  // goes. The count of 0 below shows that the test held the last one.
  device_->Release();
  device_ = nullptr;
  D3DSURFACE_DESC desc;
  EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(GLDevice, DeviceOutlivingItsWindowFailsQuietly) {
  // The window goes first here, the reverse of the order in Close. Both members are set to null so
  // that Close does not free them again.
  DestroyWindow(window_);
  window_ = nullptr;
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->Release(), 0u);
  device_ = nullptr;
}

// Leaves a picture to look at in the working directory. The test itself checks only that the draws
// succeed and the file is written, not what the picture shows.
TEST_F(GLDevice, SceneSavedAsPng) {
  Perspective(device_, 45.0f);
  LookAt(device_, 0, 1.5f, -5);
  LightFromPlusX(device_);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFF303030);
  D3DMATERIAL8 material = {};
  material.Diffuse = {0.9f, 0.6f, 0.2f, 1};
  // Together with the ambient state of 0x30 this lifts the sphere's dark side from black to a dim
  // grey. It replaces the material that LightFromPlusX set.
  material.Ambient = {1, 1, 1, 1};
  device_->SetMaterial(&material);
  Clear(0xFF203040);
  std::vector<LitVertex> sphere = Sphere(32, 16);
  ASSERT_EQ(Draw(D3DFVF_XYZ | D3DFVF_NORMAL, D3DPT_TRIANGLELIST, sphere, UINT(sphere.size() / 3)), D3D_OK);
  std::vector<uint32_t> checker(64);
  // Row plus column decides the shade: cell 9 is row 1, column 1, an even sum, and so dark.
  for (int i = 0; i < 64; ++i) checker[i] = ((i / 8 + i % 8) % 2) ? 0xFFFFFFFF : 0xFF202020;
  IDirect3DTexture8* texture = TextureFromPixels("checker.png", 8, 8, checker);
  device_->SetTexture(0, texture);
  // The board goes on top of whatever is there, without regard to depth.
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  ASSERT_EQ(Quad(8, 8, 72, 72, 0xFFFFFFFF), D3D_OK);
  device_->SetTexture(0, nullptr);
  texture->Release();
  UINT w, h;
  auto p = Pixels(&w, &h);
  ASSERT_TRUE(testsupport::WritePng("d3d8_scene.png", p, int(w), int(h)));
  EXPECT_TRUE(std::filesystem::exists("d3d8_scene.png"));
}

class GLLetterbox : public GLDevice {
 protected:
  // The window is 2:1 and the back buffer 4:3, so an image that keeps its shape can't fill the
  // window.
  void SetUp() override { Open(800, 400, 400, 300, D3DMULTISAMPLE_NONE); }
};

// The scale is the smaller of 800/400 and 400/300. The image then covers about columns 133 to 666,
// and the points at 135, 664, 130 and 668 lie a few pixels to either side of its edges, so
// rounding does not matter.
TEST_F(GLLetterbox, PresentKeepsTheAspectWithBlackBars) {
  Clear(0xFF00FF00);
  std::vector<uint32_t> image;
  UINT w = 0, h = 0;
  ASSERT_EQ(D3D8ReadPresentedImage(device_, &image, &w, &h), D3D_OK);
  ASSERT_EQ(w, 800u);
  ASSERT_EQ(h, 400u);
  // 400 x 300 scaled to a height of 400 is 533 wide, centred from x = 133.
  auto at = [&](int x, int y) { return image[size_t(y) * w + x] & 0xFFFFFF; };
  EXPECT_EQ(at(400, 200), 0x00FF00u);
  EXPECT_EQ(at(135, 10), 0x00FF00u);
  EXPECT_EQ(at(664, 390), 0x00FF00u);
  EXPECT_EQ(at(130, 200), 0u);
  EXPECT_EQ(at(668, 200), 0u);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// The window system resizes a window when it gets round to it (a loaded machine has taken over
// a second): pumps messages until the client area has the size, or a generous time has passed.
void ExpectClientSizeSoon(HWND window, int width, int height) {
  const Uint32 start = SDL_GetTicks();
  RECT client = {};
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    ASSERT_TRUE(GetClientRect(window, &client));
    // The unsigned difference stays right even when the tick counter wraps. After a timeout the
    // loop just ends, and the expectations below report the size the window really had.
    if ((client.right == width && client.bottom == height) || SDL_GetTicks() - start > 15000) break;
    SDL_Delay(10);
  }
  EXPECT_EQ(client.right, width);
  EXPECT_EQ(client.bottom, height);
}

TEST(GLFullScreen, IsADesktopSizedWindowShowingTheBackBuffer) {
  if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
  WNDCLASSA wc = {};
  wc.lpfnWndProc = QuietProc;
  wc.lpszClassName = "D3D8FullScreen";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "D3D8FullScreen", "full", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DDISPLAYMODE desktop;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
  EXPECT_EQ(int(desktop.Width), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
  // Windowed is left at 0, which asks for full screen.
  D3DPRESENT_PARAMETERS pp = {};
  pp.BackBufferWidth = 640;
  pp.BackBufferHeight = 480;
  pp.BackBufferFormat = D3DFMT_R5G6B5;
  pp.BackBufferCount = 2;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
  ExpectClientSizeSoon(window, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
  std::vector<uint32_t> shown;
  UINT w = 0, h = 0;
  ASSERT_EQ(D3D8ReadPresentedImage(device, &shown, &w, &h), D3D_OK);
  // The centre is read because a desktop that is not 4:3 has black bars at its edges.
  EXPECT_EQ(shown[size_t(h / 2) * w + w / 2] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  // Windowed again, the window has its own size back.
  pp.Windowed = TRUE;
  // Direct3D 8 wants the desktop's format and the default interval for a windowed device, so both
  // full-screen settings are changed together with the flag.
  pp.BackBufferFormat = desktop.Format;
  pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  ASSERT_EQ(device->Reset(&pp), D3D_OK);
  // 320 x 200 is the size given to CreateWindowExA above.
  ExpectClientSizeSoon(window, 320, 200);
  device->Release();
  d3d->Release();
  DestroyWindow(window);
}

class GLMultisample : public GLDevice {
 protected:
  // Same size for window and back buffer, so multisampling is the one thing that differs from the
  // usual setup.
  void SetUp() override { Open(128, 128, 128, 128, D3DMULTISAMPLE_4_SAMPLES); }
};

// Reading back needs one colour per pixel, so the four samples must have been merged. The points
// lie far from the quad's edge at column 64, where blended values could appear.
TEST_F(GLMultisample, DrawsAndResolves) {
  Clear(0xFF000000);
  ASSERT_EQ(Quad(0, 0, 64, 128, 0xFFFFFFFF), D3D_OK);
  auto p = Pixels();
  EXPECT_EQ(At(p, 10, 10), 0xFFFFFFu);
  EXPECT_EQ(At(p, 100, 10), 0u);
}

}  // namespace
}  // namespace gltest
