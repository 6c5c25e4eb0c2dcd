// The player's own alarm opcodes: her flags and stance, gravity switches, fade, blend side,
// the melee strike's reach, and the opcodes that go to the generic handler.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/anim/layered/AnimAlarms.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimDoneRecord.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerAlarms.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/objects/MeleeSeizeAlarm.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/physics/effects/BattleStimulus.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test_player {
namespace player_anim_alarms_test {

using test::ChainSkeleton;
using test::InstanceWorld;
using test::LoadedClip;
using test::PlacedSet;
using test::RampClip;

constexpr uint16_t kIdle = 4102;
constexpr uint32_t kBones = 3;
constexpr uint32_t kPlayerAction = 2;  // the value's action: the player's own opcode

packer::AnimSetSource Idle() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayOnce)};
  return source;
}

// Stands in for the effect service: it records the fades and answers each value request with 0.75,
// the number that opcode 105 must save. The other calls do nothing or report failure.
class FadeRecorder final : public zyn::PlayerEffectService {
 public:
  void SpawnAlarmEffect(zyn::Instance&, uint32_t, const uint8_t*, uint32_t, bool) override {}
  bool GetEffectTable(zyn::Instance&, const uint8_t**, uint32_t*) override { return false; }
  bool ToAnimatedFrame(zyn::Instance&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  bool FromAnimatedFrame(zyn::Instance&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  void ApplyTimedEffect(uint32_t, zyn::Instance&, zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&) override {}
  void SetFadeWord(zyn::Instance&, float fade) override { fades.push_back(fade); }
  bool GetEffectValue(zyn::Instance&, float* value) override {
    *value = 0.75f;
    return true;
  }
  void SetEffectValue(zyn::Instance&, float) override {}
  void StartAttachmentEffect(zyn::Instance&, uint32_t) override {}
  void StopAttachmentEffects(zyn::Instance&) override {}
  std::vector<float> fades;
};

std::vector<uint32_t> g_received;  // messages the strike target received
// A plain function pointer can carry no state, so the received ids go to a global, which the
// fixture clears once its set-up is done.
void Record(zyn::Instance*, uint32_t id, const void*) { g_received.push_back(id); }

class PlayerAnimAlarmsTest : public testing::Test {
 protected:
  PlayerAnimAlarmsTest() : idle(RampClip(kIdle, kBones, 4, 1.0f)), set(Idle()), chain(kBones) {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero = &world.Add(3, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(*hero);
    animation = zyn::CreateLayeredInstance(*hero, *set.Set(), chain.segments.data(), kBones, 3);
    player = zyn::PlayerCreation(hero);
    g_received.clear();
  }
  ~PlayerAnimAlarmsTest() override {
    zyn::GetPlayerList().Clear();
    zyn::ClearLayeredInstances();
  }
  // Lays out the instruction as a 16-bit opcode in bytes 0 and 1, then a signed 16-bit argument in
  // bytes 2 and 3, both in the machine's own byte order. The action that comes back is
  // kPlayerAction for her own opcodes and for the generic ones alike.
  uint32_t Alarm(uint16_t opcode, int16_t argument) {
    uint8_t bytes[4];
    std::memcpy(bytes, &opcode, 2);
    std::memcpy(bytes + 2, &argument, 2);
    return zyn::RaiseAlarm(*animation->GetLayer(0), {0, zyn::kAlarmInstruction, kPlayerAction, bytes, 4});
  }

  LoadedClip idle;
  PlacedSet set;
  ChainSkeleton chain;
  InstanceWorld world;
  PlayerRecordBytes record;
  FadeRecorder fades;
  // Declared after fades, so the slot is filled before the constructor body creates the player,
  // and is released before the recorder is destroyed.
  zyn::ScopedService<zyn::PlayerEffectService> useFades{zyn::PlayerEffectServiceSlot(), fades};
  zyn::Instance* hero = nullptr;
  zyn::AnimComponent* animation = nullptr;
  zyn::Player* player = nullptr;
};

// Each row starts from the flags left by the one before. Opcode 112 sets and 89 clears; an
// argument from 0 to 31 picks one bit, while 32, 40 and -1 fall outside and mean all of them. So 5
// gives 0x20, adding 0 gives 0x21, clearing 5 leaves 0x1, 32 sets every bit, clearing 3 leaves
// 0xFFFFFFF7, and 40 clears the rest.
TEST_F(PlayerAnimAlarmsTest, FlagOpcodesSetAndClearOneBitOrAll) {
  ASSERT_NE(player, nullptr);
  const struct {
    uint16_t opcode;
    int16_t argument;
    uint32_t flags;
  } steps[] = {{112, 5, 0x20}, {112, 0, 0x21}, {89, 5, 0x1}, {112, 32, 0xFFFFFFFF}, {89, 3, 0xFFFFFFF7},
               {89, 40, 0}, {112, -1, 0xFFFFFFFF}};
  for (const auto& step : steps) {
    EXPECT_EQ(Alarm(step.opcode, step.argument), kPlayerAction);
    EXPECT_EQ(player->alarmFlags, step.flags) << step.opcode << " " << step.argument;
  }
  Alarm(90, 0);
  EXPECT_EQ(player->alarmHold, 1u);
  Alarm(91, 0);
  EXPECT_EQ(player->alarmHold, 0u);
  const struct {
    uint16_t opcode;
    uint32_t stance;
  } stances[] = {{82, 1}, {83, 4}, {84, 3}};
  for (const auto& s : stances) {
    Alarm(s.opcode, 0);
    EXPECT_EQ(player->alarmStance, s.stance);
  }
  // The argument stays signed on its way to the float: read as unsigned, -7 would arrive as 65529.
  Alarm(108, -7);
  EXPECT_EQ(player->alarmFloat, -7.0f);
}

// Argument 0 drops three things together: the ground collision flag, the force table's enable and
// the gravity force. Argument 1 brings all three back, with gravity set to the default value.
// Changing only one of them would leave her half switched.
TEST_F(PlayerAnimAlarmsTest, GravityAlarmsSwitchGroundCollisionAndGravity) {
  ASSERT_NE(player, nullptr);
  const uint32_t flags = player->physicsFlags;
  Alarm(107, 3);  // not an argument of the opcode: nothing changes
  EXPECT_EQ(player->physicsFlags, flags);
  EXPECT_EQ(player->forceTable.IsEnabled(), 1u);
  Alarm(107, 0);
  EXPECT_EQ(player->physicsFlags & zyn::Player::kPhysicsGroundCollision, 0u);
  EXPECT_EQ(player->forceTable.IsEnabled(), 0u);
  EXPECT_EQ(player->forceTable.GetForce(zyn::PlayerForceTable::kGravitySlot, zyn::PlayerForceTable::kFrameWorld).z, 0.0f);
  Alarm(107, 1);
  EXPECT_NE(player->physicsFlags & zyn::Player::kPhysicsGroundCollision, 0u);
  EXPECT_EQ(player->forceTable.IsEnabled(), 1u);
  EXPECT_FLOAT_EQ(player->forceTable.GetForce(zyn::PlayerForceTable::kGravitySlot, zyn::PlayerForceTable::kFrameWorld).z,
                  zyn::kDefaultGravity);
}

TEST_F(PlayerAnimAlarmsTest, FadeEffectAndBlendSideOpcodes) {
  ASSERT_NE(player, nullptr);
  Alarm(1, 0);
  Alarm(2, 0);
  Alarm(2, 50);
  Alarm(2, -3);
  Alarm(3, 0);
  // Opcode 2 reads its argument in hundredths, so 50 is 0.5, and takes zero or a negative one as a
  // full 1. Opcodes 1 and 3 give 0 and 1.
  EXPECT_EQ(fades.fades, (std::vector<float>{0.0f, 1.0f, 0.5f, 1.0f, 1.0f}));
  // The value in force is saved beside the override, so 0.75 from the recorder is kept while 12
  // becomes the new value.
  Alarm(105, 12);
  EXPECT_EQ(player->effectOverride.savedValue, 0.75f);
  EXPECT_EQ(player->effectOverride.value, 12.0f);
  EXPECT_NE(player->effectOverride.activeBits & zyn::kEffectOverrideStepped, 0u);
  Alarm(106, -4);
  EXPECT_EQ(player->effectOverride.timer, -4.0f);
  EXPECT_EQ(player->effectOverride.elapsed, 0.0f);
  Alarm(48, 0);  // an unmirrored layer
  EXPECT_EQ(player->blendSide, 2u);
  EXPECT_EQ(player->rootBlend.sideMode, 2u);
  Alarm(46, 0);
  EXPECT_EQ(player->blendSide, 1u);
  Alarm(47, 0);
  EXPECT_EQ(player->rootBlend.sideMode, 0u);
}

// The rows treat -y as ahead of her. The reach ends just short of 150, and a target at a right
// angle to her does not count as in front, even at 100.
TEST_F(PlayerAnimAlarmsTest, TheMeleeStrikeReachesOnlyATargetNearAndInFront) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->combat, nullptr);
  zyn::Instance& foe = world.Add(40, &Record);
  player->combat->combatTarget = foe.handle;
  const struct {
    const char* what;
    zyn::Vector3 at;
    bool hit;
  } cases[] = {{"in front", {0.0f, -100.0f, 0.0f, 0.0f}, true},
               {"exactly 150 away", {0.0f, -150.0f, 0.0f, 0.0f}, false},
               {"behind", {0.0f, 100.0f, 0.0f, 0.0f}, false},
               {"beside", {100.0f, 0.0f, 0.0f, 0.0f}, false}};
  for (const auto& c : cases) {
    g_received.clear();
    foe.position = c.at;
    Alarm(151, 0);
    // A hit is exactly one damage message: a second one, or one of another kind, fails the row.
    EXPECT_EQ(g_received == std::vector<uint32_t>{zyn::MakeEventId("evTakeDamage")}, c.hit) << c.what;
  }
}

TEST_F(PlayerAnimAlarmsTest, OtherOpcodesGoToTheGenericHandler) {
  ASSERT_NE(player, nullptr);
  // alarmsHandled counts only the opcodes she deals with herself, so an unchanged count is how a
  // hand-over to the generic handler shows. The returned action is the same either way and can't
  // tell the two apart.
  for (const uint16_t opcode : {4, 31, 88, 121, 127, 153, 0, 156, 900}) {
    const uint32_t handled = player->alarmsHandled;
    EXPECT_EQ(Alarm(opcode, 1), kPlayerAction) << opcode;
    EXPECT_EQ(player->alarmsHandled, handled) << opcode;
  }
  const uint32_t handled = player->alarmsHandled;
  Alarm(22, 0);  // does nothing, but is hers
  EXPECT_EQ(player->alarmsHandled, handled + 1);
  // A short instruction is not read.
  const uint8_t bytes[2] = {112, 0};
  // Opcode 112 with argument 0 would set bit 0, so flags of 0 show that an instruction of two
  // bytes is not acted on.
  zyn::RaiseAlarm(*animation->GetLayer(0), {0, zyn::kAlarmInstruction, kPlayerAction, bytes, 2});
  EXPECT_EQ(player->alarmFlags, 0u);
}

TEST_F(PlayerAnimAlarmsTest, TransitionOutReachesHerOnceAsTheControllersAnimationDone) {
  ASSERT_NE(player, nullptr);
  // Starts from an empty queue, so that the count of 1 belongs to this alarm alone.
  player->deferredMessages.Clear();
  Alarm(120, 7);
  ASSERT_EQ(player->deferredMessages.Count(), 1u) << "one end of the animation, not two";
  EXPECT_EQ(player->deferredMessages[0].id, zyn::MakeEventId("evAnimationTransitionOut"));
  // The record is read through the queued message's data, so the checks on it come before the
  // queue is cleared.
  const auto* done = reinterpret_cast<const zyn::AnimDoneRecord*>(player->deferredMessages[0].data);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->instance, hero);
  EXPECT_EQ(done->controller, 0);
  EXPECT_EQ(done->origin, zyn::AnimDoneRecord::kFromOldAlarm);
  player->deferredMessages.Clear();
}

