// Swimming: the speed band against the animation's own speed, the extra speed's approach, the
// desired velocity with the water's current and friction, the air meter with and without a
// drowning step, and the surfacing sound.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/Player.h"
#include "game/player/activities/movement/DamagingWater.h"
#include "game/player/handlers/locomotion/Swimming.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace swimming_test {

using test_activities::ActivityRig;
using test_activities::Near;

/// Two 16-bit tuning values packed as the float the rig writes at the first one's offset.
float PackI16(int16_t first, int16_t second) {
  return std::bit_cast<float>(static_cast<uint32_t>(static_cast<uint16_t>(first)) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(second)) << 16));
}

class FakeWater final : public zyn::PlayerSwimWorld {
 public:
  zyn::Instance* WaterVolumeOf(zyn::Instance& player) override {
    if (!inWater) return nullptr;
    return volume != nullptr ? volume : &player;
  }
  uint32_t WaterFlags(zyn::Instance&) override { return flags; }
  zyn::Vector3 CurrentAt(zyn::Instance&, const zyn::Vector3&) override { return current; }
  bool SurfaceAt(zyn::Instance&, const zyn::Vector3&, zyn::WaterSurfaceSample*) override { return false; }
  float ReferenceHeight(zyn::Instance&) override { return 0.0f; }
  zyn::PlayerImmersion Immersion(zyn::Instance&) override { return {}; }
  bool BoneMatrix(zyn::Instance&, int32_t, zyn::Matrix*) override { return false; }
  bool CastRay(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, uint32_t, zyn::Vector3*) override {
    return false;
  }
  void SetGlobalValue(uint32_t slot, float value) override { globals.push_back({slot, value}); }
  bool SwimInput(zyn::Instance&, uint32_t[2], float*) override { return false; }
  void PlaySound(zyn::Instance&, uint32_t id) override { sounds.push_back(id); }
  void SetLayerPlaybackMode(zyn::Instance&, uint32_t, uint8_t) override {}
  bool inWater = false;
  zyn::Instance* volume = nullptr;  ///< the volume she is in; null: her own instance stands in
  uint32_t flags = 0;
  zyn::Vector3 current = {};
  std::vector<std::pair<uint32_t, float>> globals;
  std::vector<uint32_t> sounds;
};

// Her rig in water: friction 0.5, an animation of one frame that covers 4 units.
class SwimRig {
 public:
  explicit SwimRig(const test_activities::Tuning& tuning = {}) : rig(WithFriction(tuning)), use_(zyn::PlayerSwimWorldSlot(), water) {
    layer().length = 100.0f;
    layer().rootTranslation = {0.0f, -4.0f, 0.0f, 0.0f};
  }
  static test_activities::Tuning WithFriction(test_activities::Tuning t) {
    t.push_back({1152, 0.5f});
    return t;
  }
  test::RecordingLayer& layer() { return rig.p.rig.ownerSide.layers[0]; }
  // Mode 404 with a band whose ends are both `speed`.
  void BandSpeed(float speed) {
    rig.SetInt(206, 404);
    rig.SetFloat(201, speed);
    rig.SetFloat(202, speed);
  }

  ActivityRig rig;
  FakeWater water;

 private:
  zyn::ScopedService<zyn::PlayerSwimWorld> use_;
};

