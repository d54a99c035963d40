// The journal and the fault list of the recording backend, and the count of live objects.
#pragma once

#include <string>

#include "d3d8.h"

namespace d3d8 {

// True while the recording backend is selected: devices then journal their calls.
bool RecordingSelected();

// Appends a call. When an injected fault matches the line, the line gets the fault's result and
// that result is returned; otherwise S_OK.
HRESULT JournalCall(const std::string& line);
// Marks the last journaled call as failed with hr (for failures the device itself decided).
void JournalFailed(HRESULT hr);

// Adds text to the end of the last line (" = vb1" after a creation).
void JournalAppend(const std::string& text);

// "tex1", "vb2", ... in order of creation, numbered per kind since the backend was selected.
std::string NextResourceName(const char* kind);

void CountObjectCreated();
void CountObjectDestroyed();

}  // namespace d3d8

// For members of the device and the Direct3D object, which keep journaled_.
// JOURNAL journals the call and lets an injected fault answer for it; FAIL returns hr, marking the
// journaled call as failed.
#define JOURNAL(text)                          \
  do {                                         \
    if (journaled_) {                          \
      HRESULT fault_ = d3d8::JournalCall(text);\
      if (FAILED(fault_)) return fault_;       \
    }                                          \
  } while (0)

#define FAIL(hr)                               \
  do {                                         \
    HRESULT hr_ = (hr);                        \
    if (journaled_) d3d8::JournalFailed(hr_);  \
    return hr_;                                \
  } while (0)
