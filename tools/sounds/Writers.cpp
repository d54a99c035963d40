/*
 * Saves a mix of interleaved float samples in three formats. WAV is laid out by hand with the
 * little byte helpers, Ogg goes through libvorbis and FLAC through libsndfile. WAV and FLAC share
 * ToPcm for the conversion to 16 bits, while the Vorbis encoder receives the floats as they are.
 * Each writer returns false if its file can't be opened or closed.
 */
#include "sounds/Writers.h"

#include <sndfile.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace writers {

namespace {

// Clamping comes before scaling because a larger value would not fit 16 bits: 1.5 gives 32767, and
// -1.0 gives -32767.
int16_t ToPcm(float s) {
  if (s > 1.0f) s = 1.0f;
  if (s < -1.0f) s = -1.0f;
  return (int16_t)std::lrint(s * 32767.0f);
}

// Low byte first, as RIFF requires, whatever the byte order of the host: 0x1234 is written as 34
// 12.
void PutU16(FILE* f, uint16_t v) {
  fputc(v & 0xFF, f);
  fputc(v >> 8, f);
}
void PutU32(FILE* f, uint32_t v) {
  PutU16(f, (uint16_t)(v & 0xFFFF));
  PutU16(f, (uint16_t)(v >> 16));
}

}  // namespace

bool WriteWav(const std::string& path, const synth::Mix& mix) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t bytes = (uint32_t)mix.samples.size() * 2;
  const uint16_t align = (uint16_t)(2 * mix.channels);
  fwrite("RIFF", 1, 4, f);
  // The RIFF size counts what follows this field: the WAVE tag, the format chunk with its header,
  // the data header and the samples. An empty mix gives 36.
  PutU32(f, 4 + 8 + 16 + 8 + bytes);
  fwrite("WAVEfmt ", 1, 8, f);
  PutU32(f, 16);
  PutU16(f, 1);
  PutU16(f, (uint16_t)mix.channels);
  PutU32(f, (uint32_t)mix.rate);
  PutU32(f, (uint32_t)mix.rate * align);
  PutU16(f, align);
  PutU16(f, 16);
  fwrite("data", 1, 4, f);
  PutU32(f, bytes);
  for (float s : mix.samples) PutU16(f, (uint16_t)ToPcm(s));
  return fclose(f) == 0;
}

bool WriteOgg(const std::string& path, const synth::Mix& mix, float quality) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, mix.channels, mix.rate, quality) != 0) {
    vorbis_info_clear(&info);
    fclose(f);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "Quorvane sound generator");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x5156);  // fixed serial: the same bytes on every build
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  // Flushing forces the three header packets out even though their page isn't full, so that the
  // audio starts on a new page, as Vorbis in Ogg requires.
  while (ogg_stream_flush(&stream, &page)) {
    fwrite(page.header, 1, (size_t)page.header_len, f);
    fwrite(page.body, 1, (size_t)page.body_len, f);
  }
  const size_t frames = mix.Frames();
  const size_t chunk = 4096;
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    size_t n = frames - done < chunk ? frames - done : chunk;
    // Writing zero frames tells the encoder that the input has ended. 10000 frames go in as 4096,
    // 4096, 1808 and then 0; the last page that follows carries the end mark which stops the loop.
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** in = vorbis_analysis_buffer(&dsp, (int)n);
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < mix.channels; ++c) in[c][i] = mix.samples[(done + i) * mix.channels + c];
      vorbis_analysis_wrote(&dsp, (int)n);
      done += n;
    }
    ogg_packet packet;
    // A chunk may yield no block or several, so each stage is drained before more input is fed.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (!eos && ogg_stream_pageout(&stream, &page)) {
          fwrite(page.header, 1, (size_t)page.header_len, f);
          fwrite(page.body, 1, (size_t)page.body_len, f);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  // Torn down in reverse order of setup, since the block refers to the dsp state and that to info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return fclose(f) == 0;
}

bool WriteFlac(const std::string& path, const synth::Mix& mix) {
  SF_INFO info{};
  info.samplerate = mix.rate;
  info.channels = mix.channels;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  std::vector<short> pcm(mix.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = ToPcm(mix.samples[i]);
  // This call counts frames, not single samples, so a short write is detected by comparing with
  // Frames().
  sf_count_t written = sf_writef_short(f, pcm.data(), (sf_count_t)mix.Frames());
  return sf_close(f) == 0 && written == (sf_count_t)mix.Frames();
}

}  // namespace writers
