// A bitmap font from its glyph texture ".TGA" and glyph table ".V9F": the input is the texture as
// a part (see TakePart), then the table. A loaded font measures and draws every byte value.
#include <cstdint>
#include <string>

#include "FuzzRendering.h"
#include "Graphics/IV9Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IGraphicsRenderer* renderer = fuzzing::RecordingRenderer();
  std::string rest = fuzzing::Bytes(data, size);
  const std::string texture = fuzzing::TakePart(&rest);
  fuzzing::Scratch& scratch = fuzzing::Scratch::Get();
  scratch.Write("Fonts/F.TGA", texture);
  scratch.Write("Fonts/F.V9F", rest);
  fuzzing::Handle([&] {
    IV9Font* font = nullptr;
    if (renderer->CreateFont("F", &font, 20.0f / 600, 0)) {
      std::string text;
      for (int c = 1; c < 256; ++c) text += char(c);
      int width = 0, height = 0;
      font->MeasureText(text.c_str(), &width, &height);
      const int clip[4] = {0, 0, 400, 300};
      font->DrawText(10, 10, 0.0f, Color(0xFFFFFFFF), text.c_str(), 0);
      font->DrawTextClipped(-5, 290, 0.0f, clip, Color(0xFFFFFFFF), text.c_str(), 0);
      font->GetHeight();
      font->Release();
    }
  });
  fuzzing::ForgetRendering();
  scratch.Clear();
  return 0;
}
