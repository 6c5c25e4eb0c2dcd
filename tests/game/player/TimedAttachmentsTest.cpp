// The player's timed effect attachments apply their effect each step with the share of the
// step still theirs, and free themselves when their time, their instances or their frame
// is gone.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/Player.h"
#include "game/player/TimedAttachments.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace timed_attachments_test {

using zyn::Vector3;

// One entry per ApplyTimedEffect call, in call order. The target and source are not kept, so a
// test tells the calls apart by their index alone.
struct Applied {
  uint32_t effect;
  Vector3 point;
  Vector3 vector;
};

// Targets with an animated frame are those listed; their frame is offset by (100, 0, 0).
class FrameEffects final : public zyn::PlayerEffectService {
 public:
  void SpawnAlarmEffect(zyn::Instance&, uint32_t, const uint8_t*, uint32_t, bool) override {}
  bool GetEffectTable(zyn::Instance&, const uint8_t**, uint32_t*) override { return false; }
  // Takes away the 100 that FromAnimatedFrame adds, so a point makes the round trip unchanged:
  // world x 105 is local x 5 and comes back as 105. On false the output is left unwritten.
  bool ToAnimatedFrame(zyn::Instance& target, const Vector3& world, Vector3* local) override {
    if (&target != framed) return false;
    *local = {world.x - 100.0f, world.y, world.z, 0.0f};
    return true;
  }
  bool FromAnimatedFrame(zyn::Instance& target, const Vector3& local, Vector3* world) override {
    if (&target != framed) return false;
    *world = {local.x + 100.0f, local.y, local.z, 0.0f};
    return true;
  }
  void ApplyTimedEffect(uint32_t effect, zyn::Instance&, zyn::Instance&, const Vector3& point,
                        const Vector3& vector) override {
    applied.push_back({effect, point, vector});
  }
  void SetFadeWord(zyn::Instance&, float) override {}
  bool GetEffectValue(zyn::Instance&, float* out) override {
    *out = value;
    return true;
  }
  void SetEffectValue(zyn::Instance&, float v) override { value = v; }
  void StartAttachmentEffect(zyn::Instance&, uint32_t) override {}
  void StopAttachmentEffects(zyn::Instance&) override {}
  // The one target that has a frame. While null no target has one, since the address of a
  // reference never equals it.
  zyn::Instance* framed = nullptr;
  std::vector<Applied> applied;
  // Backs both GetEffectValue and SetEffectValue, so each override update goes on from what the
  // last one stored.
  float value = 0.0f;
};

class TimedAttachmentsTest : public testing::Test {
 protected:
  InstanceWorld world;
  FrameEffects effects;
  // Declared after effects: members are destroyed in reverse order, so the slot lets go of the
  // fake before the fake itself is gone.
  zyn::ScopedService<zyn::PlayerEffectService> use{zyn::PlayerEffectServiceSlot(), effects};
  zyn::TimedAttachments set;
};

TEST_F(TimedAttachmentsTest, TheLastStepIsScaledByTheTimeLeftAndFreesTheRecord) {
  zyn::Instance& target = world.Add(1);
  zyn::Instance& source = world.Add(2);
  zyn::TimedAttachment record;
  record.Init(9, &target, &source, Vector3{1, 2, 3, 0}, Vector3{10, 0, 0, 0}, 0.5f);
  ASSERT_EQ(set.Add(record), 0u);
  // 0.5 s are left, more than the 0.4 s step, so the vector goes out whole and 0.1 s remains.
  set.Step(0.4f);
  set.Step(0.4f);  // only 0.1 s were left: a quarter of the vector
  // The record is already free here, so this step must add no third call.
  set.Step(0.4f);
  ASSERT_EQ(effects.applied.size(), 2u);
  EXPECT_FLOAT_EQ(effects.applied[0].vector.x, 10.0f);
  // Compared with a tolerance because 0.5f - 0.4f is not exactly 0.1f, and dividing by the step
  // carries that rounding into the share.
  EXPECT_NEAR(effects.applied[1].vector.x, 2.5f, 1e-5f);
  EXPECT_EQ(effects.applied[1].point.y, 2.0f) << "a world point as stored";
  EXPECT_EQ(set.At(0).active, 0u);
}

