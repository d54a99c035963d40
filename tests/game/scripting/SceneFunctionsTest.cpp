// The scene's Lua functions as the scene scripts call them when a game starts: each a line of
// the scene script and its effect on the new game's client, with the conversions of rows,
// columns, colours, defaults and bounds; the same calls without a game do nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Graphics/ILight.h"
#include "app/CheckersApp.h"
#include "client/CheckersClient.h"
#include "client/GameObject.h"
#include "client/GroundPlane.h"
#include "client/Piece.h"
#include "client/SkyDome.h"
#include "support/AppTestHost.h"
#include "support/PngWriter.h"

#include "GameTestScene.h"

namespace {

using testsupport::AppTestHost;

// Compares component by component with an absolute tolerance of 1e-5, wide enough for the rounding
// of a script's numbers to float and of normalising a direction. A NaN component makes its
// comparison false, so such a vector never counts as near.
bool Near(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

// GetPosition is not const and takes a vector to fill, hence the cast and the local. The result is
// copied through the returned pointer before p goes out of scope.
Vector3 PositionOf(const CGameObject& object) {
  Vector3 p;
  return *const_cast<CGameObject&>(object).GetPosition(&p);
}

// One row of a test table: Lua text that runs while a game is being started, and the check made on
// that game's client afterwards.
struct SceneCall {
  const char* code;  // the last lines of the piece script, which runs after the scene script
  std::function<void(CCheckersClient&)> effect;
};

class SceneFunctions : public ::testing::Test {
 protected:
  // The scene's scripts and models are written after the host has started, since the paths come
  // from it. Tests that need an absent file use names not written here, such as none.x3d and
  // missing.png.
  void SetUp() override {
    ASSERT_TRUE(host.Start(""));
    gametest::WriteScene(host);
    const std::string sky = host.Path("Textures/sky.png");
    // The directory has to exist before the images go into it. Each image is 4 by 4, so its vector
    // holds 16 pixels, all of one colour.
    std::filesystem::create_directories(host.Path("Textures"));
    testsupport::WritePng(sky, std::vector<uint32_t>(16, 0xFF8090FF), 4, 4);
    testsupport::WritePng(host.Path("Textures/red.png"), std::vector<uint32_t>(16, 0xFFFF0000), 4, 4);
  }

  // Each call as the last lines of the scripts of a new game.
  void RunCalls(const std::vector<SceneCall>& calls) {
    // Each case rewrites Pieces.lua and starts another game, so lights, objects and shine set by
    // one case are not there in the next. The client is fetched again after StartGame for the same
    // reason. A fatal failure inside an effect leaves only that effect and the following cases
    // still run; a missing client ends the whole run. The trace names the Lua text that failed.
    for (const SceneCall& c : calls) {
      SCOPED_TRACE(c.code);
      host.WriteScript("Pieces.lua", std::string(gametest::kPieceScript) + c.code + "\n");
      host.Run("StartGame()");
      CCheckersClient* client = host.App()->GetClient();
      ASSERT_NE(nullptr, client);
      c.effect(*client);
    }
  }

  // Gives null both when there is no light at the index and when the light there is of another
  // kind, so one null check in the caller covers both.
  template <typename Light>
  static Light* LightAt(CCheckersClient& client, size_t index) {
    return index < client.GetLights().size() ? dynamic_cast<Light*>(client.GetLights()[index]) : nullptr;
  }

  AppTestHost host;
};

// The client's index for a script's square is row * 8 + (7 - column). Script (0, 0) is therefore
// 7, script (7, 7) is 7 * 8 + 0 = 56, and script (2, 6) is 2 * 8 + 1 = 17.
TEST_F(SceneFunctions, SquaresAreMirroredInTheColumnAndOnlyRowsAndColumnsZeroToSevenCount) {
  // The centres of two opposite corner squares on a board of unit squares around the origin, where
  // centres run from -3.5 to 3.5.
  const Vector3 standard[2] = {Vector3(-3.5f, 0, -3.5f), Vector3(3.5f, 0, 3.5f)};
  RunCalls({
      {"DefineSquare(0, 0, 1, 2, 3, 0.25)",
       [](CCheckersClient& c) {
         // The square keeps the mirrored column, so the script's column 0 is read back as 7.
         const BoardSpot& square = c.GetSquare(0 * 8 + 7);
         EXPECT_TRUE(Near(Vector3(1, 2, 3), square.position));
         EXPECT_EQ(0.25f, square.halfSize);
         EXPECT_EQ(0, square.row);
         EXPECT_EQ(7, square.column);
       }},
      {"DefineSquare(2.9, 6.9, 1, 2, 3, 0.25)",  // integers truncated: row 2, column 6
       [](CCheckersClient& c) { EXPECT_TRUE(Near(Vector3(1, 2, 3), c.GetSquare(2 * 8 + 1).position)); }},
      {"DefineSquare(8, 0, 9, 9, 9, 1) DefineSquare(0, 8, 9, 9, 9, 1) DefineSquare(-1, 0, 9, 9, 9, 1)\n"
       "DefineSquare(0, -1, 9, 9, 9, 1) DefineSquare(0, -1e12, 9, 9, 9, 1) DefineSquare(1e12, 0, 9, 9, 9, 1)",
       [&](CCheckersClient& c) {
         // Height 9 marks a square that took one of the rejected calls. Looking at all 64 matters
         // because a bad column can still give an index on the board: (0, -1) would be 0 * 8 + 8 =
         // 8, a square of the next row.
         for (int i = 0; i < 64; ++i) EXPECT_NE(9.0f, c.GetSquare(i).position.y) << i;
         EXPECT_TRUE(Near(standard[0], c.GetSquare(7).position));   // the script's (0, 0)
         EXPECT_TRUE(Near(standard[1], c.GetSquare(56).position));  // the script's (7, 7)
       }},
  });
}

TEST_F(SceneFunctions, CaptureSpotsAreTheMensTwelveEach) {
  RunCalls({
      {"DefineCaptureSpot(2, 11, 7, 8, 9)",
       [](CCheckersClient& c) {
         // The second group of spots starts at record 16, so spot 11 of group 2 is record 16 + 11
         // = 27, the last of its twelve.
         EXPECT_TRUE(Near(Vector3(7, 8, 9), c.GetReserveRecord(27).position));
         EXPECT_TRUE(c.GetReserveRecord(27).IsReserve());
       }},
      {"DefineCaptureSpot(0, 12, 7, 8, 9) DefineCaptureSpot(1, 0, 7, 8, 9) DefineCaptureSpot(3, 5, 7, 8, 9)\n"
       "DefineCaptureSpot(0, -1, 7, 8, 9) DefineCaptureSpot(11, 7, 7, 8, 9) DefineCaptureSpot(2, 1e12, 7, 8, 9)",
       [](CCheckersClient& c) {
         // Height 8 marks a record that took a rejected call. Spot 12 of group 0 is the nearest
         // miss, one past the last valid spot, 11.
         for (int i = 0; i < CCheckersClient::kReserveRecordCount; ++i) {
           EXPECT_NE(8.0f, c.GetReserveRecord(i).position.y) << i;
           // Records 0 to 11 and 16 to 27 are reserve places although every call of this case is
           // refused, and the refused calls must not turn the records between and after them into
           // reserve places.
           EXPECT_EQ((i < 12) || (i >= 16 && i < 28), c.GetReserveRecord(i).IsReserve()) << i;
         }
       }},
  });
}

TEST_F(SceneFunctions, LightsOfEachKindTakeTheirArgumentsInOrderWithOpaqueColours) {
  RunCalls({
      {"AddLight(0, 0, -2, 0, 255, 128, 0)",
       [](CCheckersClient& c) {
         ASSERT_EQ(1u, c.GetLights().size());
         auto* light = LightAt<ILightDirectional>(c, 0);
         ASSERT_NE(nullptr, light);
         // The direction (0, -2, 0) has length 2 and is divided by it.
         EXPECT_TRUE(Near(Vector3(0, -1, 0), *light->GetDirection()));  // normalised
         Color colour;
         EXPECT_EQ(Color(255, 128, 0, 255), *light->GetColor(&colour));
         // The call gives no specular colour; the light has opaque white.
         EXPECT_EQ(Color(0xFFFFFFFF), *light->GetSpecular(&colour));
       }},
      {"AddLight(0, 0, 0, 0, 300, -1, 256)",  // each channel its integer's low byte
       [](CCheckersClient& c) {
         auto* light = LightAt<ILightDirectional>(c, 0);
         ASSERT_NE(nullptr, light);
         // A direction of length zero cannot be normalised and has to stay zero, not become NaN.
         EXPECT_TRUE(Near(Vector3(0, 0, 0), *light->GetDirection()));
         Color colour;
         // 300 is 256 + 44 and leaves 44, -1 has the low byte 255, and 256 leaves 0. Channels wrap
         // and are not clamped.
         EXPECT_EQ(Color(44, 255, 0, 255), *light->GetColor(&colour));
       }},
      {"AddLight(1, 1, 2, 3, 10, 20, 30, 15)",
       [](CCheckersClient& c) {
         auto* light = LightAt<ILightPoint>(c, 0);
         ASSERT_NE(nullptr, light);
         Vector3 position;
         EXPECT_TRUE(Near(Vector3(1, 2, 3), *light->GetPosition(&position)));
         Color colour;
         EXPECT_EQ(Color(10, 20, 30, 255), *light->GetColor(&colour));
         EXPECT_EQ(Color(0xFFFFFFFF), *light->GetSpecular(&colour));
         // The range is the eighth argument, after kind, position and colour.
         EXPECT_EQ(15.0f, light->GetRange());
       }},
      {"AddLight(2, 1, 2, 3, 0, -1, 0, 40, 50, 60, 25, 0.3, 0.6)",
       [](CCheckersClient& c) {
         auto* light = LightAt<ILightSpot>(c, 0);
         ASSERT_NE(nullptr, light);
         Vector3 position;
         // A spot light takes position, direction, colour, range, inner cone and outer cone, in
         // that order. Each group has values of its own here, so a swapped pair would show.
         EXPECT_TRUE(Near(Vector3(1, 2, 3), *light->GetPosition(&position)));
         EXPECT_TRUE(Near(Vector3(0, -1, 0), *light->GetDirection()));
         Color colour;
         EXPECT_EQ(Color(40, 50, 60, 255), *light->GetColor(&colour));
         EXPECT_EQ(25.0f, light->GetRange());
         EXPECT_FLOAT_EQ(0.3f, light->GetInnerCone());
         EXPECT_FLOAT_EQ(0.6f, light->GetOuterCone());
       }},
      {"AddLight(3, 5, 6, 7) AddLight(4, 1, 2, 3) AddLight(-1)",
       [](CCheckersClient& c) {
         ASSERT_EQ(1u, c.GetLights().size());  // other kinds add nothing
         ASSERT_EQ(LIGHT_AMBIENT, c.GetLights()[0]->GetType());
         Color colour;
         EXPECT_EQ(Color(5, 6, 7, 255), *c.GetLights()[0]->GetColor(&colour));
       }},
  });
}

TEST_F(SceneFunctions, SceneryMarkersAndEnvironmentObjects) {
  RunCalls({
      {"AddEnvironmentObject('marker.x3d', 1, 2, 3, 0.5, 1.5, 2.5) AddEnvironmentObject('none.x3d', 0, 0, 0, 0, 0, 0)",
       [](CCheckersClient& c) {
         // The object whose model file is missing still takes its place in the list, so indices
         // follow the order of the calls.
         ASSERT_EQ(2u, c.GetSceneObjects().size());
         const CGameObject& object = *c.GetSceneObjects()[0];
         EXPECT_TRUE(Near(Vector3(1, 2, 3), PositionOf(object)));
         Vector3 rotation;
         EXPECT_TRUE(Near(Vector3(0.5f, 1.5f, 2.5f), *const_cast<CGameObject&>(object).GetRotation(&rotation)));
         EXPECT_NE(nullptr, const_cast<CGameObject&>(object).GetModel());
         EXPECT_EQ(nullptr, c.GetSceneObjects()[1]->GetModel());  // kept, drawing nothing
       }},
      {"SetShadow('none.x3d') SetSelectionOK('marker.x3d')",
       [](CCheckersClient& c) {
         // The marker itself has to exist before its model is asked for; a missing file leaves a
         // marker with a null model.
         ASSERT_NE(nullptr, c.GetMarker(CCheckersClient::MARKER_SHADOW));
         EXPECT_EQ(nullptr, c.GetMarker(CCheckersClient::MARKER_SHADOW)->GetModel());
         EXPECT_NE(nullptr, c.GetMarker(CCheckersClient::MARKER_OK)->GetModel());
       }},
      {"SkyDome(1, 'Textures\\\\sky.png', 100, 5, 0, 5, 255, 255, 255, 255, 200, 200, 200, 255)\n"
       "GroundPlane(0, 2, 0, 'Textures\\\\sky.png', 10, 255, 255, 255)",
       [](CCheckersClient& c) {
         ASSERT_NE(nullptr, c.GetSkyDome());
         // A dome has three vertices more than its segments: 64 + 3 = 67 here, and 8 + 3 = 11 when
         // the script asks for 8. Counts of 2 and 1e9, in the last two cases, are refused and
         // leave no dome buffer.
         EXPECT_EQ(67u, c.GetSkyDome()->GetVertexCount());  // 64 segments by default
         EXPECT_NE(nullptr, c.GetSkyDome()->GetCapBuffer());
         ASSERT_NE(nullptr, c.GetGroundPlane());
         EXPECT_EQ(67u, c.GetGroundPlane()->GetVertexCount());
         EXPECT_NE(nullptr, c.GetGroundPlane()->GetMaterial());
       }},
      {"SkyDome(0, 'Textures\\\\sky.png', 100, 0, 0, 0, 255, 255, 255, 255, 200, 200, 200, 255, 8)",
       [](CCheckersClient& c) {
         EXPECT_EQ(11u, c.GetSkyDome()->GetVertexCount());
         EXPECT_EQ(nullptr, c.GetSkyDome()->GetCapBuffer());
       }},
      {"SkyDome(0, 'Textures\\\\sky.png', 100, 0, 0, 0, 255, 255, 255, 255, 200, 200, 200, 255, 2)",
       [](CCheckersClient& c) { EXPECT_EQ(nullptr, c.GetSkyDome()->GetDomeBuffer()); }},
      {"SkyDome(0, 'Textures\\\\sky.png', 100, 0, 0, 0, 255, 255, 255, 255, 200, 200, 200, 255, 1e9)",
       [](CCheckersClient& c) { EXPECT_EQ(nullptr, c.GetSkyDome()->GetDomeBuffer()); }},
  });
}

TEST_F(SceneFunctions, PieceModelsTexturesAndEachSidesShine) {
  RunCalls({
      {"AddPiece(1, 'king.x3d') SetPieceTexture(2, 'red.png') SetPieceTexture(3, 'missing.png')",
       [](CCheckersClient&) {
         // The registry belongs to the class and not to a game, so this check needs no client.
         EXPECT_EQ("king.x3d", CPiece::PieceModels[1]);
         EXPECT_EQ("red.png", CPiece::PieceTextures[2]);
         EXPECT_EQ("", CPiece::PieceTextures[3]);  // no such file: no texture
         EXPECT_EQ(1u, CPiece::PieceTextures.count(3));
       }},
      {"SetSpecularData(1, 255, 255, 255)",
       [](CCheckersClient& c) {
         // With three channels given, alpha is 255 and the power 150; the other side keeps its
         // power of 0.
         EXPECT_EQ(Color(0xFFFFFFFF), c.GetPieceSpecular(1).colour);
         EXPECT_EQ(150.0f, c.GetPieceSpecular(1).power);
         EXPECT_EQ(0.0f, c.GetPieceSpecular(0).power);
       }},
      {"SetSpecularData(0, 10, 20, 30, 40, 8)",
       [](CCheckersClient& c) {
         // The optional fourth channel is alpha, and the power follows it.
         EXPECT_EQ(Color(10, 20, 30, 40), c.GetPieceSpecular(0).colour);
         EXPECT_EQ(8.0f, c.GetPieceSpecular(0).power);
       }},
      {"SetSpecularData(2, 10, 20, 30) SetSpecularData(-1, 10, 20, 30) SetSpecularData(1e12, 10, 20, 30)",
       [](CCheckersClient& c) {
         // Only sides 0 and 1 exist. Both still have a new game's white and power 0, also side 0,
         // which the case before set to 8 in its own game.
         for (int side : {0, 1}) {
           EXPECT_EQ(Color(0xFFFFFFFF), c.GetPieceSpecular(side).colour) << side;
           EXPECT_EQ(0.0f, c.GetPieceSpecular(side).power) << side;
         }
       }},
  });
}

// A missing or wrong required argument is the scene script's Lua error.
TEST_F(SceneFunctions, RequiredArgumentsAreChecked) {
  // The calls with numbers stop one argument short of what is required. For AddLight that depends
  // on the kind: 7 arguments for kind 0, 8 for kind 1, 13 for kind 2 and 4 for kind 3. The table
  // given to SetSelectionBAD is a wrong type instead.
  const char* const calls[] = {
      "AddEnvironmentObject('a.x3d', 1, 2, 3, 4, 5)",
      "DefineSquare(0, 0, 1, 2, 3)",
      "AddLight()",
      "AddLight(0, 1, 2, 3, 4, 5)",
      "AddLight(1, 1, 2, 3, 4, 5, 6)",
      "AddLight(2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)",
      "AddLight(3, 1, 2)",
      "DefineCaptureSpot(0, 0, 1, 2)",
      "SetSelectionOK()",
      "SetSelectionBAD({})",
      "SetSelectionLEGAL1()",
      "SetSelectionLEGAL2()",
      "SetSelectionSELECTED()",
      "SetShadow()",
      "AddPiece(0)",
      "SetPieceTexture(0)",
      "SetSpecularData(0, 1, 2)",
      "SkyDome(0, 'a.png', 1, 0, 0, 0, 1, 2, 3, 4, 1, 2, 3)",
      "GroundPlane(0, 0, 0, 'a.png', 1, 2, 3)",
  };
  std::string checks;
  // pcall catches each error, so one script can try all the calls. A call that succeeds, or fails
  // with another message, sets the global failed, which stays nil when every call is refused as
  // expected.
  for (const char* call : calls)
    checks += std::string("ok, message = pcall(function() ") + call +
              " end)\nif ok or not string.find(message, 'bad argument') then failed = (failed or '') .. '" + call +
              "; ' end\n";
  host.WriteScript("Scene.lua", std::string(gametest::kSceneScript) + checks);
  host.Run("StartGame()");
  EXPECT_EQ("(nil)", host.String("failed"));
  // The refused AddEnvironmentObject must not have added an object before its last argument was
  // checked.
  EXPECT_TRUE(host.App()->GetClient()->GetSceneObjects().empty());
}

// Without a game the scene's functions build nothing, and the piece registry still takes names.
TEST_F(SceneFunctions, WithoutAGameTheSceneFunctionsDoNothing) {
  // No StartGame has run, so there is no client for these calls to act on, though their arguments
  // are complete.
  host.Run(
      "AddEnvironmentObject('marker.x3d', 1, 2, 3, 4, 5, 6) DefineSquare(0, 0, 1, 2, 3, 4)\n"
      "AddLight(0, 0, -1, 0, 1, 2, 3) AddLight(3, 1, 2, 3) DefineCaptureSpot(0, 0, 1, 2, 3)\n"
      "SetSelectionOK('marker.x3d') SetShadow('marker.x3d') SetSpecularData(0, 1, 2, 3)\n"
      "SkyDome(0, 'Textures\\\\sky.png', 1, 0, 0, 0, 1, 2, 3, 4, 1, 2, 3, 4)\n"
      "GroundPlane(0, 0, 0, 'Textures\\\\sky.png', 1, 2, 3, 4)\n"
      "AddPiece(2, 'piece.x3d')");
  EXPECT_EQ(nullptr, host.App()->GetClient());
  EXPECT_EQ("piece.x3d", CPiece::PieceModels[2]);
  // The registry outlives the fixture's host, so the name is removed here to keep it from later
  // tests in the same process.
  CPiece::ClearRegistry();
}

}  // namespace
