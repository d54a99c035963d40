// The Windows multimedia calls in use: RIFF chunk reading (mmio), the wave format record and
// the millisecond clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "win32/types.h"

typedef UINT MMRESULT;
typedef DWORD FOURCC;
typedef char* HPSTR;

#define MMSYSERR_NOERROR 0
#define MMIOERR_BASE 256
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 3)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)

#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040

#define mmioFOURCC(a, b, c, d)                                                  \
  ((FOURCC)(BYTE)(a) | ((FOURCC)(BYTE)(b) << 8) | ((FOURCC)(BYTE)(c) << 16) | \
   ((FOURCC)(BYTE)(d) << 24))
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')

struct MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;       // form type of RIFF and LIST chunks
  DWORD dwDataOffset;   // file offset of the chunk's data (for RIFF/LIST: of the form type)
  DWORD dwFlags;
};
typedef MMCKINFO* LPMMCKINFO;

// Not used by the engine; accepted as null.
struct MMIOINFO;

struct MMIOFILE;
typedef MMIOFILE* HMMIO;

#define WAVE_FORMAT_PCM 1

#pragma pack(push, 1)
struct PCMWAVEFORMAT {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
};
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;  // count of extra format bytes that follow
};
#pragma pack(pop)
typedef WAVEFORMATEX* LPWAVEFORMATEX;
static_assert(sizeof(PCMWAVEFORMAT) == 16, "PCMWAVEFORMAT is 16 bytes on disk");
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");

// Read access only (MMIO_READ, optionally MMIO_ALLOCBUF); the name goes through ResolvePath.
HMMIO mmioOpenA(LPSTR name, MMIOINFO* info, DWORD flags);
MMRESULT mmioClose(HMMIO file, UINT flags);
// Bytes read, 0 at the end of the file, -1 on error.
LONG mmioRead(HMMIO file, HPSTR buffer, LONG count);
// The new position, or -1.
LONG mmioSeek(HMMIO file, LONG offset, int origin);
// Without flags reads the chunk header at the current position; with MMIO_FINDCHUNK,
// MMIO_FINDRIFF or MMIO_FINDLIST searches (inside parent when given) for the chunk named by
// ck->ckid or, for RIFF and LIST, by ck->fccType. Leaves the position at the chunk's data
// (past the form type of RIFF and LIST chunks).
MMRESULT mmioDescend(HMMIO file, LPMMCKINFO ck, const MMCKINFO* parent, UINT flags);
// Moves past the end of the chunk, including its pad byte when its size is odd.
MMRESULT mmioAscend(HMMIO file, LPMMCKINFO ck, UINT flags);

// Milliseconds of a monotonic clock; wraps like a DWORD.
DWORD timeGetTime();
// Tests fix the clock that timeGetTime reads; an empty function restores the real one.
void SetTimeGetTimeHook(std::function<DWORD()> clock);
