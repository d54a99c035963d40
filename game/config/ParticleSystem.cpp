/*
 * Simulates and draws particles from a fixed pool per emitter, each particle sitting either in the
 * active list or in the free list. StartParticleSystem finds or loads a definition, copies its
 * values, shares its material and calls Create, which builds the pool and the vertex buffer. From
 * then on Update ages and moves the live particles and emits new ones, and Render writes six
 * vertices for each live one. Definitions stay in a map and hold a material but no pool. Emitters
 * handed to AddParticleInstance are owned by a list until ReleaseAllParticles deletes them.
 */
#include "config/ParticleSystem.h"

#include <cmath>
#include <list>
#include <map>
#include <memory>

#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ITexture.h"
#include "Graphics/IVertexBuffer.h"
#include "Graphics/RenderState.h"
#include "config/LuaConfig.h"
#include "win32/random.h"

namespace {

struct ParticleInstance {
  CParticleSystem* emitter;
  uint32_t value;
  Matrix4 matrix;
};

std::map<std::string, std::unique_ptr<CParticleSystem>> g_definitions;
// Raw pointers that the list owns: only ReleaseAllParticles deletes them, clearing the list does
// not.
std::list<ParticleInstance> g_instances;
std::function<bool()> g_effectsSource;

// rand() scaled to 0..1 (3.0518509e-5 is close to 1/32767).
float Random01() { return static_cast<float>(Win32Rand()) * 3.0518509e-5f; }

// Centred on zero, half the range to either side: a range of 4 gives -2 to 2.
float Spread(float range) { return (Random01() - 0.5f) * range; }

uint8_t Blend(uint8_t start, uint8_t end, float e) {
  // A life that overflowed to infinity makes e NaN, and a step back in time takes it past 0..1;
  // the byte must still be one.
  const float value = static_cast<float>(start) * (1.0f - e) + static_cast<float>(end) * e;
  // Written as a negated test so that NaN, which fails every comparison, ends here as 0 and never
  // reaches the cast.
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<uint8_t>(value);
}

Color BlendColour(Color start, Color end, float e) {
  return Color(Blend(start.Red(), end.Red(), e), Blend(start.Green(), end.Green(), e),
               Blend(start.Blue(), end.Blue(), e), Blend(start.Alpha(), end.Alpha(), e));
}

Color ReadColour(CLuaConfig& config, const char* r, const char* g, const char* b, const char* a) {
  const int red = config.GetInt(r, 0);
  const int green = config.GetInt(g, 0);
  const int blue = config.GetInt(b, 0);
  const int alpha = config.GetInt(a, 0);
  return Color(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue),
               static_cast<uint8_t>(alpha));
}

Vector3 ReadVector(CLuaConfig& config, const char* x, const char* y, const char* z) {
  const float vx = config.GetFloat(x, 0.0f);
  const float vy = config.GetFloat(y, 0.0f);
  const float vz = config.GetFloat(z, 0.0f);
  return Vector3(vx, vy, vz);
}

// Takes the cursor by reference and moves it on by one vertex, so successive calls fill the locked
// buffer in order.
void PutVertex(ParticleVertex*& v, const Vector3& p, uint32_t colour, float u, float tv) {
  v->x = p.x;
  v->y = p.y;
  v->z = p.z;
  v->colour = colour;
  v->u = u;
  v->v = tv;
  ++v;
}

// The factors sr and su carry both the sign and the half side: with size 2, the top left corner is
// 2 against right and 2 along up from p.
Vector3 Corner(const Vector3& p, const Vector3& right, const Vector3& up, float sr, float su) {
  return Vector3(p.x + sr * right.x + su * up.x, p.y + sr * right.y + su * up.y, p.z + sr * right.z + su * up.z);
}

}  // namespace

CParticleSystem::CParticleSystem() = default;

CParticleSystem::~CParticleSystem() { Release(); }

