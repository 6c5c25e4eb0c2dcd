// The player's alarm callback turns her first layer's alarms into her messages, filters
// instruction alarms by the surface at their bone, and is swallowed while she is paused.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/layered/AnimAlarms.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimDoneRecord.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/anim/layered/bones/BoneControllerBlend.h"
#include "engine/core/events/EventId.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerAlarms.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "game/player/services/InstancePlayerAnimation.h"
#include "game/player/services/PlayerAnimationService.h"
#include "game/player/PlayerFrame.h"
#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace player_alarms_test {

using zyn::AnimAlarm;
using zyn::MakeEventId;

constexpr uint16_t kIdle = 4102;
constexpr uint32_t kBones = 3;

// Keeps just the two arguments the tests compare: the bone, and whether the effect came from the
// object's effects or the animation's.
struct SpawnedEffect {
  uint32_t bone;
  bool objectEffects;
};

// Stands in for the effect service and records spawns and fades instead of playing them. The
// remaining calls do nothing or answer false.
class RecordingEffects final : public zyn::PlayerEffectService {
 public:
  void SpawnAlarmEffect(zyn::Instance&, uint32_t bone, const uint8_t*, uint32_t, bool objectEffects) override {
    spawned.push_back({bone, objectEffects});
  }
  bool GetEffectTable(zyn::Instance&, const uint8_t** out, uint32_t* bytes) override {
    // An empty table answers false and leaves both outputs untouched, so a test has to fill table
    // before foot effects can find entries.
    if (table.empty()) return false;
    *out = table.data();
    *bytes = static_cast<uint32_t>(table.size());
    return true;
  }
  bool ToAnimatedFrame(zyn::Instance&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  bool FromAnimatedFrame(zyn::Instance&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  void ApplyTimedEffect(uint32_t, zyn::Instance&, zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&) override {}
  void SetFadeWord(zyn::Instance&, float fade) override { fades.push_back(fade); }
  bool GetEffectValue(zyn::Instance&, float*) override { return false; }
  void SetEffectValue(zyn::Instance&, float) override {}
  void StartAttachmentEffect(zyn::Instance&, uint32_t) override {}
  void StopAttachmentEffects(zyn::Instance&) override {}
  std::vector<float> fades;
  std::vector<SpawnedEffect> spawned;
  std::vector<uint8_t> table;
};

// The smallest set the fixture can play: one animation, which is also the default, and one
// request, row 0, that plays it once. Other sources below start from this one and add to it.
packer::AnimSetSource Idle() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayOnce)};
  return source;
}

// An instruction alarm's value: action, surface byte and bone.
constexpr uint32_t InstructionValue(uint32_t action, uint32_t surface, uint32_t bone) {
  // InstructionValue(1, 4, 2) gives 1 | 0x400 | 0x20000 = 0x20401. Nothing is masked, so action
  // and surface have to stay below 256 or they spill into the next field.
  return action | (surface << 8) | (bone << 16);
}

