// The light fade of family objects and the last-damage answers of families 36 and 42.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/world/lights/DynamicLights.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/reactions/DamageFamilyQuery.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/FamilySharedProcess.h"
#include "game/physics/families/LightFade.h"
#include "game/physics/families/thrown/PortableFamily.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LightFakes.h"

namespace {

using zyn::LightFadeFlags;

// Calls the family routines one step at a time with the game's side replaced by
// RecordingGameParts, which counts calls or keeps their arguments and returns preset values. Each
// scene puts those parts in the service slot, adds an instance with its query function and pushes
// a state, whose flags or fields the tests set before a call. Results are read from the same
// state, the fade record, the light and the counters. Query and message routines are plain
// functions without a scene to refer to, so what they answer or count goes through globals that
// the scenes set and put back.
struct RecordingGameParts final : zyn::FamilyGameParts {
  uint32_t GameTimeMs() override { return now; }
  uint32_t LastFrameMs() override { return frame; }
  void LightOn(zyn::Instance&) override { ++lightOns; }
  void LightOff(zyn::Instance&) override { ++lightOffs; }
  void StepStateTimers(zyn::Instance&, float frameTime) override { timerSteps.push_back(frameTime); }
  void StepSecondTimer(zyn::Instance&) override { ++secondTimerSteps; }
  bool RunLightOperation(zyn::Instance&, uintptr_t light, int32_t first, int32_t second) override {
    lightOperations.push_back({light, first, second});
    return lightOperationDone;
  }
  void StepLayeredAnimation(zyn::Instance&) override { ++layerSteps; }
  void StepInstanceAnimation(zyn::Instance&, float frameTime) override { animationSteps.push_back(frameTime); }
  void UpdateNavigation(zyn::Instance&) override { ++navigationUpdates; }
  std::vector<float> animationSteps;
  int navigationUpdates = 0;
  struct LightOperation {
    uintptr_t light;
    int32_t first, second;
  };
  std::vector<float> timerSteps;
  int secondTimerSteps = 0;
  std::vector<LightOperation> lightOperations;
  // The answer RunLightOperation gives. While it is false the shared process keeps the light
  // operation's flag and asks again on its next call.
  bool lightOperationDone = false;
  int layerSteps = 0;
  uint32_t now = 0;
  uint32_t frame = 0;
  int lightOns = 0;
  int lightOffs = 0;
};

// The lamp's query routine answers its fade record and, when it has one, its light.
zyn::LightFade* g_fade = nullptr;
bool g_hasLight = true;

// The 1 only says that there is a light and is not an address. Other queries fall through to the
// family's base answers.
uintptr_t LampQuery(zyn::Instance* instance, uint32_t id) {
  if (id == zyn::kQueryLightFade) return reinterpret_cast<uintptr_t>(g_fade);
  if (id == zyn::kQueryLight) return g_hasLight ? 1 : 0;
  return zyn::ObjectFamilyBaseQuery(instance, id);
}

// A lamp with all that a fade reads: a record with tag and flags, a state, a fade record and a
// real dynamic light. useParts is declared after parts, so it is destroyed first and gives the
// slot back while parts still exists.
struct LampScene {
  LampScene() {
    g_fade = &fade;
    g_hasLight = true;
    lamp = &world.Add(5, nullptr, &LampQuery);
    const uint16_t tag = zyn::ObjectFamilyTag::kTag;
    // The tag sits at byte 4 of the record and the family flags at byte 6, two bytes each. Both
    // are copied in with memcpy because the record is a plain byte array.
    std::memcpy(record + 4, &tag, sizeof(tag));
    lamp->objectRecord = record;
    state = new zyn::FamilyState;
    zyn::GetOrCreateUserDataComponent(*lamp).Push(state);
    light = zyn::CreateDynamicLight(lamp, zyn::DynamicLight::kAtPosition, 1, zyn::DynamicLight::kNoLimit, false,
                                    nullptr);
  }
  ~LampScene() {
    // g_fade points into this scene, so it must be cleared before the member goes away.
    g_fade = nullptr;
    g_hasLight = true;
  }
  void SetFamilyFlags(uint16_t flags) { std::memcpy(record + 6, &flags, sizeof(flags)); }

