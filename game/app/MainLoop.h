// The program: its entry and the main loop that alternates window messages with frames.
#pragma once

#include <windows.h>

class CCheckersApp;
class CError;

// Writes the working directory and the version for other programs, seeds the random numbers,
// starts the frame clock, makes and starts the application, runs the loop and deletes the
// application, which stores the settings. An application that could not start is deleted at
// once, without a frame. Returns 1.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// One turn of the loop: the next waiting message, or else one frame while the application runs.
// False once the loop must end: WM_QUIT, an idle moment with running cleared, or a CError*
// caught (and reported) during the frame.
bool MainLoopStep(CCheckersApp* app);

// Reports the error once and deletes it.
void ReportError(CError* error);
