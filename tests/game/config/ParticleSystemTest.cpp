/*
 * Drives particle emitters started from small Lua scripts and checks their numbers, particle
 * lists, vertices and device calls. StartParticleSystem reads a script into a definition that is
 * kept by script name and shared by later emitters of that name; Update then ages, frees and emits
 * particles, and Render writes the live ones to the vertex buffer. Tests that emit by hand and
 * look at the motion first call Update with a step of 0, because that is when the emitter's
 * transformed velocity and acceleration are taken over. The definitions, the effects hook and the
 * random seed are shared by the whole process, so the fixture sets or clears them around each
 * test.
 */
#include "config/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Graphics/ICamera.h"
#include "Graphics/IMaterial.h"
#include "Graphics/IVertexBuffer.h"
#include "core/CError.h"
#include "support/ObjectsTestSupport.h"
#include "support/RendererTestSupport.h"
#include "win32/random.h"

namespace {

// The renderer is declared before the emitter and so outlives it, which lets the emitter give back
// its material and vertex buffer while the renderer still exists.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.started);
    // A fixed seed makes the random spreads of a test the same on every run.
    Win32Srand(7);
  }
  // Definitions outlive the emitters started from them, and script names recur: two tests use
  // Full.lua, and without the release the later one would get the earlier definition. A hook left
  // in place would go on thinning the effects of the tests that follow.
  void TearDown() override {
    ReleaseAllParticles();
    SetParticleEffectsHook(nullptr);
  }
  void Script(const std::string& name, const std::string& text) {
    testsupport::WriteFile(renderer.Path("Scripts/" + name), text);
  }
  // An emitter of a script written on the spot.
  void Start(const std::string& name, const std::string& text) {
    Script(name, text);
    ASSERT_TRUE(StartParticleSystem(name, &emitter));
  }
  // Walks the links themselves, so that the kept counters can be checked against the real length
  // of a list.
  static int Count(const Particle* list) {
    int n = 0;
    for (; list; list = list->next) ++n;
    return n;
  }

  StartedRenderer renderer;
  CParticleSystem emitter;
};

TEST_F(ParticleTest, ScriptWithoutKeysGivesOneParticleAtRateZeroAdditiveUntextured) {
  Start("Empty.lua", "");
  EXPECT_EQ(emitter.m_maxParticles, 1);
  EXPECT_EQ(emitter.m_emissionRate, 0.0f);
  EXPECT_EQ(emitter.m_lifeSpan, 0.0f);
  EXPECT_EQ(emitter.m_startColour, Color(0u));
  EXPECT_EQ(emitter.m_endColour, Color(0u));
  EXPECT_EQ(emitter.m_additiveBlend, 1);
  ASSERT_NE(emitter.m_material, nullptr);
  EXPECT_EQ(emitter.m_material->GetTexture(0), nullptr);
  // In these tests blend mode 2 goes with additive blending and 3 with it switched off.
  EXPECT_EQ(emitter.m_material->GetRenderState()->GetBlendMode(), 2u);
  EXPECT_EQ(emitter.m_material->GetRenderState()->GetLightingMode(), 1u);
  EXPECT_EQ(emitter.m_freeCount, 1);
  // Six vertices for each particle of the pool, two triangles without an index buffer. The stride
  // of 24 is three floats of position, a 4-byte colour and two floats of texture coordinates.
  EXPECT_EQ(emitter.m_vertexBuffer->GetCount(), 6u);
  EXPECT_EQ(emitter.m_vertexBuffer->GetStride(), 24u);

  // It never emits, and the rate of 0 leaves no NaN behind.
  for (int i = 0; i < 50; ++i) emitter.Update(0.1f, Matrix4());
  EXPECT_EQ(emitter.m_liveCount, 0);
  EXPECT_EQ(emitter.m_exhausted, 0);
  EXPECT_TRUE(std::isfinite(emitter.m_emissionCarry));
}