  ::test::InstanceWorld world;
  ::test::LightStage stage;
  RecordingGameParts parts;
  zyn::ScopedService<zyn::FamilyGameParts> useParts{zyn::FamilyGamePartsSlot(), parts};
  zyn::LightFade fade{};
  uint8_t record[8] = {};
  zyn::Instance* lamp = nullptr;
  zyn::FamilyState* state = nullptr;
  zyn::DynamicLight* light = nullptr;
};

TEST(FadeDynamicLight, AFadeOutFromMinusOneEndsAfterTwoSecondsAtFullIntensity) {
  LampScene scene;
  // The record holds the value and its change per unit of time. The first step gives -1 + 0.5 * 1
  // = -0.5, and the light gets the value without its sign, 0.5. The second step reaches 0, which
  // ends the fade and sets the light to 1, not to 0.
  scene.fade = {-1.0f, 0.5f};
  scene.state->stateFlags = LightFadeFlags::kFading;
  ASSERT_NE(scene.light, nullptr);
  zyn::FadeDynamicLight(*scene.lamp, 1.0f);
  EXPECT_FLOAT_EQ(scene.fade.value, -0.5f);
  EXPECT_FLOAT_EQ(scene.light->intensityScale, 0.5f);
  EXPECT_NE(scene.state->stateFlags & LightFadeFlags::kFading, 0u);
  zyn::FadeDynamicLight(*scene.lamp, 1.0f);
  EXPECT_EQ(scene.fade.value, 0.0f);
  EXPECT_EQ(scene.state->stateFlags & LightFadeFlags::kFading, 0u);
  EXPECT_FLOAT_EQ(scene.light->intensityScale, 1.0f);
  EXPECT_EQ(scene.parts.lightOns + scene.parts.lightOffs, 0);  // the family data did not ask
}

TEST(FadeDynamicLight, AnEndedFadeOutRunsTheLightStepTheStateAskedFor) {
  struct Case {
    uint32_t flags;
    int ons;
    int offs;
  };
  for (const Case& c : {Case{LightFadeFlags::kLightOnAfterFade, 1, 0}, Case{0, 0, 1}}) {
    // A new scene for each case starts the counters at zero.
    LampScene scene;
    scene.SetFamilyFlags(LightFadeFlags::kStepAfterFade);
    // One step gives -0.1 + 1.0 * 0.5 = 0.4, past zero, and that ends the fade out. The family
    // flag set above is what allows a light step at the end; the state flag then picks on or off
    // and is cleared along with kFading.
    scene.fade = {-0.1f, 1.0f};
    scene.state->stateFlags = LightFadeFlags::kFading | c.flags;
    zyn::FadeDynamicLight(*scene.lamp, 0.5f);
    EXPECT_EQ(scene.parts.lightOns, c.ons);
    EXPECT_EQ(scene.parts.lightOffs, c.offs);
    EXPECT_EQ(scene.state->stateFlags, 0u);
  }
}

TEST(FadeDynamicLight, AFadeInStopsAtOneAndWithoutTheFadeRecordNothingHappens) {
  LampScene scene;
  // 0.8 + 1.0 * 0.5 would be 1.3; the value is cut to 1 and the fade ends.
  scene.fade = {0.8f, 1.0f};
  scene.state->stateFlags = LightFadeFlags::kFading;
  zyn::FadeDynamicLight(*scene.lamp, 0.5f);
  EXPECT_EQ(scene.fade.value, 1.0f);
  EXPECT_EQ(scene.state->stateFlags, 0u);
  EXPECT_FLOAT_EQ(scene.light->intensityScale, 1.0f);

  scene.light->SetIntensity(0.25f);
  g_hasLight = false;  // no light to drive
  // kFading is already clear from the step above, yet the value still moves from 0 to 0.5:
  // FadeDynamicLight does not wait for that flag. The light keeps its 0.25 because the query
  // reports none.
  scene.fade = {0.0f, 1.0f};
  zyn::FadeDynamicLight(*scene.lamp, 0.5f);
  EXPECT_FLOAT_EQ(scene.fade.value, 0.5f);
  EXPECT_FLOAT_EQ(scene.light->intensityScale, 0.25f);

  g_fade = nullptr;
  zyn::FadeDynamicLight(*scene.lamp, 0.5f);
  EXPECT_FLOAT_EQ(scene.fade.value, 0.5f);
}

TEST(FamilySharedProcess, StepsTheTimersThenTheFadeOrTheLightOperationThenTheLayers) {
  LampScene scene;
  scene.fade = {0.0f, 0.25f};
  // With both flags set the fade goes first, and the operation's flag has to wait for a call
  // without a running fade.
  scene.state->stateFlags = LightFadeFlags::kFading | zyn::SharedProcessFlags::kLightOperation;
  zyn::FamilySharedProcess(*scene.lamp);
  EXPECT_EQ(scene.parts.timerSteps, (std::vector<float>{1.0f}));  // the frame time scale
  EXPECT_FLOAT_EQ(scene.fade.value, 0.25f);
  EXPECT_TRUE(scene.parts.lightOperations.empty()) << "a running fade holds the light operation back";
  EXPECT_EQ(scene.parts.layerSteps, 1);

  scene.state->stateFlags = zyn::SharedProcessFlags::kLightOperation | zyn::SharedProcessFlags::kSecondTimer;
  zyn::FamilySharedProcess(*scene.lamp);
  ASSERT_EQ(scene.parts.lightOperations.size(), 1u);
  EXPECT_EQ(scene.parts.lightOperations[0].light, 1u);
  EXPECT_EQ(scene.parts.lightOperations[0].first, zyn::kFullLightValue);
  EXPECT_EQ(scene.parts.lightOperations[0].second, zyn::kFullLightValue);
  EXPECT_NE(scene.state->stateFlags & zyn::SharedProcessFlags::kLightOperation, 0u);  // not done yet
  EXPECT_EQ(scene.parts.secondTimerSteps, 1);

  g_hasLight = false;
  // The operation would now report itself done, but without a light it is not run and its flag
  // stays. Once the light is back a single run clears the flag, leaving kSecondTimer alone. Four
  // calls make four layer steps, whatever else was skipped.
  scene.parts.lightOperationDone = true;
  zyn::FamilySharedProcess(*scene.lamp);
  EXPECT_EQ(scene.parts.lightOperations.size(), 1u) << "no light, no operation";
  g_hasLight = true;
  zyn::FamilySharedProcess(*scene.lamp);
  EXPECT_EQ(scene.state->stateFlags, zyn::SharedProcessFlags::kSecondTimer);
  EXPECT_EQ(scene.parts.layerSteps, 4);
}

TEST(FamilySharedProcess, WithoutAFamilyStateOnlyTheLayersStep) {
  ::test::InstanceWorld world;
  RecordingGameParts parts;
  zyn::ScopedService<zyn::FamilyGameParts> useParts{zyn::FamilyGamePartsSlot(), parts};
  // This instance gets no user data, so there are no state flags or timers to work on.
  zyn::FamilySharedProcess(world.Add(3));
  EXPECT_TRUE(parts.timerSteps.empty());
  EXPECT_EQ(parts.layerSteps, 1);
}

int g_animationDoneMessages = 0;
void CountAnimationDone(zyn::Instance*, uint32_t id, const void*) {
  if (id == zyn::kEventAnimationDone) ++g_animationDoneMessages;
}

// A carried object whose message function counts animation ends. Its record is all zero, so
// navigation is off until a test sets the byte for it. The count is global and is reset at both
// ends of the scene's life.
struct PortableScene {
  PortableScene() {
    g_animationDoneMessages = 0;
    carried = &world.Add(6, &CountAnimationDone, &zyn::ObjectFamilyBaseQuery);
    carried->objectData = &data;
    carried->objectRecord = record;
    state = new zyn::FamilyState;
    zyn::GetOrCreateUserDataComponent(*carried).Push(state);
  }
  ~PortableScene() { g_animationDoneMessages = 0; }

