// Reading RIFF WAVE files through the multimedia file functions.
#pragma once

#include <mmsystem.h>

namespace WaveFile {

// Opens the file and reads its format; *format is allocated with new[] (bytes) and freed by
// the caller with delete[].
bool Open(const char* name, HMMIO* handle, WAVEFORMATEX** format, MMCKINFO* riff);
bool ReadFormat(HMMIO handle, MMCKINFO* riff, WAVEFORMATEX** format);
// Finds "data" inside the RIFF chunk. Its size is clamped to what the file holds and trimmed
// to whole frames of blockAlign bytes.
bool SeekToData(HMMIO handle, MMCKINFO* data, MMCKINFO* riff, WORD blockAlign);
// Reads up to count bytes of what is left of the data chunk; a short read fails.
bool Read(HMMIO handle, DWORD count, BYTE* out, MMCKINFO* data, DWORD* bytesRead);
void Close(HMMIO handle);

}  // namespace WaveFile