// A field added to the definition must be added here too, or emitters started from it keep that
// field's default.
void CParticleSystem::CopyDefinition(const CParticleSystem& d) {
  m_maxParticles = d.m_maxParticles;
  m_position = d.m_position;
  m_emissionRate = d.m_emissionRate;
  m_lifeSpan = d.m_lifeSpan;
  m_startSize = d.m_startSize;
  m_endSize = d.m_endSize;
  m_startColour = d.m_startColour;
  m_endColour = d.m_endColour;
  m_velocity = d.m_velocity;
  m_acceleration = d.m_acceleration;
  m_lifeSpanRange = d.m_lifeSpanRange;
  m_sizeRange = d.m_sizeRange;
  m_positionRange = d.m_positionRange;
  m_velocityRange = d.m_velocityRange;
  m_accelerationRange = d.m_accelerationRange;
  m_additiveBlend = d.m_additiveBlend;
}

// Only forgets the lists and frees nothing, so the pool has to be gone or about to be relinked.
void CParticleSystem::ClearLists() {
  m_active = m_free = nullptr;
  m_liveCount = m_freeCount = 0;
  m_exhausted = 0;
}

bool CParticleSystem::LoadTexture(const char* name) {
  IGraphicsRenderer* renderer = GetRenderer();
  if (!m_material || !renderer || !name) return false;
  ITexture* texture = nullptr;
  if (!renderer->LoadTexture((std::string("Textures\\") + name).c_str(), &texture, false, Color()) || !texture)
    return false;
  // The emitters of one effect share this material, so a texture set through one of them shows on
  // all of them and on the definition.
  m_material->SetTexture(0, texture);
  texture->Release();
  return true;
}

bool CParticleSystem::Create() {
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  delete[] m_pool;
  m_pool = nullptr;
  if (m_vertexBuffer) m_vertexBuffer->Release();
  m_vertexBuffer = nullptr;
  ClearLists();
  // The old pool and buffer are already gone here, so a refused count leaves an empty emitter that
  // can neither emit nor draw.
  if (m_maxParticles < 1 || m_maxParticles > kMaxPoolSize) return false;

  m_pool = new Particle[static_cast<size_t>(m_maxParticles)];
  for (int32_t i = 0; i < m_maxParticles; ++i) {
    Particle& p = m_pool[i];
    p.age = p.life = p.size = 0.0f;
    p.colour = 0;
    p.position = p.velocity = p.acceleration = Vector3();
    p.startSize = p.endSize = 0.0f;
    p.startColour = p.endColour = Color(255, 255, 255, 255);
    p.previous = nullptr;
    p.next = nullptr;
  }
  // Two triangles of three vertices for each particle, so even a full pool fits what Render
  // writes: 100 particles take 600 vertices.
  if (!renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEX1,
                                    static_cast<uint32_t>(m_maxParticles) * 6, nullptr, &m_vertexBuffer)) {
    m_vertexBuffer = nullptr;
    return false;
  }
  // Linked only once the buffer exists; without it the free list stays empty and Emit fails. Going
  // backwards puts m_pool[0] at the head, so the first particles are taken in array order.
  for (int32_t i = m_maxParticles - 1; i >= 0; --i) {
    m_pool[i].next = m_free;
    m_free = &m_pool[i];
  }
  m_freeCount = m_maxParticles;
  return true;
}

// Every pointer is nulled after it is given back, so a second call does nothing more. That matters
// because the destructor calls this again after an explicit Release.
bool CParticleSystem::Release() {
  delete[] m_pool;
  m_pool = nullptr;
  if (m_vertexBuffer) m_vertexBuffer->Release();
  m_vertexBuffer = nullptr;
  if (m_material) m_material->Release();
  m_material = nullptr;
  ClearLists();
  m_emissionCarry = 0.0f;
  return true;
}

// Moves the head of the free list to the head of the active list. The free list is linked through
// next alone, so previous is set afresh here. The live and free counts keep adding up to the pool
// size.
Particle* CParticleSystem::AllocParticle() {
  Particle* p = m_free;
  if (!p) return nullptr;
  m_free = p->next;
  p->previous = nullptr;
  p->next = m_active;
  if (m_active) m_active->previous = p;
  m_active = p;
  ++m_liveCount;
  --m_freeCount;
  return p;
}

