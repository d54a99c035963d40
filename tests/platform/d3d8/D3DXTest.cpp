// D3DX: the matrix builders and the texture file loader (stb_image formats and DDS).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/Resources.h"
#include "d3d8_recording.h"
#include "d3dx8.h"
#include "image/ImageFile.h"
#include "support/ImageHeaders.h"
#include "support/PngWriter.h"
#include "support/TestSupport.h"

namespace {

using testsupport::TempDir;

// With near 1 and far 200, view z becomes (z * 200 - 200) / 199 and w becomes z, by _34. So z = 1
// gives depth 0, and z = 200 gives 200 / 200 = 1. The x scale is the y scale divided by the 4:3
// aspect.
TEST(D3DXMatrix, PerspectiveFovLH) {
  D3DXMATRIX m;
  const float fovy = 48.0f * 3.14159265f / 180.0f;
  D3DXMatrixPerspectiveFovLH(&m, fovy, 4.0f / 3.0f, 1.0f, 200.0f);
  float y = 1.0f / std::tan(fovy / 2.0f);
  EXPECT_FLOAT_EQ(m._22, y);
  EXPECT_FLOAT_EQ(m._11, y * 0.75f);
  EXPECT_FLOAT_EQ(m._33, 200.0f / 199.0f);
  EXPECT_FLOAT_EQ(m._34, 1.0f);
  EXPECT_FLOAT_EQ(m._43, -200.0f / 199.0f);
  EXPECT_FLOAT_EQ(m._44, 0.0f);
}

TEST(D3DXMatrix, OrthoOffCenterLHMapsTheBoxToClipSpace) {
  D3DXMATRIX m;
  D3DXMatrixOrthoOffCenterLH(&m, 0.0f, 800.0f, 0.0f, 600.0f, 0.0f, 10.0f);
  // Points are row vectors, multiplied from the left, so one clip coordinate uses one column c and
  // the translation sits in the fourth row.
  auto clip = [&](float x, float y, float z, int c) {
    return x * m.m[0][c] + y * m.m[1][c] + z * m.m[2][c] + m.m[3][c];
  };
  EXPECT_FLOAT_EQ(clip(0, 0, 0, 0), -1.0f);
  EXPECT_FLOAT_EQ(clip(800, 600, 10, 0), 1.0f);
  EXPECT_FLOAT_EQ(clip(800, 600, 10, 1), 1.0f);
  // Depth runs from 0 to 1 in Direct3D, while x and y run from -1 to 1.
  EXPECT_FLOAT_EQ(clip(0, 0, 0, 2), 0.0f);
  EXPECT_FLOAT_EQ(clip(0, 0, 10, 2), 1.0f);
  EXPECT_FLOAT_EQ(m._44, 1.0f);
}

TEST(D3DXMatrix, LookAtLHFromBehindTheOrigin) {
  D3DXMATRIX m;
  D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&m, &eye, &at, &up);
  // The eye already looks along +z, so the rotation part is the identity. Only the translation
  // remains: the origin lies 5 in front of the eye.
  const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 5, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.m[r][c], identity[r][c]) << r << "," << c;
  D3DXVECTOR3 side(5, 0, 0);
  D3DXMatrixLookAtLH(&m, &side, &at, &up);
  // Looking along -x: world -x is the view's +z, world +z its +x.
  EXPECT_FLOAT_EQ(m._13, -1.0f);
  EXPECT_FLOAT_EQ(m._31, 1.0f);
  // Minus the dot product of the view axis (-1, 0, 0) and the eye (5, 0, 0) is 5: the origin is
  // again 5 ahead.
  EXPECT_FLOAT_EQ(m._43, 5.0f);
}

