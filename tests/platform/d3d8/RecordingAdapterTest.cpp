// The fake adapter of the recording backend: the Check* answers and device creation.
#include <gtest/gtest.h>

#include "d3d8.h"
#include "d3d8_recording.h"

namespace {

// Checks how the recording backend plays a graphics adapter. A test describes the card in a
// D3D8RecordingConfig, puts it in force with a D3D8ScopedRecording and then asks IDirect3D8 what
// it supports or has it create a device. Results are compared both as return codes and as journal
// text. The recording has to exist before Direct3DCreate8 is called. FullScreen builds the 800 x
// 600 parameters for the creation tests; Windowed stays FALSE from the zeroing, which is what
// makes the immediate interval acceptable.
D3DPRESENT_PARAMETERS FullScreen(D3DFORMAT colour, D3DFORMAT depth, D3DMULTISAMPLE_TYPE samples) {
  D3DPRESENT_PARAMETERS pp = {};
  pp.BackBufferWidth = 800;
  pp.BackBufferHeight = 600;
  pp.BackBufferFormat = colour;
  pp.BackBufferCount = 2;
  pp.MultiSampleType = samples;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = depth;
  pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return pp;
}

TEST(RecordingAdapter, DescribesTheAdapterTheTestSets) {
  D3D8RecordingConfig config;
  config.adapter.driver = "ati2dvag.dll";
  config.adapter.description = "RADEON 9000";
  config.adapter.vendorId = 0x1002;
  config.adapter.deviceId = 0x4C59;
  config.adapter.desktopMode = {1280, 1024, 75, D3DFMT_R5G6B5};
  D3D8ScopedRecording recording(config);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DADAPTER_IDENTIFIER8 id;
  ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), D3D_OK);
  EXPECT_STREQ(id.Driver, "ati2dvag.dll");
  EXPECT_STREQ(id.Description, "RADEON 9000");
  EXPECT_EQ(id.VendorId, 0x1002u);
  EXPECT_EQ(id.DeviceId, 0x4C59u);
  D3DDISPLAYMODE mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 1280u);
  EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
  // Direct3DCreate8 leaves no line of its own, output pointers are left out, and a call that
  // succeeds shows no result.
  EXPECT_EQ(D3D8Journal(), (std::vector<std::string>{"GetAdapterIdentifier(0, 0)", "GetAdapterDisplayMode(0)"}));
  d3d->Release();
  EXPECT_EQ(D3D8LiveObjectCount(), 0);
}

TEST(RecordingAdapter, ChecksAnswerFromTheFormatLists) {
  D3D8RecordingConfig config;
  config.adapter.displayFormats = {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8};
  // Assigning a list replaces the default one, so D16 and D24S8 are refused below.
  config.adapter.depthFormats = {D3DFMT_D32};
  config.adapter.sampleTypes = {D3DMULTISAMPLE_2_SAMPLES};
  D3D8ScopedRecording recording(config);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  struct Row {
    const char* what;
    HRESULT got, want;
  };
  // The calls run while the table is being built, from top to bottom. The journal checks further
  // down rely on that order: entry 0 is the R5G6B5 row and entry 1 the X1R5G5B5 row.
  const Row rows[] = {
      {"R5G6B5 full screen", d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK},
      {"X1R5G5B5 full screen", d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, FALSE),
       D3DERR_NOTAVAILABLE},
      {"A8R8G8B8 full screen", d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, FALSE),
       D3DERR_NOTAVAILABLE},
      {"D32", d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                     D3DFMT_D32), D3D_OK},
      {"D24S8", d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                       D3DFMT_D24S8), D3DERR_NOTAVAILABLE},
      {"D32 match", d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D32),
       D3D_OK},
      {"D16 match", d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16),
       D3DERR_NOTAVAILABLE},
      {"2 samples", d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE,
                                                    D3DMULTISAMPLE_2_SAMPLES), D3D_OK},
      {"4 samples", d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE,
                                                    D3DMULTISAMPLE_4_SAMPLES), D3DERR_NOTAVAILABLE},
  };
  for (const Row& row : rows) EXPECT_EQ(row.got, row.want) << row.what;
  EXPECT_EQ(D3D8JournalMatching("CheckDeviceType(").front(),
            "CheckDeviceType(0, HAL, R5G6B5, R5G6B5, 0)");
  // A failed call gets its result appended; 0x8876086A is D3DERR_NOTAVAILABLE.
  EXPECT_EQ(D3D8JournalMatching("CheckDeviceType(")[1],
            "CheckDeviceType(0, HAL, X1R5G5B5, X1R5G5B5, 0) -> 0x8876086A");
  d3d->Release();
}

