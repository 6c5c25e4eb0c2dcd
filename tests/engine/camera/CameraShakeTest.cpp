/*
 * Packs shake records, reads them back and plays them through CameraShakePlayer, its slots and
 * CameraState::Finalize. Start puts a record into a slot, Step cuts the frame into ticks and
 * simulates each active slot, and Finalize adds the summed offsets to a camera. A slot runs
 * through delay, fade-in, hold and fade-out while its springs chase random targets. Those targets
 * come from one global random stream, which the fixture saves and puts back, and the records have
 * to outlive the players and slots that use them.
 */
#include "engine/camera/shake/CameraShakePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/CameraHostServices.h"
#include "engine/camera/shake/CameraShakeRecord.h"
#include "engine/camera/CameraState.h"
#include "engine/core/random/Random.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstancePlacementParts.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/CameraShakeWriter.h"

namespace zyn {
namespace camera_shake_test {

// The longest tick the player simulates. A frame of exactly this length is one tick and leaves no
// remainder, which lets the tests count time in calls to Step.
constexpr float kTick = 1.0f / 60.0f;

// A record written by the packer and read back as the engine reads it.
class ShakeRecord {
 public:
  explicit ShakeRecord(const packer::CameraShakeSource& source) : bytes_(packer::WriteCameraShakeRecord(source)) {
    const char* error = nullptr;
    // Null if the reader refuses the bytes; Start answers a null record with -1.
    record_ = ReadCameraShakeRecord(bytes_.data(), bytes_.size(), &error);
  }
  const CameraShakeRecord* get() const { return record_; }

 private:
  // Holds the memory the record is read from, so it has to live as long as the record is in use.
  std::vector<uint8_t> bytes_;
  const CameraShakeRecord* record_ = nullptr;
};

// Position, rotation and field-of-view springs with re-targets every tick, an envelope of
// 0.1 s delay, fade-in, hold and fade-out.
packer::CameraShakeSource Wobble() {
  packer::CameraShakeSource s;
  s.positionX = {0.5f, false};
  s.positionY = {0.25f, false};
  s.positionZ = {1.0f, false};
  // The fourth value is the time between targets. 0.01 s is shorter than a tick of 1/60 s, so
  // every tick draws a new one.
  s.positionSpring = {30.0f, 0.4f, 1.0f, 0.01f, 0.0f};
  s.rotationX = {2.0f, false};
  s.rotationZ = {3.0f, false};
  s.rotationSpring = {25.0f, 0.5f, 1.0f, 0.01f, 0.0f};
  s.fieldOfView = {4.0f, false};
  s.fieldOfViewSpring = {20.0f, 0.5f, 1.0f, 0.01f, 0.0f};
  // Counted from the start, the delay ends at 0.1 s, the fade-in at 0.2 s, the hold at 0.3 s and
  // the fade-out at 0.4 s. The tests below choose their tick counts by these times.
  s.delay = 0.1f;
  s.fadeIn = 0.1f;
  s.hold = 0.1f;
  s.fadeOut = 0.1f;
  return s;
}

// The amount is added to a scale when a playing record is started again; the mode decides to which
// one, if any.
packer::CameraShakeSource WithRepeat(int32_t mode, float amount) {
  packer::CameraShakeSource s = Wobble();
  s.repeatMode = mode;
  s.repeatAmount = amount;
  return s;
}

// Keeps the shared random stream as it was for the test's lifetime.
class CameraShakeTest : public ::testing::Test {
 protected:
  // Done in the destructor so that the stream is put back even when an ASSERT leaves a test early.
  ~CameraShakeTest() override { GlobalRandom() = saved_; }