// Loads image files through a device made for each test. The recording starts before the device is
// created and, being a member, outlives TearDown.
class D3DXTexture : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_ = std::make_unique<D3D8ScopedRecording>();
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_),
              D3D_OK);
  }
  void TearDown() override {
    device_->Release();
    d3d_->Release();
    // A test that does not release its texture fails here, not at the place where it forgot.
    EXPECT_EQ(D3D8LiveObjectCount(), 0);
  }

  // Both sizes are left to the file. A mip count of 0 asks for the full chain, and a key of 0
  // turns colour keying off.
  HRESULT Load(const std::string& path, IDirect3DTexture8** texture, UINT mips = 1, D3DCOLOR key = 0) {
    return D3DXCreateTextureFromFileExA(device_, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, mips, 0, D3DFMT_UNKNOWN,
                                        D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_DEFAULT, key, nullptr, nullptr,
                                        texture);
  }

  // The reference points into the texture, so it must be used before Release. Pixels are
  // 0xAARRGGBB, row by row from the top.
  static const std::vector<uint32_t>& Pixels(IDirect3DTexture8* t) {
    return dynamic_cast<d3d8::Texture*>(t)->Pixels();
  }

  TempDir dir_;
  std::unique_ptr<D3D8ScopedRecording> recording_;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

TEST_F(D3DXTexture, PngKeepsItsSizeAndColours) {
  // 3 x 2 RGBA: red, green, blue / black, white, half-transparent grey.
  const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 128};
  std::string path = dir_ / "small.png";
  ASSERT_TRUE(stbi_write_png(path.c_str(), 3, 2, 4, rgba, 12));
  // The 3 x 2 size must survive D3DX_DEFAULT, with no rounding up to a power of two. The file's R,
  // G, B, A bytes come back as ARGB words, so the first pixel 255, 0, 0, 255 reads 0xFFFF0000.
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(Load(path, &t, 0), D3D_OK);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(t->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 3u);
  EXPECT_EQ(desc.Height, 2u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(dynamic_cast<d3d8::Texture*>(t)->Levels(), 2u);  // full chain of a 3 x 2 image: 3x2, 1x1
  EXPECT_EQ(Pixels(t), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF,
                                              0x80808080}));
  t->Release();
}

TEST_F(D3DXTexture, ColourKeyMakesOpaqueBlackTransparent) {
  const unsigned char rgb[] = {0, 0, 0, 10, 0, 0, 0, 0, 0, 255, 255, 255};
  std::string path = dir_ / "keyed.bmp";
  ASSERT_TRUE(stbi_write_bmp(path.c_str(), 2, 2, 3, rgb));
  IDirect3DTexture8* t = nullptr;
  // The key is compared with alpha included. The 24-bit file has no alpha and its pixels count as
  // opaque, so black matches 0xFF000000 and turns into 0. The near-black 10, 0, 0 does not match
  // and stays 0xFF0A0000.
  ASSERT_EQ(Load(path, &t, 1, 0xFF000000), D3D_OK);
  EXPECT_EQ(Pixels(t), (std::vector<uint32_t>{0x00000000, 0xFF0A0000, 0x00000000, 0xFFFFFFFF}));
  D3DSURFACE_DESC desc;
  t->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(dynamic_cast<d3d8::Texture*>(t)->Levels(), 1u);
  EXPECT_EQ(D3D8JournalMatching("D3DX").back(),
            "D3DXCreateTextureFromFileExA(" + path +
                ", DEFAULT, DEFAULT, 1, 0, UNKNOWN, MANAGED, LINEAR, DEFAULT, 0xFF000000) = tex1");
  t->Release();
}

// Builds the 128 bytes that precede the pixel data of a DDS file: the 4-byte magic and a 124-byte
// header. Offsets count from the start of the file, and height comes before width. With pfFlags
// 0x4 the fourCC names the format; with 0x41 the bit count and the four channel masks describe it.
std::vector<uint8_t> DdsHeader(uint32_t width, uint32_t height, uint32_t pfFlags, uint32_t fourCC, uint32_t bits,
                               uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  std::vector<uint8_t> out(128, 0);
  // DDS fields are little-endian, so they are written byte by byte, lowest first, whatever the
  // byte order of the machine.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
  };
  std::memcpy(out.data(), "DDS ", 4);
  put(4, 124);
  put(8, 0x1007);
  put(12, height);
  put(16, width);
  put(76, 32);
  put(80, pfFlags);
  put(84, fourCC);
  put(88, bits);
  put(92, r);
  put(96, g);
  put(100, b);
  put(104, a);
  put(108, 0x1000);
  return out;
}