// The particle must be in the active list: unlinking one that is already free would tangle both
// lists and spoil the counts. A null previous marks the head, whose removal moves m_active.
void CParticleSystem::FreeParticle(Particle* p) {
  if (!p) return;
  if (p->previous)
    p->previous->next = p->next;
  else
    m_active = p->next;
  if (p->next) p->next->previous = p->previous;
  p->previous = nullptr;
  p->next = m_free;
  m_free = p;
  ++m_freeCount;
  --m_liveCount;
}

// Works out the number of births first, but emits last: particles that die in this step free their
// places for new ones, and the new ones are not aged until the next step.
bool CParticleSystem::Update(float dt, const Matrix4& emitter) {
  // A rate of 0 (or an unusable one) emits nothing; dividing by it would leave NaN in the carry.
  int32_t count = 0;
  if (m_emissionRate > 0.0f && std::isfinite(m_emissionRate)) {
    const float t = dt + m_emissionCarry;
    const float wanted = t * m_emissionRate;
    // The negated test also catches NaN. One more than the pool holds makes the loop below run dry
    // and set m_exhausted, and it keeps the conversion to int32_t within range.
    if (!(wanted < static_cast<float>(m_maxParticles) + 1.0f)) {
      // More than the pool could ever take: the excess is lost as a full pool loses it.
      count = m_maxParticles + 1;
      m_emissionCarry = 0.0f;
    } else if (wanted > 0.0f) {
      count = static_cast<int32_t>(wanted);
      // Time is carried, not a fraction of a particle: at 10 per second with t = 0.25, wanted is
      // 2.5, two are emitted and 0.25 - 0.2 = 0.05 seconds remain. With wanted below 1 the whole
      // of t is kept.
      m_emissionCarry = t - static_cast<float>(count) / m_emissionRate;
    } else {
      m_emissionCarry = t;
    }
  }

  for (Particle* p = m_active; p;) {
    // Read before FreeParticle, which points next into the free list; following it afterwards
    // would leave the active list.
    Particle* next = p->next;
    p->age -= dt;
    if (p->age <= 0.0f) {
      FreeParticle(p);
    } else {
      // Velocity is advanced first and the new value moves the particle: from rest with
      // acceleration 10 and dt 0.1, velocity becomes 1 and the particle moves 0.1.
      p->velocity = Vector3(p->velocity.x + p->acceleration.x * dt, p->velocity.y + p->acceleration.y * dt,
                            p->velocity.z + p->acceleration.z * dt);
      p->position = Vector3(p->position.x + p->velocity.x * dt, p->position.y + p->velocity.y * dt,
                            p->position.z + p->velocity.z * dt);
      // The share of life used up: with life 2 and age 0.5, e is 0.75. A particle born with life 0
      // is freed by the test above before this division.
      const float e = 1.0f - p->age / p->life;
      p->size = p->startSize * (1.0f - e) + p->endSize * e;
      p->colour = BlendColour(p->startColour, p->endColour, e);
    }
    p = next;
  }

  // Emit draws from these four results. Live particles keep the motion they were born with, so a
  // turning emitter affects new ones only.
  TransformPoint(&m_emitterVelocity, &m_velocity, &emitter);
  TransformPoint(&m_emitterAcceleration, &m_acceleration, &emitter);
  TransformPoint(&m_emitterVelocityRange, &m_velocityRange, &emitter);
  TransformPoint(&m_emitterAccelerationRange, &m_accelerationRange, &emitter);

  for (int32_t i = 0; i < count; ++i) {
    if (!Emit()) {
      // The births left over are dropped, as their time has already been taken out of the carry.
      // The flag stays set until ClearLists resets it.
      m_exhausted = 1;
      break;
    }
  }
  return true;
}

