// The model cache: loads models from their files and shares one model per file name.
#pragma once

#include <map>
#include <string>

#include "core/Singleton.h"

class IMesh;

class CMeshManager : public Singleton<CMeshManager> {
 public:
  // The singleton, created on the first call.
  static CMeshManager* GetInstance();
  // Forgets the singleton without deleting it.
  using Singleton<CMeshManager>::ClearInstance;

  CMeshManager();
  virtual ~CMeshManager();
  CMeshManager(const CMeshManager&) = delete;
  CMeshManager& operator=(const CMeshManager&) = delete;

  // A ".b3d" name (any letter case) is read as binary, any other as text. With share, the
  // cache keeps the model under the name exactly as given. *out carries one reference for the
  // caller and is left alone on failure.
  bool LoadMesh(const char* file, IMesh** out, bool share);
  bool LoadBinaryMesh(const char* file, IMesh** out);
  // Gives back the cache's reference on every shared model.
  bool ReleaseAll();

  size_t GetSharedCount() const { return m_meshes.size(); }

 private:
  std::map<std::string, IMesh*> m_meshes;
  std::map<IMesh*, std::string> m_names;
};
