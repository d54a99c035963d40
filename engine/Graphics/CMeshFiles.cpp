// The readers of CMesh: ".b3d" and text models, ".a3d" and text animations.
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

#include "Graphics/CMesh.h"
#include "Graphics/CMeshObject.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ITexture.h"
#include "Graphics/MeshFile.h"
#include "core/CError.h"
#include "win32/debug.h"

namespace {

constexpr char kNoTexture[] = "MATERIAL_NOTEXTUREFILE";
constexpr char kTextAnimationHeader[] = "X3DANIMESHANIQUATONLY";
constexpr float kModelSecondsPerFrame = 0.1f;
// Seven 4-byte floats: a rotation of four and a translation of three.
constexpr size_t kKeyframeBytes = 28;
// The smallest binary sub-mesh: an empty name, two counts and one vertex.
constexpr size_t kMinBinaryObject = 1 + 8 + 35;
// The shortest text a keyframe can take: seven one-digit numbers with separators.
constexpr size_t kMinTextKeyframe = 7 * 2;

// The keyframe block: object-major in the file, stored frame by frame.
bool ReadKeyframes(meshfile::BinaryReader& file, uint32_t objects, uint32_t frames, MeshAnimation* animation) {
  // Checked before allocating, so a wrong count cannot ask for memory the file could never fill:
  // 10 objects with 20 frames need 5600 bytes. It also guarantees room for every read below, which
  // is why their results are not tested.
  if (size_t(objects) * frames * kKeyframeBytes > file.Remaining()) return false;
  animation->frames.assign(frames, std::vector<MeshKeyframe>(objects));
  // The file holds all frames of object 0, then all of object 1. Swapping these loops would mix up
  // the objects' poses.
  for (uint32_t i = 0; i < objects; ++i) {
    for (uint32_t f = 0; f < frames; ++f) {
      MeshKeyframe& k = animation->frames[f][i];
      file.ReadF32(&k.rotation.x);
      file.ReadF32(&k.rotation.y);
      file.ReadF32(&k.rotation.z);
      file.ReadF32(&k.rotation.w);
      file.ReadF32(&k.translation.x);
      file.ReadF32(&k.translation.y);
      file.ReadF32(&k.translation.z);
    }
  }
  return true;
}

bool ReadKeyframes(std::istream& in, uint32_t objects, uint32_t frames, MeshAnimation* animation) {
  // The last number needs no separator, hence the + 1: a single keyframe takes at least 13
  // characters, and 14 > 13 + 1 is false, so it passes.
  if (size_t(objects) * frames * kMinTextKeyframe > meshfile::RemainingBytes(in) + 1) return false;
  animation->frames.assign(frames, std::vector<MeshKeyframe>(objects));
  for (uint32_t i = 0; i < objects; ++i) {
    for (uint32_t f = 0; f < frames; ++f) {
      MeshKeyframe& k = animation->frames[f][i];
      // The size test is just a lower bound for text, so each read can still fail here. The caller
      // owns the partly filled animation and drops it.
      if (!(in >> k.rotation.x >> k.rotation.y >> k.rotation.z >> k.rotation.w >> k.translation.x >>
            k.translation.y >> k.translation.z))
        return false;
    }
  }
  return true;
}

// Seconds per frame of an animation file; false for a duration that would stall playback.
bool FrameTime(float duration, uint32_t frames, float* out) {
  // The duration covers the whole animation: 2 over 40 frames gives 0.05 per frame. Callers have
  // already dealt with zero frames. The negated test below refuses NaN along with zero and
  // negative values.
  const float perFrame = duration / float(frames);
  if (!(perFrame > 0.0f) || !std::isfinite(perFrame)) return false;
  *out = perFrame;
  return true;
}

// Builds the matrix of one keyframe as stored, without the blending and normalising that Pose does
// for drawing.
Matrix4 KeyframeMatrix(const MeshKeyframe& k) {
  Matrix4 m;
  Quaternion q = k.rotation;
  q.ToMatrix(&m);
  m.SetRow(3, k.translation);
  m.m[3][3] = 1.0f;
  return m;
}

}  // namespace

