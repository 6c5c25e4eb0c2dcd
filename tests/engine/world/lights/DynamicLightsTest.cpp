/*
 * Exercises the fixed-size table of dynamic lights together with the scene lights that mirror it.
 * Creating a light fills a table entry, its light record and a scene light; each update then ages
 * the entry, applies fades and copies position, intensity and changed radius to the scene. Entries
 * move when another one ends, so the tests hold on to a serial where a pointer could come to mean
 * a different light. Instances own lights by being followed or by having created them, which
 * decides what lookup and removal find.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/Instance.h"
#include "engine/world/lights/DynamicLights.h"
#include "engine/world/lights/LightRecord.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LightFakes.h"

namespace {

using zyn::DynamicLight;

// Shared by all lights here, so that only a light made with one more can outrank them.
constexpr int8_t kPriority = 5;
constexpr int32_t kForever = DynamicLight::kNoLimit;

// The world supplies the instances that lights follow, and the stage supplies the fake scene and
// attachment matrix they are checked against.
struct DynamicLightsTest : ::testing::Test {
  ::test::InstanceWorld world;
  ::test::LightStage stage;
  zyn::Instance& Owner(uint32_t id) { return world.Add(id); }
};

// Each light needs its own owner, because a second light for the same instance would replace the
// first and the table would never fill.
TEST_F(DynamicLightsTest, AFullTableRefusesEqualPriorityAndEvictsTheFirstOfTheLowest) {
  std::vector<zyn::Instance*> owners;
  for (uint32_t i = 0; i < zyn::kDynamicLightCapacity; ++i) {
    owners.push_back(&Owner(100 + i));
    ASSERT_NE(zyn::CreateDynamicLight(owners.back(), DynamicLight::kAtPosition, kPriority, kForever, false, nullptr),
              nullptr);
  }
  zyn::Instance& late = Owner(999);
  // Equal priority is not enough to push out an existing light; the table and its first entry stay
  // as they were.
  EXPECT_EQ(zyn::CreateDynamicLight(&late, DynamicLight::kAtPosition, kPriority, kForever, false, nullptr), nullptr);
  EXPECT_EQ(zyn::GetDynamicLightCount(), zyn::kDynamicLightCapacity);
  EXPECT_NE(zyn::FindInstanceDynamicLight(owners[0], DynamicLight::kAnyId), nullptr);

  // All entries tie for the lowest priority, so the first one goes. The counts of entries and of
  // scene lights both stay at capacity, which shows that the evicted light's scene light went too.
  DynamicLight* evicting = zyn::CreateDynamicLight(&late, DynamicLight::kAtPosition, kPriority + 1, kForever, false, nullptr);
  ASSERT_NE(evicting, nullptr);
  EXPECT_EQ(zyn::FindInstanceDynamicLight(owners[0], DynamicLight::kAnyId), nullptr);
  EXPECT_NE(zyn::FindInstanceDynamicLight(owners[1], DynamicLight::kAnyId), nullptr);
  EXPECT_EQ(zyn::FindInstanceDynamicLight(&late, DynamicLight::kAnyId), evicting);
  EXPECT_EQ(zyn::GetDynamicLightCount(), zyn::kDynamicLightCapacity);
  EXPECT_EQ(stage.scene.lights.size(), zyn::kDynamicLightCapacity);
}

TEST_F(DynamicLightsTest, ASecondLightOfAnInstanceReplacesItsFirst) {
  zyn::Instance& torch = Owner(1);
  DynamicLight* first = zyn::CreateDynamicLight(&torch, DynamicLight::kAtPosition, kPriority, kForever, false, nullptr);
  // Read before the second light is made: afterwards the pointer may refer to the replacement.
  const uint32_t firstSerial = first->serial;
  DynamicLight* second = zyn::CreateDynamicLight(&torch, DynamicLight::kAtPosition, kPriority, kForever, false, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(zyn::GetDynamicLightCount(), 1u);
  EXPECT_EQ(zyn::FindDynamicLightBySerial(firstSerial), nullptr);
  EXPECT_EQ(zyn::FindDynamicLightBySerial(second->serial), second);
  EXPECT_EQ(stage.scene.lights.size(), 1u);
}

TEST_F(DynamicLightsTest, ALightMadeWithoutParametersIsAWhiteUnitLightWithASquareFalloff) {
  zyn::Instance& owner = Owner(1);
  owner.position = {3, 4, 5, 0};
  DynamicLight* light = zyn::CreateDynamicLight(&owner, DynamicLight::kAtPosition, kPriority, kForever, false, nullptr);
  zyn::LightRecord* record = light->Record();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->dynamic, 1);
  EXPECT_STREQ(record->name.Get(), "Dynamic Light");
  EXPECT_EQ(record->renderFlags[0], 0xF);
  EXPECT_EQ(record->radius, 1.0f);
  EXPECT_EQ(record->intensity, 1.0f);
  // The table values are cut to whole numbers after 0.5 is added: 255.5 becomes 255, about 191.2
  // becomes 191, and 0.5 at the far end becomes 0.
  EXPECT_EQ(record->falloff[0], 255);
  EXPECT_EQ(record->falloff[128], 191);  // 0.5 + 255 x (1 - (128/255)^2)
  EXPECT_EQ(record->falloff[255], 0);
  EXPECT_EQ(record->matrix.m[3][0], 3.0f);
  EXPECT_NEAR(record->matrix.m[2][1], -1.0f, 1e-3f);  // pointing down
  // The radius counts as changed from creation, so that the first update sends it to the scene
  // light.
  EXPECT_EQ(light->flags, DynamicLight::kInUse | DynamicLight::kRadiusChanged);

  // The fifth argument makes the light start dark, with intensity 0 where the default is 1.
  DynamicLight* dark = zyn::CreateDynamicLight(&Owner(2), DynamicLight::kAtPosition, kPriority, kForever, true, nullptr);
  EXPECT_EQ(dark->Record()->intensity, 0.0f);
}

// The parameter block is an image of the light record from kDynamicLightParametersOffset onwards,
// so a field's place in it is its record offset less that start. Bytes left at zero are copied as
// well: renderFlags[0] becomes 0, not the default 0xF.
TEST_F(DynamicLightsTest, ParametersFillTheRecordFromItsDisabledByteAndGiveTheIntensityScale) {
  std::vector<uint8_t> parameters(zyn::kDynamicLightParametersSize, 0);
  const float intensity = 3.0f, radius = 6.0f;
  std::memcpy(&parameters[offsetof(zyn::LightRecord, intensity) - zyn::kDynamicLightParametersOffset], &intensity,
              sizeof intensity);
  std::memcpy(&parameters[offsetof(zyn::LightRecord, radius) - zyn::kDynamicLightParametersOffset], &radius, sizeof radius);
  DynamicLight* light =
      zyn::CreateDynamicLight(&Owner(1), DynamicLight::kAtPosition, kPriority, kForever, false, parameters.data());
  // The given intensity becomes the scale that fades are multiplied by.
  EXPECT_EQ(light->intensityScale, 3.0f);
  EXPECT_EQ(light->Record()->radius, 6.0f);
  EXPECT_EQ(light->Record()->renderFlags[0], 0);
}

// While fading in, intensity is scale * elapsed / fadeIn, so 5 of 10 frames at scale 2 give 1.0.
// From frame 10 on it holds at the scale. Setting elapsed by hand makes each row independent of
// the previous update.
TEST_F(DynamicLightsTest, FadeInRisesOverItsTimeThenHoldsFull) {
  DynamicLight* light = zyn::CreateDynamicLight(&Owner(1), DynamicLight::kAtPosition, kPriority, kForever, false, nullptr);
  light->fadeIn = 10;
  light->intensityScale = 2.0f;
  const struct {
    int32_t elapsed;
    float intensity;
  } steps[] = {{0, 0.0f}, {1, 0.2f}, {5, 1.0f}, {9, 1.8f}, {10, 2.0f}, {11, 2.0f}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.elapsed);
    light->elapsed = step.elapsed;
    ASSERT_TRUE(zyn::UpdateDynamicLight(*light));
    EXPECT_FLOAT_EQ(light->Record()->intensity, step.intensity);
    EXPECT_FLOAT_EQ(stage.scene.lights[0]->intensity, step.intensity);
  }
}

// Intensity is time left divided by fade-out length, so a lifetime of 10 with a fade-out of 20
// starts at 10 / 20 = 0.5.
TEST_F(DynamicLightsTest, FadeOutLongerThanTheLifetimeStartsHalfwayAndEndsTheLight) {
  DynamicLight* light = zyn::CreateDynamicLight(&Owner(1), DynamicLight::kAtPosition, kPriority, 10, false, nullptr);
  light->fadeOut = 20;
  const uint32_t serial = light->serial;
  zyn::UpdateDynamicLights();
  EXPECT_FLOAT_EQ(light->Record()->intensity, 0.5f);
  // Nine updates have now run, and the ninth saw 2 frames left, hence 2 / 20. The tenth ends the
  // light and removes its scene light.
  for (int i = 0; i < 8; ++i) zyn::UpdateDynamicLights();
  EXPECT_EQ(zyn::GetDynamicLightCount(), 1u);
  EXPECT_FLOAT_EQ(light->Record()->intensity, 2.0f / 20.0f);
  zyn::UpdateDynamicLights();
  EXPECT_EQ(zyn::GetDynamicLightCount(), 0u);
  EXPECT_EQ(zyn::FindDynamicLightBySerial(serial), nullptr);
  EXPECT_TRUE(stage.scene.lights.empty());
}

// The first light has a lifetime of one frame and ends in the first update. The last entry moves
// into its slot, and the loop must visit that slot again or the moved light would miss a frame.
TEST_F(DynamicLightsTest, AnEndingEntryIsReplacedByTheLastWhichIsUpdatedTheSameFrame) {
  DynamicLight* ending = zyn::CreateDynamicLight(&Owner(1), DynamicLight::kAtPosition, kPriority, 1, false, nullptr);
  DynamicLight* lasting = zyn::CreateDynamicLight(&Owner(2), DynamicLight::kAtPosition, kPriority, kForever, false, nullptr);
  (void)ending;
  // The entry is about to move to slot 0, so it is recognised by serial and no longer by pointer.
  // An elapsed of 1 shows it was updated exactly once.
  const uint32_t serial = lasting->serial;
  zyn::UpdateDynamicLights();
  ASSERT_EQ(zyn::GetDynamicLightCount(), 1u);
  EXPECT_EQ(zyn::GetDynamicLight(0).serial, serial);
  EXPECT_EQ(zyn::GetDynamicLight(0).elapsed, 1);
}

// A given fade-out takes precedence over the light's own. The time left is only ever shortened to
// the fade-out: 30 becomes 8, while 5 stays 5. Without any fade-out, or when immediate, the entry
// goes at once.
TEST_F(DynamicLightsTest, LetGoFadesOutOrEndsAtOnce) {
  struct Case {
    const char* what;
    int32_t timeLeft;
    int32_t fadeOut;
    int32_t given;
    bool immediate;
    bool stays;
    int32_t timeLeftAfter;
  };
  const Case cases[] = {
      {"given fade-out", kForever, 0, 15, false, true, 15},
      {"no limit takes the fade-out", kForever, 8, 0, false, true, 8},
      {"time left within the fade-out kept", 5, 8, 0, false, true, 5},
      {"time left above the fade-out cut", 30, 8, 0, false, true, 8},
      {"no fade-out ends it", kForever, 0, 0, false, false, 0},
      {"immediate", kForever, 8, 0, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::ClearDynamicLights();
    zyn::Instance& owner = Owner(static_cast<uint32_t>(10 + (&c - cases)));
    DynamicLight* light = zyn::CreateDynamicLight(&owner, DynamicLight::kAtPosition, kPriority, c.timeLeft, false, nullptr);
    light->fadeOut = c.fadeOut;
    light->LetGo(c.given, c.immediate);
    EXPECT_EQ(zyn::GetDynamicLightCount(), c.stays ? 1u : 0u);
    // The entry is looked at only if it stays. It then fades on its own: it follows nothing, and
    // its former owner can no longer find it.
    if (c.stays) {
      EXPECT_EQ(light->timeLeft, c.timeLeftAfter);
      EXPECT_EQ(light->followed, nullptr);
      EXPECT_EQ(zyn::FindInstanceDynamicLight(&owner, DynamicLight::kAnyId), nullptr);
    }
  }
}

// One light follows the gun, the other follows another instance but was created by the gun. Lookup
// considers only the followed instance, so id 7 is not found through the gun, whereas removal
// matches the creator too.
TEST_F(DynamicLightsTest, InstanceRemovalDropsLightsItFollowsOrMadeByTheirId) {
  zyn::Instance& gun = Owner(1);
  zyn::Instance& other = Owner(2);
  DynamicLight* flash = zyn::CreateDynamicLight(&gun, DynamicLight::kAtPosition, kPriority, kForever, false, nullptr);
  flash->lightId = 4;
  DynamicLight* made = zyn::CreateDynamicLight(&other, DynamicLight::kAtPosition, kPriority, kForever, false, nullptr);
  made->creator = &gun;
  made->lightId = 7;
  EXPECT_EQ(zyn::FindInstanceDynamicLight(&gun, 7), nullptr);
  EXPECT_EQ(zyn::FindInstanceDynamicLight(&gun, 4), flash);
  EXPECT_EQ(zyn::FindInstanceDynamicLight(nullptr, DynamicLight::kAnyId), nullptr);
  zyn::RemoveInstanceDynamicLights(&gun, 4);
  EXPECT_EQ(zyn::GetDynamicLightCount(), 1u);
  // Any id now matches, and the remaining light goes because the gun created it.
  zyn::RemoveInstanceDynamicLights(&gun, DynamicLight::kAnyId);
  EXPECT_EQ(zyn::GetDynamicLightCount(), 0u);
}

TEST_F(DynamicLightsTest, TheRadiusReachesTheSceneLightOnceWhenItChanges) {
  DynamicLight* light = zyn::CreateDynamicLight(&Owner(1), DynamicLight::kAtPosition, kPriority, kForever, false, nullptr);
  zyn::UpdateDynamicLight(*light);
  ::test::FakeSceneLight& scene = *stage.scene.lights[0];
  EXPECT_EQ(scene.range, 1.0f);
  EXPECT_EQ(light->flags & DynamicLight::kRadiusChanged, 0);
  // Setting the value it already has does not raise the flag, so no needless range update follows.
  light->SetRadius(1.0f);
  EXPECT_EQ(light->flags & DynamicLight::kRadiusChanged, 0);
  light->SetRadius(3.0f);
  // Overwritten so that the 3 below can come only from the next update, not from SetRadius itself.
  scene.range = 0.0f;
  zyn::UpdateDynamicLight(*light);
  EXPECT_EQ(scene.range, 3.0f);
}

TEST_F(DynamicLightsTest, FollowingUsesTheAttachmentMatrixOrThePosition) {
  zyn::Instance& owner = Owner(1);
  owner.position = {1, 2, 3, 0};
  stage.parts.attachmentMatrix.SetIdentity();
  stage.parts.attachmentMatrix.m[3][1] = 9.0f;
  // Attachment 4 takes the matrix from the fake parts, so y is 9 and not the owner's 2.
  DynamicLight* onBone = zyn::CreateDynamicLight(&owner, 4, kPriority, kForever, false, nullptr);
  EXPECT_EQ(onBone->Record()->matrix.m[3][1], 9.0f);
  owner.position = {1, 5, 3, 0};
  // Switching to the position makes the next update use the owner's new y of 5, in the record and
  // in the scene light alike.
  onBone->attachment = DynamicLight::kAtPosition;
  zyn::UpdateDynamicLight(*onBone);
  EXPECT_EQ(onBone->Record()->matrix.m[3][1], 5.0f);
  EXPECT_EQ(stage.scene.lights[0]->transform.m[3][1], 5.0f);

  // The shift is added to the record's matrix straight away, 5 + 10 = 15, with no update in
  // between.
  zyn::ShiftDynamicLights({0, 10, 0, 0});
  EXPECT_EQ(onBone->Record()->matrix.m[3][1], 15.0f);
}

TEST_F(DynamicLightsTest, EntryOperationsClampAndConvert) {
  DynamicLight* light = zyn::CreateDynamicLight(&Owner(1), DynamicLight::kAtPosition, kPriority, kForever, false, nullptr);
  light->SetGroup(17);
  // The group can be set once; this second value is ignored.
  light->SetGroup(18);
  EXPECT_EQ(light->Record()->group, 17);
  // Channels are scaled by 255, cut to whole numbers and limited: 0.5 gives 127.5 and so 127,
  // while 2.0 stops at 255.
  light->SetColour(zyn::Vector4{1.0f, 0.5f, 2.0f, 1.0f});
  EXPECT_EQ(light->Record()->colour[0], 255);
  EXPECT_EQ(light->Record()->colour[1], 127);
  EXPECT_EQ(light->Record()->colour[2], 255);
  light->SetIntensity(4.0f);
  EXPECT_EQ(light->Record()->intensity, 4.0f);

  const zyn::FlickerKey keys[] = {{{0, 0, 0}, 0.5f}, {{200, 100, 0}, 3.0f}};
  // Colour and intensity are both interpolated: red is halfway from 0 to 200, and the scale is
  // (0.5 + 3) / 2 = 1.75. At time 0 the key's 0.5 is raised to 1.
  light->AnimateFlicker({keys, 2}, 2048);  // halfway between the keys
  EXPECT_EQ(light->Record()->colour[0], 100);
  EXPECT_FLOAT_EQ(light->intensityScale, 1.75f);
  light->AnimateFlicker({keys, 2}, 0);  // not below 1.0
  EXPECT_FLOAT_EQ(light->intensityScale, 1.0f);

  // The pointer is deliberately used after the reset. The entry has lost its record, and SetRadius
  // has to accept that without touching one.
  zyn::ResetDynamicLightTable();
  EXPECT_EQ(zyn::GetDynamicLightCount(), 0u);
  EXPECT_EQ(light->Record(), nullptr);  // forgotten: operations do nothing
  light->SetRadius(8.0f);
}

}  // namespace
