/*
 * Tests light effects, which cast a ray each frame, put a dynamic light where it ends and blend
 * colour and radius by how far it got. Light definitions are copied as raw bytes into a packed set
 * and spawned through SpawnEffect, as a reference of the light kind. MarkerParts stands in for the
 * model and answers marker positions from a map, so a test moves a marker by writing to the map
 * and calling Frame. The effect knows its light by serial only and ends when that light can no
 * longer be found.
 */
#include "engine/fx/spawn/LightEffects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/collision/CollisionWorld.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/fx/spawn/EffectRequests.h"
#include "engine/fx/spawn/SpawnEffect.h"
#include "engine/world/emitters/LightDefinition.h"
#include "engine/world/lights/LightRecord.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"
#include "tests/support/LightFakes.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kLightSetId = 7400;
constexpr int16_t kMarkerA = 3;
constexpr int16_t kMarkerB = 4;

/// Marker frames by marker: each a translation to its point.
class MarkerParts final : public DynamicLightParts {
 public:
  // Markers arrive as negative attachments, so attachment -3 looks up marker 3. A marker missing
  // from the map answers false and leaves the matrix untouched.
  bool AttachmentMatrix(Instance&, int16_t attachment, Matrix& out) override {
    const auto found = frames.find(static_cast<int16_t>(-attachment));
    if (found == frames.end()) return false;
    out.BuildTranslation(found->second);
    return true;
  }
  int32_t FrameStep() override { return 1; }
  bool FollowedMarkerMatrix(Instance&, uint16_t, const uint8_t (&)[6], Matrix&) override { return false; }
  void* InstanceCellGroup(Instance&) override { return nullptr; }
  std::map<int16_t, Vector3> frames;
};

/// A light from black at radius 10 to (200, 100, 50) at radius 210 over its ray.
LightDefinition Definition(uint8_t mode, int16_t range) {
  LightDefinition d;
  d.mode = mode;
  d.range = range;
  d.lightValueA = 5;
  d.lightValueB = -1;
  d.defaultMarkerA = kMarkerA;
  d.markerB = static_cast<uint16_t>(kMarkerB);
  d.endColour[0] = 200;
  d.endColour[1] = 100;
  d.endColour[2] = 50;
  d.endRadius = 210;
  d.lightId = 6;
  // The start radius is a float within the parameter bytes. Its offset counts from the start of
  // the definition, so the offset of the parameters is taken off before the copy.
  const float startRadius = 10.0f;
  std::memcpy(d.parameters + (LightDefinition::kStartRadiusOffset - LightDefinition::kParametersOffset), &startRadius,
              sizeof startRadius);
  return d;
}

class LightEffectsTest : public SpawnTest {
 protected:
  LightEffectsTest() { owner_ = &Born(1); }
  EffectSetRecord* PlaceLights(const std::vector<LightDefinition>& lights) {
    packer::EffectSetSource set;
    set.dtpId = kLightSetId;
    for (const LightDefinition& d : lights) {
      // The packer takes lights as plain bytes, so the definition's memory layout has to be that
      // of the resource.
      packer::EffectLightBytes bytes{};
      std::memcpy(bytes.data(), &d, sizeof d);
      set.lights.push_back(bytes);
    }
    return Place(kLightSetId, packer::WriteEffectSet(set));
  }
  // An index outside the set or a refused spawn comes back as null, which passes through the cast
  // unchanged.
  LightEffect* Spawn(const EffectSetRecord* set, int16_t index = 0, int16_t marker = 0, bool restricted = false) {
    EffectReference r{};
    r.kind = EffectReference::kLight;
    r.first = index;
    r.second = marker;
    return static_cast<LightEffect*>(SpawnEffect(owner_, nullptr, set, r, restricted, nullptr, 0, 0));
  }
  // The light is looked up again on each call because the effect holds a serial and not a pointer;
  // null means that the light has gone.
  DynamicLight* LightOf(const LightEffect& effect) { return FindDynamicLightBySerial(effect.light); }
  static Vector3 Colour(const DynamicLight& light) {
    const uint8_t* c = light.Record()->colour;
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 0.0f};
  }

  ::test::LightStage stage_;
  MarkerParts markers_;
  ScopedService<DynamicLightParts> useMarkers_{DynamicLightPartsSlot(), markers_};
  Instance* owner_ = nullptr;
};

