// The shared device on the recording backend: defaults, journal, faults, Reset, lifetimes.
#include <gtest/gtest.h>

#include <cstring>

#include "d3d8.h"
#include "d3d8_recording.h"

namespace {

// Exercises a device on the recording backend: starting states, journal text, injected faults,
// Reset, reference counts and refused calls. The RecordingDevice fixture sets up a recording, a
// Direct3D object and an 800 x 600 windowed device, then empties the journal so that a test sees
// just its own calls. TearDown releases both objects and expects none to be left, so tests must
// release the buffers they create. Bits gives the bit pattern of a float, because float render
// states travel in a DWORD: 1.0f becomes 0x3F800000.
DWORD Bits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

// The presentation interval stays at 0, the default, since a windowed device is refused with a
// full-screen interval. D24S8 is a format the default adapter offers.
D3DPRESENT_PARAMETERS Windowed(UINT w = 800, UINT h = 600) {
  D3DPRESENT_PARAMETERS pp = {};
  pp.BackBufferWidth = w;
  pp.BackBufferHeight = h;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 2;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  return pp;
}

class RecordingDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_ = std::make_unique<D3D8ScopedRecording>();
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS pp = Windowed();
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_),
              D3D_OK);
    D3D8ClearJournal();
  }
  void TearDown() override {
    // Null when SetUp stopped half way, or when a test released the device itself and cleared the
    // pointer.
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    // Counted after both releases and while the recording is still in force, so a buffer that a
    // test forgot shows up here.
    EXPECT_EQ(D3D8LiveObjectCount(), 0);
    recording_.reset();
  }

  // Room for three vertices of 16 bytes: 12 for the position and 4 for the diffuse colour. The
  // caller owns the returned reference.
  IDirect3DVertexBuffer8* Triangle() {
    IDirect3DVertexBuffer8* vb = nullptr;
    EXPECT_EQ(device_->CreateVertexBuffer(3 * 16, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED,
                                          &vb),
              D3D_OK);
    return vb;
  }

  std::unique_ptr<D3D8ScopedRecording> recording_;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

struct RenderDefault {
  D3DRENDERSTATETYPE state;
  DWORD value;
};