// Builds one player on a three-bone skeleton with a layered animation, and lets tests raise alarms
// on her first layer directly, without playing a clip. Derived fixtures pass another set source to
// change what she can play.
class PlayerAlarmsTest : public testing::Test {
 protected:
  explicit PlayerAlarmsTest(const packer::AnimSetSource& source = Idle())
      : idle(RampClip(kIdle, kBones, 4, 1.0f)), set(source), chain(kBones) {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    // The order matters: the instance gets its message handlers, then its record, then its layered
    // animation, and the player is created last, when all of these are in place for her to use.
    hero = &world.Add(3, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(*hero);
    animation = zyn::CreateLayeredInstance(*hero, *set.Set(), chain.segments.data(), kBones, 3);
    player = zyn::PlayerCreation(hero);
  }
  // This body runs before the members are destroyed, so the player and her layers go while the
  // world, the record and the skeleton they refer to still exist.
  ~PlayerAlarmsTest() override {
    zyn::GetPlayerList().Clear();
    zyn::ClearLayeredInstances();
  }

  zyn::AnimLayer& Layer0() { return *animation->GetLayer(0); }
  // Goes through RaiseAlarm and hands back its answer, so tests can check both the queued messages
  // and the value returned. The channel comes last because most callers leave it at 0.
  uint32_t Raise(uint32_t type, uint32_t value = 0, uint32_t channel = 0) {
    return zyn::RaiseAlarm(Layer0(), AnimAlarm{channel, type, value, nullptr, 0});
  }
  // Reads the queue in order without taking anything out, so it can be called again after more
  // alarms.
  std::vector<uint32_t> QueuedIds() const {
    std::vector<uint32_t> ids;
    for (uint32_t n = 0; n < player->deferredMessages.Count(); ++n) ids.push_back(player->deferredMessages[n].id);
    return ids;
  }

  LoadedClip idle;
  PlacedSet set;
  ChainSkeleton chain;
  InstanceWorld world;
  test_player::PlayerRecordBytes record;
  RecordingEffects effects;
  // Declared after effects, so it is destroyed first and the service's scope ends before the
  // recorder it points to is gone.
  zyn::ScopedService<zyn::PlayerEffectService> useEffects{zyn::PlayerEffectServiceSlot(), effects};
  zyn::Instance* hero = nullptr;
  zyn::AnimComponent* animation = nullptr;
  zyn::Player* player = nullptr;
};

TEST_F(PlayerAlarmsTest, DoneRollOverAndPatternAlarmsQueueTheirMessagesWithAnAlarmMessage) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(animation, nullptr);
  // Empties the queue so that the comparison below sees only what the three alarms add.
  player->ResetDeferred();
  Raise(zyn::kAlarmAnimationDone);
  Raise(zyn::kAlarmRollOver);
  Raise(zyn::kAlarmPatternEnding);
  const std::vector<uint32_t> expected = {MakeEventId("evAnimationDone"), MakeEventId("evAnimationDoneEx"),
                                          MakeEventId("evAnimationRollOver"), MakeEventId("evAnimationRollOverEx"),
                                          MakeEventId("evAnimationPatternEnding")};
  ASSERT_EQ(QueuedIds(), expected);
  EXPECT_EQ(player->deferredMessages[0].data, 0u);
  // Three alarms make five messages: done and roll-over queue a plain one and an Ex one, the
  // pattern ending queues one. Entries 1, 3 and 4 carry the address of a record in their data
  // word, while the plain done message at entry 0 carries zero.
  for (uint32_t n : {1u, 3u, 4u}) {
    const auto* message = reinterpret_cast<const zyn::AnimDoneRecord*>(player->deferredMessages[n].data);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->instance, hero);
    EXPECT_EQ(message->controller, 0u);
    EXPECT_EQ(message->origin, zyn::AnimDoneRecord::kFromOldAlarm);
  }
}

TEST_F(PlayerAlarmsTest, AlarmsAfterThePlayerIsGoneReachTheDefaultHandler) {
  ASSERT_NE(animation, nullptr);
  zyn::GetPlayerList().Remove(hero);  // the layer outlives her
  player = nullptr;
  // With no player to handle it, the alarm answers its own value, 6, and channel 0 loses its
  // callback, so later alarms there do not look for her again.
  EXPECT_EQ(Raise(zyn::kAlarmAnimationDone, 6), 6u);
  EXPECT_EQ(Layer0().channels[0].alarmCallback, nullptr);
}

TEST_F(PlayerAlarmsTest, AlarmDoneClearsTheChannelsPendingRecord) {
  ASSERT_NE(animation, nullptr);
  // The channel keeps the address of this local. The alarm on channel 2 has to clear that pointer,
  // which is checked before the local goes out of scope.
  const uint32_t pending = 5;
  Layer0().channels[2].pendingAlarm = &pending;
  player->ResetDeferred();
  EXPECT_EQ(Raise(zyn::kAlarmDone, 77, 2), 77u) << "the alarm answers its value";
  EXPECT_EQ(Layer0().channels[2].pendingAlarm, nullptr);
  EXPECT_EQ(QueuedIds(), std::vector<uint32_t>{MakeEventId("evAnimationAlarmDone")});
}

TEST_F(PlayerAlarmsTest, InstructionAlarmsSpawnOnlyWhereTheSurfaceMatches) {
  ASSERT_NE(animation, nullptr);
  player->currentSurface = 4;
  Raise(zyn::kAlarmObjectInstruction, InstructionValue(1, 9, 2));  // another surface: nothing
  EXPECT_TRUE(effects.spawned.empty());
  Raise(zyn::kAlarmObjectInstruction, InstructionValue(1, 4, 2));  // its surface
  Raise(zyn::kAlarmInstruction, InstructionValue(1, 0, 1));        // any surface, the animation's effects
  ASSERT_EQ(effects.spawned.size(), 2u);
  EXPECT_EQ(effects.spawned[0].bone, 2u);
  EXPECT_TRUE(effects.spawned[0].objectEffects);
  EXPECT_EQ(effects.spawned[1].bone, 1u);
  EXPECT_FALSE(effects.spawned[1].objectEffects);
  // The current surface is still 4, and an alarm for surface 9 was refused above. With the
  // override at 9 the same alarm passes, and handling it also writes 9 into currentSurface.
  player->surfaceOverride = 9;
  Raise(zyn::kAlarmObjectInstruction, InstructionValue(1, 9, 2));
  EXPECT_EQ(effects.spawned.size(), 3u) << "the override names every bone's surface";
  EXPECT_EQ(player->currentSurface, 9u);
}