  ::test::InstanceWorld world;
  RecordingGameParts parts;
  zyn::ScopedService<zyn::FamilyGameParts> useParts{zyn::FamilyGamePartsSlot(), parts};
  zyn::ObjectData data;
  uint8_t record[64] = {};
  zyn::Instance* carried = nullptr;
  zyn::FamilyState* state = nullptr;
};

TEST(PortableFamilyProcess, StepsTheAnimationTellsItsEndOnceThenTheSharedSteps) {
  PortableScene scene;
  // The flag is cleared when the message goes out, which is what keeps the end from being told
  // again on the next call.
  scene.state->stateFlags = zyn::PortableFlags::kAnimationDone;
  zyn::PortableFamilyProcess(*scene.carried);
  EXPECT_EQ(scene.parts.animationSteps, (std::vector<float>{1.0f}));
  EXPECT_EQ(g_animationDoneMessages, 1);
  EXPECT_EQ(scene.state->stateFlags, 0u);
  EXPECT_EQ(scene.parts.navigationUpdates, 0);
  EXPECT_EQ(scene.parts.layerSteps, 1);
  EXPECT_EQ(scene.parts.timerSteps.size(), 1u);

  scene.state->stateFlags = zyn::PortableFlags::kAnimationHeld;
  scene.record[zyn::kPortableNavigationByte] = 1;
  zyn::PortableFamilyProcess(*scene.carried);
  EXPECT_EQ(scene.parts.animationSteps.size(), 1u) << "a held animation does not step";
  EXPECT_EQ(scene.parts.navigationUpdates, 1);
}

TEST(PortableFamilyProcess, AnObjectWithoutHostAnimationNeitherStepsNorHearsItsEnd) {
  PortableScene scene;
  // This flag is read from the object data, not from the state. With it set, kAnimationDone is not
  // consumed either and stays in the state, while the shared steps still run.
  scene.data.flagWord = zyn::PortableFlags::kNoHostAnimation;
  scene.state->stateFlags = zyn::PortableFlags::kAnimationDone;
  zyn::PortableFamilyProcess(*scene.carried);
  EXPECT_TRUE(scene.parts.animationSteps.empty());
  EXPECT_EQ(g_animationDoneMessages, 0);
  EXPECT_EQ(scene.state->stateFlags, zyn::PortableFlags::kAnimationDone);
  EXPECT_EQ(scene.parts.layerSteps, 1);
}

struct DamageScene {
  DamageScene() {
    target = &world.Add(9, nullptr, &zyn::DamageFamilyQuery);
    state = new zyn::DamageFamilyState;
    zyn::GetOrCreateUserDataComponent(*target).Push(state);
  }
  // Asks through Instance::Query, so the answer takes the route by which an instance's own query
  // function is reached.
  uintptr_t Ask(uint32_t id) { return zyn::Instance::Query(target, id); }