TEST_F(ParticleTest, EveryKeyReachesItsField) {
  // Writing a file here first makes the Textures folder that the bitmap goes into.
  testsupport::WriteFile(renderer.Path("Textures/.keep"), "");
  WriteBmp(renderer.Path("Textures/spark.bmp"), 2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
  // Nearly every key has a number of its own, so two keys read into each other's fields would
  // show.
  Start("Full.lua",
        "MaxParticles = 12\nEmissionRate = 7.5\nLifeSpan = 3\nLifeSpan_Range = 0.5\n"
        "StartColor_R = 10\nStartColor_G = 20\nStartColor_B = 30\nStartColor_A = 296\n"
        "EndColor_R = 40\nEndColor_G = 50\nEndColor_B = 60\nEndColor_A = 70\n"
        "StartSize = 0.25\nEndSize = 1.5\nSize_Range = 0.125\n"
        "Position_X = 1\nPosition_Y = 2\nPosition_Z = 3\n"
        "Position_Range_X = 4\nPosition_Range_Y = 5\nPosition_Range_Z = 6\n"
        "Velocity_X = 7\nVelocity_Y = 8\nVelocity_Z = 9\n"
        "Velocity_Range_X = 10\nVelocity_Range_Y = 11\nVelocity_Range_Z = 12\n"
        "Acceleration_X = 13\nAcceleration_Y = 14\nAcceleration_Z = 15\n"
        "Acceleration_Range_X = 16\nAcceleration_Range_Y = 17\nAcceleration_Range_Z = 18\n"
        "AdditiveBlend = 0\nParticleTexture = 'spark.bmp'\n");
  EXPECT_EQ(emitter.m_maxParticles, 12);
  EXPECT_FLOAT_EQ(emitter.m_emissionRate, 7.5f);
  EXPECT_FLOAT_EQ(emitter.m_lifeSpan, 3.0f);
  EXPECT_FLOAT_EQ(emitter.m_lifeSpanRange, 0.5f);
  EXPECT_EQ(emitter.m_startColour, Color(10, 20, 30, 40));  // 296: the low byte is kept
  EXPECT_EQ(emitter.m_endColour, Color(40, 50, 60, 70));
  EXPECT_FLOAT_EQ(emitter.m_startSize, 0.25f);
  EXPECT_FLOAT_EQ(emitter.m_endSize, 1.5f);
  EXPECT_FLOAT_EQ(emitter.m_sizeRange, 0.125f);
  const std::vector<std::pair<Vector3, Vector3>> vectors = {
      {emitter.m_position, Vector3(1, 2, 3)},        {emitter.m_positionRange, Vector3(4, 5, 6)},
      {emitter.m_velocity, Vector3(7, 8, 9)},        {emitter.m_velocityRange, Vector3(10, 11, 12)},
      {emitter.m_acceleration, Vector3(13, 14, 15)}, {emitter.m_accelerationRange, Vector3(16, 17, 18)}};
  for (const auto& v : vectors) {
    EXPECT_FLOAT_EQ(v.first.x, v.second.x);
    EXPECT_FLOAT_EQ(v.first.y, v.second.y);
    EXPECT_FLOAT_EQ(v.first.z, v.second.z);
  }
  EXPECT_EQ(emitter.m_additiveBlend, 0);
  EXPECT_EQ(emitter.m_material->GetRenderState()->GetBlendMode(), 3u);
  EXPECT_NE(emitter.m_material->GetTexture(0), nullptr);
  EXPECT_EQ(emitter.m_freeCount, 12);
  EXPECT_EQ(emitter.m_vertexBuffer->GetCount(), 72u);
}

TEST_F(ParticleTest, AdditiveBlendIsOnOnlyForTheNumberOne) {
  // The flag follows GetBool: true and 2 are not the number 1 and switch blending off, while a
  // missing key leaves it on.
  const std::vector<std::pair<std::string, int>> cases = {
      {"AdditiveBlend = 1", 1}, {"AdditiveBlend = true", 0}, {"AdditiveBlend = 2", 0}, {"", 1}};
  int i = 0;
  for (const auto& c : cases) {
    // Each case needs its own script name; under a repeated name the second emitter would get the
    // first case's definition.
    std::string name = "Blend" + std::to_string(i++) + ".lua";
    CParticleSystem e;
    Script(name, c.first);
    ASSERT_TRUE(StartParticleSystem(name, &e));
    EXPECT_EQ(e.m_additiveBlend, c.second) << c.first;
    EXPECT_EQ(e.m_material->GetRenderState()->GetBlendMode(), c.second ? 2u : 3u) << c.first;
  }
}

TEST_F(ParticleTest, PoolSizeFromTheScriptIsBounded) {
  // 1e12 has already saturated to the largest int when the upper bound is applied. Zero and
  // negative sizes become 1, so a pool is never empty.
  const std::vector<std::pair<std::string, int>> cases = {
      {"MaxParticles = 1e12", CParticleSystem::kMaxPoolSize},
      {"MaxParticles = 10001", CParticleSystem::kMaxPoolSize},
      {"MaxParticles = 0", 1},
      {"MaxParticles = -40", 1}};
  int i = 0;
  for (const auto& c : cases) {
    std::string name = "Pool" + std::to_string(i++) + ".lua";
    CParticleSystem e;
    Script(name, c.first);
    ASSERT_TRUE(StartParticleSystem(name, &e));
    EXPECT_EQ(e.m_maxParticles, c.second) << c.first;
    EXPECT_EQ(e.m_freeCount, c.second) << c.first;
  }
}

TEST_F(ParticleTest, EffectsOffThinsPoolAndRate) {
  SetParticleEffectsHook([] { return false; });
  struct Case {
    const char* script;
    int maxParticles;
    float rate;
  };
  // Both numbers are divided by 4, the pool in whole numbers, and a result of 0 is replaced by 4
  // particles or a rate of 1. So 10 gives 2 and 17 gives 4, while 2 gives 0 and therefore 4. A
  // rate of 0.5 gives 0.125, which is not 0 and stays. The missing pool size in the last case is
  // 1, which also ends as 4.
  const std::vector<Case> cases = {{"MaxParticles = 10 EmissionRate = 8", 2, 2.0f},
                                   {"MaxParticles = 2", 4, 1.0f},
                                   {"MaxParticles = 17 EmissionRate = 0", 4, 1.0f},
                                   {"EmissionRate = 0.5", 4, 0.125f}};
  int i = 0;
  for (const Case& c : cases) {
    std::string name = "Thin" + std::to_string(i++) + ".lua";
    CParticleSystem e;
    Script(name, c.script);
    ASSERT_TRUE(StartParticleSystem(name, &e));
    EXPECT_EQ(e.m_maxParticles, c.maxParticles) << c.script;
    EXPECT_FLOAT_EQ(e.m_emissionRate, c.rate) << c.script;
  }
  SetParticleEffectsHook([] { return true; });
  CParticleSystem full;
  Script("Full.lua", "MaxParticles = 10 EmissionRate = 8");
  ASSERT_TRUE(StartParticleSystem("Full.lua", &full));
  EXPECT_EQ(full.m_maxParticles, 10);
  EXPECT_FLOAT_EQ(full.m_emissionRate, 8.0f);
}

TEST_F(ParticleTest, EmissionCarriesTheFractionToTheNextFrame) {
  // One birth is due every 1/30 s, about 0.0333. The first step of 0.02 is too short and is
  // carried whole; the second makes 0.04, which pays for one particle and leaves about 0.0067.
  Start("Rate30.lua", "MaxParticles = 50 EmissionRate = 30 LifeSpan = 10");
  emitter.Update(0.02f, Matrix4());
  EXPECT_EQ(emitter.m_liveCount, 0);
  EXPECT_NEAR(emitter.m_emissionCarry, 0.02f, 1e-6);
  emitter.Update(0.02f, Matrix4());
  EXPECT_EQ(emitter.m_liveCount, 1);
  EXPECT_NEAR(emitter.m_emissionCarry, 0.04f - 1.0f / 30.0f, 1e-5);
}

TEST_F(ParticleTest, EmissionCountsOverFrames) {
  Start("Rate4.lua", "MaxParticles = 50 EmissionRate = 4 LifeSpan = 100");
  // Pairs of step and expected live count. At rate 4 a birth is due every 0.25 s, so the step of
  // 1.0 adds four and the step of 0 adds none. The life of 100 keeps deaths out of the sums.
  const std::vector<std::pair<float, int>> frames = {{0.25f, 1}, {0.25f, 2}, {1.0f, 6}, {0.0f, 6}, {0.5f, 8}};
  for (const auto& f : frames) {
    emitter.Update(f.first, Matrix4());
    EXPECT_EQ(emitter.m_liveCount, f.second);
    // A particle is in exactly one of the two lists, so their lengths add up to the pool size
    // after every step.
    EXPECT_EQ(emitter.m_liveCount + emitter.m_freeCount, 50);
    EXPECT_EQ(Count(emitter.m_active), emitter.m_liveCount);
    EXPECT_EQ(Count(emitter.m_free), emitter.m_freeCount);
  }
  EXPECT_EQ(emitter.m_exhausted, 0);
}

TEST_F(ParticleTest, FullPoolSetsExhaustedAndEmitsAgainOnlyWhenParticlesDie) {
  Start("Small.lua", "MaxParticles = 3 EmissionRate = 10 LifeSpan = 1.5");
  emitter.Update(1.0f, Matrix4());  // wants 10
  EXPECT_EQ(emitter.m_liveCount, 3);
  EXPECT_EQ(emitter.m_freeCount, 0);
  EXPECT_EQ(emitter.m_exhausted, 1);
  EXPECT_FALSE(emitter.Emit());
  // The particles are still alive with 1.4 s left, so there is no room for the births that fall
  // due in this step.
  emitter.Update(0.1f, Matrix4());
  EXPECT_EQ(emitter.m_liveCount, 3);
  emitter.Update(1.4f, Matrix4());  // all three die, three new are born
  EXPECT_EQ(emitter.m_liveCount, 3);
  // Age counts down from the life to 0. Particles born in a step are not aged by it, so the full
  // 1.5 shows that these are the new ones, and that the dead were freed before the births of the
  // same step.
  for (const Particle* p = emitter.m_active; p; p = p->next) EXPECT_FLOAT_EQ(p->age, 1.5f);

  // A huge step neither overflows the count nor leaves a carry that grows.
  emitter.Update(1e30f, Matrix4());
  EXPECT_EQ(emitter.m_liveCount, 3);
  EXPECT_EQ(emitter.m_emissionCarry, 0.0f);
}

TEST_F(ParticleTest, AgeingMovesAndInterpolatesSizeAndColour) {
  Start("Grow.lua",
        "MaxParticles = 4 LifeSpan = 2 StartSize = 1 EndSize = 3 "
        "StartColor_R = 0 StartColor_G = 200 StartColor_B = 10 StartColor_A = 255 "
        "EndColor_R = 200 EndColor_G = 0 EndColor_B = 11 EndColor_A = 0 "
        "Position_X = 1 Velocity_X = 1 Acceleration_Y = 2");
  emitter.Update(0.0f, Matrix4());  // takes over the emitter's velocity and acceleration
  // The script gives no rate, so Update emits nothing and this is the only particle the test has
  // to follow.
  ASSERT_TRUE(emitter.Emit());
  Particle* p = emitter.m_active;
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->life, 2.0f);
  EXPECT_FLOAT_EQ(p->size, 1.0f);
  EXPECT_EQ(p->colour, Color(0, 200, 10, 255));

  emitter.Update(1.0f, Matrix4());
  EXPECT_FLOAT_EQ(p->age, 1.0f);
  EXPECT_FLOAT_EQ(p->size, 2.0f);
  // Blue runs from 10 to 11 and gives 10.5, alpha from 255 to 0 gives 127.5; both lose the half.
  EXPECT_EQ(p->colour, Color(100, 100, 10, 127));  // halves truncated
  // The new velocity moves the particle: (1, 2, 0) after one second.
  EXPECT_FLOAT_EQ(p->velocity.y, 2.0f);
  EXPECT_FLOAT_EQ(p->position.x, 2.0f);
  // Velocity is updated before position. Moving with the old velocity, whose y was 0, would have
  // left y at 0.
  EXPECT_FLOAT_EQ(p->position.y, 2.0f);

  emitter.Update(0.5f, Matrix4());
  // 1.5 of 2 seconds have passed, so the size is 1 + 2 * 0.75.
  EXPECT_FLOAT_EQ(p->size, 2.5f);
  emitter.Update(0.5f, Matrix4());  // age exactly 0: freed
  EXPECT_EQ(emitter.m_liveCount, 0);
  EXPECT_EQ(emitter.m_freeCount, 4);
}