TEST(Swimming, SpeedBandsAgainstTheAnimationsOwnSpeed) {
  struct Case {
    const char* name;
    int32_t mode;
    float band, rate, extraTarget;
  };
  const Case cases[] = {
      {"mode 401: the animation's own speed", 401, 0.0f, 1.0f, 0.0f},
      {"a band speed of 1.5 is a rate", 404, 1.5f, 1.5f, 0.0f},
      {"10 against 4 plays at the clamped rate 2", 404, 10.0f, 2.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SwimRig s;
    s.BandSpeed(c.band);
    s.rig.SetInt(206, c.mode);
    zyn::SwimSpeedAdjustProcess(s.rig.sc);
    ASSERT_FALSE(s.layer().speeds.empty()) << c.name;
    EXPECT_NEAR(s.layer().speeds.back(), c.rate, 1e-5f) << c.name;
    EXPECT_NEAR(s.rig.player->swim.extraSpeedTarget, c.extraTarget, 1e-5f) << c.name;
    // Without an acceleration the extra speed reaches its target in one frame.
    EXPECT_NEAR(s.rig.player->swim.extraSpeed, c.extraTarget, 1e-5f) << c.name;
  }
}

TEST(Swimming, ExtraSpeedAcceleratesAndTheForceBrakesToTheCurrent) {
  SwimRig s;
  s.BandSpeed(10.0f);
  s.rig.SetFloat(186, 0.5f);
  zyn::SwimSpeedAdjustProcess(s.rig.sc);
  EXPECT_NEAR(s.rig.player->swim.extraSpeed, 0.5f, 1e-6f);

  // Steering by stick with the stick at rest: no desired velocity; in a current the force
  // brings her body to the current, scaled by the water friction.
  SwimRig still;
  still.rig.SetBool(227, true);
  still.water.inWater = true;
  still.water.current = {2.0f, 0.0f, 0.0f, 0.0f};
  still.rig.SetBodyVelocity({0.0f, 1.0f, 0.0f, 0.0f});
  zyn::SwimSpeedAdjustProcess(still.rig.sc);
  EXPECT_TRUE(Near(still.rig.player->swim.desiredVelocity, {}));
  EXPECT_TRUE(Near(still.rig.MoveForce(), {1.0f, -0.5f, 0.0f, 0.0f}));

  // Without water nothing is added: a body at rest with nothing desired has no movement force.
  SwimRig dry;
  dry.rig.SetBool(227, true);
  dry.rig.SetBodyVelocity({});
  zyn::SwimSpeedAdjustProcess(dry.rig.sc);
  EXPECT_TRUE(Near(dry.rig.MoveForce(), {}));
}

TEST(Swimming, AirRunsOutAndRefills) {
  // Capacity 100 frames, refilled in 50; a drowning step every 30 frames.
  SwimRig s({{832, PackI16(100, 50)}, {836, PackI16(10, 30)}});
  zyn::PlayerSwimState& swim = s.rig.player->swim;
  zyn::Swim_BreathEnter(s.rig.sc);  // she enters the water with her lungs full
  EXPECT_EQ(swim.airLeft, 100.0f);
  ASSERT_EQ(s.water.globals.size(), 1u);
  EXPECT_EQ(s.water.globals.back().second, 100.0f) << "the meter reads 100 percent";
  swim.airLeft = 1.0f;
  s.rig.SetBool(374, true);
  s.rig.SetFloat(389, 2.0f);
  zyn::Swim_Breath(s.rig.sc);  // twice as fast: 1 - 2
  EXPECT_NEAR(swim.airLeft, -1.0f, 1e-6f);
  swim.airLeft = -29.0f;
  zyn::Swim_Breath(s.rig.sc);  // passes -30: wraps back by the interval
  EXPECT_NEAR(swim.airLeft, -1.0f, 1e-6f);
  ASSERT_FALSE(s.water.globals.empty());
  EXPECT_EQ(s.water.globals.back().first, zyn::PlayerSwimWorld::kAirMeterSlot);
  EXPECT_NEAR(s.water.globals.back().second, -1.0f, 1e-6f);

  // Surfacing after the air ran out: the after-drowning sound, the air at 0.
  s.rig.SetBool(374, false);
  zyn::Swim_BreathExit(s.rig.sc);
  EXPECT_EQ(swim.airLeft, 0.0f);
  ASSERT_EQ(s.water.sounds.size(), 1u);
  // Above water the air refills at capacity / refill frames, up to the capacity.
  zyn::Swim_Breath(s.rig.sc);
  EXPECT_NEAR(swim.airLeft, 2.0f, 1e-6f);
  swim.airLeft = 99.5f;
  zyn::Swim_Breath(s.rig.sc);
  EXPECT_NEAR(swim.airLeft, 100.0f, 1e-6f);
  EXPECT_NEAR(s.water.globals.back().second, 100.0f, 1e-4f);
}

TEST(Swimming, SurfacingAgainPlaysItsSoundOnlyWhenShortOfAirAndAboveWater) {
  constexpr uint32_t kAfterDrowning = 41, kSurfacing = 42;
  struct Case {
    const char* what;
    bool headUnder;
    float air, airAfter;
    std::vector<uint32_t> sounds;
  };
  const Case cases[] = {
      {"under water: run out is kept at 0", true, -5.0f, 0.0f, {}},
      {"under water: kept at capacity", true, 150.0f, 100.0f, {}},
      {"above water, short of air: the surfacing sound", false, 40.0f, 40.0f, {kSurfacing}},
      {"above water, run out: the after-drowning sound, air 0", false, -5.0f, 0.0f, {kAfterDrowning}},
      {"above water, full: silent", false, 100.0f, 100.0f, {}},
      {"above water, past capacity: cut to it", false, 130.0f, 100.0f, {}},
  };
  for (const Case& c : cases) {
    SwimRig s({{832, PackI16(100, 50)},
               {724, std::bit_cast<float>(kAfterDrowning)},
               {728, std::bit_cast<float>(kSurfacing)}});
    s.rig.SetBool(374, c.headUnder);
    s.rig.player->swim.airLeft = c.air;
    zyn::Swim_BreathContinue(s.rig.sc);
    EXPECT_EQ(s.rig.player->swim.airLeft, c.airAfter) << c.what;
    EXPECT_EQ(s.water.sounds, c.sounds) << c.what;
    ASSERT_EQ(s.water.globals.size(), 1u) << c.what;
    EXPECT_EQ(s.water.globals[0].second, c.airAfter) << c.what << ": the meter in percent of 100";
  }
  EXPECT_EQ(test_activities::BoundHandler(0, 152, test_activities::Role::kContinue), &zyn::Swim_BreathContinue);
}

uint32_t g_electrified = 0;
uintptr_t VolumeQuery(zyn::Instance*, uint32_t id) { return id == 246 ? g_electrified : 0; }
std::vector<zyn::DamageMessage>& Damages() {
  static std::vector<zyn::DamageMessage> damages;
  return damages;
}
void ReceiveDamage(zyn::Instance*, uint32_t id, const void* data) {
  if (id == zyn::kTakeDamageMessage && data != nullptr) Damages().push_back(*static_cast<const zyn::DamageMessage*>(data));
}

TEST(Swimming, ElectrifiedWaterHurtsHerByItsStateEachFrame) {
  struct Case {
    const char* what;
    bool inWater;
    int32_t electrified;
    size_t damages;
  };
  const Case cases[] = {
      {"electrified water: hurt by its state", true, 3, 1},
      {"plain water: nothing", true, 0, 0},
      {"a negative state: nothing", true, -2, 0},
      {"out of the water: nothing", false, 3, 0},
  };
  for (const Case& c : cases) {
    SwimRig s;
    zyn::Instance& volume = s.rig.p.rig.world.Add(0x515, nullptr, &VolumeQuery);
    zyn::GetObjectComponent(s.rig.hero)->handlers.message = &ReceiveDamage;
    Damages().clear();
    s.water.inWater = c.inWater;
    s.water.volume = &volume;
    g_electrified = static_cast<uint32_t>(c.electrified);
    zyn::Water_Damage_Update(s.rig.sc);
    ASSERT_EQ(Damages().size(), c.damages) << c.what;
    if (c.damages == 0) continue;
    const zyn::DamageMessage& damage = Damages()[0];
    EXPECT_EQ(damage.source, &volume) << c.what;
    EXPECT_EQ(damage.amount, static_cast<float>(c.electrified)) << c.what;
    EXPECT_EQ(damage.kind, 8) << c.what;
    EXPECT_EQ(damage.hasPosition, 0) << c.what;
    EXPECT_EQ(damage.hasDirection, 0) << c.what;
  }
  EXPECT_EQ(test_activities::BoundHandler(0, 151, test_activities::Role::kUpdate), &zyn::Water_Damage_Update);
}

}  // namespace swimming_test