// Each success adds exactly one entry, so the order of calls fixes the material numbers that the
// faces refer to. On failure nothing is added.
bool CMesh::AddMaterialEntry(const std::string& textureName) {
  if (textureName == kNoTexture) {
    m_materials.push_back(nullptr);
    return true;
  }
  if (textureName.size() > meshfile::kMaxTextureName) return false;
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  const std::string path = "Textures\\" + textureName;
  ITexture* texture = nullptr;
  // Loading can fail by returning false or by throwing a CError pointer, which must be deleted
  // here. Both ways end in the null test below.
  try {
    if (!renderer->LoadTexture(path.c_str(), &texture, true, Color(0xFF000000))) texture = nullptr;
  } catch (CError* error) {
    // A model with a missing texture fails its load like any other bad file.
    OutputDebugStringA(error->Text().c_str());
    delete error;
    texture = nullptr;
  }
  if (!texture) return false;
  IMaterial* material = nullptr;
  if (!renderer->CreateMaterial(&material, nullptr) || !material) {
    // Nothing else has taken the texture yet, so the local reference must be given back before
    // leaving.
    texture->Release();
    return false;
  }
  material->SetTexture(0, texture);
  RenderState state(*material->GetRenderState());
  // The same lit mode that SetUnlit(false) and ClearHighlight select.
  state.SetLightingMode(3);
  material->SetRenderState(state);
  texture->Release();  // the material keeps its own
  m_materials.push_back(material);
  return true;
}

// Expects a fresh mesh, since objects, materials and the animation are appended. The file is read
// strictly in order: counts and sphere, objects, keyframes, texture names.
bool CMesh::LoadBinary(const char* path) {
  if (!path) return false;
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  std::string bytes;
  if (!meshfile::ReadWholeFile(path, &bytes)) return false;
  meshfile::BinaryReader file(bytes);

  uint16_t objectCount, materialCount, frameCount;
  float cx, cy, cz, radius;
  if (!file.ReadU16(&objectCount) || !file.ReadU16(&materialCount) || !file.ReadU16(&frameCount) ||
      !file.ReadF32(&cx) || !file.ReadF32(&cy) || !file.ReadF32(&cz) || !file.ReadF32(&radius))
    return false;
  // Every object, keyframe and name takes room in the file: refuse counts it cannot hold.
  if (size_t(objectCount) * kMinBinaryObject + size_t(objectCount) * frameCount * kKeyframeBytes + materialCount >
      file.Remaining())
    return false;
  // Faces are checked against this count while m_materials is still empty; the table is filled
  // last, because its names end the file.
  m_materialCount = materialCount;
  const Vector3 centre(cx, cy, cz);
  // The sphere is taken from the file as it stands, whereas LoadText works it out from the
  // objects.
  m_sphere.Set(&centre, radius);

  for (uint32_t i = 0; i < objectCount; ++i) {
    std::unique_ptr<CMeshObject> object(new CMeshObject);
    if (!object->ReadBinary(file, materialCount)) return false;
    m_objects.push_back(object.release());
  }
  // Without frames the animation table stays empty, so QueryInterface refuses the animation
  // interface and objects are drawn at the plain world matrix.
  if (frameCount != 0) {
    std::unique_ptr<MeshAnimation> animation(new MeshAnimation);
    animation->loop = true;
    animation->secondsPerFrame = kModelSecondsPerFrame;
    if (!ReadKeyframes(file, objectCount, frameCount, animation.get())) return false;
    // On a fresh mesh this is slot 0, which the playback state points to from the start.
    m_animations.push_back(animation.release());
  }
  for (uint32_t m = 0; m < materialCount; ++m) {
    std::string name;
    if (!file.ReadString(&name, meshfile::kMaxTextureName)) return false;
    if (!AddMaterialEntry(name)) return false;
  }
  return true;
}

// Expects a fresh mesh and a stream already past its first line. With keyframes false the frame
// count is still read, but no keyframe block is expected.
bool CMesh::LoadText(std::istream& in, bool keyframes) {
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  // The classic locale makes "." the decimal point whatever the program's global locale is.
  in.imbue(std::locale::classic());
  uint32_t objectCount, materialCount, frameCount;
  // The rest of the line must be skipped because the object name that follows is read as a whole
  // line; otherwise the leftover line end would be taken for the name.
  if (!meshfile::ReadCount(in, &objectCount) || !meshfile::ReadCount(in, &materialCount) ||
      !meshfile::ReadCount(in, &frameCount) || !meshfile::SkipRestOfLine(in))
    return false;
  m_materialCount = materialCount;

  m_sphere = BoundingSphere();
  for (uint32_t i = 0; i < objectCount; ++i) {
    std::unique_ptr<CMeshObject> object(new CMeshObject);
    if (!object->ReadText(in, materialCount) || !meshfile::SkipRestOfLine(in)) return false;
    BoundingSphere sphere;
    object->GetBoundingSphere(&sphere);
    // The model's sphere grows by each object's sphere, hence the reset before the loop.
    m_sphere.Merge(&sphere);
    m_objects.push_back(object.release());
  }

  if (keyframes && frameCount != 0) {
    std::unique_ptr<MeshAnimation> animation(new MeshAnimation);
    animation->loop = true;
    animation->secondsPerFrame = kModelSecondsPerFrame;
    if (!ReadKeyframes(in, objectCount, frameCount, animation.get()) || !meshfile::SkipRestOfLine(in)) return false;
    // The model's sphere is that of the first frame's pose.
    m_sphere = BoundingSphere();
    // A pose is rigid, so moving the centre is enough and the radius stays. Frame 0 exists because
    // frameCount is not zero here.
    for (uint32_t i = 0; i < objectCount; ++i) {
      BoundingSphere sphere;
      m_objects[i]->GetBoundingSphere(&sphere);
      const Matrix4 pose = KeyframeMatrix(animation->frames[0][i]);
      TransformPointInPlace(&sphere.centre, &pose);
      m_sphere.Merge(&sphere);
    }
    m_animations.push_back(animation.release());
  }

  std::string line;
  // One line between the geometry and the material table is read and dropped.
  if (!meshfile::ReadLine(in, &line)) return false;
  for (uint32_t m = 0; m < materialCount; ++m) {
    double ignored;
    // Thirteen numbers precede each texture name. They must be read to reach the name, but their
    // values are not used.
    for (int n = 0; n < 13; ++n)
      if (!(in >> ignored)) return false;
    if (!meshfile::SkipRestOfLine(in) || !meshfile::ReadLine(in, &line)) return false;
    if (!AddMaterialEntry(line)) return false;
  }
  return true;
}

