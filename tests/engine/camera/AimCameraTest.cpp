/*
 * Checks the aim camera from packed design data through to the state it writes. A test fills a
 * source, the fixture packs it, places it as a record with real addresses and activates a
 * controller on it; the test then sets pitch, yaw, stick or target, calls Update and reads back
 * the controller and the shared CameraState. The clock is separate from the step passed to Update,
 * so a test that needs both to advance moves both. Test doubles enter global service slots through
 * scoped objects, each declared after the double it refers to.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "engine/camera/controllers/AimCameraController.h"
#include "engine/camera/controllers/AimCameraData.h"
#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/HandOver.h"
#include "engine/core/math/Scalar.h"
#include "game/player/Player.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/records/PlayerList.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tools/packer/AimCameraWriter.h"

namespace zyn::aim_test {

constexpr float kDeg = 0.017453292f;
constexpr float kStep = 1.0f / 30.0f;

/// A shell whose game clock moves on by a frame each time the test asks.
class TickingShell final : public CameraShellServices {
 public:
  float GameFrameStep() override { return 1.0f; }
  float RealFrameStep() override { return 1.0f; }
  uint32_t GameTimeMs() override { return now; }
  uint32_t FrameTimeMs() override { return now; }
  bool IsKeyboardMouseActive() override { return false; }
  float PlayerMoveStickMagnitude(const Instance&) override { return 0.0f; }
  float DisplayAspectRatio() override { return 1.0f; }
  // Milliseconds. Nothing in Update moves it: a test adds 33 before a frame to go with the 1/30 s
  // step, or leaves it and runs on a standing clock.
  uint32_t now = 0;
};

class AimCamera : public camera_test::CameraFixture {
 protected:
  static constexpr uint32_t kAimId = 0xCA0090;

  /// Places the record and turns its pointer offsets into addresses, as the loader does.
  const CameraDataHeader* PlaceAim(const packer::AimCameraSource& aim, uint32_t* size = nullptr) {
    packer::CameraDataSource source = Source(kCameraKindAim);
    std::vector<uint32_t> relocations;
    source.kindBlock = packer::WriteAimCameraBlock(aim, &relocations);
    const std::vector<uint8_t> bytes = packer::WriteCameraData(source);
    bool existed = false;
    // Space is taken before the bytes are copied in, because the pointer words can only be fixed
    // once the record's final address is known.
    designData.AllocateTyped(kAimId, 41, 0, static_cast<uint32_t>(bytes.size()), &existed);
    auto* placed = static_cast<uint8_t*>(designData.GetData(static_cast<ResolveHandle>(kAimId)));
    std::memcpy(placed, bytes.data(), bytes.size());
    for (uint32_t offset : relocations) {
      // Each listed offset counts from the record's start, and so does the word stored there. With
      // the record at 0x10000000, a word of 0x60 becomes 0x10000060. The base is cut to 32 bits,
      // so the sum is the full address only for a record below 4 GB. Going through memcpy avoids
      // any need for alignment.
      uint32_t word = 0;
      std::memcpy(&word, placed + offset, sizeof word);
      word += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(placed));
      std::memcpy(placed + offset, &word, sizeof word);
    }
    // Constructed only after the relocation, so that whoever reads the record from here on meets
    // addresses and not offsets.
    designData.Construct(static_cast<ResolveHandle>(kAimId), ResolveSectionRecord{});
    return FindCameraData(kAimId, size);
  }
  /// A controller of the data on an owner, activated, its state at hand.
  AimCameraController& Make(const packer::AimCameraSource& aim, Instance& owner) {
    // Assigning destroys the controller of an earlier call. The state is attached before Activate,
    // so it is already in place during activation.
    controller = std::make_unique<AimCameraController>(owner.handle.slotIndex, owner.handle.uniqueId, PlaceAim(aim));
    controller->state = &state;
    controller->Activate();
    return *controller;
  }

  TickingShell ticking;
  // Declared after the clock it refers to: members are destroyed in reverse order, so this goes
  // before the clock does.
  ScopedService<CameraShellServices> useTicking{CameraShellServicesSlot(), ticking};
  std::unique_ptr<AimCameraController> controller;
  CameraState state;
};

// Breaks one field of a valid record at a time and restores it before the next, so each refusal
// has a single cause.
TEST_F(AimCamera, BrokenRecordsAreRefusedWhenFound) {
  packer::AimCameraSource aim;
  uint32_t size = 0;
  const CameraDataHeader* good = PlaceAim(aim, &size);
  ASSERT_NE(good, nullptr);
  auto* data = const_cast<AimCameraData*>(AsAimData(good));
  // A profile count past the record's end, or a pointer outside it, refuses the record.
  data->profileCount = 1000;
  EXPECT_FALSE(AimCameraDataFits(*good, size));
  data->profileCount = 1;
  const auto tuning = data->tuning;
  // The word is an address inside the record, so adding the record's whole size lands at or past
  // its end wherever the block sits.
  data->tuning = Ptr32<const AimTuningBlock>::FromWord(tuning.Word() + size);
  EXPECT_FALSE(AimCameraDataFits(*good, size));
  data->tuning = Ptr32<const AimTuningBlock>::FromWord(tuning.Word() + 1);
  EXPECT_FALSE(AimCameraDataFits(*good, size));
  data->tuning = tuning;
  EXPECT_TRUE(AimCameraDataFits(*good, size));
  // One byte short of the header plus the fixed part: the size has to cover both before the data's
  // fields can be relied on.
  EXPECT_FALSE(AimCameraDataFits(*good, sizeof(CameraDataHeader) + sizeof(AimCameraData) - 1));
  // An index past the count takes the default profile.
  EXPECT_EQ(&AimProfile(*data, 1), &data->defaultProfile);
  EXPECT_EQ(&AimProfile(*data, 0), data->profiles.Get());
}

// The controller is created by kind alone and has no record. Activate, Update and AdoptState must
// cope with that: the position set beforehand stays, the yaw is kept, and the hand-over result is
// not valid.
TEST_F(AimCamera, WithoutDataItStandsStill) {
  Instance& owner = Owner(5, true);
  std::unique_ptr<ICameraController> byKind(CreateCameraController(owner.handle, kCameraKindAim));
  ASSERT_NE(byKind, nullptr);
  EXPECT_EQ(byKind->GetKind(), ICameraController::kAimKind);
  CameraState before;
  before.position = {1.0f, 2.0f, 3.0f, 0.0f};
  CameraState s = before;
  byKind->state = &s;
  byKind->Activate();
  byKind->Update(kStep, nullptr);
  HandOverOptions options = ImmediateHandOver(HandOverOptions::kReseedOverrides, 1, 1);
  HandOverResult result;
  const float yaw = byKind->GetCurrentYaw();
  byKind->AdoptState(&options, &result);
  EXPECT_EQ(s.position.x, 1.0f);
  EXPECT_EQ(byKind->GetCurrentYaw(), yaw);
  EXPECT_EQ(result.valid, 0);
}

// Each pitch key has its own distance, and a pitch between two keys blends theirs. At 105 degrees,
// halfway from M's 90 to H's 120, that is 0.5 x 200 + 0.5 x 300 = 250.
TEST_F(AimCamera, FramingPicksThePairByThePitch) {
  Instance& owner = Owner(5, true);
  packer::AimCameraSource aim;
  aim.distances[0] = 200.0f;  // M at 90 degrees
  aim.distances[1] = 100.0f;  // L at 60
  aim.distances[2] = 300.0f;  // H at 120
  AimCameraController& camera = Make(aim, owner);
  struct Case {
    float pitch, distance;
  };
  // Exactly at M's key the pair (M, H) is used with N = 1: M whole.
  const Case cases[] = {{90.0f, 200.0f}, {120.0f, 300.0f}, {60.0f, 100.0f}, {105.0f, 250.0f}};
  for (const Case& c : cases) {
    camera.SetPitch(c.pitch * kDeg, 0.0f, 0);
    camera.Update(0.0f, nullptr);
    EXPECT_NEAR(camera.DesiredDistance(), c.distance, 1.0f) << c.pitch;
  }
}

// A weight between two keys is a share of the gap between them, and here each gap is 0. Pitches
// below, on and above the shared key check that no infinite or NaN value reaches the distance or
// position.
TEST_F(AimCamera, EqualPitchKeysKeepTheFramingFinite) {
  Instance& owner = Owner(5, true);
  packer::AimCameraSource aim;
  aim.pitchKeys[0] = aim.pitchKeys[1] = aim.pitchKeys[2] = 90.0f;
  AimCameraController& camera = Make(aim, owner);
  for (float pitch : {60.0f, 90.0f, 120.0f}) {
    camera.SetPitch(pitch * kDeg, 0.0f, 0);
    camera.Update(kStep, nullptr);
    EXPECT_TRUE(std::isfinite(camera.DesiredDistance())) << pitch;
    EXPECT_TRUE(state.position.IsFinite()) << pitch;
  }
}

// The last argument of 1 makes the limits relative to the owner's heading. With the owner turned
// by 1 radian, -0.5 and 0.5 become 0.5 and 1.5. A second conversion in the hand-over would push
// the maximum to 2.5, which the repeated check would catch.
TEST_F(AimCamera, RelativeYawLimitsAreConvertedOnce) {
  Instance& owner = Owner(5, true);
  owner.rotation.z = 1.0f;
  AimCameraController& camera = Make({}, owner);
  camera.SetYawLimits(-0.5f, 0.5f, 1);
  EXPECT_NEAR(camera.GetYawLimitMinDegrees(), 0.5f / kDeg, 1e-3f);
  EXPECT_NEAR(camera.GetYawLimitMaxDegrees(), 1.5f / kDeg, 1e-3f);
  HandOverOptions options = ImmediateHandOver(0, HandOverOptions::kKeepOutgoing, 0);
  HandOverResult result;
  camera.AdoptState(&options, &result);
  EXPECT_NEAR(camera.GetYawLimitMaxDegrees(), 1.5f / kDeg, 1e-3f);
  EXPECT_GE(camera.GetCurrentYaw(), 0.5f - 1e-4f);
  EXPECT_LE(camera.GetCurrentYaw(), 1.5f + 1e-4f);
}

// From 3.1 to -3.1 the plain difference is -6.2, but the short way crosses pi and measures 2 pi -
// 6.2, about +0.083. The aim value has to grow by that much.
TEST_F(AimCamera, AYawAcrossPiAddsTheShortTurn) {
  Instance& owner = Owner(5, true);
  AimCameraController& camera = Make({}, owner);
  camera.SetYaw(3.1f, 0.0f, 0);
  camera.Update(0.0f, nullptr);
  const float before = camera.GetAimValue();
  camera.SetYaw(-3.1f, 0.0f, 0);
  camera.Update(0.0f, nullptr);
  EXPECT_NEAR(camera.GetAimValue() - before, kTwoPi - 6.2f, 1e-3f);
}

// Ten frames of full stick get the turn going, then the stick rests for one frame. That frame must
// still turn, but by less than the last pushed one.
TEST_F(AimCamera, AReleasedStickFadesTheTurnInsteadOfStopping) {
  Instance& owner = Owner(5, true);
  AimCameraController& camera = Make({}, owner);
  camera_test::ScriptedControls stick;
  camera.SetInput(&stick);
  stick.SetLookStick(1.0f, {1.0f, 0.0f, 0.0f, 0.0f});
  float yaw = camera.GetCurrentYaw();
  float turning = 0.0f;
  for (int frame = 0; frame < 10; ++frame) {
    ticking.now += 33;
    camera.Update(kStep, nullptr);
    // Holds the latest frame's turn only. WrapAngle keeps a step across pi from counting as almost
    // a full circle.
    turning = std::fabs(WrapAngle(camera.GetCurrentYaw() - yaw));
    yaw = camera.GetCurrentYaw();
  }
  EXPECT_GT(turning, 0.0f);
  stick.SetLookStick(0.0f, {});
  ticking.now += 33;
  camera.Update(kStep, nullptr);
  const float fading = std::fabs(WrapAngle(camera.GetCurrentYaw() - yaw));
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, turning);
}

// One camera goes through all the cases, each time taking over from a view written into the shared
// state. The sign flips on the way: -30 gives 30, while -10 gives 10, which the lower limit lifts
// to 20.
TEST_F(AimCamera, TakingOverKeepsTheViewPitchWithinTheLimits) {
  Instance& owner = Owner(5, true);
  AimCameraController& camera = Make({}, owner);
  struct Case {
    float viewPitch, basePitch;
  };
  // The base pitch is how far the view looks down; beyond the limits (20 to 160 degrees) it
  // is clamped.
  const Case cases[] = {{-30.0f, 30.0f}, {-89.0f, 89.0f}, {-10.0f, 20.0f}};
  for (const Case& c : cases) {
    state.orientation = Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f, 0.0f}, c.viewPitch * kDeg);
    state.Finalize(nullptr);
    HandOverOptions options = ImmediateHandOver(0, 0, HandOverOptions::kKeepOutgoing);
    HandOverResult result;
    camera.AdoptState(&options, &result);
    EXPECT_EQ(result.valid, 1);
    EXPECT_NEAR(camera.GetCurrentPitch() / kDeg, c.basePitch, 0.5f) << c.viewPitch;
  }
}

/// A player whose first sense targets what the test sets, recording the lock it is given.
class SensingPlayers final : public CameraFollowedPlayers {
 public:
  bool Read(const Instance&, FollowedPlayerReadout* out) override {
    *out = FollowedPlayerReadout();
    out->senseTarget = target;
    return true;
  }
  Vector3 AimPoint(const Instance&, const Instance& aimed) override { return aimed.position; }
  // Keeps an unset handle as well, so a test can see a lock being withdrawn.
  void SetCameraLockTarget(const Instance&, InstanceHandle locked) override { lastLock = locked; }
  void ReleaseAimAssist(const Instance&) override {}
  void UpdateAimFromCamera(const Instance&) override { ++aimUpdates; }
  InstanceHandle target = {0, 0};
  InstanceHandle lastLock = {0, 0};
  int aimUpdates = 0;
};

// A target at (0, 100) is locked and one at (0, -100) is refused. The loss has to show on both
// sides: the camera's own lock clears, and the players service receives an unset handle.
TEST_F(AimCamera, LocksOnlyATargetInView) {
  Instance& owner = Owner(5, true);
  Instance& ahead = Owner(6);
  ahead.position = {0.0f, 100.0f, 0.0f, 0.0f};  // view 0 looks along +y
  Instance& behind = Owner(8);
  behind.position = {0.0f, -100.0f, 0.0f, 0.0f};
  SensingPlayers players;
  ScopedService<CameraFollowedPlayers> use(CameraFollowedPlayersSlot(), players);
  AimCameraController& camera = Make({}, owner);
  players.target = ahead.handle;
  camera.Update(kStep, nullptr);
  EXPECT_EQ(camera.LockedTarget(), ahead.handle);
  EXPECT_EQ(players.lastLock, ahead.handle);
  EXPECT_EQ(players.aimUpdates, 1);
  players.target = behind.handle;
  camera.Update(kStep, nullptr);
  EXPECT_FALSE(camera.LockedTarget().IsSet());
  EXPECT_FALSE(players.lastLock.IsSet());
}

TEST_F(AimCamera, TheLockLandsInThePlayersRecord) {
  // No stand-in for the followed players: the camera reads and writes the player's record.
  Instance& owner = Owner(5, true);
  Instance& ahead = Owner(6);
  ahead.position = {0.0f, 100.0f, 0.0f, 0.0f};
  Instance& behind = Owner(8);
  behind.position = {0.0f, -100.0f, 0.0f, 0.0f};
  Player* player = GetPlayerList().CreatePlayer(owner);
  AimCameraController& camera = Make({}, owner);
  // Her first sense holds both in one band without conditions; the test picks its target.
  const zyn::SenseDefinition anything = {0, 0, 1, {}};
  const zyn::SenseDefinition* const definitions[zyn::kSenseCount] = {&anything, nullptr, nullptr};
  player->senses = std::make_unique<zyn::PlayerSenses>(&owner, definitions);
  zyn::SenseTargetList& sense = player->senses->List(0);
  // The order matters: ahead goes in first and behind second, so the band's first entry is the
  // visible target and its last the one out of view.
  player->senses->AddToSense(&ahead, 0, -1);
  player->senses->AddToSense(&behind, 0, -1);
  sense.SetTarget(&owner, sense.Band(0).first);
  camera.Update(kStep, nullptr);
  EXPECT_TRUE(player->cameraLockOn);
  EXPECT_EQ(player->cameraLockTarget, ahead.handle);
  sense.SetTarget(&owner, sense.Band(0).last);  // out of view: the lock lets go
  camera.Update(kStep, nullptr);
  EXPECT_FALSE(player->cameraLockOn);
  EXPECT_FALSE(player->cameraLockTarget.IsSet());
  GetPlayerList().Remove(&owner);
}

/// A player whose aim assist holds a target at the strength the test sets.
class AssistingPlayers final : public CameraFollowedPlayers {
 public:
  bool Read(const Instance&, FollowedPlayerReadout* out) override {
    *out = FollowedPlayerReadout();
    out->assistActive = true;
    out->assistTarget = target;
    out->assistStrength = strength;
    out->hasWeaponData = true;
    out->lockBreakMagnitude = 0.5f;
    out->assistProfileWeight = profileWeight;
    return true;
  }
  Vector3 AimPoint(const Instance&, const Instance& aimed) override { return aimed.position; }
  void SetCameraLockTarget(const Instance&, InstanceHandle) override {}
  void ReleaseAimAssist(const Instance&) override { ++releases; }
  void UpdateAimFromCamera(const Instance&) override {}
  InstanceHandle target = {0, 0};
  float strength = 1.0f;
  float profileWeight = 0.0f;
  int releases = 0;
};

// In five frames the angle to the target has to shrink by more than 0.01 radians without a
// release. The push of 0.9 then exceeds the break magnitude of 0.5 and must release exactly once.
TEST_F(AimCamera, TheAssistTurnsTowardsItsTargetAndAHardPushReleasesIt) {
  Instance& owner = Owner(5, true);
  Instance& target = Owner(6);
  AssistingPlayers players;
  ScopedService<CameraFollowedPlayers> use(CameraFollowedPlayersSlot(), players);
  AimCameraController& camera = Make({}, owner);
  // A frame with no time step settles state.position, from which the target is placed.
  camera.Update(0.0f, nullptr);
  // A target off to the side of the view: the assist turns the yaw.
  const Vector3 eye = state.position;
  // Equal steps along X and Y put the target 45 degrees off +Y at eye height, so the correction
  // needed is in yaw.
  target.position = {eye.x + 300.0f, eye.y + 300.0f, eye.z, 0.0f};
  players.target = target.handle;
  // How far off the view's forward axis the target lies, horizontally.
  auto offAxis = [&] {
    Vector3 forward = {state.transform.m[2][0], state.transform.m[2][1], 0.0f, 0.0f};
    Vector3 to = {target.position.x - state.position.x, target.position.y - state.position.y, 0.0f, 0.0f};
    forward.NormalizeXYOrZero();
    to.NormalizeXYOrZero();
    // Rounding can take the dot product just past 1, where acos returns NaN, so it is clamped
    // first.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, DotXY(forward, to))));
  };
  const float before = offAxis();
  for (int frame = 0; frame < 5; ++frame) {
    ticking.now += 33;
    camera.Update(kStep, nullptr);
  }
  EXPECT_LT(offAxis(), before - 0.01f);
  EXPECT_EQ(players.releases, 0);
  // A stick pushed beyond the weapon's lock-break magnitude lets go.
  camera_test::ScriptedControls stick;
  stick.SetLookStick(0.9f, {1.0f, 0.0f, 0.0f, 0.0f});
  camera.SetInput(&stick);
  ticking.now += 33;
  camera.Update(kStep, nullptr);
  EXPECT_EQ(players.releases, 1);
}

TEST_F(AimCamera, TheAssistProfileBlendsInByItsWeight) {
  Instance& owner = Owner(5, true);
  AssistingPlayers players;
  ScopedService<CameraFollowedPlayers> use(CameraFollowedPlayersSlot(), players);
  packer::AimCameraSource aim;
  aim.profileCount = 2;
  // Built by hand instead of through Make, because the record has to be changed after it is placed
  // and before the activation.
  controller = std::make_unique<AimCameraController>(owner.handle.slotIndex, owner.handle.uniqueId, PlaceAim(aim));
  auto* data = const_cast<AimCameraData*>(AsAimData(FindCameraData(kAimId)));
  data->assistProfileIndex = 1;
  const_cast<AimTuningProfile*>(data->profiles.Get())[1].yawTopSpeed = 540.0f;
  AimCameraController& camera = *controller;
  camera.state = &state;
  camera.Activate();
  camera.profileMode = 1;
  struct Case {
    float weight, top;
  };
  // The weight goes through the data's curve (rising: i x 17 over sixteen bytes).
  const Case cases[] = {{0.0f, 270.0f}, {1.0f, 540.0f}};
  // The curve's end bytes are 0 x 17 = 0 and 15 x 17 = 255, the extremes of a byte, so weight 0
  // leaves profile 0's 270 and weight 1 gives profile 1's 540 in full.
  for (const Case& c : cases) {
    players.profileWeight = c.weight;
    camera.Update(kStep, nullptr);
    EXPECT_NEAR(camera.Look().yawTop, c.top, 1e-3f) << c.weight;
  }
  // The weight is still 1 here, so the return to 270 comes from the mode alone.
  camera.profileMode = 0;
  camera.Update(kStep, nullptr);
  EXPECT_NEAR(camera.Look().yawTop, 270.0f, 1e-3f);
}

}  // namespace zyn::aim_test
