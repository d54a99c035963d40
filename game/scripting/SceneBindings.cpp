// The scene's functions, for the scene and piece scripts that a new game runs: scenery, squares,
// capture spots, lights, markers, piece models and textures, the pieces' shine, the sky dome and
// the ground plane. Those that build the game's scene do nothing while there is no game; the
// piece registry needs none. (The camera's are in CameraBindings.cpp.)
#include <win32/paths.h>

#include <cstdio>
#include <string>

#include "client/CheckersClient.h"
#include "client/Piece.h"
#include "scripting/Bindings.h"

namespace bindings {

namespace {

constexpr int32_t kOpaque = 255;
constexpr double kDefaultPower = 150.0;
constexpr int32_t kDefaultSegments = 64;

enum LightKind : int32_t {
  LIGHT_KIND_DIRECTIONAL = 0,
  LIGHT_KIND_POINT = 1,
  LIGHT_KIND_SPOT = 2,
  LIGHT_KIND_AMBIENT = 3
};

Vector3 CheckVector(lua_State* L, int first) {
  return Vector3(LuaCheckFloat(L, first), LuaCheckFloat(L, first + 1), LuaCheckFloat(L, first + 2));
}

// Red, green and blue from first on; each channel is its integer's low byte.
Color CheckColour(lua_State* L, int first, int32_t alpha) {
  return Color(uint8_t(LuaCheckInt(L, first)), uint8_t(LuaCheckInt(L, first + 1)), uint8_t(LuaCheckInt(L, first + 2)),
               uint8_t(alpha));
}

int SetMarker(lua_State* L, CCheckersClient::Marker marker) {
  const char* model = LuaCheckString(L, 1);
  if (CCheckersClient* client = CCheckersClient::GetInstance()) client->SetSelectionMarker(marker, model);
  return 0;
}

}  // namespace

// model, position x, y, z, rotation x, y, z (radians).
int w_AddEnvironmentObject(lua_State* L) {
  const char* model = LuaCheckString(L, 1);
  const Vector3 position = CheckVector(L, 2);
  const Vector3 rotation = CheckVector(L, 5);
  if (CCheckersClient* client = CCheckersClient::GetInstance()) client->AddEnvironmentObject(model, position, rotation);
  return 0;
}

// row, column, centre x, y, z, half size. The scripts count the columns from the other edge.
int w_DefineSquare(lua_State* L) {
  const int32_t row = LuaCheckInt(L, 1);
  const int32_t column = LuaCheckInt(L, 2);
  const Vector3 position = CheckVector(L, 3);
  const float halfSize = LuaCheckFloat(L, 6);
  if (column < 0 || column > 7) return 0;
  if (CCheckersClient* client = CCheckersClient::GetInstance())
    client->DefineSquare(row, 7 - column, position, halfSize);
  return 0;
}

// kind, then by kind: 0 direction, colour; 1 position, colour, range; 2 position, direction,
// colour, range, inner and outer cone (radians); 3 colour. Any other kind adds nothing.
int w_AddLight(lua_State* L) {
  const int32_t kind = LuaCheckInt(L, 1);
  CCheckersClient* client = CCheckersClient::GetInstance();
  switch (kind) {
    case LIGHT_KIND_DIRECTIONAL: {
      const Vector3 direction = CheckVector(L, 2);
      const Color colour = CheckColour(L, 5, kOpaque);
      if (client) client->AddLight(direction, colour);
      break;
    }
    case LIGHT_KIND_POINT: {
      const Vector3 position = CheckVector(L, 2);
      const Color colour = CheckColour(L, 5, kOpaque);
      const float range = LuaCheckFloat(L, 8);
      if (client) client->AddLight(position, colour, range);
      break;
    }
    case LIGHT_KIND_SPOT: {
      const Vector3 position = CheckVector(L, 2);
      const Vector3 direction = CheckVector(L, 5);
      const Color colour = CheckColour(L, 8, kOpaque);
      const float range = LuaCheckFloat(L, 11);
      const float inner = LuaCheckFloat(L, 12);
      const float outer = LuaCheckFloat(L, 13);
      if (client) client->AddLight(position, direction, colour, range, inner, outer);
      break;
    }
    case LIGHT_KIND_AMBIENT: {
      const Color colour = CheckColour(L, 2, kOpaque);
      if (client) client->AddLight(colour);
      break;
    }
    default: break;
  }
  return 0;
}

// piece type, index, position x, y, z: types 0 and 2, indices 0 to 11.
int w_DefineCaptureSpot(lua_State* L) {
  const int32_t type = LuaCheckInt(L, 1);
  const int32_t index = LuaCheckInt(L, 2);
  const Vector3 position = CheckVector(L, 3);
  if (CCheckersClient* client = CCheckersClient::GetInstance()) client->DefineCaptureSpot(type, index, position);
  return 0;
}

int w_SetSelectionOK(lua_State* L) { return SetMarker(L, CCheckersClient::MARKER_OK); }
int w_SetSelectionBAD(lua_State* L) { return SetMarker(L, CCheckersClient::MARKER_BAD); }
int w_SetSelectionLEGAL1(lua_State* L) { return SetMarker(L, CCheckersClient::MARKER_LEGAL1); }
int w_SetSelectionLEGAL2(lua_State* L) { return SetMarker(L, CCheckersClient::MARKER_LEGAL2); }
int w_SetSelectionSELECTED(lua_State* L) { return SetMarker(L, CCheckersClient::MARKER_SELECTED); }
int w_SetShadow(lua_State* L) { return SetMarker(L, CCheckersClient::MARKER_SHADOW); }

// piece type, model.
int w_AddPiece(lua_State* L) {
  const int32_t type = LuaCheckInt(L, 1);
  const char* model = LuaCheckString(L, 2);
  CPiece::RegisterPieceType(type, model);
  return 0;
}

// piece type, texture: a file that cannot be opened leaves the type without a texture.
int w_SetPieceTexture(lua_State* L) {
  const int32_t type = LuaCheckInt(L, 1);
  const char* name = LuaCheckString(L, 2);
  FILE* file = FileOpen((std::string("Textures\\") + name).c_str(), "rb");
  if (file) std::fclose(file);
  CPiece::RegisterPieceTexture(type, file ? name : "");
  return 0;
}

// piece set (0 the first side's pieces, 1 the second's; any other none), red, green, blue, alpha
// (default 255), power (default 150).
int w_SetSpecularData(lua_State* L) {
  const int32_t side = LuaCheckInt(L, 1);
  const int32_t alpha = LuaOptInt(L, 5, kOpaque);
  const Color colour = CheckColour(L, 2, alpha);
  const float power = LuaOptFloat(L, 6, float(kDefaultPower));
  if (CCheckersClient* client = CCheckersClient::GetInstance()) client->SetPieceSpecular(side, colour, power);
  return 0;
}

// cap flag, texture, radius, centre x, y, z, apex red, green, blue, alpha, rim red, green, blue,
// alpha, segments (default 64; the dome refuses counts outside its bounds).
int w_SkyDome(lua_State* L) {
  const bool cap = LuaCheckNumber(L, 1) != 0;
  const char* texture = LuaCheckString(L, 2);
  const float radius = LuaCheckFloat(L, 3);
  const Vector3 centre = CheckVector(L, 4);
  const Color apex = CheckColour(L, 7, LuaCheckInt(L, 10));
  const Color rim = CheckColour(L, 11, LuaCheckInt(L, 14));
  const int32_t segments = LuaOptInt(L, 15, kDefaultSegments);
  if (CCheckersClient* client = CCheckersClient::GetInstance())
    client->CreateSkyDome(cap, texture, radius, &centre, &apex, &rim, segments);
  return 0;
}

// centre x, y, z, texture, radius, red, green, blue, alpha (default 255).
int w_GroundPlane(lua_State* L) {
  const Vector3 centre = CheckVector(L, 1);
  const char* texture = LuaCheckString(L, 4);
  const float radius = LuaCheckFloat(L, 5);
  const Color colour = CheckColour(L, 6, LuaOptInt(L, 9, kOpaque));
  if (CCheckersClient* client = CCheckersClient::GetInstance())
    client->CreateGroundPlane(&centre, texture, radius, &colour);
  return 0;
}

}  // namespace bindings
