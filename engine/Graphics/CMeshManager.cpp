/*
 * Loads models and keeps the shared ones in a map by file name. LoadMesh looks there first, then
 * picks the reader by the name's ending, and each success hands the caller one reference. The
 * cache holds its own reference until ReleaseAll.
 */
#include "Graphics/CMeshManager.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "Graphics/CMesh.h"
#include "Graphics/MeshFile.h"

namespace {

constexpr char kMeshHeader[] = "X3DMESH";

}  // namespace

CMeshManager* CMeshManager::GetInstance() {
  if (!Singleton::GetInstance()) new CMeshManager;
  return Singleton::GetInstance();
}

CMeshManager::CMeshManager() : Singleton<CMeshManager>(this) {}

CMeshManager::~CMeshManager() { ReleaseAll(); }

bool CMeshManager::LoadBinaryMesh(const char* file, IMesh** out) {
  std::unique_ptr<CMesh> mesh(new CMesh);
  if (!mesh->LoadBinary(file)) return false;  // the half-built model goes with the pointer
  mesh->AddRef();
  *out = mesh.release();
  return true;
}

bool CMeshManager::LoadMesh(const char* file, IMesh** out, bool share) {
  if (!file || !out) return false;
  if (share) {
    // The key is the name as given, so two spellings of one path load two models.
    auto found = m_meshes.find(file);
    if (found != m_meshes.end()) {
      *out = found->second;
      found->second->AddRef();
      return true;
    }
  }

  IMesh* mesh = nullptr;
  const size_t length = std::strlen(file);
  if (length >= 4 && strcasecmp(file + length - 4, ".b3d") == 0) {
    if (!LoadBinaryMesh(file, &mesh)) return false;
  } else {
    std::string bytes;
    if (!meshfile::ReadWholeFile(file, &bytes)) return false;
    std::istringstream in(bytes);
    std::string first;
    if (!meshfile::ReadLine(in, &first)) return false;
    std::unique_ptr<CMesh> text(new CMesh);
    // A first line other than kMeshHeader means a keyframe block is expected.
    if (!text->LoadText(in, first != kMeshHeader)) return false;
    text->AddRef();
    mesh = text.release();
  }

  *out = mesh;
  if (share) {
    m_meshes[file] = mesh;
    m_names[mesh] = file;
    // The caller has one reference already; this one is the cache's.
    mesh->AddRef();
  }
  return true;
}

bool CMeshManager::ReleaseAll() {
  std::map<std::string, IMesh*> meshes;
  // Emptying the maps first means no entry can be found while its model is being released.
  meshes.swap(m_meshes);
  m_names.clear();
  for (auto& entry : meshes) entry.second->Release();
  return true;
}
