// Weapon clipping and aim-pitch blocking: the binding; the clipping set read from a weapon
// data record (a short record clips nothing); multiplayer aiming unlimited; a ceiling found by
// the upward probe alone blocking the pitch, and the limited pitch moving back at its rate once
// it goes; the weapon against a wall pushing her out along the wall's normal by at most half
// the push speed with the stick released; and the side probe's 25-unit hysteresis.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/activities/weapon/WeaponClip.h"
#include "game/player/activities/weapon/WeaponClipData.h"
#include "game/player/services/camera/PlayerAimClipWorld.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "tests/game/player/SessionNetwork.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/RayWorld.h"

namespace weapon_clip_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;
using zyn::Vector3;

constexpr float kHalfPi = 1.5707963f;
constexpr float kDegree = 0.017453292f;

class FakeAimClipWorld final : public zyn::PlayerAimClipWorld {
 public:
  bool CurrentWeaponData(zyn::Instance&, const uint8_t** bytes, uint32_t* size) override {
    if (data.empty()) return false;
    *bytes = data.data();
    *size = static_cast<uint32_t>(data.size());
    return true;
  }
  bool CameraVerticalAngle(zyn::Instance&, float* degrees) override {
    *degrees = vertical;
    return true;
  }
  bool IsCharacter(const zyn::CollisionGeomEntry*) override { return false; }
  void Put(uint32_t offset, float v) { std::memcpy(data.data() + offset, &v, sizeof(v)); }
  void Put(uint32_t offset, const Vector3& v) {
    Put(offset, v.x);
    Put(offset + 4, v.y);
    Put(offset + 8, v.z);
  }
  std::vector<uint8_t> data;
  float vertical = 40.0f;
};

// Her at the origin facing -y. The weapon's body line runs 60 ahead at height 100 (radius 5);
// the standing aim probe looks straight up from 10 ahead of the muzzle, 200 long; the pitch
// probe is 50 long; the pitch moves at most 90 degrees a second; firing is disabled 10 apart.
struct ClipRig {
  ClipRig() {
    zyn::WeaponClipSideProbeHit() = 0;
    world.data.assign(zyn::WeaponClipData::kEnd, 0);
    world.Put(zyn::WeaponClipData::kBodyLines, Vector3{0, 0, 100, 0});
    world.Put(zyn::WeaponClipData::kBodyLines + 12, Vector3{0, -60, 100, 0});
    world.Put(zyn::WeaponClipData::kRadius, 5.0f);
    world.Put(zyn::WeaponClipData::kAimProbes, Vector3{0, 0, 100, 0});
    world.Put(zyn::WeaponClipData::kAimProbes + 12, Vector3{0, -10, 100, 0});
    world.Put(zyn::WeaponClipData::kAimProbes + zyn::WeaponClipData::kAimProbePitch, -90.0f);
    world.Put(zyn::WeaponClipData::kAimProbes + zyn::WeaponClipData::kAimProbeLength, 200.0f);
    world.Put(zyn::WeaponClipData::kPitchProbeLength, 50.0f);
    world.Put(zyn::WeaponClipData::kFireDisableDifference, 10.0f);
    world.Put(zyn::WeaponClipData::kPitchRate, 90.0f);
    rig.camera.present = true;
    rig.camera.state.viewDirection = {0, -1, 0, 0};
  }
  ~ClipRig() { zyn::WeaponClipSideProbeHit() = 0; }
  bool B(const char* name) const { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).GetBool(); }
  float Normalised() const { return rig.sc->work.aimClip.normalisedAimPitch; }
  float Limited() const { return rig.sc->work.aimClip.limitedPitch.value; }

  ActivityRig rig;
  FakeAimClipWorld world;
  zyn::ScopedService<zyn::PlayerAimClipWorld> useWorld{zyn::PlayerAimClipWorldSlot(), world};
};

TEST(WeaponClip, EntryOneEightyFiveIsBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 185, Role::kContinue), &zyn::AimClip_Update);
  EXPECT_EQ(BoundHandler(0, 185, Role::kUpdate), &zyn::AimClip_Update);
  EXPECT_EQ(BoundHandler(0, 185, Role::kExit), &zyn::AimClip_Exit);
  EXPECT_EQ(BoundHandler(0, 185, Role::kEnter), nullptr);
}

TEST(WeaponClip, TheClippingSetIsReadByOffsetAndAShortRecordHasNone) {
  ClipRig c;
  zyn::WeaponClipData w{};
  ASSERT_TRUE(zyn::WeaponClipData::Read(c.world.data.data(), zyn::WeaponClipData::kEnd, &w));
  EXPECT_FLOAT_EQ(w.lines[0].end.y, -60.0f);
  EXPECT_FLOAT_EQ(w.radius, 5.0f);
  EXPECT_FLOAT_EQ(w.probes[0][0].origin.y, -10.0f);
  EXPECT_FLOAT_EQ(w.probePitch[0], -90.0f);
  EXPECT_FLOAT_EQ(w.probeLength[0], 200.0f);
  EXPECT_FLOAT_EQ(w.pitchRate, 90.0f);
  EXPECT_FALSE(zyn::WeaponClipData::Read(c.world.data.data(), zyn::WeaponClipData::kEnd - 1, &w));
  EXPECT_FALSE(zyn::WeaponClipData::Read(nullptr, zyn::WeaponClipData::kEnd, &w));
  // A short record: no pitch limit, no push.
  test::RayWorld rays;
  rays.AddBox({0, -40, 100, 0}, {100, 5, 100, 0}, nullptr);
  rays.Settle();
  c.world.data.resize(zyn::WeaponClipData::kPitchRate);
  zyn::AimClip_Update(c.rig.sc);
  EXPECT_FLOAT_EQ(c.Limited(), 0.0f);
  EXPECT_TRUE(test_activities::Near(c.rig.hero->position, {}));
}