bool CParticleSystem::Emit() {
  Particle* p = AllocParticle();
  if (!p) return false;
  // The range only adds to the life span, unlike the ranges spread around their middle value: span
  // 2 with range 1 gives 2 to 3 seconds.
  p->life = Random01() * m_lifeSpanRange + m_lifeSpan;
  p->age = p->life;
  p->startSize = Spread(m_sizeRange) + m_startSize;
  p->size = p->startSize;
  p->endSize = Spread(m_sizeRange) + m_endSize;
  p->colour = m_startColour;
  p->startColour = m_startColour;
  p->endColour = m_endColour;
  // Named locals fix the order of the random draws as x, y, z; C++ leaves the order in which
  // constructor arguments are evaluated open.
  const float px = m_position.x + Spread(m_positionRange.x);
  const float py = m_position.y + Spread(m_positionRange.y);
  const float pz = m_position.z + Spread(m_positionRange.z);
  p->position = Vector3(px, py, pz);
  const float vx = m_emitterVelocity.x + Spread(m_emitterVelocityRange.x);
  const float vy = m_emitterVelocity.y + Spread(m_emitterVelocityRange.y);
  const float vz = m_emitterVelocity.z + Spread(m_emitterVelocityRange.z);
  p->velocity = Vector3(vx, vy, vz);
  const float ax = m_emitterAcceleration.x + Spread(m_emitterAccelerationRange.x);
  const float ay = m_emitterAcceleration.y + Spread(m_emitterAccelerationRange.y);
  const float az = m_emitterAcceleration.z + Spread(m_emitterAccelerationRange.z);
  p->acceleration = Vector3(ax, ay, az);
  return true;
}

bool CParticleSystem::Render() {
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer || !m_vertexBuffer) return false;
  ICamera* camera = renderer->GetActiveCamera();
  if (!camera) return false;
  Matrix4 view;
  camera->GetViewMatrix(&view);
  // The camera's right and up axes are columns of the view matrix; transposing makes them the
  // first two rows. Squares spanned by these axes face the camera.
  view.Transpose();
  const Vector3 right(view.m[0][0], view.m[0][1], view.m[0][2]);
  const Vector3 up(view.m[1][0], view.m[1][1], view.m[1][2]);

  ParticleVertex* v = static_cast<ParticleVertex*>(m_vertexBuffer->Lock());
  if (!v) return false;
  uint32_t written = 0;
  for (Particle* p = m_active; p; p = p->next) {
    const float s = p->size;
    const Vector3 tl = Corner(p->position, right, up, -s, s);
    const Vector3 tr = Corner(p->position, right, up, s, s);
    const Vector3 bl = Corner(p->position, right, up, -s, -s);
    const Vector3 br = Corner(p->position, right, up, s, -s);
    const uint32_t c = p->colour.argb;
    // Two triangles, tr-bl-tl and br-bl-tr, share the diagonal and run clockwise as the camera
    // sees them. Texture v is 0 at the top edge.
    PutVertex(v, tr, c, 1.0f, 0.0f);
    PutVertex(v, bl, c, 0.0f, 1.0f);
    PutVertex(v, tl, c, 0.0f, 0.0f);
    PutVertex(v, br, c, 1.0f, 1.0f);
    PutVertex(v, bl, c, 0.0f, 1.0f);
    PutVertex(v, tr, c, 1.0f, 0.0f);
    ++written;
  }
  m_vertexBuffer->Unlock();
  if (written > 0) {
    // The corners already hold their final positions, so the world matrix is set anew rather than
    // left as an earlier draw had it.
    renderer->SetWorldMatrix(Matrix4());
    renderer->SetMaterial(m_material);
    renderer->DrawPrimitive(m_vertexBuffer, 2 * written, PRIMITIVE_TRIANGLELIST);
  }
  return true;
}

