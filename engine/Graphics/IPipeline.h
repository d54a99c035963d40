// Turns a material into device states for each pass of a draw.
#pragma once

#include <cstdint>
#include <string>

class IMaterial;

class IPipeline {
 public:
  virtual uint32_t GetType() = 0;
  virtual bool ReservedA(uint32_t a, uint32_t b) = 0;
  // A pipeline described by text; false when it loads none.
  virtual bool Load(std::string description) = 0;
  // A new material of this pipeline with one reference for the caller.
  virtual bool CreateMaterial(IMaterial** out) = 0;
  virtual uint32_t GetPassCount(IMaterial* material) = 0;
  virtual bool ApplyPass(uint32_t pass, IMaterial* material) = 0;
  // Sends the material's colours to the device.
  virtual bool ApplyMaterial(IMaterial* material) = 0;
  virtual ~IPipeline() = default;
};