TEST_F(LightEffectsTest, ARayFromAMarkerPlacesTheLightWhereItMeetsTheGroundWithColourAndRadiusByTheWay) {
  // The marker is at height 100 and the range is 200, so an unblocked ray ends at -100.
  markers_.frames[kMarkerA] = {0.0f, 0.0f, 100.0f, 0.0f};
  LightEffect* effect = Spawn(PlaceLights({Definition(LightDefinition::kRayFromMarker, 200)}));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->Kind(), EffectInstance::kLightEffect);
  EXPECT_EQ(effect->id, 6);
  EXPECT_EQ(effect->markerA, kMarkerA) << "marker 0 takes the definition's default";
  EXPECT_EQ(effect->startRadius, 10);
  ASSERT_NE(LightOf(*effect), nullptr);

  // Nothing in the way: the whole ray, so the end values.
  Frame();
  DynamicLight* light = LightOf(*effect);
  EXPECT_FLOAT_EQ(effect->position.z, -100.0f);
  EXPECT_FLOAT_EQ(light->Record()->radius, 210.0f);
  EXPECT_FLOAT_EQ(Colour(*light).x, 200.0f);
  // Row 3 of the matrix holds the translation, and its third column is the height.
  EXPECT_FLOAT_EQ(light->Record()->matrix.Get().m[3][2], -100.0f);
  UpdateDynamicLights();  // following its instance leaves the place the effect gave it
  EXPECT_FLOAT_EQ(light->Record()->matrix.Get().m[3][2], -100.0f);

  // Ground half way down the ray.
  CollisionWorld world({64, 8, 16});
  packer::StaticMeshSource mesh;
  // Two triangles form a square at height 0, right under the marker. The ray meets it after 100 of
  // its 200 units, so the radius is 10 + 200 / 2 = 110 and each colour is half its end value.
  mesh.vertices = {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}};
  mesh.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
  auto ground = std::make_unique<::test::StaticItemFixture>(mesh);
  ASSERT_TRUE(world.AddStaticItem(ground->item));
  UseGameCollisionWorld(&world);
  Frame();
  // The world is a local object, so the global pointer to it is cleared before the test ends.
  UseGameCollisionWorld(nullptr);
  EXPECT_NEAR(effect->position.z, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(light->Record()->radius, 110.0f);
  const Vector3 half = Colour(*light);
  EXPECT_EQ(half.x, 100.0f);
  EXPECT_EQ(half.y, 50.0f);
  EXPECT_EQ(half.z, 25.0f);
}

TEST_F(LightEffectsTest, MarkersAtOnePointKeepTheLastLookAndMarkersUnderAUnitApartTheStart) {
  markers_.frames[kMarkerA] = {0.0f, 0.0f, 0.0f, 0.0f};
  markers_.frames[kMarkerB] = {0.0f, 100.0f, 0.0f, 0.0f};
  // A range of 0 is fine in this mode, where the ray's length comes from the distance between the
  // two markers. They are 100 apart here, with nothing between them, so the first frame gives the
  // end values at marker B.
  LightEffect* effect = Spawn(PlaceLights({Definition(LightDefinition::kRayBetweenMarkers, 0)}));
  ASSERT_NE(effect, nullptr);
  Frame();
  DynamicLight* light = LightOf(*effect);
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->Record()->radius, 210.0f);
  EXPECT_FLOAT_EQ(effect->position.y, 100.0f);

  // With both markers at one point there is no direction to cast in, so the frame leaves place,
  // radius and colour alone.
  markers_.frames[kMarkerB] = markers_.frames[kMarkerA];
  Frame();
  EXPECT_FLOAT_EQ(light->Record()->radius, 210.0f) << "no ray between one point: as it was";
  EXPECT_FLOAT_EQ(effect->position.y, 100.0f);

  // Half a unit apart: a span of 0, which gives the start values instead of a division by 0.
  markers_.frames[kMarkerB] = {0.0f, 0.5f, 0.0f, 0.0f};
  Frame();
  EXPECT_FLOAT_EQ(light->Record()->radius, 10.0f);
  EXPECT_EQ(Colour(*light).x, 0.0f);
  // The arguments are start value, end value, distance and span. A span of 0 returns the start.
  // Otherwise 50 of 200 is a quarter of the way: from 0 to 200 that gives 50, and from 200 down to
  // 0 it gives 150.
  EXPECT_EQ(LerpBySpan(7, 99, 5, 0), 7);
  EXPECT_EQ(LerpBySpan(0, 200, 50, 200), 50);
  EXPECT_EQ(LerpBySpan(200, 0, 50, 200), 150);
}