class StimulusRecorder final : public zyn::BattleStimulusSink {
 public:
  // Keeps a copy, because the reference need not stay valid once the call has returned.
  void Broadcast(const zyn::BattleStimulus& stimulus) override { heard.push_back(stimulus); }
  std::vector<zyn::BattleStimulus> heard;
};

TEST_F(PlayerAnimAlarmsTest, StimulusOpcodesBroadcastHerValuesFromWhereSheStands) {
  ASSERT_NE(player, nullptr);
  StimulusRecorder conductor;
  zyn::ScopedService<zyn::BattleStimulusSink> use(zyn::BattleStimulusSinkSlot(), conductor);
  hero->position = {10.0f, 20.0f, 30.0f, 0.0f};
  // Opcode 32 sends the kind 14 value, and 33 and 34 the two kind 3 values, of which one is zero.
  // With 35 silent as well, four alarms give two stimuli.
  player->alarmStimuli.kind14 = 250.0f;
  player->alarmStimuli.kind3[0] = 100.0f;
  player->alarmStimuli.kind3[1] = 0.0f;  // no value: nothing is broadcast
  Alarm(32, 0);
  Alarm(33, 0);
  Alarm(34, 0);
  Alarm(35, 0);  // no inventory, no weapon: nothing
  ASSERT_EQ(conductor.heard.size(), 2u);
  EXPECT_EQ(conductor.heard[0].kind, 14);
  EXPECT_EQ(conductor.heard[0].value, 250.0f);
  EXPECT_EQ(conductor.heard[0].source, hero);
  EXPECT_EQ(conductor.heard[0].position.z, 30.0f);
  EXPECT_NE(conductor.heard[0].flags & zyn::BattleStimulus::kPositionSet, 0u);
  EXPECT_EQ(conductor.heard[1].kind, 3);
  EXPECT_EQ(conductor.heard[1].value, 100.0f);
}