 private:
  Random saved_ = GlobalRandom();
};

TEST_F(CameraShakeTest, TheRecordReaderRefusesBrokenRecords) {
  packer::CameraShakeSource source = Wobble();
  std::vector<uint8_t> bytes = packer::WriteCameraShakeRecord(source);
  ASSERT_EQ(bytes.size(), 152u);
  // Starts as a non-null text, so the check below proves that a successful read sets it to null.
  const char* error = "unset";
  EXPECT_NE(ReadCameraShakeRecord(bytes.data(), bytes.size(), &error), nullptr);
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(ReadCameraShakeRecord(bytes.data(), 151, &error), nullptr);
  EXPECT_NE(error, nullptr);
  EXPECT_EQ(ReadCameraShakeRecord(nullptr, 152, &error), nullptr);
  // The copy begins one byte into the buffer, which gives the same valid bytes at an odd address.
  // Only the alignment can be the reason for the refusal.
  std::vector<uint8_t> shifted(bytes.size() + 1);
  std::copy(bytes.begin(), bytes.end(), shifted.begin() + 1);
  EXPECT_EQ(ReadCameraShakeRecord(shifted.data() + 1, bytes.size(), &error), nullptr);  // misaligned
  source.repeatMode = 4;
  bytes = packer::WriteCameraShakeRecord(source);
  EXPECT_EQ(ReadCameraShakeRecord(bytes.data(), bytes.size(), &error), nullptr);
  source = Wobble();
  // NaN is refused by the reader, while a mass of 0 is accepted and played as 1 (see
  // AMassOfZeroCountsAsOne).
  source.rotationSpring.mass = std::nanf("");
  bytes = packer::WriteCameraShakeRecord(source);
  EXPECT_EQ(ReadCameraShakeRecord(bytes.data(), bytes.size(), &error), nullptr);
}

TEST_F(CameraShakeTest, SixteenShakesPlayAtOnceAndTheSeventeenthDoesNotStart) {
  const ShakeRecord record(Wobble());
  CameraShakePlayer player;
  // Wobble leaves the repeat mode at its default, which lets the same record take a new slot on
  // every start. The slots fill in order from 0.
  for (int32_t i = 0; i < CameraShakePlayer::kSlotCount; ++i) EXPECT_EQ(player.Start(record.get(), 1.0f), i);
  EXPECT_EQ(player.Start(record.get(), 1.0f), -1);
  // All sixteen slots play this record; the lowest one is returned.
  EXPECT_EQ(player.FindSlot(record.get()), 0);
  player.StopSlotNow(5);
  EXPECT_EQ(player.Start(record.get(), 1.0f), 5);  // the first free slot
  EXPECT_EQ(player.Start(nullptr, 1.0f), -1);
  EXPECT_EQ(player.StartById(0xDEAD, 1.0f), -1);   // no such resource
}

TEST_F(CameraShakeTest, RepeatModesDecideWhatASecondStartOfAPlayingRecordDoes) {
  // With a first scale of 2 and a repeat amount of 0.5, a restart takes the new value plus the
  // amount (1 + 0.5 = 1.5, or 3 + 0.5 = 3.5), while growing adds the amount to the old scale (2 +
  // 0.5 = 2.5). The other two modes leave slot 0 at 2.
  struct Case {
    int32_t mode;
    float secondValue;
    int32_t secondSlot;
    float scale;       // of slot 0 after the second start
    bool restarted;    // slot 0 back to its first phase
  } cases[] = {
      {CameraShakeRecord::kRepeatNewSlot, 1.0f, 1, 2.0f, false},
      {CameraShakeRecord::kRepeatIgnore, 1.0f, -1, 2.0f, false},
      {CameraShakeRecord::kRepeatRestart, 1.0f, 0, 1.5f, true},   // value + repeat amount
      {CameraShakeRecord::kRepeatGrow, 1.0f, 0, 2.5f, false},     // 1 < 2: the scale grows
      {CameraShakeRecord::kRepeatGrow, 3.0f, 0, 3.5f, true},      // 3 >= 2: restarted
  };
  for (const Case& c : cases) {
    const ShakeRecord record(WithRepeat(c.mode, 0.5f));
    CameraShakePlayer player;
    ASSERT_EQ(player.Start(record.get(), 2.0f), 0);
    // One long frame, cut into ticks. Even with a last tick carried over, at least 8/60 = 0.133 s
    // are simulated, which is past the delay of 0.1 s and short of the fade-in's end at 0.2 s.
    player.Step(0.15f, 0.15f);  // into the fade-in
    ASSERT_EQ(player.GetSlot(0).phase, CameraShakeSlot::kPhaseFadeIn);
    EXPECT_EQ(player.Start(record.get(), c.secondValue), c.secondSlot) << c.mode;
    EXPECT_FLOAT_EQ(player.GetSlot(0).scale, c.scale) << c.mode << " " << c.secondValue;
    // A restarted slot stays in kPhaseNew until the next Step, so the phase tells a restart from a
    // mere change of scale.
    EXPECT_EQ(player.GetSlot(0).phase == CameraShakeSlot::kPhaseNew, c.restarted) << c.mode;
  }
}

TEST_F(CameraShakeTest, TheEnvelopeRunsThroughDelayFadeInHoldAndFadeOut) {
  const ShakeRecord record(Wobble());
  CameraShakePlayer player;
  const int32_t slot = player.Start(record.get(), 2.0f);
  const CameraShakeSlot& s = player.GetSlot(slot);
  EXPECT_TRUE((s.flags & CameraShakeSlot::kEndsByItself) != 0);  // hold is not 0
  struct Step {
    float to;  // seconds since the start
    int32_t phase;
    // The weight includes the start value of 2: it is exactly 2 in the hold, and the bounds of 0.1
    // and 1.9 only ask that a fade is under way and not at either end.
    float weightLow, weightHigh;
  } steps[] = {
      {0.05f, CameraShakeSlot::kPhaseDelay, 0.0f, 0.0f},
      {0.15f, CameraShakeSlot::kPhaseFadeIn, 0.1f, 1.9f},
      {0.25f, CameraShakeSlot::kPhaseHold, 2.0f, 2.0f},
      {0.35f, CameraShakeSlot::kPhaseFadeOut, 0.1f, 1.9f},
  };
  float at = 0.0f;
  for (const Step& step : steps) {
    // Whole ticks up to the wanted time, 3, 9, 15 and 21 in total. The small margin keeps rounding
    // in the summed time from dropping the last one.
    while (at + kTick <= step.to + 1e-6f) {
      player.Step(kTick, kTick);
      at += kTick;
    }
    EXPECT_EQ(s.phase, step.phase) << step.to;
    EXPECT_GE(s.GetWeight(), step.weightLow) << step.to;
    EXPECT_LE(s.GetWeight(), step.weightHigh) << step.to;
  }
  // 31 ticks in total, about 0.52 s, is past the envelope's end at 0.4 s.
  for (int i = 0; i < 10; ++i) player.Step(kTick, kTick);
  EXPECT_FALSE(player.IsSlotActive(slot));
  EXPECT_EQ(s.phase, CameraShakeSlot::kPhaseFinished);
  EXPECT_TRUE((s.flags & CameraShakeSlot::kFinished) != 0);
  EXPECT_EQ(s.envelope.GetValue(), 0.0f);
}

TEST_F(CameraShakeTest, StoppingFadesOutWhereItCanAndEndsAtOnceOtherwise) {
  packer::CameraShakeSource endless = Wobble();
  endless.hold = 0.0f;  // plays until stopped
  const ShakeRecord record(endless);
  packer::CameraShakeSource abrupt = endless;
  // The two records differ only in the fade-out, which decides whether StopSlot can fade the shake
  // or has to end it.
  abrupt.fadeOut = 0.0f;
  const ShakeRecord noFade(abrupt);

  CameraShakePlayer player;
  const int32_t a = player.Start(record.get(), 1.0f);
  const int32_t b = player.Start(noFade.get(), 1.0f);
  EXPECT_FALSE((player.GetSlot(a).flags & CameraShakeSlot::kEndsByItself) != 0);
  // One second, far longer than the 0.2 s of delay and fade-in, so the slot has been in its hold
  // for a while.
  for (int i = 0; i < 60; ++i) player.Step(kTick, kTick);
  EXPECT_EQ(player.GetSlot(a).phase, CameraShakeSlot::kPhaseHold);  // no end without a stop

  player.StopSlot(b);  // no fade-out: gone at once
  EXPECT_FALSE(player.IsSlotActive(b));
  player.StopSlot(a);  // a fade-out: asked to fade
  // StopSlot only marks the slot. The next Step turns the mark into the fade-out, aims the
  // envelope at 0 and sets kEndsByItself, so the endless shake now has an end.
  EXPECT_EQ(player.GetSlot(a).phase, CameraShakeSlot::kPhaseStopRequested);
  player.Step(kTick, kTick);
  const CameraShakeSlot& s = player.GetSlot(a);
  EXPECT_EQ(s.phase, CameraShakeSlot::kPhaseFadeOut);
  EXPECT_TRUE((s.flags & CameraShakeSlot::kEndsByItself) != 0);
  EXPECT_EQ(s.envelope.target, 0.0f);
  player.Step(kTick, kTick);
  EXPECT_LT(s.GetWeight(), 1.0f);
  EXPECT_TRUE(player.IsSlotActive(a));
  player.StopSlot(a);  // stopping in the fade-out ends it at once
  EXPECT_FALSE(player.IsSlotActive(a));
  player.StopSlot(99);  // nothing for a bad slot number
  player.StopSlot(-1);
}

TEST_F(CameraShakeTest, TicksAreAtMostASixtiethAndTheRemainderCarries) {
  packer::CameraShakeSource waiting = Wobble();
  waiting.delay = 100.0f;  // the envelope waits; elapsed counts the simulated time
  const ShakeRecord record(waiting);
  // For the third case, the first frame simulates one tick and carries one. The second then has
  // three ticks to run: after two of them, 2 + 1 < 3 is false, so the last is carried again. That
  // makes three simulated and one left.
  struct Case {
    std::vector<float> frames;
    float elapsed;   // simulated in total
    float remainder;
  } cases[] = {
      {{kTick}, kTick, 0.0f},
      {{2 * kTick}, kTick, kTick},                 // s + h < d is strict: one tick, one carried
      {{2 * kTick, 2 * kTick}, 3 * kTick, kTick},  // the next frame runs two
      {{0.01f}, 0.01f, 0.0f},                      // a short frame: one step of its length
      {{0.0f}, 0.0f, 0.0f},                        // a paused frame: a step of 0
  };
  for (const Case& c : cases) {
    CameraShakePlayer player;
    const int32_t slot = player.Start(record.get(), 1.0f);
    // Game and real step are equal here, so the record's real-time weight makes no difference to
    // the result.
    for (float frame : c.frames) player.Step(frame, frame);
    EXPECT_NEAR(player.GetSlot(slot).elapsed, c.elapsed, 1e-6f) << c.frames.size() << " " << c.frames[0];
    EXPECT_NEAR(player.GetRemainder(slot), c.remainder, 1e-6f) << c.frames.size() << " " << c.frames[0];
  }
  // The real-time weight mixes the steps: weight 1 follows the real step alone.
  packer::CameraShakeSource real = waiting;
  real.realTimeWeight = 1.0f;
  const ShakeRecord realRecord(real);
  CameraShakePlayer player;
  const int32_t slot = player.Start(realRecord.get(), 1.0f);
  // The game step is 0 as in a pause, yet the shake advances by the full real step.
  player.Step(0.0f, 0.01f);
  EXPECT_NEAR(player.GetSlot(slot).elapsed, 0.01f, 1e-6f);
  player.StopAllNow();
  player.Step(kTick, kTick);
  EXPECT_EQ(player.GetRemainder(slot), 0.0f);
}

TEST_F(CameraShakeTest, AlternatingAxesFlipSignAtEveryNewTarget) {
  packer::CameraShakeSource s = Wobble();
  s.delay = 0.0f;
  // A hold of 0 keeps the shake going until it is stopped. With Wobble's hold of 0.1 s and no
  // delay it would end after 0.3 s, before the 20 ticks (0.33 s) below are over.
  s.hold = 0.0f;
  s.positionX = {1.0f, true};
  s.fieldOfView = {5.0f, true};
  s.positionOneAxis = false;
  const ShakeRecord record(s);
  CameraShakePlayer player;
  const int32_t slot = player.Start(record.get(), 1.0f);
  const CameraShakeSlot& shake = player.GetSlot(slot);
  float previousX = 0.0f;
  float previousFov = 0.0f;
  for (int i = 0; i < 20; ++i) {
    player.Step(kTick, kTick);  // interval 0.01: a new target every tick
    // The first target has no earlier one to compare its sign with.
    if (i > 0) {
      EXPECT_NE(shake.positionTarget.x < 0.0f, previousX < 0.0f) << i;
      EXPECT_NE(shake.fieldOfViewTarget < 0.0f, previousFov < 0.0f) << i;
    }
    EXPECT_LE(std::fabs(shake.positionTarget.x), 1.0f);
    // The record gives the field of view in degrees and the slot keeps radians, so the bound is 5
    // degrees, about 0.087.
    EXPECT_LE(std::fabs(shake.fieldOfViewTarget), 5.0f * 0.017453292f + 1e-6f);
    previousX = shake.positionTarget.x;
    previousFov = shake.fieldOfViewTarget;
  }
  // One axis per new target: the other two stay where they were.
  s.positionOneAxis = true;
  const ShakeRecord oneAxis(s);
  // A slot driven without a player: Simulate runs exactly one tick of the length given, with no
  // cutting or remainder.
  CameraShakeSlot single;
  single.Start(oneAxis.get(), 1.0f);
  for (int i = 0; i < 10; ++i) {
    const Vector4 before = single.positionTarget;
    single.Simulate(kTick);
    const int changed = (single.positionTarget.x != before.x) + (single.positionTarget.y != before.y) +
                        (single.positionTarget.z != before.z);
    // At most one, not exactly one, so a tick that leaves the target as it was passes too.
    EXPECT_LE(changed, 1) << i;
  }
}

TEST_F(CameraShakeTest, AMassOfZeroCountsAsOne) {
  packer::CameraShakeSource s = Wobble();
  s.delay = 0.0f;
  s.positionSpring.mass = 0.0f;
  s.rotationSpring.mass = 0.0f;
  s.fieldOfViewSpring.mass = 0.0f;
  const ShakeRecord zero(s);
  s.positionSpring.mass = 1.0f;
  s.rotationSpring.mass = 1.0f;
  s.fieldOfViewSpring.mass = 1.0f;
  const ShakeRecord one(s);
  // Both slots have to draw the same random targets, so the stream is copied here and rewound
  // before the second run. Without that the offsets would differ whatever the masses were.
  const Random start = GlobalRandom();
  CameraShakeSlot a;
  a.Start(zero.get(), 1.0f);
  for (int i = 0; i < 30; ++i) a.Simulate(kTick);
  GlobalRandom() = start;
  CameraShakeSlot b;
  b.Start(one.get(), 1.0f);
  for (int i = 0; i < 30; ++i) b.Simulate(kTick);
  EXPECT_EQ(a.positionOffset.x, b.positionOffset.x);
  EXPECT_EQ(a.rotation.z, b.rotation.z);
  EXPECT_EQ(a.fieldOfViewOffset, b.fieldOfViewOffset);
  // Guards the comparisons above, which would also hold if neither shake had moved at all.
  EXPECT_NE(a.positionOffset.x, 0.0f);
}

TEST_F(CameraShakeTest, ShakesMoveTheFinalizedCameraUnlessTheGlobalScaleIsZero) {
  const ShakeRecord record(Wobble());
  CameraShakePlayer player;
  player.Start(record.get(), 1.0f);
  // 15 ticks are 0.25 s, inside the hold from 0.2 s to 0.3 s, where the envelope is at its full
  // value.
  for (int i = 0; i < 15; ++i) player.Step(kTick, kTick);  // well into the hold
  ASSERT_TRUE(player.HasActiveSlots());

  CameraState still;
  still.position = {1, 2, 3, 0};
  still.orientation = Quaternion::FromAxisAngle({0, 0, 1, 0}, 0.4f);
  // Finalize writes to the state it is called on, so each run starts from its own copy of still.
  // The reference is finalized without a player and shows the camera with no shake.
  CameraState reference = still;
  reference.Finalize(nullptr);

  player.globalScale = 0.0f;
  CameraState unshaken = still;
  unshaken.Finalize(&player);
  EXPECT_EQ(unshaken.position.x, 1.0f);
  EXPECT_EQ(unshaken.position.z, 3.0f);
  EXPECT_EQ(unshaken.fieldOfView, reference.fieldOfView);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(unshaken.transform.m[r][c], reference.transform.m[r][c], 1e-5f);
  }