TEST_F(LightEffectsTest, AStartRadiusBeyondTheIntegersIsHeldAtTheirEnd) {
  // Converting a float that an int32_t cannot hold is undefined in C++, so such radii have to be
  // bounded before the conversion.
  const float radii[] = {1.84672e+25f, -1e30f, std::numeric_limits<float>::quiet_NaN()};
  // 2147483520 is the largest float below 2^31, as floats of that size are 128 apart. A radius
  // that is not a number becomes 0.
  const int32_t whole[] = {2147483520, -2147483520, 0};
  std::vector<LightDefinition> lights;
  for (float radius : radii) {
    LightDefinition d = Definition(LightDefinition::kRayFromMarker, 100);
    std::memcpy(d.parameters + (LightDefinition::kStartRadiusOffset - LightDefinition::kParametersOffset), &radius,
                sizeof radius);
    lights.push_back(d);
  }
  const EffectSetRecord* set = PlaceLights(lights);
  for (int16_t i = 0; i < 3; ++i) {
    LightEffect* effect = Spawn(set, i);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->startRadius, whole[i]) << i;
  }
}

TEST_F(LightEffectsTest, NoRangeMakesAStandaloneLightAndNoEffect) {
  // With a ray from one marker, a range of 0 leaves no ray to follow. The light is then attached
  // to the marker itself and lives without an effect, so the spawn returns null although a light
  // was made.
  LightDefinition standalone = Definition(LightDefinition::kRayFromMarker, 0);
  standalone.firstSetting = 8;
  standalone.secondSetting = 12;
  EXPECT_EQ(Spawn(PlaceLights({standalone})), nullptr);
  EXPECT_EQ(GetEffectList(), nullptr);
  // With no effect to hold the serial, the light is found by its instance and the definition's
  // light id.
  DynamicLight* light = FindInstanceDynamicLight(owner_, 6);
  ASSERT_NE(light, nullptr);
  // The marker is stored negated, the same form in which AttachmentMatrix receives it.
  EXPECT_EQ(light->attachment, -kMarkerA);
  // The priority is the definition's first light value.
  EXPECT_EQ(light->priority, 5);
  EXPECT_EQ(light->fadeIn, 8);
  EXPECT_EQ(light->fadeOut, 12);
  EXPECT_FLOAT_EQ(light->Record()->intensity, 0.0f) << "a light that fades in starts dark";
}

TEST_F(LightEffectsTest, RefusesIndicesOutsideTheSetAndRestrictedSpawnsItDoesNotAllow) {
  LightDefinition allowed = Definition(LightDefinition::kRayFromMarker, 100);
  // Only the second entry carries the flag, so a restricted spawn fails for index 0 and works for
  // index 1.
  allowed.flags = LightDefinition::kRestrictedAllowed;
  const EffectSetRecord* set = PlaceLights({Definition(LightDefinition::kRayFromMarker, 100), allowed});
  EXPECT_EQ(Spawn(set, 2), nullptr) << "past the set's last light";
  EXPECT_EQ(Spawn(set, -1), nullptr);
  EXPECT_EQ(Spawn(set, 400), nullptr) << "far past the resource";
  EXPECT_EQ(Spawn(set, 0, 0, true), nullptr);
  EXPECT_NE(Spawn(set, 1, 0, true), nullptr);
  EXPECT_EQ(Spawn(nullptr), nullptr) << "no set and no object";
}

TEST_F(LightEffectsTest, ALostLightEndsTheEffectAndAnEndedEffectSwitchesItsLightOff) {
  markers_.frames[kMarkerA] = {0.0f, 0.0f, 100.0f, 0.0f};
  const EffectSetRecord* set = PlaceLights({Definition(LightDefinition::kRayFromMarker, 200)});
  LightEffect* lost = Spawn(set);
  ASSERT_NE(lost, nullptr);
  // The light is removed behind the effect's back. On the next frame its serial finds nothing, and
  // the effect asks for its own kill.
  ClearDynamicLights();
  Frame();
  EXPECT_NE(lost->state & EffectInstance::kKillRequested, 0);
  // This drain carries out the kill, so lost must not be used after it.
  EXPECT_EQ(DrainEffectRequests(false), 1u);

  LightEffect* ended = Spawn(set);
  ASSERT_NE(ended, nullptr);
  EXPECT_EQ(GetDynamicLightCount(), 1u);
  // Ending an effect this way needs no drain: its light is gone as soon as the call returns.
  EndEffectNow(ended, true);
  EXPECT_EQ(GetDynamicLightCount(), 0u);
}

}  // namespace
}  // namespace zyn::test
