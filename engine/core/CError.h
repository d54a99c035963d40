// The error report of both programs. A failing routine throws a CError* (never by value);
// the outermost catcher reports it once and the program ends.
#pragma once

#include <cstdarg>
#include <list>
#include <string>

class CError {
 public:
  CError() = default;
  virtual ~CError() = default;

  // "--- file(line)\n"
  void AddLocation(const char* file, int line);
  // printf-formatted, "\n" appended. Outside text must come in through "%s".
  void AddMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AddMessageV(const char* format, va_list args);
  // Appends the report to "errorlog.txt" and shows it in a message box.
  void Report();

  const std::list<std::string>& Lines() const { return m_lines; }
  std::string Text() const;  // the lines back to back

  static constexpr size_t kLineBuffer = 1024;

 private:
  std::list<std::string> m_lines;
};

// The fixed sequence of a throwing site: new, location, message, throw.
[[noreturn]] void ThrowError(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The site's own source file (relative to the source tree; the build maps the prefix away) and line.
#define THROW_ERROR(...) ThrowError(__FILE__, __LINE__, __VA_ARGS__)
// A site whose reports have always named a location of their own ("Graphics\\D3DTexture", 188)
// keeps it, whatever file and line the code now stands at.
#define THROW_ERROR_AT(file, line, ...) ThrowError(file, line, __VA_ARGS__)