TEST_F(PlayerAlarmsTest, ClearingThePatternNeedsARecord) {
  ASSERT_NE(animation, nullptr);
  player->ResetDeferred();
  // Without a pattern record the alarm still answers its value, 3, and queues nothing.
  EXPECT_EQ(Raise(zyn::kAlarmClearPattern, 3), 3u);
  EXPECT_TRUE(QueuedIds().empty());
  zyn::PlayerPatternRecord pattern{{11, 12}};
  player->pattern = &pattern;
  Raise(zyn::kAlarmClearPattern);
  EXPECT_EQ(pattern.words[0], 0u);
  EXPECT_EQ(pattern.words[1], 0u);
  // The player outlives this test body, so her pointer to the local record is dropped before the
  // record goes.
  player->pattern = nullptr;
}

TEST_F(PlayerAlarmsTest, APauseSwallowsTheFirstChannelsAlarmsAndHoldsTheLayerUntilItEnds) {
  ASSERT_NE(animation, nullptr);
  // A non-null data word starts the pause and a null one ends it. The queue is emptied after the
  // pause message so that only the alarm's own effect is measured.
  zyn::Instance::SendMessage(hero, MakeEventId("evControlPause"), reinterpret_cast<const void*>(1));
  player->ResetDeferred();
  Raise(zyn::kAlarmAnimationDone);
  EXPECT_TRUE(QueuedIds().empty());
  // The swallowed alarm leaves the hold bit on the channel, and ending the pause has to take it
  // off again.
  EXPECT_NE(Layer0().channels[0].mode & zyn::kChannelHold, 0u);
  zyn::Instance::SendMessage(hero, MakeEventId("evControlPause"), nullptr);
  EXPECT_EQ(Layer0().channels[0].mode & zyn::kChannelHold, 0u);
  Raise(zyn::kAlarmAnimationDone);
  // Two entries are the plain done message and its Ex partner, so alarms work normally after the
  // pause.
  EXPECT_EQ(QueuedIds().size(), 2u);
}

TEST_F(PlayerAlarmsTest, SpeedAdjustmentSetsEveryChannelsRateInFourThousandNinetySixths) {
  ASSERT_NE(animation, nullptr);
  // The number travels in the pointer word itself and is not an address. 2048 / 4096 gives a rate
  // of 0.5, expected on each channel and not just the first.
  zyn::Instance::SendMessage(hero, MakeEventId("evActionSetSpeedAdjustment"), reinterpret_cast<const void*>(2048));
  for (const zyn::AnimChannel& channel : Layer0().channels) EXPECT_FLOAT_EQ(channel.rate, 0.5f);
}

TEST_F(PlayerAlarmsTest, ARelocationMovesHerStoredPointsAndHerLayersMotionTargets) {
  ASSERT_NE(animation, nullptr);
  Layer0().SetMotionTargetTranslation(zyn::Vector3{1, 1, 1, 0}, 5.0f);
  // Her starting position is read rather than assumed, because only the shift of 30 in z is being
  // tested. The other two values start known: 1 + 20 gives 21 for the layer's target, and 2 + 10
  // gives 12 for the stored point.
  const zyn::Vector3 before = player->motion.lastWrittenPosition;
  player->candidateTarget.point = {2, 0, 0, 0};
  const zyn::Vector3 delta{10, 20, 30, 0};
  zyn::Instance::SendMessage(hero, MakeEventId("evControlRelocateLocal"), &delta);
  EXPECT_EQ(Layer0().motionTarget.translation.y, 21.0f);
  EXPECT_EQ(player->candidateTarget.point.x, 12.0f);
  EXPECT_EQ(player->motion.lastWrittenPosition.z, before.z + 30.0f);
  // The count is tested first because Count() - 1 would wrap on an empty queue and index far
  // outside it.
  EXPECT_TRUE(player->deferredMessages.Count() == 0 ||
              player->deferredMessages[player->deferredMessages.Count() - 1].id != MakeEventId("evControlRelocateLocal"))
      << "handled at once, not queued";
}