  ::test::InstanceWorld world;
  RecordingGameParts parts;
  zyn::ScopedService<zyn::FamilyGameParts> useParts{zyn::FamilyGamePartsSlot(), parts};
  zyn::Instance* target = nullptr;
  zyn::DamageFamilyState* state = nullptr;
};

TEST(DamageFamilyQuery, AnswersTheLastDamageAndWhetherItCameWithinTheLastFrame) {
  DamageScene scene;
  EXPECT_EQ(scene.Ask(1), 32u);
  EXPECT_EQ(scene.Ask(98), 0u);
  EXPECT_EQ(scene.Ask(zyn::kQueryLastDamageA), static_cast<uintptr_t>(-1));  // as created
  EXPECT_EQ(scene.Ask(zyn::kQueryLastDamageB), static_cast<uintptr_t>(-1));

  // The fields are time, value, A and B. B is negative to show that the answer keeps its sign when
  // widened: on a 64-bit build -2 must come back with all upper bits set, not as 4294967294.
  scene.state->lastDamage = {1000, 45, 3, -2};
  scene.state->stateFlags = 0x11;
  EXPECT_EQ(scene.Ask(zyn::kQueryLastDamageValue), 45u);
  EXPECT_EQ(scene.Ask(zyn::kQueryLastDamageA), 3u);
  EXPECT_EQ(scene.Ask(zyn::kQueryLastDamageB), static_cast<uintptr_t>(-2));
  EXPECT_EQ(scene.Ask(3), 0x11u);  // the shared family answers

  const struct {
    uint32_t now, frame;
    uintptr_t recent;
  } cases[] = {{1033, 33, 1}, {1034, 33, 0}, {1000, 0, 1}, {20, 33, 1}};
  for (const auto& c : cases) {
    scene.parts.now = c.now;
    scene.parts.frame = c.frame;
    // A time of 1000 would lie ahead of a clock at 20, so the damage is moved to 0 and is 20 old.
    if (c.now < 1000) scene.state->lastDamage.time = 0;
    EXPECT_EQ(scene.Ask(zyn::kQueryDamagedThisFrame), c.recent) << c.now << " " << c.frame;
  }
}

}  // namespace
