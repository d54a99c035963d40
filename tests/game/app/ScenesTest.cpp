// The installed scenes, headless: each scene script the set-up screens offer ("<name>.LUA" with
// its "<name>Pieces.LUA") builds a game whose squares lie exactly on the board model's squares,
// dark where the rules play; whose 24 capture spots stand apart on the table beside the board;
// with lights and four piece types; and whose camera, within its limits, stays above the board
// and inside the room when there is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Graphics/CMesh.h"
#include "Graphics/CMeshManager.h"
#include "Graphics/CMeshObject.h"
#include "Graphics/D3DTexture.h"
#include "Graphics/IIndexBuffer.h"
#include "Graphics/ILight.h"
#include "Graphics/IMaterial.h"
#include "Graphics/TextureCache.h"
#include "app/CheckersApp.h"
#include "app/OrbitCamera.h"
#include "client/CheckersClient.h"
#include "client/GameObject.h"
#include "client/Piece.h"
#include "support/ModelFixtures.h"

#include "InstalledScreens.h"

namespace {

// The scenes as the set-up screens find them.
std::vector<std::string> InstalledScenes() {
  std::vector<std::string> scenes;
  const std::string suffix = "Pieces.LUA";
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUORVANE_RUN_DIR) / "Scripts")) {
    const std::string file = entry.path().filename();
    if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
      scenes.push_back(file.substr(0, file.size() - suffix.size()));
  }
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

// A shared model of the model cache (the one the scene's objects show), or null.
CMesh* Shared(const std::string& file) {
  IMesh* mesh = nullptr;
  if (!CMeshManager::GetInstance()->LoadMesh(("Models\\" + file).c_str(), &mesh, true) || !mesh) return nullptr;
  mesh->Release();  // the scene holds it
  return dynamic_cast<CMesh*>(mesh);
}

const CMeshObject* ObjectOf(const CMesh& mesh, const std::string& name) {
  for (const CMeshObject* object : mesh.GetObjects())
    if (object->GetName() == name) return object;
  return nullptr;
}

// How far an object of a model reaches from the centre across (x, z and round) and how high.
struct Extent {
  float maxX = 0, maxZ = 0, radius = 0, maxY = -1e9f;
};

Extent ExtentOf(const CMeshObject& object) {
  Extent e;
  for (const MeshVertex& v : VerticesOf(&object)) {
    e.maxX = std::max(e.maxX, std::fabs(v.x));
    e.maxY = std::max(e.maxY, v.y);
    e.maxZ = std::max(e.maxZ, std::fabs(v.z));
    e.radius = std::max(e.radius, std::hypot(v.x, v.z));
  }
  return e;
}

// The material of the board's square under (x, z), and the height of its face there; -1 when no
// square lies there.
int MaterialAt(const CMeshObject& squares, float x, float z, float* y) {
  const std::vector<MeshVertex> v = VerticesOf(&squares);
  const std::vector<IIndexBuffer*>& lists = squares.GetIndexBuffers();
  for (size_t material = 0; material < lists.size(); ++material) {
    if (!lists[material]) continue;
    const uint16_t* index = lists[material]->Lock();
    int found = -1;
    for (uint32_t t = 0; found < 0 && t + 2 < lists[material]->GetCount(); t += 3) {
      const MeshVertex &a = v[index[t]], &b = v[index[t + 1]], &c = v[index[t + 2]];
      auto side = [&](const MeshVertex& p, const MeshVertex& q) {
        return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
      };
      const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
      if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) {
        found = int(material);
        *y = a.y;
      }
    }
    lists[material]->Unlock();
    if (found >= 0) return found;
  }
  return -1;
}

// The material of the mesh that shows the texture file.
int MaterialShowing(const CMesh& mesh, const std::string& texture) {
  IDirect3DTexture8* wanted = TextureCache::Instance().Find("Textures\\" + texture);
  for (size_t i = 0; i < mesh.GetMaterials().size(); ++i) {
    IMaterial* material = mesh.GetMaterials()[i];
    auto* shown = material ? dynamic_cast<D3DTexture*>(material->GetTexture(0)) : nullptr;
    if (wanted && shown && shown->GetD3DTexture() == wanted) return int(i);
  }
  return -1;
}

class Scenes : public screenstest::InstalledScreens {
 public:
  // A game of two people at this machine in the scene.
  CCheckersClient* Start(const std::string& scene) {
    host->Run("SetEnvScript('" + scene + ".LUA') SetPieceScript('" + scene +
              "Pieces.LUA') SetPlayerType(0, 1) SetPlayerType(1, 1) StartGame()");
    EXPECT_TRUE(host->Frame());
    return host->App()->GetClient();
  }

  bool IsSceneObject(const CCheckersClient& client, const CMesh* mesh) {
    for (const auto& object : client.GetSceneObjects())
      if (mesh && object->GetModel() == mesh) return true;
    return false;
  }
};

