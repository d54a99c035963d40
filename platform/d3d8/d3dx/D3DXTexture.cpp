// D3DXCreateTextureFromFileExA: decode the file, apply the colour key, make a managed texture.
#include <cstdio>

#include "common/Device.h"
#include "common/Format.h"
#include "common/Journal.h"
#include "d3dx8.h"
#include "image/ImageFile.h"

namespace {

// Loads an image file into a new texture in one pass: journal the call, read and decode the file,
// resize, apply the colour key, choose the format and level count, then have the device create the
// texture. Helpers turn arguments into journal text or work on the decoded pixels. Failures found
// after the call is journaled go through one lambda, which marks the journal line and returns the
// code.
std::string SizeText(UINT v) { return v == D3DX_DEFAULT ? std::string("DEFAULT") : d3d8::Dec(v); }

std::string FilterText(DWORD filter) {
  // Tested before the mask below, which would reduce D3DX_DEFAULT to its low byte.
  if (filter == D3DX_DEFAULT) return "DEFAULT";
  // The low byte names the filter and the higher bits are modifiers, which the text leaves out for
  // known filters.
  switch (filter & 0xFF) {
    case D3DX_FILTER_NONE:
      return "NONE";
    case D3DX_FILTER_POINT:
      return "POINT";
    case D3DX_FILTER_LINEAR:
      return "LINEAR";
    case D3DX_FILTER_TRIANGLE:
      return "TRIANGLE";
    case D3DX_FILTER_BOX:
      return "BOX";
    default:
      return d3d8::Hex(filter);
  }
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  FILE* file = FileOpen(path, "rb");
  if (!file) return false;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  // A read of zero bytes means either end of file or an error, and ferror has to tell them apart
  // before the file is closed. On an error, bytes may already hold part of the file.
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// Nearest texel when the caller asks for a size of its own.
void Resample(d3d8::Image* image, UINT width, UINT height) {
  // Going from 4 texels wide to 2, x = 0 and 1 read columns 0 and 2. Output goes to a separate
  // array because the source is read until the last texel.
  std::vector<uint32_t> out(size_t(width) * height);
  for (UINT y = 0; y < height; ++y)
    for (UINT x = 0; x < width; ++x)
      out[size_t(y) * width + x] =
          image->pixels[size_t(y * image->height / height) * image->width + x * image->width / width];
  image->pixels.swap(out);
  image->width = width;
  image->height = height;
}

// Counts halvings of the longer side down to 1: 64x16 gives 7 levels.
UINT FullChain(UINT width, UINT height) {
  UINT levels = 1;
  for (UINT side = width > height ? width : height; side > 1; side >>= 1) ++levels;
  return levels;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE8 device, LPCSTR srcFile, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                     LPDIRECT3DTEXTURE8* texture) {
  // The cast gives null for a null device or one of another class; such a call is not journaled
  // and fails below with D3DERR_INVALIDCALL.
  d3d8::Device* owner = dynamic_cast<d3d8::Device*>(device);
  bool journaled = owner && owner->Journaled();
  if (journaled) {
    using d3d8::Dec;
    HRESULT fault = d3d8::JournalCall(
        "D3DXCreateTextureFromFileExA(" + std::string(srcFile ? srcFile : "null") + ", " + SizeText(width) + ", " +
        SizeText(height) + ", " + SizeText(mipLevels) + ", " + d3d8::UsageFlags(usage) + ", " +
        d3d8::FormatName(format) + ", " + d3d8::PoolName(pool) + ", " + FilterText(filter) + ", " +
        FilterText(mipFilter) + ", " + d3d8::Hex(colorKey) + ")");
    if (FAILED(fault)) return fault;
  }
  auto fail = [&](HRESULT hr) {
    if (journaled) d3d8::JournalFailed(hr);
    return hr;
  };
  // Once these checks pass, *texture is nulled, so later failures leave the caller with null. An
  // injected fault returns earlier and leaves it untouched.
  if (!owner || !srcFile || !texture) return fail(D3DERR_INVALIDCALL);
  *texture = nullptr;

  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(srcFile, &bytes)) return fail(D3DERR_NOTFOUND);
  d3d8::Image image;
  std::string error;
  if (!d3d8::DecodeImage(bytes, &image, &error)) return fail(D3DXERR_INVALIDDATA);

  // Must come before Resample, which overwrites the image's size; the caller gets the size stored
  // in the file.
  if (srcInfo) {
    srcInfo->Width = image.width;
    srcInfo->Height = image.height;
    srcInfo->Depth = 1;
    srcInfo->MipLevels = 1;
    srcInfo->Format = image.fileFormat;
    srcInfo->ResourceType = D3DRTYPE_TEXTURE;
    srcInfo->ImageFileFormat = image.fileType;
  }
  UINT w = (width == 0 || width == D3DX_DEFAULT) ? image.width : width;
  UINT h = (height == 0 || height == D3DX_DEFAULT) ? image.height : height;
  if (w != image.width || h != image.height) Resample(&image, w, h);

  D3DFORMAT chosen = format == D3DFMT_UNKNOWN ? image.fileFormat : format;
  // A key of 0 turns keying off. The comparison covers all 32 bits, so alpha must match too: key
  // 0xFF00FF00 misses a pixel of 0x0000FF00. Resampling beforehand does no harm, since it copies
  // texels without blending them.
  if (colorKey != 0) {
    for (uint32_t& p : image.pixels)
      if (p == colorKey) p = 0;
    // Keyed pixels become transparent black, which needs an alpha channel, so these formats are
    // swapped for ones that have it.
    if (chosen == D3DFMT_X8R8G8B8 || chosen == D3DFMT_R5G6B5 || chosen == D3DFMT_L8) chosen = D3DFMT_A8R8G8B8;
    if (chosen == D3DFMT_X1R5G5B5) chosen = D3DFMT_A1R5G5B5;
  }
  UINT full = FullChain(w, h);
  // A request beyond the full chain is cut to it: 10 levels for 64x16 become 7.
  UINT levels = (mipLevels == 0 || mipLevels == D3DX_DEFAULT || mipLevels > full) ? full : mipLevels;

  IDirect3DTexture8* made = nullptr;
  // The pixels are moved out here, so image.pixels must not be read afterwards.
  HRESULT hr = owner->CreateTextureFromPixels(w, h, levels, usage, chosen, pool, std::move(image.pixels), &made);
  if (FAILED(hr)) return fail(hr);
  if (journaled) d3d8::JournalAppend(" = " + dynamic_cast<d3d8::Texture*>(made)->Name());
  *texture = made;
  return D3D_OK;
}
