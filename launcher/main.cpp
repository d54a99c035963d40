// The launcher's entry point: runs the launch script once; a failure is reported, never fatal.
#include <windows.h>

#include "core/CError.h"
#include "launcher/GraphicsRuntime.h"
#include "launcher/RegApp.h"

int main() {
  SetMachineValueHook(MakeGraphicsRuntimeHook(MachineGraphicsRuntime));
  try {
    // Never deleted: the process ends as soon as the script has run.
    CRegApp* app = new CRegApp;
    app->Run(nullptr);
  } catch (CError* error) {
    error->Report();
    delete error;
  }
  return 0;
}