TEST_F(ParticleTest, EmitterMatrixTransformsVelocitiesAsPointsNotTheBirthPosition) {
  Start("Moved.lua", "MaxParticles = 2 LifeSpan = 5 Position_Y = 1 Velocity_X = 1 Acceleration_Z = 2");
  Matrix4 moved;
  moved.m[3][0] = 10.0f;  // translation
  emitter.Update(0.0f, moved);
  // As a point, the velocity (1, 0, 0) picks up the translation of 10 and becomes 11. The
  // acceleration (0, 0, 2) becomes (10, 0, 2) in the same way, though the script gave it no x.
  EXPECT_FLOAT_EQ(emitter.m_emitterVelocity.x, 11.0f);
  EXPECT_FLOAT_EQ(emitter.m_emitterAcceleration.x, 10.0f);
  EXPECT_FLOAT_EQ(emitter.m_emitterAcceleration.z, 2.0f);
  ASSERT_TRUE(emitter.Emit());
  // The birth position is the script's (0, 1, 0), without the 10 of the matrix.
  EXPECT_FLOAT_EQ(emitter.m_active->position.x, 0.0f);
  EXPECT_FLOAT_EQ(emitter.m_active->position.y, 1.0f);
  // The ranges are transformed as points too: the translation widens the spread to 10.
  EXPECT_FLOAT_EQ(emitter.m_emitterVelocityRange.x, 10.0f);
  // A range is the full width around the centre: 11 plus or minus half of 10.
  EXPECT_GE(emitter.m_active->velocity.x, 6.0f);
  EXPECT_LE(emitter.m_active->velocity.x, 16.0f);
}