TEST_F(PlayerAlarmsTest, FadesWithoutAnInventoryOnlyClearTheOverridesFadeBits) {
  // Bits 0 and 1 are the fade bits here: 0x7 without them leaves 0x4, so bit 2 has to survive.
  player->effectOverride.activeBits = 0x7;
  zyn::Instance::SendMessage(hero, MakeEventId("evActionInstantFade"), nullptr);
  EXPECT_EQ(player->effectOverride.activeBits, 0x4u);
  EXPECT_TRUE(effects.fades.empty()) << "no items to fade";
}

TEST_F(PlayerAlarmsTest, SpineControllersSwitchTogetherAndReleasedControllersStopBeingActive) {
  ASSERT_NE(animation, nullptr);
  // These record words name bones 1, 2 and 0. Together they cover the whole three-bone skeleton,
  // so the loops below can check each bone. The last argument, 9, picks the controller that
  // SetSpineControllers switches.
  record.Set<int32_t>(1008, 1);
  record.Set<int32_t>(944, 2);
  record.Set<int32_t>(940, 0);
  player->SetSpineControllers(true);
  for (uint32_t bone = 0; bone < kBones; ++bone) EXPECT_TRUE(zyn::IsBoneControllerActive(&Layer0(), bone, 9)) << bone;
  player->SetSpineControllers(false);
  for (uint32_t bone = 0; bone < kBones; ++bone) EXPECT_FALSE(zyn::IsBoneControllerActive(&Layer0(), bone, 9)) << bone;
  player->SetSpineControllers(true);
  EXPECT_TRUE(zyn::IsBoneControllerActive(&Layer0(), 1, 9)) << "an idle one comes back";

  // Puts a controller of kind 38 on bone 0, the bone that word 940 names, so the release has
  // something to act on.
  ASSERT_TRUE(zyn::AddBoneController(&Layer0(), 0, 38));
  player->ReleaseBoneControllers();
  EXPECT_FALSE(zyn::IsBoneControllerActive(&Layer0(), 0, 38)) << "releasing";
  record.Set<int32_t>(940, 99);  // a bone past her skeleton is left alone
  // Bone 99 is beyond the three that exist, so this call only has to return without touching the
  // layer.
  player->ReleaseBoneControllers();
  zyn::ClearBoneControllers(&Layer0());
}

TEST_F(PlayerAlarmsTest, TheHeadLockLetsGoOnlyOnceTheHeadDropsLow) {
  ASSERT_NE(animation, nullptr);
  record.Set<int32_t>(944, 2);
  // Remembers whether the test had to create the transform itself, because only then does it have
  // to remove it at the end.
  const bool own = zyn::TransformComponent::Of(hero) == nullptr;
  zyn::TransformComponent* transform = own ? zyn::TransformComponent::Create(*hero) : zyn::TransformComponent::Of(hero);
  ASSERT_NE(transform, nullptr);
  if (transform->current == nullptr) transform->AllocateMatrices(kBones, true);
  // Bone 0 stands at the origin and bone 2, named by word 944 as the head, at height 200. The
  // second half lowers the head to 150, so the limit for letting go lies between these two
  // heights.
  transform->current[0].BuildTranslation(zyn::Vector3{0, 0, 0, 0});
  transform->current[2].BuildTranslation(zyn::Vector3{0, 0, 200, 0});
  ASSERT_TRUE(zyn::AddBoneController(&Layer0(), 2, 38));
  // While the lock holds, the check clears this look flag, and once the lock is released the flag
  // stays set. It is set again before the second call so that both outcomes start alike.
  player->look.active = 1;
  player->CheckHeadLock();
  EXPECT_TRUE(zyn::IsBoneControllerActive(&Layer0(), 2, 38)) << "the head stands high: the lock holds";
  EXPECT_EQ(player->look.active, 0u);
  transform->current[2].BuildTranslation(zyn::Vector3{0, 0, 150, 0});
  player->look.active = 1;
  player->CheckHeadLock();
  EXPECT_FALSE(zyn::IsBoneControllerActive(&Layer0(), 2, 38)) << "released";
  EXPECT_EQ(player->look.active, 1u);
  zyn::ClearBoneControllers(&Layer0());
  if (own) zyn::TransformComponentTable().Remove(transform);  // the table outlives the fixture's world
}

