// A caught CError reported as the programs' catchers do, with what reached the log and the box.
#pragma once

#include <windows.h>

#include <string>

#include "support/TestSupport.h"
#include "core/CError.h"

namespace testsupport {

struct ReportSeen {
  std::string log;  // the entry this report appended to "errorlog.txt" in the working folder
  std::string box;  // the message box's text
};

// Reports error once and deletes it.
inline ReportSeen ReportError(CError* error) {
  ReportSeen seen;
  SetMessageBoxHook([&seen](const char* text, const char*, UINT) {
    seen.box = text;
    return IDOK;
  });
  const size_t before = ReadFile("errorlog.txt").size();
  error->Report();
  delete error;
  SetMessageBoxHook(nullptr);
  seen.log = ReadFile("errorlog.txt").substr(before);
  return seen;
}

}  // namespace testsupport
