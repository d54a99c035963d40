/*
 * Reads a WAVE file in a fixed order: Open checks the header and returns the handle, the format
 * and the RIFF chunk, SeekToData uses that chunk to find the samples, and Read consumes them. The
 * data chunk's cksize is the shared state: it counts the bytes still unread.
 */
#include "sound/WaveFile.h"

#include <cstring>
#include <string>

namespace WaveFile {

bool Open(const char* name, HMMIO* handle, WAVEFORMATEX** format, MMCKINFO* riff) {
  *handle = nullptr;
  *format = nullptr;
  // mmioOpenA takes a writable char pointer, hence the copy.
  std::string copy = name ? name : "";
  HMMIO h = mmioOpenA(copy.data(), nullptr, MMIO_ALLOCBUF | MMIO_READ);
  if (!h) return false;
  if (!ReadFormat(h, riff, format)) {
    mmioClose(h, 0);
    return false;
  }
  *handle = h;
  return true;
}

bool ReadFormat(HMMIO handle, MMCKINFO* riff, WAVEFORMATEX** format) {
  *format = nullptr;
  if (mmioDescend(handle, riff, nullptr, 0) != MMSYSERR_NOERROR) return false;
  if (riff->ckid != FOURCC_RIFF || riff->fccType != mmioFOURCC('W', 'A', 'V', 'E')) return false;
  MMCKINFO chunk{};
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (mmioDescend(handle, &chunk, riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return false;
  if (chunk.cksize < sizeof(PCMWAVEFORMAT)) return false;
  PCMWAVEFORMAT pcm;
  if (mmioRead(handle, (HPSTR)&pcm, sizeof(pcm)) != (LONG)sizeof(pcm)) return false;
  // Stays 0 for PCM, whose header need not carry an extension size; any other format must supply
  // one.
  WORD extra = 0;
  if (pcm.wFormatTag != WAVE_FORMAT_PCM) {
    if (mmioRead(handle, (HPSTR)&extra, sizeof(extra)) != (LONG)sizeof(extra)) return false;
  }
  BYTE* record = new BYTE[sizeof(WAVEFORMATEX) + extra];
  std::memcpy(record, &pcm, sizeof(pcm));
  std::memcpy(record + sizeof(pcm), &extra, sizeof(extra));
  if (extra && mmioRead(handle, (HPSTR)(record + sizeof(WAVEFORMATEX)), extra) != (LONG)extra) {
    delete[] record;
    return false;
  }
  if (mmioAscend(handle, &chunk, 0) != MMSYSERR_NOERROR) {
    delete[] record;
    return false;
  }
  *format = reinterpret_cast<WAVEFORMATEX*>(record);
  return true;
}

bool SeekToData(HMMIO handle, MMCKINFO* data, MMCKINFO* riff, WORD blockAlign) {
  // Skips the four-byte form type, so the search starts at the first inner chunk and a repeated
  // call rewinds to the samples.
  if (mmioSeek(handle, (LONG)riff->dwDataOffset + 4, SEEK_SET) < 0) return false;
  data->ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (mmioDescend(handle, data, riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return false;
  // A header may claim more than was written (a truncated download, a crashed recorder).
  LONG end = mmioSeek(handle, 0, SEEK_END);
  if (end < 0 || mmioSeek(handle, (LONG)data->dwDataOffset, SEEK_SET) < 0) return false;
  // With data at offset 44 in a 1044-byte file, 1000 bytes are held, whatever the header claims.
  DWORD held = (DWORD)end > data->dwDataOffset ? (DWORD)end - data->dwDataOffset : 0;
  if (data->cksize > held) data->cksize = held;
  // 1003 bytes with a blockAlign of 4 become 1000; the test also avoids dividing by zero.
  if (blockAlign > 1) data->cksize -= data->cksize % blockAlign;
  return true;
}

bool Read(HMMIO handle, DWORD count, BYTE* out, MMCKINFO* data, DWORD* bytesRead) {
  *bytesRead = 0;
  // At the end of the data this is 0, and the call succeeds with no bytes read.
  DWORD want = count < data->cksize ? count : data->cksize;
  DWORD done = 0;
  while (done < want) {
    LONG got = mmioRead(handle, (HPSTR)(out + done), (LONG)(want - done));
    if (got <= 0) return false;
    done += (DWORD)got;
  }
  data->cksize -= done;
  *bytesRead = done;
  return true;
}

void Close(HMMIO handle) {
  if (handle) mmioClose(handle, 0);
}

}  // namespace WaveFile