TEST_F(PlayerAlarmsTest, TheLeanIsHeldInItsRangeAndSharedOverThreeBones) {
  ASSERT_NE(animation, nullptr);
  // The words at 992, 996 and 1008 name bones 0, 1 and 2, listed in the order of the shares 0.5,
  // 0.3 and 0.2, which add up to the whole lean.
  record.Set<int32_t>(992, 0);
  record.Set<int32_t>(996, 1);
  record.Set<int32_t>(1008, 2);
  record.Set<float>(zyn::PlayerRecordField::kLeanMinimum, -1.0f);
  record.Set<float>(zyn::PlayerRecordField::kLeanMaximum, 1.0f);
  // The limits apply to x alone: y is 2, past the maximum of 1, and still arrives in full. Bone 0
  // should get x = -0.5 and z = 1.0, bone 1 gets -0.3 and 0.6, bone 2 gets -0.2 and 0.4. The sign
  // of x is turned and the lean's y lands in the controller's z.
  player->ApplyLean(zyn::Vector3{4.0f, 2.0f, 0, 0});  // x held at 1
  const float shares[] = {0.5f, 0.3f, 0.2f};
  for (uint32_t bone = 0; bone < kBones; ++bone) {
    const zyn::BoneController* controller = zyn::FindBoneController(&Layer0(), bone, 14);
    ASSERT_NE(controller, nullptr) << bone;
    EXPECT_FLOAT_EQ(zyn::BoneControllerValueNow(*controller).x, -shares[bone]);
    EXPECT_FLOAT_EQ(zyn::BoneControllerValueNow(*controller).z, 2.0f * shares[bone]);
  }
  zyn::ClearBoneControllers(&Layer0());
}

// Outside a switch the effective bit alone decides and a request has no effect yet. During a
// switch the requested bit decides, so a layer still marked effective but not requested already
// counts as unmirrored.
TEST(PlayerLayerMirrorTest, TheMirrorStateFollowsBitFourUnlessItSwitchesTowardBitFive) {
  struct Case {
    uint16_t flags;
    bool mirrored;
  };
  const Case cases[] = {{0, false},
                        {zyn::kLayerMirrorEffective | zyn::kLayerMirrorRequested, true},
                        {zyn::kLayerMirrorEffective, true},
                        {zyn::kLayerMirrorRequested, false},
                        {zyn::kLayerMirrorRequested | zyn::kLayerSwitching, true},
                        {zyn::kLayerMirrorEffective | zyn::kLayerSwitching, false}};
  for (const Case& c : cases) {
    zyn::AnimLayer layer;
    layer.flags = c.flags;
    EXPECT_EQ(zyn::IsLayerMirrored(layer), c.mirrored) << c.flags;
  }
}

TEST_F(PlayerAlarmsTest, FootStepsPlayTheirKeysEffectsAsObjectInstructions) {
  ASSERT_NE(animation, nullptr);
  // Two entries of key 6 on side 0 (action 1: spawn) and one of key 7, then the end head.
  effects.table = {0x11, 0x00, 0, 0, 6, 0, 0, 0, 0x21, 0x00, 0, 0, 6, 0, 0, 0,
                   0x11, 0x00, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF};
  zyn::PlayFootEffects(*player, 255, 2, 0);
  EXPECT_TRUE(effects.spawned.empty()) << "key 255 plays nothing";
  // The two spawns come from the two entries of key 6, and the entry of key 7 is passed over. The
  // bone passed in, 2, is the one both effects have to use.
  zyn::PlayFootEffects(*player, 6, 2, 0);
  ASSERT_EQ(effects.spawned.size(), 2u);
  EXPECT_EQ(effects.spawned[0].bone, 2u) << "the foot value carries the bone in its bone byte";
  EXPECT_TRUE(effects.spawned[0].objectEffects);
}

// Her idle with one alarm of her own at frame 1: opcode 108 (her alarm float) with 5.
constexpr uint32_t kAlarmFrame = 1;
// The opcode sits in the low bits and its argument starts at bit 16: 108 | (5 << 16) is 0x5006C.
// The 5 is what alarmFloat has to hold afterwards.
constexpr uint32_t kFloatAlarm = 108u | (5u << 16);
constexpr uint16_t kOwnInstruction = 2;  // the filter bits that make the event her instruction

// Differs from Idle() in giving the animation 0 instead of -1, which matches the 0 that opens the
// owners entry, so the clip brings its own event.
packer::AnimSetSource AlarmedIdle() {
  packer::AnimSetSource source = Idle();
  source.animations = {{kIdle, 0}};
  source.owners = {{0, {{kOwnInstruction, kAlarmFrame, 0, {kFloatAlarm}}}}};
  return source;
}