// Keyframes are looked up by object number, so an animation with another object count would leave
// objects without a pose or move the wrong ones.
bool CMesh::FitsModel(uint32_t objects, uint32_t materials) const {
  return objects == m_objects.size() && materials == m_materials.size();
}

// An index beyond the table counts as free, since StoreAnimation can grow it. Both loaders ask
// this first and refuse a taken slot, so storing does not overwrite, and leak, an animation.
bool CMesh::SlotFree(uint16_t index) const { return index >= m_animations.size() || !m_animations[index]; }

void CMesh::StoreAnimation(MeshAnimation* animation, uint16_t index) {
  // Index 3 on an empty table makes five slots, of which just slot 3 is filled. Code walking
  // m_animations must therefore expect null entries.
  if (index >= m_animations.size()) m_animations.resize(size_t(index) + 2, nullptr);
  m_animations[index] = animation;
}

// Only the exact ending ".a3d" goes to the binary reader; ".A3D" is read as text.
bool CMesh::LoadAnimation(const char* file, uint16_t index, float duration, int unused, bool loop) {
  if (!file) return false;
  const size_t length = std::strlen(file);
  if (length >= 4 && std::strcmp(file + length - 4, ".a3d") == 0)
    return LoadAnimationBinary(file, index, duration, unused, loop);

  std::string bytes;
  if (!meshfile::ReadWholeFile(file, &bytes)) return false;
  std::istringstream in(bytes);
  in.imbue(std::locale::classic());
  std::string header;
  if (!meshfile::ReadLine(in, &header) || header != kTextAnimationHeader) return false;
  uint32_t objects, materials, frames;
  if (!meshfile::ReadCount(in, &objects) || !meshfile::ReadCount(in, &materials) || !meshfile::ReadCount(in, &frames))
    return false;
  if (!FitsModel(objects, materials)) return false;
  // An animation without frames succeeds and stores nothing, even if the slot is taken. Leaving
  // here also keeps FrameTime from dividing by zero.
  if (frames == 0) return true;
  if (!SlotFree(index)) return false;
  std::unique_ptr<MeshAnimation> animation(new MeshAnimation);
  animation->loop = loop;
  if (!FrameTime(duration, frames, &animation->secondsPerFrame)) return false;
  if (!ReadKeyframes(in, objects, frames, animation.get())) return false;
  // Ownership moves to the table only after everything has been read, so a bad file leaves the
  // mesh as it was.
  StoreAnimation(animation.release(), index);
  return true;
}

// Takes the same steps in the same order as the text form, but with 16-bit counts and no header
// line.
bool CMesh::LoadAnimationBinary(const char* file, uint16_t index, float duration, int, bool loop) {
  if (!file) return false;
  std::string bytes;
  if (!meshfile::ReadWholeFile(file, &bytes)) return false;
  meshfile::BinaryReader in(bytes);
  uint16_t objects, materials, frames;
  if (!in.ReadU16(&objects) || !in.ReadU16(&materials) || !in.ReadU16(&frames)) return false;
  if (!FitsModel(objects, materials)) return false;
  if (frames == 0) return true;
  if (!SlotFree(index)) return false;
  std::unique_ptr<MeshAnimation> animation(new MeshAnimation);
  animation->loop = loop;
  if (!FrameTime(duration, frames, &animation->secondsPerFrame)) return false;
  if (!ReadKeyframes(in, objects, frames, animation.get())) return false;
  StoreAnimation(animation.release(), index);
  return true;
}