TEST_F(ParticleTest, RandomSpreadStaysInsideTheRanges) {
  Start("Spread.lua",
        "MaxParticles = 200 LifeSpan = 1 LifeSpan_Range = 2 StartSize = 1 Size_Range = 0.5 "
        "Position_Range_X = 4 Velocity_Range_Y = 2 Acceleration_Range_Z = 6");
  emitter.Update(0.0f, Matrix4());
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(emitter.Emit());
  float lowest = 10.0f, highest = -10.0f;
  // The life range is added on top, giving 1 to 1 + 2. The other ranges are centred: size 1 plus
  // or minus 0.25, position 0 plus or minus 2, velocity 0 plus or minus 1, acceleration 0 plus or
  // minus 3.
  for (const Particle* p = emitter.m_active; p; p = p->next) {
    EXPECT_GE(p->life, 1.0f);
    EXPECT_LE(p->life, 3.0f);
    EXPECT_GE(p->startSize, 0.75f);
    EXPECT_LE(p->startSize, 1.25f);
    EXPECT_LE(std::fabs(p->position.x), 2.0f);
    EXPECT_LE(std::fabs(p->velocity.y), 1.0f);
    EXPECT_LE(std::fabs(p->acceleration.z), 3.0f);
    lowest = std::min(lowest, p->position.x);
    highest = std::max(highest, p->position.x);
  }
  // The limits above would also hold if every particle were born at the centre; these two require
  // that the spread really reaches toward both ends.
  EXPECT_LT(lowest, -1.5f);
  EXPECT_GT(highest, 1.5f);
}