// Plays the clip for real, so the alarm comes from the animation's own event and not from a call
// to Raise.
class PlayerEventAlarmsTest : public PlayerAlarmsTest {
 protected:
  PlayerEventAlarmsTest() : PlayerAlarmsTest(AlarmedIdle()) {}
  void PlayIdle() { zyn::PlayRequest(Layer0(), zyn::RequestAt(set.Set(), 0), set.Set(), false); }
};

TEST_F(PlayerEventAlarmsTest, HerAnimationsEventsReachHerAsHerOwnAlarmInstructions) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(Layer0().channels[0].callback, &zyn::RaiseEventAlarm) << "set after the recount to eight";
  PlayIdle();
  // The count is compared with this value because alarms may already have been handled during
  // setup. Three steps of one frame pass frame 1 once, so exactly one more is expected.
  const uint32_t before = player->alarmsHandled;
  for (int frame = 0; frame < 3; ++frame) animation->Update(1.0f);
  EXPECT_EQ(player->alarmFloat, 5.0f);
  EXPECT_EQ(player->alarmsHandled, before + 1) << "fired once on its frame";
}

// With the instance's animation installed, her frame takes her advance over from the world's
// passes: one frame (her frame, then the passes) advances her by one frame.
TEST_F(PlayerEventAlarmsTest, HerFrameAdvancesHerOnceAFrameAndTheWorldsPassesLeaveHerToIt) {
  // The fixture created the player before this service was installed, so nothing has claimed her
  // advance yet. That is why she starts outside the family and TakeOverAdvance is called by hand.
  zyn::ScopedService<zyn::PlayerAnimationService> real{zyn::PlayerAnimationServiceSlot(),
                                                       zyn::GetInstancePlayerAnimation()};
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(zyn::IsAnimatedByFamily(*hero)) << "the least animation left her to the passes";
  zyn::GetPlayerAnimation().TakeOverAdvance(*hero);
  ASSERT_TRUE(zyn::IsAnimatedByFamily(*hero));
  PlayIdle();
  const zyn::AnimChannel& channel = Layer0().channels[0];
  const float start = channel.time;
  // One frame adds 100 to the channel's time. If either pass below also advanced her, the time
  // would end beyond start + 100.
  zyn::RunPlayerFrame(*player, 1.0f);
  zyn::StepLayeredInstances(1.0f);
  zyn::AdvanceAnimatedInstances(1.0f);
  EXPECT_FLOAT_EQ(channel.time, start + 100.0f) << "one frame, advanced once";
  zyn::StepLayeredInstances(1.0f);
  EXPECT_FLOAT_EQ(channel.time, start + 100.0f) << "the pass alone does not advance her";
}

// Her idle (request 0) and the same clip asked to leave her translation to her forces
// (request 1, step vectors).
packer::AnimSetSource IdleAndForcedWalk() {
  packer::AnimSetSource source = Idle();
  packer::AnimRequestSource walk = packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayLoop);
  walk.form.rootMotionMode = zyn::kRootStepVectors;
  // Appended after the idle's request, so it becomes row 1, which is the number the test plays.
  source.requests.push_back(walk);
  return source;
}

class PlayerRootModeTest : public PlayerAlarmsTest {
 protected:
  PlayerRootModeTest() : PlayerAlarmsTest(IdleAndForcedWalk()) {}
  void Play(uint32_t row) { zyn::PlayRequest(Layer0(), zyn::RequestAt(set.Set(), row), set.Set(), false); }
};

// Her root-motion mode is the one the request her first layer plays asked for, so the request
// decides which of her sources its animation drives.
TEST_F(PlayerRootModeTest, HerRootMotionModeIsThePlayingRequests) {
  ASSERT_NE(animation, nullptr);
  zyn::PlayerAnimationService& service = zyn::GetInstancePlayerAnimation();
  // The forced walk is played first and the idle second, so a mode that was remembered from the
  // earlier request would show up as a wrong answer on row 0.
  Play(1);
  EXPECT_EQ(service.RootMotionMode(*hero), zyn::PlayerAnimationService::kBlocksSource4Rotation);
  Play(0);
  EXPECT_EQ(service.RootMotionMode(*hero), 0) << "the next request's own mode";
  zyn::Instance& other = world.Add(4);
  EXPECT_EQ(service.RootMotionMode(other), 0) << "no layered player, nothing driven";
}

}  // namespace player_alarms_test
}  // namespace test