// The definition enters the map only at the very end, so a script that throws or a failed material
// leaves the map as it was.
bool LoadParticleDefinition(const std::string& name) {
  CLuaConfig config;
  config.Load(name.c_str());
  std::unique_ptr<CParticleSystem> d(new CParticleSystem);
  d->m_maxParticles = config.GetInt("MaxParticles", 1);
  d->m_emissionRate = config.GetFloat("EmissionRate", 0.0f);
  d->m_lifeSpan = config.GetFloat("LifeSpan", 0.0f);
  d->m_lifeSpanRange = config.GetFloat("LifeSpan_Range", 0.0f);
  d->m_startColour = ReadColour(config, "StartColor_R", "StartColor_G", "StartColor_B", "StartColor_A");
  d->m_endColour = ReadColour(config, "EndColor_R", "EndColor_G", "EndColor_B", "EndColor_A");
  d->m_startSize = config.GetFloat("StartSize", 0.0f);
  d->m_endSize = config.GetFloat("EndSize", 0.0f);
  d->m_sizeRange = config.GetFloat("Size_Range", 0.0f);
  d->m_position = ReadVector(config, "Position_X", "Position_Y", "Position_Z");
  d->m_positionRange = ReadVector(config, "Position_Range_X", "Position_Range_Y", "Position_Range_Z");
  d->m_velocity = ReadVector(config, "Velocity_X", "Velocity_Y", "Velocity_Z");
  d->m_velocityRange = ReadVector(config, "Velocity_Range_X", "Velocity_Range_Y", "Velocity_Range_Z");
  d->m_acceleration = ReadVector(config, "Acceleration_X", "Acceleration_Y", "Acceleration_Z");
  d->m_accelerationRange =
      ReadVector(config, "Acceleration_Range_X", "Acceleration_Range_Y", "Acceleration_Range_Z");
  d->m_additiveBlend = config.GetBool("AdditiveBlend", true) ? 1 : 0;
  const char* texture = config.GetString("ParticleTexture", nullptr);

  // The pool is made from this count: a script cannot ask for an unbounded one.
  if (d->m_maxParticles < 1) d->m_maxParticles = 1;
  if (d->m_maxParticles > CParticleSystem::kMaxPoolSize) d->m_maxParticles = CParticleSystem::kMaxPoolSize;

  // Asked once per load and fixed in the stored values: 200 particles at 40 per second become 50
  // at 10. A later change of the flag does not reach definitions already in the map.
  if (g_effectsSource && !g_effectsSource()) {
    d->m_maxParticles /= 4;
    if (d->m_maxParticles == 0) d->m_maxParticles = 4;
    d->m_emissionRate *= 0.25f;
    if (d->m_emissionRate == 0.0f) d->m_emissionRate = 1.0f;
  }

  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  IMaterial* material = nullptr;
  if (!renderer->CreateMaterial(&material, nullptr) || !material) return false;
  // From here the definition owns the reference, and its destructor gives it back.
  d->m_material = material;
  RenderState state(*material->GetRenderState());
  state.SetBlendMode(d->m_additiveBlend ? 2 : 3);
  state.SetLightingMode(1);
  material->SetRenderState(state);

  // The result is not checked: a texture that fails to load still leaves a usable definition. The
  // text belongs to config, which lives until the function returns.
  if (texture) d->LoadTexture(texture);
  // Replaces a definition of the same name; running emitters are untouched, as they hold copied
  // values and their own material reference.
  g_definitions[name] = std::move(d);
  return true;
}

bool StartParticleSystem(const std::string& name, CParticleSystem* out) {
  if (!out) return false;
  auto found = g_definitions.find(name);
  if (found == g_definitions.end()) {
    if (!LoadParticleDefinition(name)) return false;
    found = g_definitions.find(name);
  }
  const CParticleSystem& definition = *found->second;
  // Comes after the lookup, so a failed load leaves the emitter running as it was, and before the
  // material is assigned, as Release would give that one back.
  out->Release();  // an emitter started again gives back what it held
  out->CopyDefinition(definition);
  out->m_material = definition.m_material;
  // The emitter's own reference, matched by its Release, so the material outlasts the definition
  // when the map is emptied first.
  if (out->m_material) out->m_material->AddRef();
  return out->Create();
}

// The emitter must come from new and be added only once, since ReleaseAllParticles deletes the
// pointer of each entry.
bool AddParticleInstance(CParticleSystem* emitter, uint32_t value, const Matrix4& matrix) {
  if (!emitter) return false;
  g_instances.push_back(ParticleInstance{emitter, value, matrix});
  return true;
}

// Pointers to listed emitters dangle after this call. Emitters that were started but never added
// stay with their caller.
bool ReleaseAllParticles() {
  g_definitions.clear();
  for (ParticleInstance& instance : g_instances) {
    instance.emitter->Release();
    delete instance.emitter;
  }
  g_instances.clear();
  return true;
}

void SetParticleEffectsHook(std::function<bool()> source) { g_effectsSource = std::move(source); }
