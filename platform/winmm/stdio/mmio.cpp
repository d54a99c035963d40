// RIFF chunk reading over stdio.
#include "mmsystem.h"

#include <cstring>

#include "win32/paths.h"

// Created by mmioOpenA and owned by the caller until mmioClose closes the stream and deletes it.
struct MMIOFILE {
  FILE* file;
};

namespace {

bool ReadU32(FILE* f, DWORD* out) {
  unsigned char b[4];
  if (fread(b, 1, 4, f) != 4) return false;
  *out = (DWORD)b[0] | ((DWORD)b[1] << 8) | ((DWORD)b[2] << 16) | ((DWORD)b[3] << 24);
  return true;
}

// These two chunk kinds hold other chunks, and their data begins with a four-byte form type.
bool HasFormType(FOURCC id) { return id == FOURCC_RIFF || id == FOURCC_LIST; }

}  // namespace

HMMIO mmioOpenA(LPSTR name, MMIOINFO* /*info*/, DWORD flags) {
  if (!name || (flags & (MMIO_WRITE | MMIO_READWRITE))) return nullptr;
  FILE* f = FileOpen(name, "rb");
  if (!f) return nullptr;
  return new MMIOFILE{f};
}

MMRESULT mmioClose(HMMIO file, UINT /*flags*/) {
  if (!file) return MMIOERR_CANNOTREAD;
  fclose(file->file);
  delete file;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO file, HPSTR buffer, LONG count) {
  if (!file || count < 0 || (count > 0 && !buffer)) return -1;
  size_t got = fread(buffer, 1, (size_t)count, file->file);
  // A short read without a stream error is the end of the file, so the smaller count is returned.
  if (got < (size_t)count && ferror(file->file)) return -1;
  return (LONG)got;
}

LONG mmioSeek(HMMIO file, LONG offset, int origin) {
  if (!file || fseek(file->file, offset, origin) != 0) return -1;
  long pos = ftell(file->file);
  return pos < 0 ? -1 : (LONG)pos;
}

MMRESULT mmioDescend(HMMIO file, LPMMCKINFO ck, const MMCKINFO* parent, UINT flags) {
  if (!file || !ck) return MMIOERR_CANNOTREAD;
  FILE* f = file->file;
  // The parent's end bounds the search; its size counts from its data offset.
  const int64_t end = parent ? (int64_t)parent->dwDataOffset + parent->cksize : INT64_MAX;
  const UINT find = flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST);
  for (;;) {
    long start = ftell(f);
    if (start < 0) return MMIOERR_CANNOTSEEK;
    // A header takes 8 bytes and must fit before the parent's end: with data at 20 and size 100,
    // the last possible start is 112.
    if ((int64_t)start + 8 > end) return MMIOERR_CHUNKNOTFOUND;
    MMCKINFO found{};
    if (!ReadU32(f, &found.ckid) || !ReadU32(f, &found.cksize)) return MMIOERR_CHUNKNOTFOUND;
    // For RIFF and LIST this is the offset of the form type, since cksize counts those four bytes
    // too.
    found.dwDataOffset = (DWORD)(start + 8);
    if (HasFormType(found.ckid)) {
      if (found.cksize < 4 || !ReadU32(f, &found.fccType)) return MMIOERR_CHUNKNOTFOUND;
    }
    bool match = false;
    switch (find) {
      case 0: match = true; break;
      case MMIO_FINDCHUNK: match = found.ckid == ck->ckid; break;
      case MMIO_FINDRIFF: match = found.ckid == FOURCC_RIFF && found.fccType == ck->fccType; break;
      case MMIO_FINDLIST: match = found.ckid == FOURCC_LIST && found.fccType == ck->fccType; break;
      // Combined search flags match no case and are refused.
      default: return MMIOERR_CHUNKNOTFOUND;
    }
    if (match) {
      *ck = found;
      return MMSYSERR_NOERROR;
    }
    // Chunks are word aligned: an odd size is followed by a pad byte.
    int64_t next = (int64_t)found.dwDataOffset + found.cksize + (found.cksize & 1);
    // With data at 20 and size 5, the next header is at 26. A failed search leaves ck unchanged
    // but the file position moved, so a caller who wants to search again has to seek back first.
    if (next > end || next > INT32_MAX || fseek(f, (long)next, SEEK_SET) != 0)
      return MMIOERR_CHUNKNOTFOUND;
  }
}

MMRESULT mmioAscend(HMMIO file, LPMMCKINFO ck, UINT /*flags*/) {
  if (!file || !ck) return MMIOERR_CANNOTSEEK;
  // Worked out from ck and not from the current position, so it does not matter how much of the
  // chunk was read.
  int64_t next = (int64_t)ck->dwDataOffset + ck->cksize + (ck->cksize & 1);
  if (next > INT32_MAX || fseek(file->file, (long)next, SEEK_SET) != 0) return MMIOERR_CANNOTSEEK;
  return MMSYSERR_NOERROR;
}
