// Particle effects: clouds of camera-facing textured squares that an emitter spawns, moves,
// recolours, resizes and lets die. Each kind of effect is defined once by a configuration script
// ("Scripts\" + effect name) and kept in a process-wide definition map; an emitter is a copy of a
// definition with its own pool and vertex buffer. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Math3D.h"

class IMaterial;
class IVertexBuffer;

struct Particle {
  float age;   // seconds of life left
  float life;  // seconds of life at birth
  float size;  // current half side
  Color colour;
  Vector3 position;
  Vector3 velocity;
  Vector3 acceleration;
  float startSize;
  float endSize;
  Color startColour;
  Color endColour;
  Particle* previous;
  Particle* next;
};

// One corner of a particle's square: position, diffuse colour, one texture-coordinate set.
struct ParticleVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(ParticleVertex) == 24, "a particle vertex is 24 bytes");

class CParticleSystem {
 public:
  // A script may ask for no larger pool than this.
  static constexpr int32_t kMaxPoolSize = 10000;

  CParticleSystem();
  ~CParticleSystem();
  CParticleSystem(const CParticleSystem&) = delete;
  CParticleSystem& operator=(const CParticleSystem&) = delete;

  // Loads "Textures\" + name onto stage 0 of the material; false without a material or renderer.
  bool LoadTexture(const char* name);
  // Builds the pool and the vertex buffer; false without a renderer or buffer.
  bool Create();
  // Frees the pool and gives back the vertex buffer and the material.
  bool Release();
  // Ages and moves the live particles, then emits for dt seconds.
  bool Update(float dt, const Matrix4& emitter);
  // One new particle; false when the pool has none free.
  bool Emit();
  bool Render();

  Particle* AllocParticle();
  void FreeParticle(Particle* particle);

  // The definition, as read from the script.
  int32_t m_maxParticles = 0;
  Vector3 m_position;
  float m_emissionRate = 0.0f;  // particles per second
  float m_lifeSpan = 0.0f;
  float m_startSize = 0.0f;
  float m_endSize = 0.0f;
  Color m_startColour;
  Color m_endColour;
  Vector3 m_velocity;
  Vector3 m_acceleration;
  float m_lifeSpanRange = 0.0f;
  float m_sizeRange = 0.0f;
  Vector3 m_positionRange;
  Vector3 m_velocityRange;
  Vector3 m_accelerationRange;

  // The emitter's state.
  int32_t m_liveCount = 0;
  int32_t m_freeCount = 0;
  uint8_t m_exhausted = 0;
  uint8_t m_additiveBlend = 1;
  float m_emissionCarry = 0.0f;  // seconds not yet turned into particles
  Vector3 m_emitterVelocity;
  Vector3 m_emitterAcceleration;
  Vector3 m_emitterVelocityRange;
  Vector3 m_emitterAccelerationRange;
  IMaterial* m_material = nullptr;
  IVertexBuffer* m_vertexBuffer = nullptr;
  Particle* m_pool = nullptr;
  Particle* m_active = nullptr;
  Particle* m_free = nullptr;

  // Copies the definition block of another system (no state, no resources).
  void CopyDefinition(const CParticleSystem& definition);

 private:
  void ClearLists();
};

// Reads "Scripts\" + name into the definition map; a failing script throws CError*.
bool LoadParticleDefinition(const std::string& name);
// Makes *out a running emitter of the effect, reading its script on first use.
bool StartParticleSystem(const std::string& name, CParticleSystem* out);
// The list then owns the emitter; false for a null one.
bool AddParticleInstance(CParticleSystem* emitter, uint32_t value, const Matrix4& matrix);
// Empties the definition map, then releases and deletes every listed emitter.
bool ReleaseAllParticles();

// The application's effects flag, read when a definition is loaded (off thins the effect).
// The application installs it; without one, effects are on.
void SetParticleEffectsHook(std::function<bool()> source);