// Every number of the definition, the colours as their words: equal when both read the same.
std::vector<double> DefinitionOf(const CParticleSystem& e) {
  // Widening a float to double is exact, so comparing two of these lists compares the fields bit
  // for value. A NaN equals nothing, not even itself, and so fails the comparison.
  std::vector<double> out = {double(e.m_maxParticles),
                             e.m_emissionRate,
                             e.m_lifeSpan,
                             e.m_lifeSpanRange,
                             e.m_startSize,
                             e.m_endSize,
                             e.m_sizeRange,
                             double(e.m_startColour.argb),
                             double(e.m_endColour.argb)};
  for (const Vector3* v : {&e.m_position, &e.m_positionRange, &e.m_velocity, &e.m_velocityRange, &e.m_acceleration,
                           &e.m_accelerationRange})
    out.insert(out.end(), {v->x, v->y, v->z});
  return out;
}

TEST_F(ParticleTest, ANumberThatIsNotFiniteIsReadAsItsDefault) {
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"MaxParticles", "6"},        {"EmissionRate", "20"},  {"LifeSpan", "1"},         {"LifeSpan_Range", "0.5"},
      {"StartColor_R", "250"},      {"StartColor_A", "200"}, {"EndColor_G", "90"},      {"EndColor_A", "10"},
      {"StartSize", "0.5"},         {"EndSize", "2"},        {"Size_Range", "0.25"},    {"Position_X", "1"},
      {"Position_Range_Y", "2"},    {"Velocity_X", "3"},     {"Velocity_Range_Z", "1"}, {"Acceleration_Y", "-2"},
      {"Acceleration_Range_X", "1"}};
  ICamera* camera = nullptr;
  ASSERT_TRUE(renderer.renderer->CreateCamera(&camera));
  renderer.renderer->SetActiveCamera(camera);
  int n = 0;
  for (const auto& odd : keys) {
    // Lua evaluates these to infinity, minus infinity and NaN.
    for (const char* value : {"1/0", "-1/0", "0/0"}) {
      SCOPED_TRACE(odd.first + " = " + value);
      // The same effect with the key not finite, and without the key.
      std::string withOdd, without;
      for (const auto& key : keys) {
        withOdd += key.first + " = " + (key.first == odd.first ? value : key.second) + "\n";
        if (key.first != odd.first) without += key.first + " = " + key.second + "\n";
      }
      const std::string name = "Odd" + std::to_string(n++) + ".lua";
      CParticleSystem e, plain;
      Script(name, withOdd);
      Script("Plain" + name, without);
      ASSERT_TRUE(StartParticleSystem(name, &e));
      ASSERT_TRUE(StartParticleSystem("Plain" + name, &plain));
      EXPECT_EQ(DefinitionOf(e), DefinitionOf(plain));

      // Twenty steps of 0.05 s make one second, enough for births, ageing and, with the short
      // lives, deaths.
      for (int frame = 0; frame < 20; ++frame) {
        e.Update(0.05f, Matrix4());
        ASSERT_TRUE(e.Render());
      }
      // With EmissionRate as the odd key the rate is 0 and Update has emitted nothing, so this
      // supplies a particle to look at. The result is ignored because a full pool may refuse, and
      // then there are live particles anyway.
      e.Emit();  // also when the rate is the one read as its default
      ASSERT_TRUE(e.Render());
      EXPECT_GT(e.m_liveCount, 0);
      int notFinite = 0, colourOutside = 0;
      for (const Particle* p = e.m_active; p; p = p->next) {
        for (float f : {p->age, p->life, p->size, p->position.x, p->position.y, p->position.z, p->velocity.x,
                        p->velocity.y, p->velocity.z, p->acceleration.x, p->acceleration.y, p->acceleration.z})
          notFinite += !std::isfinite(f);
        // Goes through the four bytes of the colour word. A blended byte must lie between its
        // start and end values, whichever of the two is larger.
        for (int shift = 0; shift < 32; shift += 8) {
          const int c = (p->colour.argb >> shift) & 0xFF, from = (p->startColour.argb >> shift) & 0xFF,
                    to = (p->endColour.argb >> shift) & 0xFF;
          colourOutside += c < std::min(from, to) || c > std::max(from, to);
        }
      }
      const ParticleVertex* v = static_cast<const ParticleVertex*>(e.m_vertexBuffer->Lock());
      ASSERT_NE(v, nullptr);
      // Only the first six vertices per live particle were written by the last Render; those
      // behind them are not looked at.
      for (int i = 0; i < 6 * e.m_liveCount; ++i)
        notFinite += !std::isfinite(v[i].x) + !std::isfinite(v[i].y) + !std::isfinite(v[i].z);
      e.m_vertexBuffer->Unlock();
      EXPECT_EQ(notFinite, 0);
      EXPECT_EQ(colourOutside, 0);
    }
  }
  renderer.renderer->DestroyCamera(camera);
}