// The mode is a pair of bits: 1 for rotation, 2 for translation, 3 for both, which is why each
// half is checked only when its bit is set. The argument adds 100 to the time per unit, so 2 gives
// now + 200, and the negative one counts as 0.
TEST_F(PlayerAnimAlarmsTest, MotionTargetOpcodesAimTheLayerAtHerAnimationTarget) {
  ASSERT_NE(player, nullptr);
  player->animTargetPosition = {1.0f, 2.0f, 3.0f, 0.0f};
  player->animTargetRotation = {0.0f, 0.0f, 1.0f, 0.0f};
  zyn::AnimLayer& layer = *animation->GetLayer(0);
  const float now = static_cast<float>(layer.channels[0].CurrentFrame());
  const struct {
    uint16_t opcode;
    int16_t argument;
    uint32_t mode;
    float time;
  } cases[] = {{100, 0, 3, now}, {100, 2, 3, now + 200.0f}, {101, 1, 1, now + 100.0f}, {102, -5, 2, now}};
  for (const auto& c : cases) {
    // Wiped each time, so that a mode or time from the previous row can't pass for a new one.
    layer.motionTarget = {};
    Alarm(c.opcode, c.argument);
    EXPECT_EQ(layer.motionTarget.mode, c.mode) << c.opcode << " " << c.argument;
    EXPECT_EQ(layer.motionTarget.time, c.time) << c.opcode << " " << c.argument;
    if (c.mode != 1) {
      EXPECT_EQ(layer.motionTarget.translation.z, 3.0f) << c.opcode;
    }
    if (c.mode != 2) {
      EXPECT_EQ(layer.motionTarget.rotation.z, 1.0f) << c.opcode;
    }
  }
}