  player.globalScale = 1.0f;
  CameraState shaken = still;
  shaken.Finalize(&player);
  // The shifts in x and z are added up because either alone may happen to be close to zero at this
  // tick.
  EXPECT_GT(std::fabs(shaken.position.x - 1.0f) + std::fabs(shaken.position.z - 3.0f), 1e-4f);
  EXPECT_NE(shaken.fieldOfView, reference.fieldOfView);
  EXPECT_NEAR(shaken.fieldOfView - reference.fieldOfView, player.GetFieldOfViewOffset(), 1e-6f);
  // The last row of the transform holds the position, so the matrix has to be built after the
  // shake has moved the camera.
  EXPECT_EQ(shaken.transform.m[3][0], shaken.position.x);
}

// A body velocity for every instance, and a shell with a fixed movement stick.
class MovingBodies final : public InstancePlacementParts {
 public:
  const Matrix* FindWorldMatrix(Instance&) override { return nullptr; }
  bool FindTransformMotion(Instance&, Vector3&, Vector3&) override { return false; }
  bool FindBoneMatrix(Instance&, int32_t, Matrix&) override { return false; }
  uint32_t BoneCount(Instance&, bool) override { return 0; }
  bool FindMarker(Instance&, uint32_t, Vector3&, int32_t&) override { return false; }
  // The only source of motion that answers. The others report nothing found, so the speed used is
  // the length of (3, 4, 0), which is 5.
  bool FindBodyVelocity(Instance&, Vector3& out) override {
    out = velocity;
    return true;
  }
  void MoveBody(Instance&, const Matrix&) override {}
  bool FindPlayerVelocity(Instance&, Vector3&) override { return false; }
  void SetPlayerHeading(Instance&, float) override {}
  void ResetPlayer(Instance&) override {}
  float FrameTimeStep() override { return 1.0f; }
  bool CastRay(const Vector3&, const Vector3&, uint32_t, Vector3&) override { return false; }
  void MoveInstance(Instance&, const Vector3&) override {}
  Vector3 velocity = {3, 4, 0, 0};
};

// Shell with a fixed movement stick of 0.75, the only value the player's envelope below is checked
// against.
class StickAt final : public CameraShellServices {
 public:
  float GameFrameStep() override { return 1.0f; }
  float RealFrameStep() override { return 1.0f; }
  uint32_t GameTimeMs() override { return 0; }
  uint32_t FrameTimeMs() override { return 0; }
  bool IsKeyboardMouseActive() override { return false; }
  float PlayerMoveStickMagnitude(const Instance&) override { return 0.75f; }
  float DisplayAspectRatio() override { return 1.0f; }
};

TEST_F(CameraShakeTest, TheVelocityEnvelopeFollowsSpeedAndAPausedFrameKeepsItsAim) {
  ::test::InstanceWorld world;
  MovingBodies bodies;
  // Declared after bodies, so the registration ends before the object it refers to is destroyed.
  ScopedService<InstancePlacementParts> useBodies(InstancePlacementPartsSlot(), bodies);
  Instance& crate = world.Add(3);
  CameraShakePlayerVelocityEnvelope envelope(crate.handle, 1.0f, 3.0f);
  envelope.Update(0.01f);  // speed 5 over a step of 10 ms: 1 + 2 x 5 / 10
  EXPECT_FLOAT_EQ(envelope.Target(), 2.0f);
  envelope.Update(0.01f);  // a sixth of the way each step
  // The value moves before the new aim is set: the first Update still moved towards 0, so only the
  // second counts, giving 2 / 6. Had both moved towards 2, it would be about 0.61.
  EXPECT_FLOAT_EQ(envelope.GetValue(), 2.0f / 6.0f);
  // The speed is divided by the step length, which a step of 0 would turn into infinity. Such a
  // step therefore leaves the aim at 2.
  for (float paused : {0.0f, -0.01f}) {
    envelope.Update(paused);
    EXPECT_FLOAT_EQ(envelope.Target(), 2.0f) << paused;
    EXPECT_TRUE(std::isfinite(envelope.GetValue()));
  }
  envelope.Reset();
  EXPECT_EQ(envelope.GetValue(), 0.0f);
  EXPECT_EQ(envelope.Target(), 0.0f);

  // A player is measured by its movement stick instead.
  StickAt stick;
  ScopedService<CameraShellServices> useStick(CameraShellServicesSlot(), stick);
  Instance& hero = world.Add(4);
  hero.flags |= Instance::kPlayerFlag;
  GetPlayerList().Append(new Player(&hero));
  CameraShakePlayerVelocityEnvelope heroEnvelope(hero.handle, 1.0f, 3.0f);
  // 1 + 2 x 0.75 = 2.5. The stick is not divided by the step, so a player's aim is set even when
  // the step is 0.
  heroEnvelope.Update(0.0f);
  EXPECT_FLOAT_EQ(heroEnvelope.Target(), 2.5f);
  // Taken out again before world, and hero with it, goes out of scope.
  GetPlayerList().Remove(&hero);

  // A gone instance leaves the aim alone; a slot's weight takes the envelope's value.
  CameraShakePlayerVelocityEnvelope gone({2999, 12345}, 1.0f, 3.0f);
  gone.Update(0.01f);
  EXPECT_EQ(gone.Target(), 0.0f);
  const ShakeRecord record(Wobble());
  CameraShakePlayer player;
  const int32_t slot = player.Start(record.get(), 1.0f);
  player.GetSlot(slot).SetVelocityEnvelope(crate.handle, 1.0f, 3.0f);
  // 20 ticks are 0.33 s, inside the fade-out that ends at 0.4 s, so the slot is still active and
  // its envelope is between 0 and 1.
  for (int i = 0; i < 20; ++i) player.Step(kTick, kTick);
  CameraShakeSlot& s = player.GetSlot(slot);
  ASSERT_NE(s.envelopeObject, nullptr);
  // Three factors make the weight: the slot's own fade, the scale given to Start and the velocity
  // envelope.
  EXPECT_FLOAT_EQ(s.GetWeight(), s.envelope.GetValue() * s.scale * s.envelopeObject->GetValue());
  // A paused frame steps the slot with dt 0: the camera stays finite.
  player.Step(0.0f, 0.0f);
  CameraState state;
  state.Finalize(&player);
  EXPECT_TRUE(std::isfinite(state.position.x) && std::isfinite(state.fieldOfView));
}

}  // namespace camera_shake_test
}  // namespace zyn
