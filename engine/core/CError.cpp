/*
 * Collects an error's lines and finally writes them to a log and a message box. ThrowError creates
 * the object on the heap, adds location and message and throws the pointer; a catcher on the way
 * may add lines before it rethrows.
 */
#include "core/CError.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>

namespace {
const char kCaption[] = "A really, really bad thing happened.  Here it is.";
const char kBannerRule[] = "===================================";

// Formats into a 1024-byte line; text that does not fit is cut, but the line keeps its "\n".
std::string FormatLine(const char* format, va_list args) {
  char buffer[CError::kLineBuffer];
  int n = std::vsnprintf(buffer, sizeof buffer - 1, format, args);
  // vsnprintf returns the uncut length: a text of 5000 characters gives n 5000 and len 1022, which
  // leaves the last two bytes for the newline and the terminator. A format failure gives an empty
  // line.
  size_t len = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof buffer - 2);
  buffer[len] = '\n';
  buffer[len + 1] = '\0';
  return std::string(buffer, len + 1);
}
}  // namespace

void CError::AddLocation(const char* file, int line) {
  char buffer[kLineBuffer];
  int n = std::snprintf(buffer, sizeof buffer - 1, "--- %s(%d)", file ? file : "", line);
  size_t len = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof buffer - 2);
  buffer[len] = '\n';
  m_lines.emplace_back(buffer, len + 1);
}

void CError::AddMessageV(const char* format, va_list args) { m_lines.push_back(FormatLine(format ? format : "", args)); }

void CError::AddMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AddMessageV(format, args);
  va_end(args);
}

std::string CError::Text() const {
  std::string joined;
  for (const std::string& line : m_lines) joined += line;
  return joined;
}

void CError::Report() {
  std::string joined;
  if (FILE* log = FileOpen("errorlog.txt", "at")) {
    // This is UTC, not local time.
    SYSTEMTIME t;
    GetSystemTime(&t);
    std::fprintf(log, "%s\n%d/%d/%d  %d:%d:%d\n%s\n", kBannerRule, t.wMonth, t.wDay, t.wYear, t.wHour, t.wMinute,
                 t.wSecond, kBannerRule);
    for (const std::string& line : m_lines) {
      joined += line;
      // fputs, not fprintf, so a percent sign in a message is written as it stands.
      std::fputs(line.c_str(), log);
    }
    std::fputs("\n\n\n\n", log);
    std::fclose(log);
  } else {
    // Without a log file the message box still shows the full text.
    joined = Text();
  }
  MessageBoxA(nullptr, joined.c_str(), kCaption, MB_TOPMOST | MB_SETFOREGROUND);
}

void ThrowError(const char* file, int line, const char* format, ...) {
  CError* error = new CError;
  error->AddLocation(file, line);
  va_list args;
  va_start(args, format);
  error->AddMessageV(format, args);
  va_end(args);
  throw error;
}
