// A small scene for the suites that start games through the Lua functions: one-triangle models
// for the pieces and markers, the 64 squares one unit wide around the origin as the standard scene
// places them (the script's square row, column at x = column - 3.5, z = row - 3.5), the 24
// capture spots beside the board, and a camera looking down on the board from the first side.
// Written into the test application's run folder as "Scene.lua" and "Pieces.lua".
#pragma once

#include <string>

#include "support/AppTestHost.h"
#include "support/ModelFixtures.h"

namespace gametest {

inline const char kSceneScript[] =
    "sceneRuns = (sceneRuns or 0) + 1\n"
    "for row = 0, 7 do\n"
    "  for column = 0, 7 do DefineSquare(row, column, column - 3.5, 0, row - 3.5, 0.5) end\n"
    "end\n"
    "for index = 0, 11 do\n"
    "  DefineCaptureSpot(2, index, 6, 0, index - 5.5)\n"
    "  DefineCaptureSpot(0, index, -6, 0, index - 5.5)\n"
    "end\n"
    "StartCamera(90, 60, 12, 10, 5, 20)\n"
    "SetSelectionOK('marker.x3d')\n"
    "SetSelectionBAD('marker.x3d')\n"
    "SetSelectionLEGAL1('marker.x3d')\n"
    "SetSelectionLEGAL2('marker.x3d')\n"
    "SetSelectionSELECTED('marker.x3d')\n"
    "SetShadow('marker.x3d')\n";

inline const char kPieceScript[] = "for type = 0, 3 do AddPiece(type, 'piece.x3d') end\n";

// The models and both scripts, and the settings that name them.
inline void WriteScene(const testsupport::AppTestHost& host) {
  const std::string model = fixture::Text(fixture::OneTriangle(), "X3DMESH");
  host.WriteFile("Models/piece.x3d", model);
  host.WriteFile("Models/marker.x3d", model);
  host.WriteScript("Scene.lua", kSceneScript);
  host.WriteScript("Pieces.lua", kPieceScript);
  host.Run("SetEnvScript('Scene.lua') SetPieceScript('Pieces.lua')");
}

}  // namespace gametest
