// The game's entry point.
#include <windows.h>

#include "app/MainLoop.h"

int main() { return WinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW) == 1 ? 0 : 1; }