TEST_F(ParticleTest, ABlendedColourIsAByteWhateverTheAge) {
  Start("Fade.lua",
        "MaxParticles = 1 LifeSpan = 2 StartColor_R = 250 StartColor_G = 0 StartColor_B = 100 StartColor_A = 255 "
        "EndColor_R = 0 EndColor_G = 250 EndColor_B = 100 EndColor_A = 255");
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    float life;  // given to the particle, then aged by dt
    float dt;
    // The blend fraction is the elapsed part of the life, (life - age) / life. One second back
    // from a life of 2 gives age 3 and a fraction of -0.5, so red would be 250 + 125 and green 0 -
    // 125, each held to the range of a byte. An infinite life gives no usable fraction, and every
    // channel becomes 0.
    Color colour;
  } cases[] = {
      {"half its life", 2.0f, 1.0f, Color(125, 125, 100, 255)},
      {"a step back in time", 2.0f, -1.0f, Color(255, 0, 100, 255)},  // 375, -125, 100, 255
      {"a life that overflowed", infinity, 1.0f, Color(0, 0, 0, 0)},  // e is NaN
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emitter.Update(0.0f, Matrix4());
    ASSERT_TRUE(emitter.Emit());
    Particle* p = emitter.m_active;
    // Set by hand because a script cannot bring an infinite life this far: a value that is not
    // finite is read as its default.
    p->life = p->age = c.life;
    emitter.Update(c.dt, Matrix4());
    EXPECT_EQ(p->colour, c.colour);
    // The pool holds a single particle, so the next case can emit only after this one is freed.
    emitter.FreeParticle(p);
  }
}

