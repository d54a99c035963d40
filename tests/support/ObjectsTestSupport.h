// Shared by the tests of the graphics objects: a device on the recording backend, journal
// helpers and small image files written by the test.
#pragma once

#include <d3d8.h>
#include <d3d8_recording.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Graphics/D3DLightInfo.h"

// A windowed 800 x 600 device of a recording Direct3D object.
class RecordingDevice {
 public:
  explicit RecordingDevice(const D3D8RecordingConfig& config = D3D8RecordingConfig()) : m_recording(config) {
    D3DLightInfo::ResetSlots();
    m_baseline = D3D8LiveObjectCount();
    m_direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    EXPECT_NE(m_direct3d, nullptr);
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    pp.BackBufferFormat = config.adapter.desktopMode.Format;
    pp.BackBufferCount = 2;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24X8;
    if (m_direct3d) {
      EXPECT_EQ(m_direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                         &m_device),
                D3D_OK);
    }
    D3D8ClearJournal();
  }
  ~RecordingDevice() {
    if (m_device) m_device->Release();
    if (m_direct3d) m_direct3d->Release();
  }
  RecordingDevice(const RecordingDevice&) = delete;
  RecordingDevice& operator=(const RecordingDevice&) = delete;

  IDirect3DDevice8* get() const { return m_device; }
  // Objects alive before this device was made.
  int baseline() const { return m_baseline; }
  // Gives the device up early, as the renderer does when it is destroyed.
  void ReleaseNow() {
    if (m_device) m_device->Release();
    if (m_direct3d) m_direct3d->Release();
    m_device = nullptr;
    m_direct3d = nullptr;
  }

 private:
  D3D8ScopedRecording m_recording;
  int m_baseline = 0;
  IDirect3D8* m_direct3d = nullptr;
  IDirect3DDevice8* m_device = nullptr;
};

inline D3D8RecordingConfig ConfigWithLights(DWORD maxActiveLights) {
  D3D8RecordingConfig config;
  config.adapter.maxActiveLights = maxActiveLights;
  return config;
}

// The numbers of a journal line, in order (names and punctuation skipped).
inline std::vector<float> NumbersIn(const std::string& line) {
  std::vector<float> numbers;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    bool start = (c >= '0' && c <= '9') ||
                 ((c == '-' || c == '.') && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9');
    bool insideName = i > 0 && ((line[i - 1] >= 'A' && line[i - 1] <= 'Z') || (line[i - 1] >= 'a' && line[i - 1] <= 'z'));
    if (start && !insideName) {
      size_t used = 0;
      numbers.push_back(std::stof(line.substr(i), &used));
      i += used;
    } else {
      ++i;
    }
  }
  return numbers;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << line << "\n";
  return out.str();
}

// A 32-bit BMP (BI_RGB, bottom-up) of the given ARGB pixels, top row first.
inline void WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> file;
  auto put16 = [&](uint32_t v) { file.push_back(uint8_t(v)); file.push_back(uint8_t(v >> 8)); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
  uint32_t dataSize = uint32_t(width * height * 4);
  put16(0x4D42); put32(54 + dataSize); put32(0); put32(54);
  put32(40); put32(uint32_t(width)); put32(uint32_t(height)); put16(1); put16(32); put32(0); put32(dataSize);
  put32(2835); put32(2835); put32(0); put32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) put32(pixels[size_t(y * width + x)]);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
}

// An uncompressed 32-bit DDS (A8R8G8B8) of the given pixels, top row first, one level.
inline void WriteDds(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  std::vector<uint32_t> words(32, 0);
  words[0] = 0x20534444;  // "DDS "
  words[1] = 124;         // header size
  words[2] = 0x1 | 0x2 | 0x4 | 0x1000 | 0x8;  // caps, height, width, pixel format, pitch
  words[3] = uint32_t(height);
  words[4] = uint32_t(width);
  words[5] = uint32_t(width * 4);
  words[19] = 32;         // pixel format size
  words[20] = 0x40 | 0x1;  // RGB with alpha
  words[22] = 32;
  words[23] = 0x00FF0000;
  words[24] = 0x0000FF00;
  words[25] = 0x000000FF;
  words[26] = 0xFF000000;
  words[27] = 0x1000;     // texture
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(words.data(), 4, words.size(), f);
  std::fwrite(pixels.data(), 4, pixels.size(), f);
  std::fclose(f);
}