TEST_F(TimedAttachmentsTest, ALocalPointReturnsThroughTheTargetsFrameAndAFramelessTargetFreesIt) {
  zyn::Instance& target = world.Add(1);
  zyn::Instance& source = world.Add(2);
  // Must come before Init, which is where the point is turned local: 105 - 100 = 5, with boneLocal
  // set to 1.
  effects.framed = &target;
  zyn::TimedAttachment record;
  record.Init(4, &target, &source, Vector3{105, 0, 0, 0}, Vector3{1, 1, 1, 0}, 5.0f);
  EXPECT_EQ(record.boneLocal, 1u);
  EXPECT_EQ(record.point.x, 5.0f);
  set.Add(record);
  set.Step(0.1f);
  ASSERT_EQ(effects.applied.size(), 1u);
  EXPECT_EQ(effects.applied[0].point.x, 105.0f);
  effects.framed = nullptr;  // the target lost its animated frame
  // Nearly 4.9 s are left, yet a local point cannot be turned back into a world point without the
  // frame, so the record is freed and nothing is applied.
  set.Step(0.1f);
  EXPECT_EQ(effects.applied.size(), 1u);
  EXPECT_EQ(set.At(0).active, 0u);
}

TEST_F(TimedAttachmentsTest, AGoneInstanceFreesTheRecordAndAFullSetStoresNothing) {
  zyn::Instance& target = world.Add(1);
  zyn::TimedAttachment record;
  // Init and Add both take a null source; it is Step that finds the instance missing.
  record.Init(1, &target, nullptr, Vector3{}, Vector3{}, 1.0f);
  // Adding the same record again takes a new place each time, in rising order from 0; equal
  // records are not merged.
  for (uint32_t n = 0; n < zyn::TimedAttachments::kCount; ++n) EXPECT_EQ(set.Add(record), n);
  EXPECT_EQ(set.Add(record), zyn::TimedAttachments::kCount) << "all taken";
  set.Step(0.1f);  // no source: every record freed, nothing applied
  EXPECT_TRUE(effects.applied.empty());
  EXPECT_EQ(set.Add(record), 0u);
  set.Clear();
  EXPECT_EQ(set.At(0).active, 0u);
}

TEST_F(TimedAttachmentsTest, TheEffectOverrideMovesByAGrowingStepAndStopsAtItsValue) {
  zyn::Instance& hero = world.Add(3);
  zyn::Player player(&hero);
  effects.value = 0.0f;
  player.effectOverride = {zyn::kEffectOverrideStepped, 0.0f, 10.0f, 2.0f, 0.0f};  // 2 a second toward 10
  // The step widens by 2 on each one-second update: 0 + 2 = 2, then 2 + 4 = 6, then 6 + 6 = 12,
  // which is cut to 10.
  player.UpdateEffectOverride(1.0f);
  EXPECT_FLOAT_EQ(effects.value, 2.0f);
  player.UpdateEffectOverride(1.0f);
  EXPECT_FLOAT_EQ(effects.value, 6.0f) << "the step grew to 4";
  player.UpdateEffectOverride(1.0f);
  EXPECT_FLOAT_EQ(effects.value, 10.0f) << "12 passes the value: held at it";
  // Reaching the value clears the bits, and that is what makes the fourth update do nothing.
  EXPECT_EQ(player.effectOverride.activeBits, 0u);
  player.UpdateEffectOverride(1.0f);
  EXPECT_FLOAT_EQ(effects.value, 10.0f) << "ended";

  player.effectOverride = {zyn::kEffectOverrideStepped, 0.0f, 10.0f, 0.0f, 0.0f};
  // The effect value already equals the target of 10 here, so arriving at the value does not end
  // an override whose step is zero.
  player.UpdateEffectOverride(1.0f);
  EXPECT_EQ(player.effectOverride.activeBits, zyn::kEffectOverrideStepped) << "a zero step runs on";
}

}  // namespace timed_attachments_test
}  // namespace test