TEST(WeaponClip, MultiplayerAimsUnlimited) {
  ClipRig c;
  test::SessionNetwork online;
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork(zyn::PlayerNetworkSlot(), online);
  test::RayWorld rays;
  rays.AddBox({0, 0, 250, 0}, {100, 100, 10, 0}, nullptr);  // a ceiling above her
  rays.Settle();
  c.rig.camera.state.viewDirection = {0, -std::cos(0.5f), std::sin(0.5f), 0};  // 0.5 rad up
  zyn::AimPitch_Update(c.rig.sc);
  EXPECT_NEAR(c.Normalised(), 0.5f / kHalfPi, 1e-4f);
  EXPECT_FALSE(c.B("player_aim_pitch_blocked"));
  zyn::VariableRef::MakeInstanceVariable(*c.rig.hero, "player_weapon_clips_disable_fire").SetBool(1);
  zyn::AimClip_Exit(c.rig.sc);
  EXPECT_FALSE(c.B("player_weapon_clips_disable_fire"));
}

TEST(WeaponClip, ACeilingBlocksThePitchWhichMovesBackAtItsRate) {
  ClipRig c;
  const float step = 90.0f * kDegree / 30.0f;  // one 30 Hz frame at 90 degrees a second
  {
    test::RayWorld rays;
    rays.AddBox({0, 0, 250, 0}, {100, 100, 10, 0}, nullptr);
    rays.Settle();
    zyn::AimPitch_Update(c.rig.sc);
    EXPECT_TRUE(c.B("player_aim_pitch_blocked"));
    // The limit heads for the ceiling above the muzzle by at most one frame's rate.
    EXPECT_NEAR(c.Limited(), -step, 1e-5f);
    EXPECT_NEAR(c.Normalised(), step / kHalfPi, 1e-5f);
    EXPECT_FALSE(c.B("player_weapon_clips_disable_fire"));
    for (int i = 0; i < 5; ++i) zyn::AimPitch_Update(c.rig.sc);
    EXPECT_NEAR(c.Limited(), -6.0f * step, 1e-4f);
    EXPECT_TRUE(c.B("player_weapon_clips_disable_fire"));  // 18 degrees off the camera
  }
  // The ceiling gone: the limit climbs back towards the camera's 40 degrees at the same rate.
  zyn::AimPitch_Update(c.rig.sc);
  EXPECT_FALSE(c.B("player_aim_pitch_blocked"));
  EXPECT_NEAR(c.Limited(), -5.0f * step, 1e-4f);
  for (int i = 0; i < 100; ++i) zyn::AimPitch_Update(c.rig.sc);
  EXPECT_NEAR(c.Limited(), 40.0f * kDegree, 1e-4f);
  EXPECT_NEAR(c.Normalised(), 0.0f, 1e-5f);  // the camera's level aim is below the limit
}

TEST(WeaponClip, AgainstAWallWithTheStickReleasedSheIsPushedOut) {
  ClipRig c;
  test::RayWorld rays;
  rays.AddBox({0, -40, 100, 0}, {100, 5, 100, 0}, nullptr);  // its face at y = -35
  rays.Settle();
  zyn::WeaponClip_Update(c.rig.sc);
  // The push speed's default 10, halved with the stick at rest, per frame step.
  EXPECT_NEAR(c.rig.hero->position.x, 0.0f, 1e-2f);
  EXPECT_NEAR(c.rig.hero->position.y, 5.0f, 1e-2f);
  EXPECT_NEAR(c.rig.hero->position.z, 0.0f, 1e-2f);
  c.rig.SetFloat(499, 2.0f);
  zyn::WeaponClip_Update(c.rig.sc);
  EXPECT_NEAR(c.rig.hero->position.y, 6.0f, 1e-2f);
}

TEST(WeaponClip, TheSideProbeReachesFurtherTheFrameAfterItHit) {
  ClipRig c;
  test::RayWorld rays;
  rays.AddBox({0, -40, 100, 0}, {100, 5, 100, 0}, nullptr);  // the wall ahead
  rays.AddBox({80, 0, 100, 0}, {5, 30, 100, 0}, nullptr);    // a wall 75 to her right
  rays.Settle();
  c.rig.Stick(1.0f, {1, 0, 0, 0});
  // Reach 70: the right wall is out of reach...
  zyn::WeaponClip_Update(c.rig.sc);
  EXPECT_EQ(zyn::WeaponClipSideProbeHit(), 0);
  // ... but 25 further after a hit.
  zyn::WeaponClipSideProbeHit() = 1;
  zyn::WeaponClip_Update(c.rig.sc);
  EXPECT_EQ(zyn::WeaponClipSideProbeHit(), 1);
}

}  // namespace weapon_clip_test