TEST_F(D3DXTexture, DdsDxt1AndUncompressed) {
  // One DXT1 block: colour 0 pure red, colour 1 pure blue, rows of indices 0, 1, 2, 3.
  std::vector<uint8_t> dxt1 = DdsHeader(4, 4, 0x4, MAKEFOURCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0);
  // The colours are 5-6-5 words, low byte first: 0xF800 is red and 0x001F blue. The first being
  // larger selects the mode with two blended colours. Each later byte holds one row of four 2-bit
  // indices: 0x55 is 01 four times, so the second row is all colour 1.
  const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
  dxt1.insert(dxt1.end(), block, block + 8);
  testsupport::WriteFile(dir_ / "block.dds", std::string(dxt1.begin(), dxt1.end()));
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(Load(dir_ / "block.dds", &t), D3D_OK);
  D3DSURFACE_DESC desc;
  t->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_DXT1);
  const auto& p = Pixels(t);
  ASSERT_EQ(p.size(), 16u);
  // Each row has one colour, so the first pixel of each row, at 0, 4, 8 and 12, is enough.
  EXPECT_EQ(p[0], 0xFFFF0000u);
  EXPECT_EQ(p[4], 0xFF0000FFu);
  EXPECT_EQ(p[8], 0xFFAA0055u);  // two thirds red, one third blue
  EXPECT_EQ(p[12], 0xFF5500AAu);
  t->Release();

  // 2 x 1 of 32-bit BGRA with alpha.
  std::vector<uint8_t> raw = DdsHeader(2, 1, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  // The masks put blue in the lowest byte, so 10 20 30 40 reads as the word 0x40302010, already in
  // ARGB order.
  const uint8_t texels[8] = {0x10, 0x20, 0x30, 0x40, 0xFF, 0x00, 0x00, 0xFF};
  raw.insert(raw.end(), texels, texels + 8);
  testsupport::WriteFile(dir_ / "raw.dds", std::string(raw.begin(), raw.end()));
  ASSERT_EQ(Load(dir_ / "raw.dds", &t), D3D_OK);
  EXPECT_EQ(Pixels(t), (std::vector<uint32_t>{0x40302010, 0xFF0000FF}));
  t->Release();
}