TEST_F(Scenes, EachInstalledSceneBuildsAPlayableBoard) {
  const std::vector<std::string> scenes = InstalledScenes();
  for (const char* expected : {"Room", "Standard"})
    EXPECT_NE(scenes.end(), std::find(scenes.begin(), scenes.end(), expected)) << expected;
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    CCheckersClient* client = Start(scene);
    ASSERT_NE(nullptr, client);

    // The squares: each on the middle of its own square of the board model, on its face, dark
    // exactly where the rules play (row and column of different parity).
    CMesh* board = Shared("board.b3d");
    ASSERT_TRUE(IsSceneObject(*client, board));
    const CMeshObject* squares = ObjectOf(*board, "squares");
    ASSERT_NE(nullptr, squares);
    const int dark = MaterialShowing(*board, "board_dark.png"), light = MaterialShowing(*board, "board_light.png");
    ASSERT_GE(dark, 0);
    ASSERT_GE(light, 0);
    std::vector<std::pair<int, int>> taken;
    for (int square = 0; square < 64; ++square) {
      SCOPED_TRACE(square);
      const BoardSpot& spot = client->GetSquare(square);
      EXPECT_EQ(square / 8, spot.row);
      EXPECT_EQ(square % 8, spot.column);
      EXPECT_EQ(0.5f, spot.halfSize);
      const float i = spot.position.x + 3.5f, j = spot.position.z + 3.5f;
      EXPECT_FLOAT_EQ(std::round(i), i);
      EXPECT_FLOAT_EQ(std::round(j), j);
      taken.push_back({int(std::round(i)), int(std::round(j))});
      float face = 1e9f;
      const int wanted = (spot.row + spot.column) % 2 == 1 ? dark : light;
      EXPECT_EQ(wanted, MaterialAt(*squares, spot.position.x, spot.position.z, &face));
      for (float dx : {-0.45f, 0.45f})
        for (float dz : {-0.45f, 0.45f})
          EXPECT_EQ(wanted, MaterialAt(*squares, spot.position.x + dx, spot.position.z + dz, &face));
      EXPECT_FLOAT_EQ(face, spot.position.y);
    }
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken.end(), std::unique(taken.begin(), taken.end()));

    // The capture spots: the twelve of each side's men, apart from each other, on the table's
    // top beside the board.
    const Extent frame = ExtentOf(*ObjectOf(*board, "frame"));
    CMesh* table = Shared("table.x3d");
    ASSERT_TRUE(IsSceneObject(*client, table));
    const Extent top = ExtentOf(*ObjectOf(*table, "top"));
    const float man = 0.4f;  // a man's radius
    std::vector<Vector3> spots;
    for (int type : {0, 2}) {
      for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(type * 8 + index);
        const BoardSpot& spot = client->GetReserveRecord(type * 8 + index);
        EXPECT_TRUE(spot.IsReserve());
        EXPECT_FLOAT_EQ(top.maxY, spot.position.y);
        EXPECT_LE(std::hypot(spot.position.x, spot.position.z) + man, top.radius);
        EXPECT_GE(std::max(std::fabs(spot.position.x), std::fabs(spot.position.z)) - man, frame.maxX);
        for (const Vector3& other : spots)
          EXPECT_GE(std::hypot(spot.position.x - other.x, spot.position.z - other.z), 2 * man);
        spots.push_back(spot.position);
      }
    }

    // A key light, a fill and ambient; the four piece types with their models and textures, men
    // apart from kings and the sides apart.
    int ambient = 0, others = 0;
    for (ILight* light : client->GetLights()) (light->GetType() == LIGHT_AMBIENT ? ambient : others)++;
    EXPECT_EQ(1, ambient);
    EXPECT_GE(others, 2);
    for (int type = 0; type < 4; ++type) {
      SCOPED_TRACE(type);
      EXPECT_NE(nullptr, Shared(CPiece::PieceModels[type]));
      EXPECT_FALSE(CPiece::PieceTextures[type].empty());  // empty when the file is missing
    }
    EXPECT_NE(CPiece::PieceModels[0], CPiece::PieceModels[1]);
    EXPECT_NE(CPiece::PieceModels[2], CPiece::PieceModels[3]);
    EXPECT_NE(CPiece::PieceTextures[0], CPiece::PieceTextures[2]);
    EXPECT_NE(CPiece::PieceTextures[1], CPiece::PieceTextures[3]);
    for (const auto& piece : client->GetPieces()) EXPECT_NE(nullptr, piece->GetModel());

    // The camera at the ends of its limits, on every side.
    COrbitCamera* camera = host->App()->GetCamera();
    CMesh* room = Shared("room.b3d");
    const bool indoors = IsSceneObject(*client, room);
    const Extent floor = indoors ? ExtentOf(*ObjectOf(*room, "floor")) : Extent();
    const Extent walls = indoors ? ExtentOf(*ObjectOf(*room, "walls")) : Extent();
    for (float pitch : {camera->GetMinPitch(), camera->GetMaxPitch()}) {
      for (float distance : {camera->GetMinDistance(), camera->GetMaxDistance()}) {
        for (float yaw : {0.0f, 0.8f, 1.5708f, 3.1416f, 4.7124f}) {
          SCOPED_TRACE(std::to_string(pitch) + " " + std::to_string(distance) + " " + std::to_string(yaw));
          camera->SetView(yaw, pitch, distance);
          const Vector3 eye = camera->GetEye();
          EXPECT_GT(eye.y, frame.maxY + 1);  // the camera's near plane lies 1 in front of it
          EXPECT_GE(std::hypot(eye.x, std::hypot(eye.y, eye.z)), frame.maxX);
          if (indoors) {
            EXPECT_LT(std::fabs(eye.x), floor.maxX - 1);
            EXPECT_LT(std::fabs(eye.z), floor.maxZ - 1);
            EXPECT_LT(eye.y, walls.maxY - 1);
          }
        }
      }
    }
  }
}

}  // namespace