TEST_F(ParticleTest, BillboardOfSixVerticesFacesAnIdentityCamera) {
  ICamera* camera = nullptr;
  ASSERT_TRUE(renderer.renderer->CreateCamera(&camera));
  ASSERT_TRUE(camera->SetViewMatrix(Matrix4()));
  renderer.renderer->SetActiveCamera(camera);
  // Equal start and end sizes and colours keep the expected vertices independent of the particle's
  // age.
  Start("Quad.lua",
        "MaxParticles = 3 LifeSpan = 4 StartSize = 0.5 EndSize = 0.5 "
        "StartColor_R = 255 StartColor_G = 128 StartColor_B = 0 StartColor_A = 255 "
        "EndColor_R = 255 EndColor_G = 128 EndColor_B = 0 EndColor_A = 255 "
        "Position_X = 1 Position_Y = 2 Position_Z = 3");
  emitter.Update(0.0f, Matrix4());
  ASSERT_TRUE(emitter.Emit());
  // Drops the calls made while setting up, so that the journal holds those of this Render alone.
  D3D8ClearJournal();
  ASSERT_TRUE(emitter.Render());

  const std::vector<std::string> draws = D3D8JournalMatching("DrawPrimitive(");
  ASSERT_EQ(draws.size(), 1u);
  // Two triangles for the one live particle, although the buffer has room for three particles.
  EXPECT_EQ(draws[0], "DrawPrimitive(TRIANGLELIST, 0, 2)");
  // The world matrix is the identity because the vertices already hold world positions.
  EXPECT_EQ(D3D8JournalMatching("SetTransform(WORLD, [1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 0 1])").size(), 1u);

  const ParticleVertex* v = static_cast<const ParticleVertex*>(emitter.m_vertexBuffer->Lock());
  ASSERT_NE(v, nullptr);
  struct Expected {
    float x, y, u, tv;
  };
  // TR, BL, TL, BR, BL, TR: both triangles clockwise as the camera sees them.
  const Expected expected[6] = {{1.5f, 2.5f, 1, 0}, {0.5f, 1.5f, 0, 1}, {0.5f, 2.5f, 0, 0},
                                {1.5f, 1.5f, 1, 1}, {0.5f, 1.5f, 0, 1}, {1.5f, 2.5f, 1, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(v[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(v[i].z, 3.0f) << i;
    EXPECT_FLOAT_EQ(v[i].u, expected[i].u) << i;
    EXPECT_FLOAT_EQ(v[i].v, expected[i].tv) << i;
    EXPECT_EQ(v[i].colour, 0xFFFF8000u) << i;
  }
  emitter.m_vertexBuffer->Unlock();
  renderer.renderer->DestroyCamera(camera);
}

TEST_F(ParticleTest, RenderWithoutParticlesDrawsNothing) {
  ICamera* camera = nullptr;
  ASSERT_TRUE(renderer.renderer->CreateCamera(&camera));
  renderer.renderer->SetActiveCamera(camera);
  Start("Idle.lua", "MaxParticles = 3");
  D3D8ClearJournal();
  EXPECT_TRUE(emitter.Render());
  EXPECT_TRUE(D3D8JournalMatching("DrawPrimitive(").empty());
  D3D8InjectFault(".Lock", D3DERR_INVALIDCALL);
  // The buffer is locked even when no particle is live, so a failing lock shows here as well.
  EXPECT_FALSE(emitter.Render());
  renderer.renderer->DestroyCamera(camera);

  CParticleSystem never;
  EXPECT_FALSE(never.Render());  // no vertex buffer
}

TEST_F(ParticleTest, StartingTwiceReadsTheScriptOnce) {
  Start("Once.lua", "MaxParticles = 5");
  // The file now says 9, but the definition made from the first text is still kept under this
  // name.
  Script("Once.lua", "MaxParticles = 9");
  CParticleSystem second;
  ASSERT_TRUE(StartParticleSystem("Once.lua", &second));
  EXPECT_EQ(second.m_maxParticles, 5);
  // Both share the definition's material, each with its own reference.
  EXPECT_EQ(second.m_material, emitter.m_material);
  // One reference is the definition's and one belongs to each of the two emitters.
  EXPECT_EQ(emitter.m_material->GetRefCount(), 3);
  // Starting an emitter again gives back what it held.
  ASSERT_TRUE(StartParticleSystem("Once.lua", &second));
  EXPECT_EQ(emitter.m_material->GetRefCount(), 3);
}

TEST_F(ParticleTest, ScriptErrorsThrowAndStartNothing) {
  // Stays empty if nothing is thrown, and the search below then fails. The error comes as a
  // pointer that the catcher has to delete.
  std::string text;
  try {
    StartParticleSystem("Missing.lua", &emitter);
  } catch (CError* e) {
    text = e->Text();
    delete e;
  }
  EXPECT_NE(text.find("Lua Error - LuaConfig Load\nScript Name:Missing.lua\nError Message:"), std::string::npos);
  EXPECT_EQ(emitter.m_pool, nullptr);
}

TEST_F(ParticleTest, FreeListAndActiveListTradeParticles) {
  Start("Lists.lua", "MaxParticles = 3");
  Particle* a = emitter.AllocParticle();
  Particle* b = emitter.AllocParticle();
  Particle* c = emitter.AllocParticle();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(emitter.AllocParticle(), nullptr);
  // A particle taken from the free list goes to the head of the active list, so the order is now
  // c, b, a.
  EXPECT_EQ(emitter.m_active, c);
  emitter.FreeParticle(b);  // from the middle
  EXPECT_EQ(emitter.m_active, c);
  // Taking b out has to join its neighbours in both directions.
  EXPECT_EQ(c->next, a);
  EXPECT_EQ(a->previous, c);
  EXPECT_EQ(emitter.m_free, b);
  // Null is accepted and changes nothing, as the two counts show.
  emitter.FreeParticle(nullptr);
  EXPECT_EQ(emitter.m_liveCount, 2);
  EXPECT_EQ(emitter.m_freeCount, 1);
  // The free list hands out the particle freed last.
  EXPECT_EQ(emitter.AllocParticle(), b);
}

TEST_F(ParticleTest, InstanceListOwnsEmittersUntilReleaseAll) {
  EXPECT_FALSE(AddParticleInstance(nullptr, 0, Matrix4()));
  Script("Kept.lua", "MaxParticles = 8");
  for (int i = 0; i < 3; ++i) {
    // Made with new and not deleted here, because a successful AddParticleInstance passes
    // ownership to the instance list.
    CParticleSystem* e = new CParticleSystem;
    ASSERT_TRUE(StartParticleSystem("Kept.lua", e));
    EXPECT_TRUE(AddParticleInstance(e, 0, Matrix4()));
  }
  EXPECT_TRUE(ReleaseAllParticles());  // the sanitizer build finds any emitter not deleted
  // The definitions went too: the script is read again.
  Script("Kept.lua", "MaxParticles = 6");
  ASSERT_TRUE(StartParticleSystem("Kept.lua", &emitter));
  EXPECT_EQ(emitter.m_maxParticles, 6);
}

}  // namespace