// Content that cannot be used gives D3DXERR_INVALIDDATA, and a file that is not there gives
// D3DERR_NOTFOUND. short.dds is a bare header with none of the blocks its 64 x 64 size calls for.
TEST_F(D3DXTexture, BadFilesFailWithoutATexture) {
  std::vector<uint8_t> shortDds = DdsHeader(64, 64, 0x4, MAKEFOURCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0);
  testsupport::WriteFile(dir_ / "short.dds", std::string(shortDds.begin(), shortDds.end()));
  testsupport::WriteFile(dir_ / "junk.png", "not an image at all");
  std::vector<uint8_t> huge = DdsHeader(100000, 100000, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  testsupport::WriteFile(dir_ / "huge.dds", std::string(huge.begin(), huge.end()));
  struct Row {
    std::string file;
    HRESULT want;
  };
  std::vector<uint8_t> hugeTga = testsupport::TgaClaiming(65535, 4096);
  testsupport::WriteFile(dir_ / "huge.tga", std::string(hugeTga.begin(), hugeTga.end()));
  const Row rows[] = {{dir_ / "short.dds", D3DXERR_INVALIDDATA},
                      {dir_ / "junk.png", D3DXERR_INVALIDDATA},
                      {dir_ / "huge.dds", D3DXERR_INVALIDDATA},
                      {dir_ / "huge.tga", D3DXERR_INVALIDDATA},
                      {dir_ / "missing.png", D3DERR_NOTFOUND}};
  for (const Row& row : rows) {
    // Starting from a value that is not null shows that the loader itself clears the pointer on
    // failure. With null to begin with, the last check would pass even if it never wrote.
    IDirect3DTexture8* t = reinterpret_cast<IDirect3DTexture8*>(1);
    EXPECT_EQ(Load(row.file, &t), row.want) << row.file;
    EXPECT_EQ(t, nullptr) << row.file;
  }
}

// Pairs a format's name with a function that makes a file claiming the given size, so one loop can
// put the same sizes to every format.
struct ImageFormat {
  const char* name;
  std::vector<uint8_t> (*claiming)(uint32_t width, uint32_t height);
};

std::vector<uint8_t> Dxt1Header(uint32_t width, uint32_t height) {
  return DdsHeader(width, height, 0x4, MAKEFOURCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0);
}

std::vector<uint8_t> Rgba32DdsHeader(uint32_t width, uint32_t height) {
  return DdsHeader(width, height, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
}

const ImageFormat kFormats[] = {{"TGA", testsupport::TgaClaiming}, {"BMP", testsupport::BmpClaiming},
                                {"PNG", testsupport::PngClaiming}, {"JPEG", testsupport::JpegClaiming},
                                {"DDS DXT1", Dxt1Header},          {"DDS 32-bit", Rgba32DdsHeader}};

TEST(ImageSize, AClaimedSizeBeyondATextureIsRefusedBeforeAnyPixelIsMade) {
  // Both limits are reached: 16385 x 1 has few pixels but too long a side, while in 16384 x 4097
  // each side fits and the product, 67,125,248, is over the 67,108,864 pixels allowed.
  const struct {
    uint32_t width, height;
  } sizes[] = {{16385, 1}, {1, 16385}, {65535, 4096}, {16384, 16384}, {16384, 4097}, {4097, 16384}};
  for (const ImageFormat& format : kFormats) {
    for (const auto& size : sizes) {
      const std::string claim = std::to_string(size.width) + " x " + std::to_string(size.height);
      SCOPED_TRACE(std::string(format.name) + " claiming " + claim);
      d3d8::Image image;
      std::string error;
      EXPECT_FALSE(d3d8::DecodeImage(format.claiming(size.width, size.height), &image, &error));
      EXPECT_EQ(error, "image too large: " + claim);  // refused by the size, not by a decode
      // The capacity is checked, not the size, since a buffer that was allocated and then cleared
      // would still have size 0.
      EXPECT_EQ(image.pixels.capacity(), 0u);
    }
  }
}

// 16384 x 4096 and 8192 x 8192 are both exactly 67,108,864 pixels and fit; 8193 x 8192 is 8192 too
// many. A zero side is refused as well. In 32 bits the product of the last row would wrap to 1,
// and it must still be refused.
TEST(ImageSize, TheLimitsAreALargestSideAndSixtyFourMegapixels) {
  const struct {
    unsigned width, height;
    bool fits;
  } cases[] = {{1, 1, true},        {16384, 1, true},       {1, 16384, true},
               {16384, 4096, true}, {4096, 16384, true},    {8192, 8192, true},
               {16385, 1, false},   {1, 16385, false},      {16384, 4097, false},
               {8193, 8192, false}, {16384, 16384, false},  {0, 1, false},
               {1, 0, false},       {0xFFFFFFFF, 1, false}, {0xFFFFFFFF, 0xFFFFFFFF, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::string error;
    EXPECT_EQ(d3d8::CheckImageSize(c.width, c.height, &error), c.fits);
    EXPECT_EQ(error.empty(), c.fits);
  }
}

// A grey baseline JPEG of flat 8 x 8 blocks, made by hand (stb's writer shifts into the sign bit,
// which the sanitizer build stops on): one Huffman code, "0", is a DC difference of 0 and the end
// of a block's AC coefficients.
std::vector<uint8_t> FlatJpeg(uint32_t width, uint32_t height) {
  // Start of image, then one quantization table: its length 67 covers the 2 length bytes, the
  // table number and 64 values, all 1.
  std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
  out.insert(out.end(), 64, 1);
  // Table 0x00 is for DC and 0x10 for AC. Of the 16 counts the first is 1, for a single code of
  // one bit, and the length 20 is 2 + 1 + 16 + 1.
  for (uint8_t table : {0x00, 0x10}) {
    out.insert(out.end(), {0xFF, 0xC4, 0, 20, table, 1});
    out.insert(out.end(), 15 + 1, 0);  // the other 15 lengths, then the symbol 0
  }
  // The frame header: 8 bits per sample, height before width, each high byte first, and one
  // component without subsampling.
  out.insert(out.end(), {0xFF, 0xC0, 0, 11, 8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8),
                         uint8_t(width), 1, 1, 0x11, 0});
  out.insert(out.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0});
  // Partial blocks are rounded up, and each block takes two 0 bits, one for DC and one for the end
  // of AC. 16 x 8 is 2 blocks, so 4 bits in 1 byte; 16384 x 1 is 2048 blocks in 512 bytes.
  const size_t blocks = size_t((width + 7) / 8) * ((height + 7) / 8);
  out.insert(out.end(), (blocks * 2 + 7) / 8, 0);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// A DHT segment of one table whose codes are 16 bits long, and 15 bits past the 255 a count holds.
std::vector<uint8_t> Dht(uint8_t table, int codes) {
  // The length counts its own 2 bytes, the table byte with the 16 counts, and one symbol per code.
  // For 300 codes the counts are 45 at 15 bits and 255 at 16; for 256 they are 1 and 255.
  const size_t length = 2 + 17 + size_t(codes);
  std::vector<uint8_t> out = {0xFF, 0xC4, uint8_t(length >> 8), uint8_t(length), table};
  out.insert(out.end(), 14, 0);
  out.push_back(uint8_t(codes > 255 ? codes - 255 : 0));
  out.push_back(uint8_t(codes > 255 ? 255 : codes));
  out.insert(out.end(), size_t(codes), 0);
  return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const std::vector<uint8_t>& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The file with more put in front of its first marker of that code.
std::vector<uint8_t> Before(std::vector<uint8_t> file, uint8_t code, const std::vector<uint8_t>& more) {
  // This compares raw bytes and does not step over segments. That suits FlatJpeg's output, whose
  // table data holds only zeros and ones and cannot look like a marker. If the code is not found,
  // the file comes back unchanged.
  for (size_t at = 0; at + 1 < file.size(); ++at)
    if (file[at] == 0xFF && file[at + 1] == code) {
      file.insert(file.begin() + long(at), more.begin(), more.end());
      break;
    }
  return file;
}

TEST(JpegTables, ATableOfMoreCodesThanItHoldsIsRefusedWhereverTheDecoderWouldBuildIt) {
  const std::vector<uint8_t> flat = FlatJpeg(16, 8);
  const std::vector<uint8_t> tooMany = Dht(0x00, 257);
  // The table's own 0xFF is dropped and FF 00 put in front. In scan data that pair means a plain
  // 0xFF byte, so the C4 after it is data and starts no table.
  std::vector<uint8_t> stuffed(tooMany.begin() + 1, tooMany.end());  // behind a 0xFF of the scan
  stuffed.insert(stuffed.begin(), {0xFF, 0x00});
  // The segment's length covers its 2 length bytes and the whole table, 278 + 2 = 280 bytes, so a
  // reader that steps by lengths never looks inside it.
  std::vector<uint8_t> app = {0xFF, 0xE1, uint8_t((tooMany.size() + 2) >> 8), uint8_t(tooMany.size() + 2)};
  app.insert(app.end(), tooMany.begin(), tooMany.end());
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int refusedCodes;  // 0: not judged a bad table
  } cases[] = {
      {"a table of 257 codes before the frame", Before(flat, 0xC0, tooMany), 257},
      {"a table of 256 codes", Before(flat, 0xC0, Dht(0x00, 256)), 0},
      {"an AC table of 300 codes behind bytes between segments and fill bytes",
       Before(flat, 0xC0, Join({{0x12, 0x34, 0xFF, 0xFF}, Dht(0x11, 300)})), 300},
      {"fill bytes before the start of the image", Join({{0xFF, 0xFF}, Before(flat, 0xC0, tooMany)}), 257},
      {"between two scans, behind stuffed bytes and a restart",
       Before(flat, 0xD9, Join({{0xFF, 0x00, 0xFF, 0xD3}, tooMany})), 257},
      {"the same bytes inside a scan's data", Before(flat, 0xD9, stuffed), 0},
      {"inside an application segment", Before(flat, 0xC0, app), 0},
      {"after the end of the image", Join({flat, tooMany}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d3d8::Image image;
    std::string error;
    const bool read = d3d8::DecodeImage(c.bytes, &image, &error);
    if (c.refusedCodes > 0) {
      EXPECT_FALSE(read);
      EXPECT_EQ(error, "JPEG Huffman table of " + std::to_string(c.refusedCodes) + " codes");
    } else {
      // Whether the image decodes is left open for these rows; they only require that the failure,
      // if there is one, is not put down to a Huffman table.
      EXPECT_EQ(error.find("Huffman"), std::string::npos) << error;
    }
  }
}

// The callback for stb's writers, with the output vector as context. It appends because a writer
// may hand over its file in several pieces.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// The counterpart to the refusals above: a strip of the largest side, lying and standing, passes
// the size check and is decoded in full in each format.
TEST(ImageSize, ImagesOfTheLargestSideRead) {
  for (const auto& size : {std::make_pair(16384, 1), std::make_pair(1, 16384)}) {
    const int w = size.first, h = size.second;
    const std::vector<uint8_t> rgb(size_t(w) * h * 3, 0x80);
    struct File {
      const char* name;
      std::vector<uint8_t> bytes;
    };
    std::vector<File> files = {{"TGA", {}}, {"BMP", {}}, {"PNG", {}}, {"JPEG", {}}};
    ASSERT_TRUE(stbi_write_tga_to_func(AppendBytes, &files[0].bytes, w, h, 3, rgb.data()));
    ASSERT_TRUE(stbi_write_bmp_to_func(AppendBytes, &files[1].bytes, w, h, 3, rgb.data()));
    ASSERT_TRUE(stbi_write_png_to_func(AppendBytes, &files[2].bytes, w, h, 3, rgb.data(), w * 3));
    files[3].bytes = FlatJpeg(w, h);
    std::vector<uint8_t> dds = Rgba32DdsHeader(w, h);
    // Four bytes per pixel follow the header; their value does not matter, since only the size of
    // the result is checked.
    dds.resize(dds.size() + size_t(w) * h * 4, 0x80);
    files.push_back({"DDS 32-bit", dds});
    std::vector<uint8_t> dxt1 = Dxt1Header(w, h);
    // DXT1 stores 8 bytes for each 4 x 4 block, and a side of 1 still needs a whole block: 16384 x
    // 1 takes 4096 blocks, 32768 bytes.
    dxt1.resize(dxt1.size() + size_t((w + 3) / 4) * ((h + 3) / 4) * 8, 0x80);
    files.push_back({"DDS DXT1", dxt1});
    for (const File& file : files) {
      SCOPED_TRACE(std::string(file.name) + " of " + std::to_string(w) + " x " + std::to_string(h));
      d3d8::Image image;
      std::string error;
      ASSERT_TRUE(d3d8::DecodeImage(file.bytes, &image, &error)) << error;
      EXPECT_EQ(image.width, unsigned(w));
      EXPECT_EQ(image.height, unsigned(h));
      EXPECT_EQ(image.pixels.size(), size_t(w) * h);
    }
  }
}

TEST_F(D3DXTexture, EnginePathsWithBackslashesResolve) {
  const unsigned char rgb[] = {1, 2, 3};
  std::filesystem::create_directories(dir_.path() / "Textures");
  ASSERT_TRUE(stbi_write_tga((dir_ / "Textures/dot.tga").c_str(), 1, 1, 3, rgb));
  // The path loaded below is relative, so the working folder must be the one that holds Textures.
  // It is put back when the test body ends.
  testsupport::ScopedWorkingDir cwd(dir_.path());
  IDirect3DTexture8* t = nullptr;
  // The path differs from the file on disk in its separator and in the case of both folder and
  // name. The 24-bit pixel 1, 2, 3 comes back opaque.
  ASSERT_EQ(Load("textures\\DOT.TGA", &t), D3D_OK);
  EXPECT_EQ(Pixels(t), (std::vector<uint32_t>{0xFF010203}));
  t->Release();
}

}  // namespace