TEST(RecordingAdapter, CreationRefusesWhatTheAdapterLacks) {
  D3D8RecordingConfig config;
  config.adapter.depthFormats = {D3DFMT_D16};
  config.adapter.sampleTypes = {D3DMULTISAMPLE_2_SAMPLES};
  D3D8ScopedRecording recording(config);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  struct Row {
    const char* what;
    D3DPRESENT_PARAMETERS pp;
    HRESULT want;
  };
  // Automatic depth is still switched on here, so an unknown depth format is a contradiction and
  // not a request for no depth buffer.
  D3DPRESENT_PARAMETERS noDepth = FullScreen(D3DFMT_R5G6B5, D3DFMT_UNKNOWN, D3DMULTISAMPLE_NONE);
  D3DPRESENT_PARAMETERS badFormat = FullScreen(D3DFMT_UNKNOWN, D3DFMT_D16, D3DMULTISAMPLE_NONE);
  D3DPRESENT_PARAMETERS windowedInterval = FullScreen(D3DFMT_X8R8G8B8, D3DFMT_D16, D3DMULTISAMPLE_NONE);
  // The interval is still IMMEDIATE from FullScreen, and that is the one thing wrong with this
  // row.
  windowedInterval.Windowed = TRUE;
  // The codes differ by cause: a sample count the adapter lacks gives NOTAVAILABLE, while a depth
  // format it lacks gives INVALIDCALL.
  Row rows[] = {
      {"accepted", FullScreen(D3DFMT_R5G6B5, D3DFMT_D16, D3DMULTISAMPLE_NONE), D3D_OK},
      {"2 samples", FullScreen(D3DFMT_R5G6B5, D3DFMT_D16, D3DMULTISAMPLE_2_SAMPLES), D3D_OK},
      {"4 samples", FullScreen(D3DFMT_R5G6B5, D3DFMT_D16, D3DMULTISAMPLE_4_SAMPLES), D3DERR_NOTAVAILABLE},
      {"depth format missing", noDepth, D3DERR_INVALIDCALL},
      {"depth format not offered", FullScreen(D3DFMT_R5G6B5, D3DFMT_D24S8, D3DMULTISAMPLE_NONE), D3DERR_INVALIDCALL},
      {"no back-buffer format", badFormat, D3DERR_INVALIDCALL},
      {"windowed with a full-screen interval", windowedInterval, D3DERR_INVALIDCALL},
  };
  for (Row& row : rows) {
    // Starts as a non-null junk pointer, so the null check below proves that a failed CreateDevice
    // clears it.
    IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(1);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &row.pp, &device),
              row.want)
        << row.what;
    if (SUCCEEDED(row.want)) {
      ASSERT_NE(device, nullptr);
      // Each device goes before the next row, so that the live count can come down to 0 at the
      // end.
      device->Release();
    } else {
      EXPECT_EQ(device, nullptr) << row.what;
    }
  }
  d3d->Release();
  EXPECT_EQ(D3D8LiveObjectCount(), 0);
}

TEST(RecordingAdapter, QueuedCreationResultsSpanDirect3DObjects) {
  D3D8RecordingConfig config;
  // Each CreateDevice call takes one result from the front of this list. The queue belongs to the
  // recording, so it carries on when the first Direct3D object is released and a second one is
  // made.
  config.adapter.createDeviceResults = {D3DERR_NOTAVAILABLE, D3DERR_OUTOFVIDEOMEMORY};
  D3D8ScopedRecording recording(config);
  IDirect3DDevice8* device = nullptr;
  D3DPRESENT_PARAMETERS pp = FullScreen(D3DFMT_X8R8G8B8, D3DFMT_D24S8, D3DMULTISAMPLE_NONE);
  IDirect3D8* first = Direct3DCreate8(D3D_SDK_VERSION);
  EXPECT_EQ(first->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device),
            D3DERR_NOTAVAILABLE);
  first->Release();
  IDirect3D8* second = Direct3DCreate8(D3D_SDK_VERSION);
  EXPECT_EQ(second->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device),
            D3DERR_OUTOFVIDEOMEMORY);
  // The list is used up after two calls, so this one goes through the ordinary checks and
  // succeeds.
  EXPECT_EQ(second->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device),
            D3D_OK);
  // The parameters are written out in full, with "windowed 0" and "rate 0" coming from the fields
  // FullScreen leaves zeroed.
  EXPECT_EQ(D3D8JournalMatching("CreateDevice(").back(),
            "CreateDevice(0, HAL, SOFTWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 0 DISCARD windowed 0 "
            "autodepth 1 D24S8 rate 0 interval IMMEDIATE})");
  // Entry 1 is the second attempt. The first 43 characters end within the name of the processing
  // flag, and the result at the end of the line is checked separately.
  EXPECT_EQ(D3D8JournalMatching("CreateDevice(")[1].substr(0, 43), "CreateDevice(0, HAL, SOFTWARE_VERTEXPROCESS");
  // 0x8876017C is D3DERR_OUTOFVIDEOMEMORY, the second queued result.
  EXPECT_NE(D3D8JournalMatching("CreateDevice(")[1].find(" -> 0x8876017C"), std::string::npos);
  D3DCAPS8 caps;
  ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.MaxActiveLights, 8u);
  device->Release();
  second->Release();
}

TEST(RecordingAdapter, Direct3DCreationCanFailAndNeedsVersion220) {
  D3D8RecordingConfig config;
  config.failDirect3DCreate = true;
  {
    // The inner block ends the failing recording before the next one starts with a default
    // configuration.
    D3D8ScopedRecording recording(config);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
  }
  D3D8ScopedRecording recording;
  // Any version but the header's is turned away with null; 220 is the value of D3D_SDK_VERSION in
  // Direct3D 8.
  EXPECT_EQ(Direct3DCreate8(120), nullptr);
  IDirect3D8* d3d = Direct3DCreate8(220);
  ASSERT_NE(d3d, nullptr);
  // A count of 0 shows that the caller held the sole reference.
  EXPECT_EQ(d3d->Release(), 0u);
}

}  // namespace
