// Where a shot goes: the spread rolls and their drift within a burst, an angle of 0, the aim
// assistance's lead, the value curve and the launch velocity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventWorld.h"
#include "engine/core/random/Random.h"
#include "engine/instance/InstancePlacementParts.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "tests/game/components/weapons/FireFixtures.h"

namespace weapon_test {
namespace aim_test {

using zyn::Vector3;

// Radians per degree (pi / 180). The weapon data gives its angles in degrees while spreadOffsets
// holds radians.
constexpr float kDegrees = 0.017453292f;

/// Every "threatenNpc" sent, with the instance it was sent from.
class ThreatHeard final : public zyn::EventListener {
 public:
  // The tests read heard directly after SendThreat with no dispatch step in between, so this
  // registration has to deliver during the send itself. Only sends made while the listener exists
  // are recorded.
  ThreatHeard() {
    global = 1;
    Register(zyn::MakeEventId(kThreatenNpcEvent), 0, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate);
  }
  void HandleEvent(zyn::EventId id, zyn::Msg* msg) override {
    if (id != eventId) return;
    // The payload is copied, so the checks do not depend on how long the sent message lives. The
    // sender is looked up from the message's instance id while the event is being handled.
    heard.push_back({*static_cast<const ThreatStimulus*>(msg->GetPayload()),
                     zyn::GetEventInstances().FindInstanceByIntroID(msg->instanceId)});
  }
  struct Heard {
    ThreatStimulus stimulus;
    const zyn::Instance* sender;
  };
  std::vector<Heard> heard;
};

class WeaponAim : public FireWorld {
 protected:
  float Distance(const Vector3& a, const Vector3& b) const {
    // SubAssign changes its own operand, hence the copy.
    Vector3 d = a;
    d.SubAssign(b);
    return d.Length();
  }
};

TEST_F(WeaponAim, ShotsMoreThan250MsApartRollAfreshAndCloserOnesDriftByTheStepUntilTheBurstEnds) {
  packer::WeaponDataContents rifle = Bow();
  rifle.fields.driftStep = 2.0f;
  rifle.fields.longestBurst = 1.0f;
  WeaponComponent& gun = Armed(rifle, 5);
  const Vector3 origin{0, 0, 5, 0};
  const Vector3 target{30, 0, 5, 0};
  // A fixed seed makes the rolls the same on every run. The seed also serves as the probe below:
  // it changes when a shot draws and stays put when a shot drifts.
  zyn::RandomLcgSeed() = 12345;
  clock.now = 10000;

  // Every shot 251 ms after the last draws two fresh numbers.
  for (int shot = 0; shot < 4; ++shot) {
    const uint32_t seed = zyn::RandomLcgSeed();
    const Vector3 aim = gun.ApplySpread(origin, target, 10.0f);
    EXPECT_NE(zyn::RandomLcgSeed(), seed) << shot;
    // Spread turns the line of fire around the origin and keeps its length, so the spread aim
    // still lies 30 units away.
    EXPECT_NEAR(Distance(aim, origin), 30.0f, 1e-3f);
    // The 10 degrees passed in are the full width of the cone, so an offset reaches at most 5
    // degrees to either side. The small extra allows for rounding.
    EXPECT_LE(std::fabs(gun.spreadOffsets[0]), 5.0f * kDegrees + 1e-6f);
    clock.now += 251;
  }
  // Shots 100 ms apart drift by the step, drawing nothing, until the burst's second is over.
  clock.now -= 251;
  // Taking back the loop's last 251 ms puts the clock on the time of the last fresh shot, 10753,
  // which is where the burst starts. Shots at 10853 to 11753 are 100 to 1000 ms into it and drift;
  // the one at 11853 is past the second and rolls afresh. The loop's limit of 12 leaves room to
  // see that roll.
  int drifted = 0;
  for (int shot = 0; shot < 12; ++shot) {
    clock.now += 100;
    const uint32_t seed = zyn::RandomLcgSeed();
    const float yaw = gun.spreadOffsets[0];
    const float pitch = gun.spreadOffsets[1];
    gun.ApplySpread(origin, target, 10.0f);
    if (zyn::RandomLcgSeed() != seed) break;  // the burst ended: a fresh roll
    ++drifted;
    // Each axis moves by exactly one step, but up or down, so only the size of the change is
    // compared.
    EXPECT_NEAR(std::fabs(gun.spreadOffsets[0] - yaw), 2.0f * kDegrees, 1e-6f);
    EXPECT_NEAR(std::fabs(gun.spreadOffsets[1] - pitch), 2.0f * kDegrees, 1e-6f);
  }
  // The burst started with the last shot 251 ms after its predecessor; ten more fit its second.
  EXPECT_EQ(drifted, 10);
}

TEST_F(WeaponAim, AnAngleOf0OrATargetAtTheOriginReturnsTheTargetExactly) {
  WeaponComponent& gun = Armed(Bow(), 5);
  const uint32_t seed = zyn::RandomLcgSeed();
  const Vector3 target{12.25f, -3.5f, 7.0f, 0};
  // Exact comparison is deliberate: the target must come back as it was given, and even a turn by
  // zero through sines and cosines could change its last bits. The seed check at the end shows
  // that neither call drew a number.
  const Vector3 a = gun.ApplySpread({0, 0, 5, 0}, target, 0.0f);
  EXPECT_EQ(a.x, target.x);
  EXPECT_EQ(a.y, target.y);
  EXPECT_EQ(a.z, target.z);
  const Vector3 b = gun.ApplySpread(target, target, 30.0f);
  EXPECT_EQ(b.x, target.x);
  EXPECT_EQ(zyn::RandomLcgSeed(), seed);
}

/// Bodies move at the velocities the tests give.
class MovingBodies final : public zyn::InstancePlacementParts {
 public:
  const zyn::Matrix* FindWorldMatrix(Instance&) override { return nullptr; }
  bool FindTransformMotion(Instance&, Vector3&, Vector3&) override { return false; }
  bool FindBoneMatrix(Instance&, int32_t, zyn::Matrix&) override { return false; }
  uint32_t BoneCount(Instance&, bool) override { return 0; }
  bool FindMarker(Instance&, uint32_t, Vector3&, int32_t&) override { return false; }
  // Every instance asked about reports the same velocity, and the answer is always a success, so a
  // lead computed from it depends on the test's numbers alone.
  bool FindBodyVelocity(Instance&, Vector3& out) override {
    out = velocity;
    return true;
  }
  void MoveBody(Instance&, const zyn::Matrix&) override {}
  bool FindPlayerVelocity(Instance&, Vector3&) override { return false; }
  void SetPlayerHeading(Instance&, float) override {}
  void ResetPlayer(Instance&) override {}
  float FrameTimeStep() override { return 1.0f; }
  bool CastRay(const Vector3&, const Vector3&, uint32_t, Vector3&) override { return false; }
  void MoveInstance(Instance&, const Vector3&) override {}
  Vector3 velocity = {};
};

TEST_F(WeaponAim, AimAssistanceLeadsAMovingTargetOnlyWhileTheLaunchSpeedIsAbove0) {
  MovingBodies bodies;
  bodies.velocity = {0, 3, 0, 0};
  // Puts the stub in the service slot for the length of this test; the aim code gets the target's
  // velocity through that slot.
  zyn::ScopedService<zyn::InstancePlacementParts> use(zyn::InstancePlacementPartsSlot(), bodies);
  hero->flags |= Instance::kPlayerFlag;
  WeaponComponent& bow = Armed(Bow(), 5);
  Instance& deer = world.Add(70);
  deer.position = {20, 0, 5, 0};
  fire.aimTarget = &deer;
  const Vector3 origin{0, 0, 5, 0};
  // The aim passes 1 unit beside the deer in y so that the outcomes differ: 0 means pulled onto
  // the deer, 3 means led, and 1 means the aim was left as it came.
  const Vector3 aim{20, 1, 5, 0};

  zyn::WeaponShotParams hitscan;  // launch speed 0
  const Vector3 straight = bow.PickAimTarget(origin, aim, hitscan, 1.0f);
  EXPECT_FLOAT_EQ(straight.x, 20.0f);
  EXPECT_FLOAT_EQ(straight.y, 0.0f) << "onto the target, without a lead";

  zyn::WeaponShotParams arrow;
  arrow.launchSpeed = 10.0f;
  const Vector3 led = bow.PickAimTarget(origin, aim, arrow, 0.5f);
  // An arrow at speed 10 needs 2 s for the 20 units, in which the deer moves 6 along y. The last
  // argument, 0.5, scales that lead down to 3.
  EXPECT_FLOAT_EQ(led.y, 3.0f * (20.0f / 10.0f) * 0.5f);

  fire.aimTarget = nullptr;
  // Without an aim target the aim comes back unchanged, even though the shot has a launch speed.
  const Vector3 none = bow.PickAimTarget(origin, aim, arrow, 0.5f);
  EXPECT_FLOAT_EQ(none.y, 1.0f);
}

TEST_F(WeaponAim, TheValueCurveFollowsItsMode) {
  packer::WeaponDataContents rifle = Bow();
  rifle.fields.valueCurve.constant = 7.0f;
  rifle.fields.valueCurve.inputMax = 10.0f;
  rifle.valueCurve = {{0.0f, 2.0f}, {1.0f, 12.0f}};
  struct Case {
    uint32_t mode;
    float x;
    float expected;
  };
  // The input is divided by inputMax before the curve is read: 5 / 10 gives 0.5 and 2 + 0.5 x 10 =
  // 7, while 2 s / 10 gives 0.2 and 2 + 0.2 x 10 = 4. The since-drawn mode ignores x. A mode the
  // code does not know, such as 9, falls back to the constant like mode 0.
  const Case cases[] = {
      {zyn::kValueCurveOverInput, 5.0f, 7.0f},   // half way from 2 to 12
      {zyn::kValueCurveSinceDrawn, 0.0f, 4.0f},  // 2 s since drawn: a fifth of the way
      {0, 5.0f, 7.0f},                            // the constant
      {9, 1.0f, 7.0f},
  };
  for (const Case& c : cases) {
    rifle.fields.valueCurve.mode = c.mode;
    WeaponComponent& gun = Armed(rifle, 5, 60 + c.mode);
    // The clock counts milliseconds, but the since-drawn mode measures inputMax in seconds, so
    // 2000 ticks back reads as an input of 2.
    gun.drawTime = clock.now - 2000;
    EXPECT_NEAR(gun.EvaluateCurve(c.x), c.expected, 1e-4f) << c.mode;
  }
}

TEST_F(WeaponAim, TheSelectedLoadoutsValueCurveStandsForTheWeaponsOwn) {
  packer::WeaponDataContents bow = Bow();
  bow.fields.valueCurve.constant = 7.0f;  // the weapon's own: a constant
  bow.loadouts[1].valueCurve = zyn::WeaponValueCurve{zyn::kValueCurveOverInput, 0.0f, 10.0f, {}, 0};
  // With a range of 10, an input of 5 gives 4 + 0.5 x 8 = 8, and 10 reaches the last point, 12,
  // which GetRangeFactor returns below.
  bow.loadouts[1].valueCurvePoints = {{0.0f, 4.0f}, {1.0f, 12.0f}};
  WeaponComponent& gun = MakeWeapon(50, bow);
  // Loadout 0 brings no curve of its own, so the weapon's constant answers. The same input gives
  // another value as soon as loadout 1 is selected, so a change of loadout must take effect on the
  // next evaluation.
  ASSERT_TRUE(gun.SelectLoadoutEntry(0, true));
  EXPECT_FLOAT_EQ(gun.EvaluateCurve(5.0f), 7.0f);
  ASSERT_TRUE(gun.SelectLoadoutEntry(1, true));
  EXPECT_FLOAT_EQ(gun.EvaluateCurve(5.0f), 8.0f) << "halfway along the loadout's own curve";
  EXPECT_EQ(gun.GetRangeFactor(10.0f), 12);
}

TEST_F(WeaponAim, TheRangeFactorIsTheValueCurveTruncatedTowardZero) {
  packer::WeaponDataContents rifle = Bow();
  // A negative constant tells truncation from rounding down: -2.9 must become -2, where a floor
  // would give -3.
  rifle.fields.valueCurve.constant = -2.9f;
  rifle.fields.valueCurve.inputMax = 100.0f;
  rifle.valueCurve = {{0.0f, 10.0f}, {1.0f, 30.0f}};
  struct Case {
    uint32_t mode;
    float distance;
    int32_t expected;
  };
  // First row: 39.5 / 100 = 0.395, and 10 + 0.395 x 20 = 17.9, cut to 17. In the second row 500 /
  // 100 is held at 1, so the curve is not extended past its last point.
  const Case cases[] = {
      {zyn::kValueCurveOverInput, 39.5f, 17},    // 17.9 over the distance
      {zyn::kValueCurveOverInput, 500.0f, 30},   // beyond the range: the last value
      {zyn::kValueCurveSinceDrawn, 99.0f, 10},   // 2 s of 100: 10.4, whatever the distance
      {0, 39.5f, -2},                            // the constant, toward zero
  };
  for (const Case& c : cases) {
    rifle.fields.valueCurve.mode = c.mode;
    WeaponComponent& gun = Armed(rifle, 5, 70 + c.mode);
    gun.drawTime = clock.now - 2000;
    EXPECT_EQ(gun.GetRangeFactor(c.distance), c.expected) << c.mode << " " << c.distance;
  }
}

TEST_F(WeaponAim, AStraightLaunchGoesAtTheAimAtTheGivenSpeed) {
  WeaponComponent& bow = Armed(Bow(), 5);
  zyn::WeaponShotParams request = AimedAt({3, 4, 5, 0});
  // The offset from origin to aim is (3, 4, 0), of length 5. Its unit vector (0.6, 0.8, 0) times
  // the speed gives (6, 8, 0), so the distance to the aim must not influence the speed.
  const Vector3 v = bow.ComputeLaunchVelocity(request, {0, 0, 5, 0}, 10.0f);
  EXPECT_NEAR(v.x, 6.0f, 1e-4f);
  EXPECT_NEAR(v.y, 8.0f, 1e-4f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

TEST_F(WeaponAim, AThreatAnnouncesItsRecordOnceWithTheCallersValueWhenAsked) {
  WeaponComponent& bow = Armed(Bow(), 5);
  zyn::WeaponThreatParams record = {};
  record.radius = 12.0f;
  // Three different values, so that the order in which they arrive in factorFlags can be told
  // apart.
  record.byte4 = 4;
  record.byte5 = 5;
  record.byte6 = 6;
  record.useCallerValue = 1;
  record.baseValue = 2.0f;
  record.hasExtraValue = 1;
  record.extraValue = 9.0f;
  // Armed with the same record that is passed in, to show that the send clears it.
  bow.pendingThreat = &record;
  ThreatHeard threats;
  bow.SendThreat(&record, {1, 2, 3, 0}, 5.0f);
  ASSERT_EQ(threats.heard.size(), 1u);
  const ThreatStimulus& sent = threats.heard[0].stimulus;
  EXPECT_EQ(threats.heard[0].sender, bow.instance);
  EXPECT_EQ(sent.position.y, 2.0f);
  EXPECT_EQ(sent.source, nullptr) << "positional";
  EXPECT_EQ(sent.amount, 12.0f);
  EXPECT_EQ(sent.outerRadius, 5.0f);  // the caller's value, above the base
  EXPECT_EQ(sent.innerRadius, 2.0f);  // min(value, base)
  EXPECT_EQ(sent.distanceFalloff, 1) << "with the extra value";
  EXPECT_EQ(sent.falloffCurve, nullptr) << "the extra value is no curve";
  // byte5 comes first, then byte4, then byte6: the first two change places on the way into the
  // stimulus.
  const uint8_t flags[3] = {5, 4, 6};
  EXPECT_EQ(std::memcmp(sent.factorFlags, flags, sizeof flags), 0);
  // These fields are checked through their sum: with each flag 0 or 1, a total of 5 means all five
  // are set, and the 0 below means none of the other three is.
  EXPECT_EQ(sent.hasPosition + sent.radiusLimit + sent.picky + sent.subtractFloor + sent.applyBoost, 5);
  EXPECT_EQ(sent.toLevel + sent.recordSource + sent.elevation, 0);
  EXPECT_EQ(bow.pendingThreat, nullptr) << "one announcement per arming";

  record.useCallerValue = 0;
  // The pending record is already null here and the threat still goes out: the record passed in
  // decides, not pendingThreat. Without the caller's value the outer radius is the base value 2
  // and the inner one 0.
  bow.SendThreat(&record, {}, 5.0f);
  EXPECT_EQ(threats.heard[1].stimulus.outerRadius, 2.0f);
  EXPECT_EQ(threats.heard[1].stimulus.innerRadius, 0.0f);
  // A null record sends nothing, so the count stays at two.
  bow.SendThreat(nullptr, {}, 5.0f);
  EXPECT_EQ(threats.heard.size(), 2u);
}

TEST_F(WeaponAim, RecoilKicksFollowTheirCurvesAndTheHorizontalOnesSignIsDrawnAgainstItsBlock) {
  packer::WeaponDataContents rifle = Bow();
  rifle.fields.recoilPitch.range = 10.0f;
  rifle.recoilCurves[0] = {{0.0f, 1.0f}, {1.0f, 3.0f}};
  // The last number decides the drawn sign. At 100 and 0 the outcome is fixed, so the expected
  // kicks hold whatever state the random stream is in. The curves of both blocks are flat, which
  // makes the input of 3 irrelevant.
  rifle.fields.recoilYaw[0] = {4.0f, {}, 0, 100.0f};  // always the positive way
  rifle.recoilCurves[1] = {{0.0f, 2.0f}, {1.0f, 2.0f}};
  rifle.fields.recoilYaw[1] = {4.0f, {}, 0, 0.0f};    // always the negative way
  rifle.recoilCurves[2] = {{0.0f, 5.0f}, {1.0f, 5.0f}};
  WeaponComponent& gun = Armed(rifle, 5);
  gun.statMultipliers[1] = 2.0f;
  gun.traitFactors[1] = 1.5f;
  gun.statMultipliers[2] = 0.5f;
  // Halfway along the pitch curve, and held at its end beyond its range.
  EXPECT_FLOAT_EQ(gun.GetRecoilValue(5), 2.0f * 3.0f);
  EXPECT_FLOAT_EQ(gun.GetRecoilValue(20), 3.0f * 3.0f);

  struct Case {
    uint8_t dataBlock;
    bool secondBlock;
    float kick;
  };
  // The second block is used when either the data or the argument asks for it, so only the first
  // case takes block 0. Its kick is 2 x 0.5 = 1, and block 1 gives -(5 x 0.5) = -2.5. The yaw kick
  // uses multiplier 2 and leaves out the pitch's factors.
  for (const Case& c : {Case{0, false, 1.0f}, Case{0, true, -2.5f}, Case{1, false, -2.5f}, Case{1, true, -2.5f}}) {
    const_cast<zyn::WeaponData*>(gun.data)->recoilYawBlock = c.dataBlock;
    const uint32_t state = zyn::GlobalRandom().low;
    EXPECT_FLOAT_EQ(gun.SampleRecoil(3, c.secondBlock), c.kick) << int(c.dataBlock) << c.secondBlock;
    // A number is drawn even where the sign is certain. Skipping the draw in those cases would
    // shift the shared stream for everyone who draws after it.
    EXPECT_NE(zyn::GlobalRandom().low, state) << "the sign is a draw of the shared stream";
  }
}

}  // namespace aim_test
}  // namespace weapon_test