TEST_F(RecordingDevice, RenderStatesStartAtDirect3DDefaults) {
  // ZENABLE starts as TRUE because the device was created with an automatic depth buffer; after a
  // Reset without one it starts as FALSE.
  const RenderDefault table[] = {
      {D3DRS_ZENABLE, D3DZB_TRUE},
      {D3DRS_FILLMODE, D3DFILL_SOLID},
      {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
      {D3DRS_ZWRITEENABLE, TRUE},
      {D3DRS_ALPHATESTENABLE, FALSE},
      {D3DRS_SRCBLEND, D3DBLEND_ONE},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO},
      {D3DRS_CULLMODE, D3DCULL_CCW},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_ALPHAREF, 0},
      {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
      {D3DRS_DITHERENABLE, FALSE},
      {D3DRS_ALPHABLENDENABLE, FALSE},
      {D3DRS_FOGENABLE, FALSE},
      {D3DRS_SPECULARENABLE, FALSE},
      {D3DRS_FOGCOLOR, 0},
      {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
      {D3DRS_FOGSTART, Bits(0.0f)},
      {D3DRS_FOGEND, Bits(1.0f)},
      {D3DRS_FOGDENSITY, Bits(1.0f)},
      {D3DRS_ZBIAS, 0},
      {D3DRS_STENCILENABLE, FALSE},
      {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
      {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
      {D3DRS_STENCILMASK, 0xFFFFFFFF},
      {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
      {D3DRS_CLIPPING, TRUE},
      {D3DRS_LIGHTING, TRUE},
      {D3DRS_AMBIENT, 0},
      {D3DRS_COLORVERTEX, TRUE},
      {D3DRS_NORMALIZENORMALS, FALSE},
      {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
      {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
      {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
      {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
      {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
      {D3DRS_COLORWRITEENABLE, 0xF},
  };
  for (const RenderDefault& row : table) {
    // The marker is not among the expected values, so a getter that returned D3D_OK without
    // writing would be caught.
    DWORD value = 0xDEADBEEF;
    ASSERT_EQ(device_->GetRenderState(row.state, &value), D3D_OK);
    EXPECT_EQ(value, row.value) << "render state " << row.state;
  }
}

TEST_F(RecordingDevice, StageStatesStartAtDirect3DDefaults) {
  struct Row {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
  };
  // Stage 0 starts with MODULATE and SELECTARG1 while stage 1 starts disabled. TEXCOORDINDEX
  // defaults to the stage's own number, hence 3 for stage 3.
  const Row table[] = {
      {0, D3DTSS_COLOROP, D3DTOP_MODULATE},   {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
      {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
      {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},   {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
      {2, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {2, D3DTSS_ALPHAARG2, D3DTA_CURRENT},
      {0, D3DTSS_MAGFILTER, D3DTEXF_POINT},   {1, D3DTSS_MINFILTER, D3DTEXF_POINT},
      {0, D3DTSS_MIPFILTER, D3DTEXF_NONE},    {3, D3DTSS_TEXCOORDINDEX, 3},
      {0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
  };
  for (const Row& row : table) {
    DWORD value = 0xDEADBEEF;
    ASSERT_EQ(device_->GetTextureStageState(row.stage, row.type, &value), D3D_OK);
    EXPECT_EQ(value, row.value) << "stage " << row.stage << " state " << row.type;
  }
  // Without a SetViewport call the viewport covers the whole back buffer, at the full depth range.
  D3DVIEWPORT8 vp;
  ASSERT_EQ(device_->GetViewport(&vp), D3D_OK);
  EXPECT_EQ(vp.Width, 800u);
  EXPECT_EQ(vp.Height, 600u);
  EXPECT_EQ(vp.MaxZ, 1.0f);
}

TEST_F(RecordingDevice, JournalWritesEachCallInOrder) {
  IDirect3DVertexBuffer8* vb = Triangle();
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
  // The state is passed as raw bits, yet the journal has to write the number 20.
  device_->SetRenderState(D3DRS_FOGSTART, Bits(20.0f));
  device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  // The handle is a vertex format code here, and the journal spells out its flags by name.
  device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  device_->SetStreamSource(0, vb, 16);
  device_->SetTexture(1, nullptr);
  // Light 2 was never set, so enabling it makes a default light, but the journal shows no extra
  // SetLight line for that.
  device_->LightEnable(2, TRUE);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
  device_->EndScene();
  device_->Present(nullptr, nullptr, nullptr, nullptr);
  // Enumerated values appear by name, colours in hex and buffers by a numbered name such as vb1.
  // The null pointers of Clear and Present are left out, while a null texture is written as
  // "null".
  const std::vector<std::string> expected = {
      "CreateVertexBuffer(48, WRITEONLY, XYZ|DIFFUSE, MANAGED) = vb1",
      "SetRenderState(LIGHTING, 0)",
      "SetRenderState(SRCBLEND, SRCALPHA)",
      "SetRenderState(AMBIENT, 0xFF404040)",
      "SetRenderState(FOGSTART, 20)",
      "SetTextureStageState(0, COLORARG2, TFACTOR)",
      "SetTextureStageState(0, MAGFILTER, LINEAR)",
      "SetVertexShader(XYZRHW|DIFFUSE|TEX1)",
      "SetVertexShader(XYZ|DIFFUSE)",
      "SetStreamSource(0, vb1, 16)",
      "SetTexture(1, null)",
      "LightEnable(2, 1)",
      "Clear(0, TARGET|ZBUFFER, 0xFF000000, 1, 0)",
      "BeginScene()",
      "DrawPrimitive(TRIANGLELIST, 0, 1)",
      "EndScene()",
      "Present()",
  };
  EXPECT_EQ(D3D8Journal(), expected);
  // Stream 0 still holds a reference, so the buffer goes when TearDown releases the device.
  vb->Release();
}

TEST_F(RecordingDevice, JournalWritesStructuresInFull) {
  D3DMATRIX m = {};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  // _43 is row 4, column 3, so it appears as the 5 in the last group: the matrix is written row by
  // row.
  m._43 = 5.0f;
  device_->SetTransform(D3DTS_VIEW, &m);
  D3DLIGHT8 light = {};
  light.Type = D3DLIGHT_DIRECTIONAL;
  // 128 / 255 is 0.50196..., which the journal writes with six digits as 0.501961.
  light.Diffuse = {1.0f, 128.0f / 255.0f, 0.0f, 1.0f};
  light.Direction = {0.0f, -1.0f, 0.0f};
  light.Attenuation1 = 0.25f;
  device_->SetLight(0, &light);
  D3DMATERIAL8 material = {};
  // Colours above 1 are recorded as given, with no clamping or scaling to the 0 to 1 range.
  material.Diffuse = {128, 128, 128, 255};
  material.Power = 2.5f;
  device_->SetMaterial(&material);
  D3DVIEWPORT8 vp = {10, 20, 100, 50, 0.0f, 1.0f};
  device_->SetViewport(&vp);
  EXPECT_EQ(D3D8Journal(), (std::vector<std::string>{
                               "SetTransform(VIEW, [1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 5 1])",
                               "SetLight(0, DIRECTIONAL diffuse(1 0.501961 0 1) specular(0 0 0 0) ambient(0 0 0 0) "
                               "position(0 0 0) direction(0 -1 0) range 0 falloff 0 attenuation(0 0.25 0) theta 0 "
                               "phi 0)",
                               "SetMaterial(diffuse(128 128 128 255) ambient(0 0 0 0) specular(0 0 0 0) emissive(0 "
                               "0 0 0) power 2.5)",
                               "SetViewport(10, 20, 100, 50, 0, 1)",
                           }));
  D3DMATRIX back;
  ASSERT_EQ(device_->GetTransform(D3DTS_VIEW, &back), D3D_OK);
  EXPECT_EQ(back._43, 5.0f);
}

TEST_F(RecordingDevice, InjectedFaultFailsTheMatchingCallsOnlyAndChangesNothing) {
  D3DMATRIX m = {};
  m._11 = 2.0f;
  // The pattern is compared with the journal text of a call, arguments included, which is why the
  // WORLD transform passes and the VIEW one fails.
  D3D8InjectFault("SetTransform(VIEW", D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetTransform(D3DTS_WORLD, &m), D3D_OK);
  EXPECT_EQ(device_->SetTransform(D3DTS_VIEW, &m), D3DERR_INVALIDCALL);
  D3DMATRIX view;
  device_->GetTransform(D3DTS_VIEW, &view);
  // The view matrix is still the identity: the failed call must not have stored its 2.
  EXPECT_EQ(view._11, 1.0f);
  EXPECT_EQ(device_->SetTransform(D3DTS_VIEW, &m), D3D_OK);  // count 1: used up
  auto lines = D3D8JournalMatching("SetTransform(VIEW");
  // The refused call is journalled as well. It alone carries a result, and 0x8876086C is
  // D3DERR_INVALIDCALL.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" -> 0x8876086C"), std::string::npos);
  EXPECT_EQ(lines[1].find(" -> "), std::string::npos);
}

TEST_F(RecordingDevice, FaultOnAnyResourceWithSkipAndCount) {
  IDirect3DVertexBuffer8* vb = Triangle();
  // Fails two calls after letting one pass. The pattern names no buffer, so it fits a lock on any
  // resource, and "Unlock" does not contain ".Lock", so the unlocks use up neither the skip nor
  // the count.
  D3D8InjectFault(".Lock", D3DERR_INVALIDCALL, 2, 1);
  BYTE* data = nullptr;
  EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);  // skipped
  EXPECT_EQ(vb->Unlock(), D3D_OK);
  EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
  // Locks and unlocks are balanced at this point: two of the four locks succeeded, and the failed
  // ones do not count.
  EXPECT_EQ(vb->Unlock(), D3D_OK);
  EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);  // never locked this often
  vb->Release();
}

TEST_F(RecordingDevice, ResetReturnsEveryStateToItsDefault) {
  // The buffer is in the managed pool, which Direct3D allows to live through a Reset.
  IDirect3DVertexBuffer8* vb = Triangle();
  device_->SetStreamSource(0, vb, 16);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  D3DLIGHT8 light = {};
  light.Type = D3DLIGHT_POINT;
  device_->SetLight(3, &light);
  device_->LightEnable(3, TRUE);
  // Deliberately small, so that the size read back after the Reset can only come from the new back
  // buffer.
  D3DVIEWPORT8 vp = {0, 0, 10, 10, 0.0f, 1.0f};
  device_->SetViewport(&vp);

  D3DPRESENT_PARAMETERS pp = Windowed(1024, 768);
  // Dropping the depth buffer as well shows that the ZENABLE default follows the new parameters
  // and not the old ones.
  pp.EnableAutoDepthStencil = FALSE;
  ASSERT_EQ(device_->Reset(&pp), D3D_OK);
  DWORD value;
  device_->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, (DWORD)D3DCULL_CCW);
  device_->GetRenderState(D3DRS_AMBIENT, &value);
  EXPECT_EQ(value, 0u);
  device_->GetRenderState(D3DRS_ZENABLE, &value);
  EXPECT_EQ(value, (DWORD)D3DZB_FALSE);  // no depth buffer any more
  device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, (DWORD)D3DTOP_DISABLE);
  D3DLIGHT8 back;
  // The light is forgotten altogether, not just switched off: reading it fails as for an index
  // that was never set.
  EXPECT_EQ(device_->GetLight(3, &back), D3DERR_INVALIDCALL);
  device_->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 1024u);
  EXPECT_EQ(vp.Height, 768u);
  // Filled with a junk pointer first, so that null can only have been written by GetStreamSource.
  IDirect3DVertexBuffer8* bound = reinterpret_cast<IDirect3DVertexBuffer8*>(1);
  UINT stride = 7;
  device_->GetStreamSource(0, &bound, &stride);
  EXPECT_EQ(bound, nullptr);
  // The binding's reference went back: the buffer goes with this release.
  EXPECT_EQ(vb->Release(), 0u);
}

TEST_F(RecordingDevice, FailedResetKeepsTheDeviceAsItWas) {
  device_->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
  D3DPRESENT_PARAMETERS pp = Windowed();
  // The parameters are checked before any state is touched, so the ambient colour survives the
  // refusal.
  pp.AutoDepthStencilFormat = D3DFMT_D32;  // not on this adapter
  EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
  DWORD value;
  device_->GetRenderState(D3DRS_AMBIENT, &value);
  EXPECT_EQ(value, 0xFF404040u);
  D3D8InjectFault("Reset(", D3DERR_DEVICELOST);
  // Back to valid parameters, so that the injected fault is the sole reason for the second
  // failure.
  pp = Windowed();
  EXPECT_EQ(device_->Reset(&pp), D3DERR_DEVICELOST);
  device_->GetRenderState(D3DRS_AMBIENT, &value);
  EXPECT_EQ(value, 0xFF404040u);
}

TEST_F(RecordingDevice, ResourcesReleasedAfterTheDeviceAreSafe) {
  IDirect3DVertexBuffer8* vb = Triangle();
  IDirect3DIndexBuffer8* ib = nullptr;
  ASSERT_EQ(device_->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
  device_->SetStreamSource(0, vb, 16);
  device_->SetIndices(ib, 0);
  // The count of 0 covers outside references only; the object itself lives on until its buffers
  // are gone. Its bindings are dropped here, otherwise the two buffer releases below would return
  // 1.
  EXPECT_EQ(device_->Release(), 0u);
  // Keeps TearDown from releasing the device a second time.
  device_ = nullptr;
  EXPECT_EQ(D3D8LiveObjectCount(), 4);  // Direct3D, the device kept by its buffers, two buffers
  EXPECT_EQ(vb->Release(), 0u);
  EXPECT_EQ(ib->Release(), 0u);
}

TEST_F(RecordingDevice, StreamAndIndexQueriesAddAReference) {
  IDirect3DVertexBuffer8* vb = Triangle();
  device_->SetStreamSource(0, vb, 16);
  IDirect3DVertexBuffer8* bound = nullptr;
  UINT stride = 0;
  ASSERT_EQ(device_->GetStreamSource(0, &bound, &stride), D3D_OK);
  EXPECT_EQ(bound, vb);
  EXPECT_EQ(stride, 16u);
  // Three references existed: the one from creation, the binding's and the one the query added.
  EXPECT_EQ(bound->Release(), 2u);  // ours and the binding's
  // Unbinding gives the binding's reference back, so the next release is the last.
  device_->SetStreamSource(0, nullptr, 0);
  EXPECT_EQ(vb->Release(), 0u);
}

TEST_F(RecordingDevice, DrawsAreCheckedAgainstTheirBuffers) {
  IDirect3DVertexBuffer8* vb = Triangle();
  IDirect3DIndexBuffer8* ib = nullptr;
  ASSERT_EQ(device_->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
  BYTE* data;
  ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
  const WORD indices[6] = {0, 1, 2, 0, 2, 3};  // 3 is past the three vertices
  std::memcpy(data, indices, sizeof indices);
  ib->Unlock();

  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // nothing bound
  device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  device_->SetStreamSource(0, vb, 16);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  // Starting at vertex 1, a triangle needs vertices 1 to 3, but the buffer ends at 2.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL);
  // A strip of n triangles needs n + 2 vertices, so one triangle fits exactly.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 1), D3D_OK);
  // The format needs 12 + 4 = 16 bytes for a vertex, so a stride of 12 is refused at the draw.
  device_->SetStreamSource(0, vb, 12);  // shorter than XYZ|DIFFUSE
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
  device_->SetStreamSource(0, vb, 16);
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3DERR_INVALIDCALL);  // no indices
  device_->SetIndices(ib, 0);
  // Reads the indices 0, 1, 2, which all lie within the three vertices.
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3D_OK);
  // Two triangles read all six indices, and the last of them is 3.
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 2), D3DERR_INVALIDCALL);
  // Starting at index 3, two triangles would read entries 3 to 8 of a six-entry buffer.
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 3, 2), D3DERR_INVALIDCALL);
  device_->SetIndices(nullptr, 0);
  device_->SetStreamSource(0, nullptr, 0);
  vb->Release();
  ib->Release();
}

TEST_F(RecordingDevice, CallsDirect3DRefusesFail) {
  struct Row {
    const char* what;
    HRESULT result;
  };
  D3DVIEWPORT8 wide = {0, 0, 801, 600, 0.0f, 1.0f};
  // The width alone would fit; it is the sum 100 + 800 = 900 that passes the edge at 800.
  D3DVIEWPORT8 shifted = {100, 0, 800, 600, 0.0f, 1.0f};
  IDirect3DVertexBuffer8* vb = nullptr;
  // The calls run in table order while it is being built, so EndScene comes before any BeginScene.
  const Row rows[] = {
      {"viewport wider than the back buffer", device_->SetViewport(&wide)},
      {"viewport past the right edge", device_->SetViewport(&shifted)},
      {"stage 8", device_->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_DISABLE)},
      {"texture stage 8", device_->SetTexture(8, nullptr)},
      {"stream 1", device_->SetStreamSource(1, nullptr, 0)},
      {"zero-length vertex buffer", device_->CreateVertexBuffer(0, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &vb)},
      {"EndScene outside a scene", device_->EndScene()},
      {"null material", device_->SetMaterial(nullptr)},
      {"clear rectangles", device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0)},
  };
  for (const Row& row : rows) EXPECT_EQ(row.result, D3DERR_INVALIDCALL) << row.what;
  EXPECT_EQ(vb, nullptr);
  EXPECT_EQ(device_->BeginScene(), D3D_OK);
  // Scenes do not nest. The refused call leaves the first scene open, so the EndScene below still
  // succeeds.
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->EndScene(), D3D_OK);
}

TEST_F(RecordingDevice, LightEnableOfAnUnsetIndexMakesTheDefaultLight) {
  ASSERT_EQ(device_->LightEnable(5, TRUE), D3D_OK);
  D3DLIGHT8 light;
  ASSERT_EQ(device_->GetLight(5, &light), D3D_OK);
  // The default light is white and directional and shines along +z.
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(light.Diffuse.r, 1.0f);
  EXPECT_EQ(light.Direction.z, 1.0f);
  BOOL on = FALSE;
  ASSERT_EQ(device_->GetLightEnable(5, &on), D3D_OK);
  EXPECT_TRUE(on);
  // The highest index is refused by both LightEnable and SetLight, so no light is ever made for
  // it.
  EXPECT_EQ(device_->LightEnable(0xFFFFFFFF, TRUE), D3DERR_INVALIDCALL);
  D3DLIGHT8 none = {};
  none.Type = D3DLIGHT_POINT;
  EXPECT_EQ(device_->SetLight(0xFFFFFFFF, &none), D3DERR_INVALIDCALL);
}

TEST_F(RecordingDevice, ClearNeedsTheBuffersItNames) {
  D3DPRESENT_PARAMETERS pp = Windowed();
  // D16 has no stencil bits. Asking for a stencil clear therefore fails, even though the colour
  // target named in the same call exists.
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  ASSERT_EQ(device_->Reset(&pp), D3D_OK);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  // With no depth buffer at all, the depth clear that succeeded above is refused too.
  pp.EnableAutoDepthStencil = FALSE;
  ASSERT_EQ(device_->Reset(&pp), D3D_OK);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

}  // namespace

namespace {

// The fixture can be used here because all unnamed namespaces of one source file are the same
// namespace.
TEST_F(RecordingDevice, EnumeratedStatesRefuseValuesOutsideTheirEnumeration) {
  struct Row {
    D3DRENDERSTATETYPE state;
    DWORD value;
    HRESULT want;
  };
  // These enumerations begin at 1, so 0 is refused, and the fog modes end at 3, so 4 is refused.
  // ALPHAREF and ZBIAS are plain numbers and are not checked: even 0xFFFFFFFF is stored as given.
  const Row rows[] = {
      {D3DRS_CULLMODE, 0, D3DERR_INVALIDCALL},      {D3DRS_CULLMODE, D3DCULL_CW, D3D_OK},
      {D3DRS_ALPHAFUNC, 0, D3DERR_INVALIDCALL},     {D3DRS_ZFUNC, D3DCMP_ALWAYS, D3D_OK},
      {D3DRS_STENCILPASS, 0, D3DERR_INVALIDCALL},   {D3DRS_STENCILPASS, D3DSTENCILOP_INCR, D3D_OK},
      {D3DRS_SRCBLEND, 0, D3DERR_INVALIDCALL},      {D3DRS_FOGTABLEMODE, 4, D3DERR_INVALIDCALL},
      {D3DRS_ALPHAREF, 0xFFFFFFFF, D3D_OK},         {D3DRS_ZBIAS, 1, D3D_OK},
  };
  for (const Row& row : rows) {
    DWORD before;
    device_->GetRenderState(row.state, &before);
    EXPECT_EQ(device_->SetRenderState(row.state, row.value), row.want) << row.state << " = " << row.value;
    DWORD after;
    device_->GetRenderState(row.state, &after);
    // A refused value must leave the state alone: CULLMODE set to 0 still reads as its earlier
    // CCW.
    EXPECT_EQ(after, SUCCEEDED(row.want) ? row.value : before);
  }
  EXPECT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, 0), D3DERR_INVALIDCALL);
  // A texture argument is a source combined with modifier flags, so a value that is no single
  // enumerator has to be accepted.
  EXPECT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR | D3DTA_COMPLEMENT), D3D_OK);
}

}  // namespace