TEST_F(PlayerAnimAlarmsTest, CarryOpcodesDropAndThrowHerCarriedPortable) {
  ASSERT_NE(player, nullptr);
  zyn::Instance& crate = world.Add(41, &Record);
  Alarm(77, 0);  // no inventory: nothing
  EXPECT_TRUE(g_received.empty());
  zyn::InventoryComponent inventory;
  player->inventory = &inventory;
  Alarm(81, 0);  // nothing carried: nothing
  EXPECT_TRUE(g_received.empty());
  inventory.slotReferences[0] = crate.handle;
  Alarm(77, 0);
  // Record only logs the drop, so slot 0 still names the crate and the throw finds it.
  Alarm(81, 0);
  Alarm(133, 1);  // no current slot: no single use
  EXPECT_EQ(g_received, (std::vector<uint32_t>{zyn::MakeEventId("evObjectDrop"), zyn::MakeEventId("evObjectThrow")}));
  EXPECT_EQ(player->deferredMessages.Count(), 0u);
  // The inventory is a local and is gone before the fixture tears down, so she must not keep its
  // address.
  player->inventory = nullptr;
}

class SeizeRecorder final : public zyn::MeleeSeizeAlarm {
 public:
  void Run(zyn::Instance& player, int32_t kind, int32_t subKind, int32_t value) override {
    calls.push_back({&player, kind, subKind, value});
  }
  struct Call {
    zyn::Instance* player;
    int32_t kind, subKind, value;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
};

TEST_F(PlayerAnimAlarmsTest, SeizeOpcodesCallTheSeizeEntryWithOneMoreOnAMirroredLayer) {
  ASSERT_NE(player, nullptr);
  SeizeRecorder seize;
  zyn::ScopedService<zyn::MeleeSeizeAlarm> use(zyn::MeleeSeizeAlarmSlot(), seize);
  // Opcodes 12 and 13 both run kind 2, with subkind 0 and 1. The argument is passed on as it is
  // from an unmirrored layer and one higher from a mirrored one: 4 stays 4, then becomes 5.
  Alarm(12, 4);
  animation->GetLayer(0)->flags = 0x30;  // mirrored
  Alarm(13, 4);
  animation->GetLayer(0)->flags = 0;
  EXPECT_EQ(seize.calls, (std::vector<SeizeRecorder::Call>{{hero, 2, 0, 4}, {hero, 2, 1, 5}}));
}

}  // namespace player_anim_alarms_test
}  // namespace test_player
