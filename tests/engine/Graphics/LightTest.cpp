/*
 * Builds the four light classes on a recording device and checks them through the device's
 * journal, where the calls they make are kept as text. Setters only store values and Apply sends
 * them, so the journal stays empty until then. Directional, point and spot lights take a numbered
 * slot at construction and give it back, disabled, at destruction, while the ambient light sets a
 * single render state and holds no slot. Expected slot numbers therefore follow the order in which
 * a test constructs its lights, and expected disable calls follow the order in which it destroys
 * them.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "Graphics/D3DLightAmbient.h"
#include "Graphics/D3DLightDirectional.h"
#include "Graphics/D3DLightPoint.h"
#include "Graphics/D3DLightSpot.h"
#include "support/ObjectsTestSupport.h"

namespace {

TEST(LightTest, TypesAndDefaults) {
  RecordingDevice device;
  D3DLightAmbient ambient(device.get());
  D3DLightDirectional directional(device.get());
  D3DLightPoint point(device.get());
  D3DLightSpot spot(device.get());
  ILight* lights[] = {&ambient, &directional, &point, &spot};
  LightType types[] = {LIGHT_AMBIENT, LIGHT_DIRECTIONAL, LIGHT_POINT, LIGHT_SPOT};
  // Runs over two parallel arrays, so entry i of types must describe entry i of lights. A colour
  // that was never set reads back as opaque black.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lights[i]->GetType(), types[i]);
    EXPECT_FALSE(lights[i]->IsEnabled());
    Color colour;
    EXPECT_EQ(lights[i]->GetColor(&colour)->argb, 0xFF000000u);
  }
  Color specular;
  EXPECT_EQ(directional.GetSpecular(&specular)->argb, 0xFF000000u);
  EXPECT_EQ(point.GetSpecular(&specular)->argb, 0xFF000000u);
  EXPECT_EQ(spot.GetSpecular(&specular)->argb, 0xFF000000u);
  // The ambient light was built first but took no slot, so the three hardware lights get 0, 1 and
  // 2.
  EXPECT_EQ(directional.GetIndex(), 0);
  EXPECT_EQ(point.GetIndex(), 1);
  EXPECT_EQ(spot.GetIndex(), 2);
  // Creation alone sends nothing.
  EXPECT_TRUE(D3D8Journal().empty());
}

TEST(LightTest, AmbientLightSetsTheAmbientStateWithFullAlpha) {
  const struct {
    uint32_t colour;
    const char* line;
  } cases[] = {
      {0x00336699, "SetRenderState(AMBIENT, 0xFF336699)"},
      {0x80FFFFFF, "SetRenderState(AMBIENT, 0xFFFFFFFF)"},
      {0xFF000000, "SetRenderState(AMBIENT, 0xFF000000)"},
  };
  for (const auto& c : cases) {
    // The whole journal is compared below, which works because each case's new device starts with
    // an empty one.
    RecordingDevice device;
    {
      D3DLightAmbient ambient(device.get());
      // The stored alpha is replaced with 0xFF on sending: 0x80FFFFFF goes out as 0xFFFFFFFF.
      ambient.SetColor(c.colour);
      EXPECT_TRUE(ambient.Apply());
      EXPECT_EQ(D3D8Journal(), std::vector<std::string>{c.line});
    }
    // Destroying the ambient light leaves the state alone.
    EXPECT_EQ(D3D8Journal(), std::vector<std::string>{c.line});
  }
}

TEST(LightTest, HardwareLightsSendTheirRecord) {
  RecordingDevice device;
  D3DLightDirectional directional(device.get());
  directional.SetColor(0xFFFF8000);
  // Channels are sent as fractions of 255, so alpha 0x80 becomes 128 / 255 = 0.501961. The
  // directional light passes alpha on; the point and spot lights send 0 for it whatever was set.
  directional.SetSpecular(0x80FFFFFF);
  directional.SetDirection(Vector3(0, -1, 0));

  D3DLightPoint point(device.get());
  point.SetColor(0x80FF0000);
  point.SetSpecular(0xFF00FF00);
  point.SetPosition(Vector3(1, 2, 3));
  point.SetRange(50);
  // The value is sent as its reciprocal in the linear term: 4 gives 0.25 here, and 2 gives 0.5 for
  // the spot light.
  point.SetAttenuation(4.0f);

  D3DLightSpot spot(device.get());
  spot.SetColor(0xFF0000FF);
  spot.SetPosition(Vector3(0, 10, 0));
  spot.SetDirection(Vector3(0, -1, 0));
  spot.SetRange(25);
  spot.SetAttenuation(2.0f);
  spot.SetInnerCone(0.25f);
  spot.SetOuterCone(0.5f);

  EXPECT_TRUE(directional.Apply());
  EXPECT_TRUE(point.Apply());
  EXPECT_TRUE(spot.Apply());
  EXPECT_EQ(JoinLines(D3D8Journal()),
            "SetLight(0, DIRECTIONAL diffuse(1 0.501961 0 1) specular(1 1 1 0.501961) ambient(0 0 0 0) "
            "position(0 0 0) direction(0 -1 0) range 0 falloff 0 attenuation(0 0 0) theta 0 phi 0)\n"
            "LightEnable(0, 1)\n"
            "SetLight(1, POINT diffuse(1 0 0 0) specular(0 1 0 0) ambient(0 0 0 0) position(1 2 3) "
            "direction(0 0 0) range 50 falloff 0 attenuation(0 0.25 0) theta 0 phi 0)\n"
            "LightEnable(1, 1)\n"
            "SetLight(2, SPOT diffuse(0 0 1 0) specular(0 0 0 0) ambient(0 0 0 0) position(0 10 0) "
            "direction(0 -1 0) range 25 falloff 1 attenuation(0 0.5 0) theta 0.25 phi 0.5)\n"
            "LightEnable(2, 1)\n");
}

TEST(LightTest, SettersOnlyStoreAndApplyEnablesEvenWhenSwitchedOff) {
  RecordingDevice device;
  D3DLightPoint point(device.get());
  // Apply does not look at this flag: the slot is still switched on below.
  point.SetEnabled(false);
  point.SetColor(0xFFFFFFFF);
  point.SetPosition(Vector3(4, 5, 6));
  point.SetRange(12.5f);
  point.SetAttenuation(8.0f);
  EXPECT_TRUE(D3D8Journal().empty());
  Vector3 position;
  EXPECT_EQ(point.GetPosition(&position)->y, 5.0f);
  EXPECT_EQ(point.GetRange(), 12.5f);
  EXPECT_EQ(point.GetAttenuation(), 8.0f);
  EXPECT_FALSE(point.IsEnabled());

  EXPECT_TRUE(point.Apply());
  EXPECT_EQ(D3D8JournalMatching("LightEnable("), std::vector<std::string>{"LightEnable(0, 1)"});
}

TEST(LightTest, AZeroAttenuationValueSendsNoInfinity) {
  RecordingDevice device;
  D3DLightSpot spot(device.get());
  // The linear term is 1 / value, which would be infinite for 0, so FLT_MAX is sent in its place.
  spot.SetAttenuation(0.0f);
  spot.Apply();
  D3DLIGHT8 sent = {};
  ASSERT_EQ(device.get()->GetLight(0, &sent), D3D_OK);
  EXPECT_TRUE(std::isfinite(sent.Attenuation1));
  EXPECT_EQ(sent.Attenuation1, FLT_MAX);
}

TEST(LightTest, SlotsRunOutAtTheDevicesLimitAndComeBackWhenFreed) {
  RecordingDevice device(ConfigWithLights(8));
  std::vector<std::unique_ptr<D3DLightDirectional>> lights;
  for (int i = 0; i < 8; ++i) {
    lights.push_back(std::make_unique<D3DLightDirectional>(device.get()));
    EXPECT_EQ(lights.back()->GetIndex(), i);
  }
  // All eight slots are taken, so this light is constructed without one and reports -1.
  D3DLightDirectional ninth(device.get());
  EXPECT_EQ(ninth.GetIndex(), -1);
  D3D8ClearJournal();
  ninth.Apply();  // without a slot it never reaches the device
  EXPECT_TRUE(D3D8Journal().empty());

  // Slot 3 is now the only free one. The next light is of another class and still gets it, so the
  // hardware lights draw on one common set of slots.
  lights[3].reset();
  EXPECT_EQ(D3D8Journal(), std::vector<std::string>{"LightEnable(3, 0)"});
  D3DLightPoint next(device.get());
  EXPECT_EQ(next.GetIndex(), 3);
}

TEST(LightTest, TheLimitIsAtMostSixteen) {
  RecordingDevice device(ConfigWithLights(32));
  std::vector<std::unique_ptr<D3DLightPoint>> lights;
  // The device offers 32 lights but the classes stop at 16: the sixteenth light has index 15 and
  // the seventeenth gets -1.
  for (int i = 0; i < 17; ++i) lights.push_back(std::make_unique<D3DLightPoint>(device.get()));
  EXPECT_EQ(lights[15]->GetIndex(), 15);
  EXPECT_EQ(lights[16]->GetIndex(), -1);
}

TEST(LightTest, DestroyingAHardwareLightDisablesItsSlotEvenWhenNeverApplied) {
  RecordingDevice device;
  {
    // Locals are destroyed in reverse order of declaration, which is why the journal lists slots
    // 2, 1 and 0.
    D3DLightDirectional directional(device.get());
    D3DLightPoint point(device.get());
    D3DLightSpot spot(device.get());
  }
  EXPECT_EQ(D3D8Journal(), (std::vector<std::string>{"LightEnable(2, 0)", "LightEnable(1, 0)", "LightEnable(0, 0)"}));
}

TEST(LightTest, ALightDestroyedAfterItsDeviceWasGivenUpIsSafe) {
  RecordingDevice device;
  auto light = std::make_unique<D3DLightDirectional>(device.get());
  light->Apply();
  // Gives up the test's own hold on the device. The light's reference must keep it alive until
  // reset, since the destructor still has to reach it.
  device.ReleaseNow();
  EXPECT_GT(D3D8LiveObjectCount(), device.baseline());  // the light still holds the device
  light.reset();
  EXPECT_EQ(D3D8LiveObjectCount(), device.baseline());
}

}  // namespace
