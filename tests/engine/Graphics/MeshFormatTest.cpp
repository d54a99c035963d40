/*
 * Writes small models as binary files and as text files with either line ending, loads them
 * through the mesh cache, and checks the objects, buffers, materials, bounds and animations that
 * come out. Tests that loop over kForms demand the same result from every form, apart from the
 * stated differences. Others damage a file by cutting it or changing its counts and expect the
 * load to give null. A loaded mesh has to be released, and the texture cache emptied where
 * textures were used, before the count of live device objects can be compared with zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/IIndexBuffer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ITexture.h"
#include "Graphics/IVertexBuffer.h"
#include "support/ModelFixtures.h"

namespace {

using fixture::Binary;
using fixture::Model;
using fixture::OneTriangle;
using fixture::Text;
using fixture::Triangle;

// The same model in each form the cache reads.
struct Form {
  const char* name;
  bool binary;
  // Put uses this for the text forms only; the binary branch returns before reading it.
  const char* eol;
};
const Form kForms[] = {{"binary", true, ""}, {"text LF", false, "\n"}, {"text CR LF", false, "\r\n"}};

class MeshFormsTest : public ModelTest {
 protected:
  // Writes the model with the extension that belongs to its form and returns the name to load. The
  // default first line lets keyframes follow in text, so a model with keyframes keeps them in
  // every form.
  std::string Put(const Form& form, const Model& model, const std::string& base,
                  const std::string& header = "X3DMESHANIM") {
    if (form.binary) return Write("Models/" + base + ".b3d", Binary(model));
    return Write("Models/" + base + ".x3d", Text(model, header, form.eol));
  }
};

TEST_F(MeshFormsTest, NormalsAreMirroredInBinaryFilesOnly) {
  Model model = OneTriangle();
  // Three different components let a swapped or wrongly negated axis show up.
  for (auto& v : model.objects[0].vertices) {
    v.nx = 1;
    v.ny = 2;
    v.nz = 3;
  }
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    CMesh* mesh = LoadOwn(Put(form, model, "normals"));
    ASSERT_NE(mesh, nullptr);
    const MeshVertex v = VerticesOf(mesh->GetObjects()[0])[0];
    // The binary reader negates x and z and keeps y, turning (1, 2, 3) into (-1, 2, -3). Text
    // normals arrive unchanged.
    const float sign = form.binary ? -1.0f : 1.0f;
    EXPECT_EQ(v.nx, sign * 1);
    EXPECT_EQ(v.ny, 2);
    EXPECT_EQ(v.nz, sign * 3);
    mesh->Release();
  }
}

TEST_F(MeshFormsTest, VerticesSpheresAndShellsAreTheSameInEveryForm) {
  Model model;
  fixture::Object o = Triangle("body");
  // The centre is the mean of the vertices, at height (0 + 1 + 0) / 3 = 1/3. A fourth vertex
  // placed there leaves the mean where it is, and has no direction of its own in which the shell
  // could push it.
  o.vertices.push_back({0, 1.0f / 3, 0, 0, 1, 0, 1, 1, 1, 0, 0});  // exactly on the centre
  o.faces.push_back({0, 3, 2, 0});
  model.objects.push_back(o);
  model.textures.push_back("MATERIAL_NOTEXTUREFILE");
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    CMesh* mesh = LoadOwn(Put(form, model, "shell"));
    ASSERT_NE(mesh, nullptr);
    const CMeshObject* object = mesh->GetObjects()[0];
    BoundingSphere sphere;
    object->GetBoundingSphere(&sphere);
    EXPECT_NEAR(sphere.centre.y, 1.0f / 3, 1e-6);
    // The bottom corners lie 1 across and 1/3 below the centre, at a distance of about 1.054. That
    // is farther than the top vertex at 2/3, so they set the radius.
    EXPECT_NEAR(sphere.radius, std::sqrt(1.0f + 1.0f / 9), 1e-5);
    const std::vector<MeshVertex> vertices = VerticesOf(object);
    EXPECT_EQ(vertices[1].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(vertices[2].u, 1.0f);
    const std::vector<Vector3> shell = ShellOf(object);
    ASSERT_EQ(shell.size(), 4u);
    // The top vertex moves 0.2 straight up, away from the centre; the centre vertex stays.
    EXPECT_NEAR(shell[1].x, 0.0f, 1e-6);
    EXPECT_NEAR(shell[1].y, 1.2f, 1e-5);
    EXPECT_NEAR(shell[3].y, 1.0f / 3, 1e-6);
    EXPECT_EQ(shell[3].x, 0.0f);
    mesh->Release();
  }
}

// A channel is clamped to 0..1, scaled by 255 and cut down to a whole number. 0.5 gives 127.5 and
// so 127, 0.999 gives 254.745 and so 254, while 1.5 ends at 255 and -0.25 at 0.
TEST_F(MeshFormsTest, TextColoursAreHeldToTheByteRangeThenTruncated) {
  const struct {
    float in;
    uint8_t byte;
  } cases[] = {{0.5f, 127}, {1.0f, 255}, {1.5f, 255}, {-0.25f, 0}, {0.0f, 0}, {0.999f, 254}};
  Model model = OneTriangle();
  // The six cases fill the red, green and blue of two vertices, so one load covers them all.
  model.objects[0].vertices[0].r = cases[0].in;
  model.objects[0].vertices[0].g = cases[1].in;
  model.objects[0].vertices[0].b = cases[2].in;
  model.objects[0].vertices[1].r = cases[3].in;
  model.objects[0].vertices[1].g = cases[4].in;
  model.objects[0].vertices[1].b = cases[5].in;
  CMesh* mesh = LoadOwn(Write("Models/colours.x3d", Text(model, "X3DMESH")));
  ASSERT_NE(mesh, nullptr);
  const std::vector<MeshVertex> v = VerticesOf(mesh->GetObjects()[0]);
  // The model sets three channels only; alpha comes out as 255.
  EXPECT_EQ(Color(v[0].diffuse), Color(cases[0].byte, cases[1].byte, cases[2].byte, 255));
  EXPECT_EQ(Color(v[1].diffuse), Color(cases[3].byte, cases[4].byte, cases[5].byte, 255));
  mesh->Release();
}

TEST_F(MeshFormsTest, FacesGoToTheIndexListOfTheirMaterial) {
  Model model;
  fixture::Object o = Triangle("body");
  o.vertices.push_back({0, -1, 0, 0, 1, 0, 1, 1, 1, 0, 0});
  // The fourth number of a face is its material. The first and third faces go to list 2, the
  // second to list 0, and material 1 is left without faces.
  o.faces = {{0, 1, 2, 2}, {2, 3, 0, 0}, {1, 0, 3, 2}};
  model.objects.push_back(o);
  model.textures = {"MATERIAL_NOTEXTUREFILE", "MATERIAL_NOTEXTUREFILE", "MATERIAL_NOTEXTUREFILE"};
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    CMesh* mesh = LoadOwn(Put(form, model, "lists"));
    ASSERT_NE(mesh, nullptr);
    const std::vector<IIndexBuffer*>& lists = mesh->GetObjects()[0]->GetIndexBuffers();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[1], nullptr);  // a material without faces has no buffer
    ASSERT_NE(lists[0], nullptr);
    ASSERT_NE(lists[2], nullptr);
    const uint16_t* two = lists[2]->Lock();
    // Faces sharing a material keep their file order within the list: 0 1 2 first, then 1 0 3.
    EXPECT_EQ(std::vector<uint16_t>(two, two + lists[2]->GetCount()), (std::vector<uint16_t>{0, 1, 2, 1, 0, 3}));
    lists[2]->Unlock();
    // Untextured entries give null materials but keep their places, so a list's index still
    // matches the material table.
    EXPECT_EQ(mesh->GetMaterials(), (std::vector<IMaterial*>{nullptr, nullptr, nullptr}));

    D3D8ClearJournal();
    Matrix4 world;
    EXPECT_TRUE(mesh->Render(&world, false, nullptr));
    // Lists are drawn in material order and the null one is skipped. The last argument is the
    // triangle count, 1 for list 0 and 2 for list 2; the 4 is the object's vertex count.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawIndexedPrimitive(TRIANGLELIST, 0, 4, 0, 1)",
                                                 "DrawIndexedPrimitive(TRIANGLELIST, 0, 4, 0, 2)"}));
    mesh->Release();
  }
}

TEST_F(MeshFormsTest, TexturedMaterialsAreLitAndHoldTheirTexture) {
  // The image has to be on disk before the load, because a model that names a missing texture is
  // refused.
  Texture("wood.bmp");
  Model model = OneTriangle("wood.bmp");
  model.textures.push_back("MATERIAL_NOTEXTUREFILE");
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    CMesh* mesh = LoadOwn(Put(form, model, "wood"));
    ASSERT_NE(mesh, nullptr);
    IMaterial* material = nullptr;
    ASSERT_TRUE(mesh->GetMaterial(0, &material));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetRenderState()->GetLightingMode(), 3u);
    ASSERT_NE(material->GetTexture(0), nullptr);
    EXPECT_EQ(material->GetTexture(0)->GetRefCount(), 1);  // the material's own; the reader gave its back
    // An entry inside the table succeeds even when its material is null, while an index past the
    // table fails. Callers need to check both the result and the pointer.
    EXPECT_TRUE(mesh->GetMaterial(1, &material));
    EXPECT_EQ(material, nullptr);
    EXPECT_FALSE(mesh->GetMaterial(2, &material));
    mesh->Release();
  }
  // The path may be recorded with either slash, so both spellings are added up. Three loads must
  // total one file read, even though the mesh was released after each.
  EXPECT_EQ(D3D8JournalMatching("D3DXCreateTextureFromFileExA(Textures/wood.bmp").size() +
                D3D8JournalMatching("D3DXCreateTextureFromFileExA(Textures\\wood.bmp").size(),
            1u);  // the texture cache shares the file
}

TEST_F(MeshFormsTest, AMissingTextureFailsTheLoadCleanly) {
  Texture("wood.bmp");
  Model model = OneTriangle("wood.bmp");
  model.objects.push_back(Triangle("second"));
  // The good texture comes first in the table, so the failure happens when part of the model may
  // already exist and has to be undone.
  model.textures.push_back("missing.bmp");
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    IMesh* out = nullptr;
    // This is a shared load, and a failed one must leave the pointer null as well as throw
    // nothing.
    EXPECT_NO_THROW(EXPECT_FALSE(CMeshManager::GetInstance()->LoadMesh(Put(form, model, "missing").c_str(), &out, true)));
    EXPECT_EQ(out, nullptr);
  }
  // The texture cache may still hold wood.bmp from the failed loads, so it is emptied before
  // counting what is left.
  ReleaseAllTextures();
  EXPECT_EQ(Live(), 0);
}

TEST_F(MeshFormsTest, EffectObjectsAreHiddenButStillCount) {
  Model model;
  // The name hides an object whether "effect" stands at its start or its end. Hidden objects still
  // take their place in the object list.
  model.objects = {Triangle("body"), Triangle("effect_2", 0, 5, 0), Triangle("smoke_effect", 0, 9, 0)};
  model.textures = {"MATERIAL_NOTEXTUREFILE"};
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    CMesh* mesh = LoadOwn(Put(form, model, "effects"));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetObjects().size(), 3u);
    EXPECT_TRUE(mesh->GetObjects()[0]->IsVisible());
    EXPECT_FALSE(mesh->GetObjects()[1]->IsVisible());
    EXPECT_FALSE(mesh->GetObjects()[2]->IsVisible());
    Vector3 position;
    Matrix4 transform;
    // The number is matched against the name, not the position in the list. Index 2 is
    // smoke_effect at height 9, yet the answer is effect_2 at 5 plus the triangle's own centre of
    // 1/3.
    EXPECT_TRUE(mesh->GetEffectPoint(2, &position, &transform));
    EXPECT_NEAR(position.y, 5.0f + 1.0f / 3, 1e-5);
    // Index 1 holds an effect object, but none is named effect_1.
    EXPECT_FALSE(mesh->GetEffectPoint(1, &position, &transform));
    mesh->Release();
  }
}

TEST_F(MeshFormsTest, TextSphereTakesInEveryObjectAndFrameZeroPose) {
  Model model;
  model.objects = {Triangle("a", 0, 0, 0), Triangle("b", 10, 0, 0)};
  model.textures = {"MATERIAL_NOTEXTUREFILE"};
  CMesh* still = LoadOwn(Write("Models/still.x3d", Text(model, "X3DMESH")));
  ASSERT_NE(still, nullptr);
  BoundingSphere sphere;
  still->GetBoundingSphere(&sphere);
  // The object centres lie at x = 0 and x = 10, so the enclosing sphere sits halfway at 5. Its
  // radius is that half distance plus one object's own radius.
  EXPECT_NEAR(sphere.centre.x, 5.0f, 1e-4);
  EXPECT_NEAR(sphere.radius, 5.0f + std::sqrt(1.0f + 1.0f / 9), 1e-4);
  still->Release();

  model.keyframes = fixture::Sliding(2, 2);
  // Keyframes are indexed by object, then frame. Object b starts at 10 and moves 20 to reach 30,
  // object a stays at 0, and the centre lands at 15.
  model.keyframes[1][0].tx = 20;  // frame 0 moves object b to x = 30
  CMesh* posed = LoadOwn(Write("Models/posed.x3d", Text(model, "X3DANIM")));
  ASSERT_NE(posed, nullptr);
  posed->GetBoundingSphere(&sphere);
  EXPECT_NEAR(sphere.centre.x, 15.0f, 1e-4);
  posed->Release();
}

TEST_F(MeshFormsTest, BinarySphereComesFromTheHeader) {
  Model model = OneTriangle();
  // These numbers do not fit the triangle, so reading them back proves that the sphere was taken
  // from the file and not computed from the vertices.
  model.sphere[0] = 1;
  model.sphere[1] = 2;
  model.sphere[2] = 3;
  model.sphere[3] = 4;
  CMesh* mesh = LoadOwn(Write("Models/header.b3d", Binary(model)));
  ASSERT_NE(mesh, nullptr);
  BoundingSphere sphere;
  EXPECT_TRUE(mesh->GetBoundingSphere(&sphere));
  EXPECT_EQ(sphere.centre.z, 3.0f);
  EXPECT_EQ(sphere.radius, 4.0f);
  void* animation = nullptr;
  // A file without frames yields no animation, so the mesh refuses the animation interface.
  EXPECT_FALSE(mesh->QueryInterface(1, &animation));  // frame count 0
  mesh->Release();
}

TEST_F(MeshFormsTest, ModelKeyframesMakeALoopingAnimationAtATenthOfASecond) {
  Model model;
  model.objects = {Triangle("a"), Triangle("b")};
  model.textures = {"MATERIAL_NOTEXTUREFILE"};
  model.keyframes = fixture::Sliding(2, 3);
  // The fixture orders keys by object then frame, while the mesh stores frames first. This key
  // must therefore turn up at frames[2][1].
  model.keyframes[1][2].ty = 7;  // object b, frame 2
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    CMesh* mesh = LoadOwn(Put(form, model, "keyed"));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetAnimations().size(), 1u);
    const MeshAnimation* a = mesh->GetAnimations()[0];
    EXPECT_TRUE(a->loop);
    EXPECT_FLOAT_EQ(a->secondsPerFrame, 0.1f);
    ASSERT_EQ(a->frames.size(), 3u);
    ASSERT_EQ(a->frames[2].size(), 2u);
    EXPECT_EQ(a->frames[2][1].translation.y, 7.0f);  // stored frame-major
    // Object a still has its own slide of 2 in that frame, which rules out mixed-up object
    // positions.
    EXPECT_EQ(a->frames[2][0].translation.x, 2.0f);
    mesh->Release();
  }
}

// Every prefix of a good binary file is refused, and nothing it made stays alive.
TEST_F(MeshFormsTest, TruncatedBinaryFilesFailWithoutLeaks) {
  Texture("wood.bmp");
  Model model;
  model.objects = {Triangle("a"), Triangle("b", 3)};
  model.textures = {"wood.bmp", "MATERIAL_NOTEXTUREFILE"};
  // Gives the second object another material, so the cuts also pass through data that refers to
  // the untextured entry.
  model.objects[1].faces[0].material = 1;
  model.keyframes = fixture::Sliding(2, 2);
  const std::string good = Binary(model);
  // Loads the uncut file first. Without this, a faulty fixture would make every cut fail for the
  // wrong reason.
  CMesh* whole = LoadOwn(Write("Models/whole.b3d", good));
  ASSERT_NE(whole, nullptr);
  whole->Release();
  // Starts with an empty file and stops one byte short of the full one.
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(LoadOwn(Write("Models/cut.b3d", good.substr(0, length))), nullptr);
  }
  // Cuts late in the file may come after wood.bmp was loaded, and the texture cache keeps it until
  // told otherwise.
  ReleaseAllTextures();
  EXPECT_EQ(Live(), 0);
}

// A model of bare vertices ends with its last vertex: a cut inside it is still a cut file.
TEST_F(MeshFormsTest, TruncatedVerticesWithNothingAfterThemFail) {
  Model model;
  model.objects = {Triangle("bare")};
  // With no faces, textures or keyframes, nothing follows the vertex data. Without faces the model
  // also needs no material table, so the whole file still loads.
  model.objects[0].faces.clear();
  const std::string good = Binary(model);
  CMesh* whole = LoadOwn(Write("Models/whole.b3d", good));
  ASSERT_NE(whole, nullptr);
  whole->Release();
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(LoadOwn(Write("Models/cut.b3d", good.substr(0, length))), nullptr);
  }
  EXPECT_EQ(Live(), 0);
}

// A long material table is the model's; each object holds lists only up to the materials it uses.
TEST_F(MeshFormsTest, WideMaterialTablesCostObjectsOnlyTheListsTheyUse) {
  Model model;
  // The last argument is the material. Object a uses material 0 and needs one list; object b uses
  // material 2 and needs three, the first two of them null.
  model.objects = {Triangle("a"), Triangle("b", 3, 0, 0, 2)};
  model.textures.assign(4096, "MATERIAL_NOTEXTUREFILE");
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    CMesh* mesh = LoadOwn(Put(form, model, "wide"));
    ASSERT_NE(mesh, nullptr);
    // The mesh keeps the full table, so a material index stays valid whatever the length of an
    // object's lists.
    EXPECT_EQ(mesh->GetMaterials().size(), 4096u);
    ASSERT_EQ(mesh->GetObjects().size(), 2u);
    EXPECT_EQ(mesh->GetObjects()[0]->GetIndexBuffers().size(), 1u);
    const std::vector<IIndexBuffer*>& lists = mesh->GetObjects()[1]->GetIndexBuffers();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], nullptr);
    EXPECT_NE(lists[2], nullptr);
    D3D8ClearJournal();
    Matrix4 world;
    EXPECT_TRUE(mesh->Render(&world, false, nullptr));
    // One draw for each object: null lists cost no call.
    EXPECT_EQ(D3D8JournalMatching("DrawIndexedPrimitive(").size(), 2u);
    mesh->Release();
  }
  EXPECT_EQ(Live(), 0);
}

TEST_F(MeshFormsTest, TruncatedTextFilesFail) {
  Texture("wood.bmp");
  Model model;
  model.objects = {Triangle("a"), Triangle("b", 3)};
  model.textures = {"wood.bmp", "MATERIAL_NOTEXTUREFILE"};
  model.keyframes = fixture::Sliding(2, 2);
  const std::string good = Text(model, "X3DANIM");
  CMesh* whole = LoadOwn(Write("Models/whole.x3d", good));
  ASSERT_NE(whole, nullptr);
  whole->Release();
  // Cutting at any line end but the last removes something the reader needs.
  size_t lines = 0;
  // The loop ends at the newline that is the text's last character, so the text has to finish with
  // one. If it did not, find would give npos, end + 1 would wrap to 0 and the search would start
  // again.
  for (size_t end = good.find('\n'); end + 1 < good.size(); end = good.find('\n', end + 1), ++lines) {
    SCOPED_TRACE(end);
    EXPECT_EQ(LoadOwn(Write("Models/cut.x3d", good.substr(0, end + 1))), nullptr);
  }
  // Shows that the loop really tried a number of cuts and did not end at once.
  EXPECT_GT(lines, 10u);
  ReleaseAllTextures();
  EXPECT_EQ(Live(), 0);
}

// Each case breaks one limit of the formats; every one is refused before a buffer is made.
TEST_F(MeshFormsTest, CountsIndicesAndMaterialsOutsideTheLimitsAreRefused) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*Break)(Model*);
  } cases[] = {
      {"index past the vertices", [](Model* m) { m->objects[0].faces[0].c = 3; }},
      {"material past the table", [](Model* m) { m->objects[0].faces[0].material = 1; }},
      {"no vertices", [](Model* m) { m->objects[0].vertices.clear(); m->objects[0].faces.clear(); }},
      {"faces without materials", [](Model* m) { m->textures.clear(); }},
      {"texture name too long", [](Model* m) { m->textures[0] = std::string(247, 'x'); }},
  };
  for (const auto& c : cases) {
    for (const Form& form : kForms) {
      SCOPED_TRACE(std::string(c.name) + ", " + form.name);
      // Built afresh for each run, since Break changes the model. It has three vertices and one
      // material, so index 3 and material 1 are each just one past the end.
      Model model = OneTriangle();
      c.Break(&model);
      D3D8ClearJournal();
      EXPECT_EQ(LoadOwn(Put(form, model, "broken")), nullptr);
      // The long texture name is excused: it may be noticed after vertex buffers were made. It
      // must still fail the load, and the final count of zero shows that those buffers were
      // released.
      EXPECT_TRUE(D3D8JournalMatching("CreateVertexBuffer(").empty() || std::string(c.name) == "texture name too long");
    }
  }
  EXPECT_EQ(Live(), 0);
}

TEST_F(MeshFormsTest, BinaryCountsBeyondTheFileAreRefusedBeforeAllocating) {
  const std::string good = Binary(OneTriangle());
  // This gives offset 27 for the vertex count; the face count follows four bytes later at 31.
  const size_t vertexCountAt = 22 + 5;  // after the header and "body\0"
  const struct {
    const char* name;
    size_t offset;
    // The cases pass an explicit length because some bytes are zero, and a plain literal would end
    // at the first of them. Values are little-endian: FF 7F is 32767, and 00 00 01 00 is 65536,
    // whose low 16 bits alone would read as 0.
    std::string bytes;
  } cases[] = {
      {"object count", 0, std::string("\xFF\xFF", 2)},
      {"frame count", 4, std::string("\xFF\x7F", 2)},
      {"vertex count", vertexCountAt, std::string("\xFF\xFF\x00\x00", 4)},
      {"vertex count of 65536", vertexCountAt, std::string("\x00\x00\x01\x00", 4)},
      {"face count", vertexCountAt + 4, std::string("\xFF\xFF\x00\x00", 4)},
      {"name without end", 22, std::string(good.size() - 22, 'n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    // Overwrites as many bytes as it inserts, so the rest of the file keeps its offsets. The name
    // case fills everything after the header and leaves no terminating zero to find.
    bytes.replace(c.offset, c.bytes.size(), c.bytes);
    D3D8ClearJournal();
    EXPECT_EQ(LoadOwn(Write("Models/counts.b3d", bytes)), nullptr);
    EXPECT_TRUE(D3D8JournalMatching("CreateVertexBuffer(").empty());
  }
}

TEST_F(MeshFormsTest, TextRestOfLineHoldsAtMostFourCharacters) {
  const std::string good = Text(OneTriangle(), "X3DMESH");
  // The first line, "X3DMESH" and its newline, takes 8 characters. Searching from there finds the
  // end of the counts line.
  const size_t countsEnd = good.find('\n', 8);
  std::string short_ = good, long_ = good;
  // Four extra characters, spaces included, are accepted before the line end; the six inserted in
  // the other copy are refused.
  short_.insert(countsEnd, " ab ");
  long_.insert(countsEnd, " abcde");
  CMesh* mesh = LoadOwn(Write("Models/short.x3d", short_));
  ASSERT_NE(mesh, nullptr);
  mesh->Release();
  EXPECT_EQ(LoadOwn(Write("Models/long.x3d", long_)), nullptr);
}

}  // namespace
