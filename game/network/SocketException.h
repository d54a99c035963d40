// The error of the socket layer, thrown by value and caught by the network worker.
#pragma once

#include <cstdio>

class CSocketException {
 public:
  explicit CSocketException(const char* text) { std::snprintf(m_text, sizeof(m_text), "%s", text); }

  const char* GetText() const { return m_text; }

 private:
  char m_text[128];
};
