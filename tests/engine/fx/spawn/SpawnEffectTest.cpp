/*
 * Tests the single entry point that turns an effect reference into an action: stopping, killing,
 * making winds, flashes and FX instances, or shaking the pads. A reference is a kind with a few
 * small fields whose meaning depends on that kind, and wider values are copied over their bytes.
 * Stops and kills set a bit on the effect and queue it once; UpdateEffects or an explicit drain
 * then carries the request out. Many kinds return null even when they worked, so the tests look at
 * the live effects, the request count or a recording service instead.
 */
#include "engine/fx/spawn/SpawnEffect.h"

#include <gtest/gtest.h>

#include "engine/fx/WindSystem.h"
#include "engine/instance/units/WindSourceData.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/fx/spawn/EffectRequests.h"
#include "engine/fx/spawn/EffectRumble.h"
#include "engine/fx/spawn/EffectUpdate.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/fx/spawn/StopEffects.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kSpawnSetId = 7500;
constexpr uint32_t kSpawnEffectId = 7501;

EffectReference Reference(uint16_t kind, int16_t first = 0, int16_t second = 0) {
  EffectReference r;
  r.kind = kind;
  r.first = first;
  r.second = second;
  return r;
}

EffectReference WindFor(float seconds) {
  EffectReference r = Reference(EffectReference::kTimedWind, 0);
  // The duration is a float, laid byte by byte over the reference's fourth field.
  std::memcpy(r.fourth, &seconds, sizeof seconds);
  return r;
}

class SpawnEffectTest : public SpawnTest {
 protected:
  // The set holds just one wind with one node and one flash, so index 0 is valid for both kinds
  // and index 1 for neither.
  SpawnEffectTest() {
    packer::EffectSetSource set;
    set.dtpId = kSpawnSetId;
    packer::WindSourceContents wind;
    wind.nodes.resize(1);
    set.winds = {wind};
    set.flashes.resize(1);
    // Held for ever, the flash does not run out by itself in a test.
    set.flashes[0].holdTime = FlashEntry::kHoldForEver;
    object_.defaultEffectSet = Place(kSpawnSetId, packer::WriteEffectSet(set));
    PlaceEffect(kSpawnEffectId, {{.frame = 1000}});
  }
  ~SpawnEffectTest() override {
    // A null instance and the id -1 match every effect. The call only queues the kills, so the
    // drain must follow before the fixture goes.
    KillEffects(nullptr, -1);
    DrainEffectRequests(true);  // winds leave the wind system
  }
  EffectInstance* Spawn(Instance& at, const EffectReference& r, const EffectSpawnParams* params = nullptr) {
    // No set is passed, so entries come from the object's default set.
    return SpawnEffect(&at, &object_, nullptr, r, false, params, 0, 0);
  }
  static uint32_t Live() {
    uint32_t n = 0;
    ForEachEffect([&](EffectInstance&) { ++n; });
    return n;
  }
  /// A plain effect of the id on the instance, linked.
  static EffectInstance& Plain(Instance& owner, uint16_t id) {
    auto* e = NewEffect<FXInstance>();
    // The value 20 has no request bits set, so tests can compare with it to show that an effect
    // was not touched.
    e->state = 20;
    // The id is stored whole, with its category in the top four bits and the number in the lower
    // twelve.
    e->id = id;
    AttachEffectInstance(*e, &owner);
    LinkEffectInstance(*e);
    return *e;
  }

  ObjectData object_;
};

TEST_F(SpawnEffectTest, KindsWithoutAnActionReturnNullAndChangeNothing) {
  Instance& torch = Born(1, &object_);
  for (uint16_t kind : {14, 16, 17, 19, 22, 25, 30, 34, 36, 46, 0, 9, 48, 0xFFFF}) {
    SCOPED_TRACE(kind);
    // Null proves little by itself, because a stop or an FX instance returns it too; the two
    // counts below show that nothing happened.
    EXPECT_EQ(Spawn(torch, Reference(kind, 0)), nullptr);
  }
  EXPECT_EQ(Live(), 0u);
  EXPECT_EQ(GetRequestCount(), 0u);
}

TEST_F(SpawnEffectTest, StopByCategoryStopsEveryEffectSharingABit) {
  Instance& torch = Born(1, &object_);
  EffectInstance& a = Plain(torch, 0x2001);
  EffectInstance& b = Plain(torch, 0x6005);
  EffectInstance& c = Plain(torch, 0x0005);  // same id, no category
  EffectInstance& d = Plain(torch, 0x8005);
  // The stop carries category 0x2000, so the number 5 in it is ignored. Effect a matches although
  // its number is 1, and b matches because 0x6000 contains the bit, while c and d do not share it.
  EXPECT_EQ(Spawn(torch, Reference(EffectReference::kStop, 0x2005)), nullptr);
  EXPECT_NE(a.state & EffectInstance::kStopRequested, 0);
  EXPECT_NE(b.state & EffectInstance::kStopRequested, 0);
  EXPECT_EQ(c.state & EffectInstance::kStopRequested, 0);
  EXPECT_EQ(d.state & EffectInstance::kStopRequested, 0);
  // Without category bits the lower twelve bits are compared, so 5 also matches 0x8005.
  StopEffects(&torch, 5);
  EXPECT_NE(c.state & EffectInstance::kStopRequested, 0);
  EXPECT_NE(d.state & EffectInstance::kStopRequested, 0);  // the 12-bit id
  // Effect b fits both stops but is queued once, which gives four requests for four effects.
  EXPECT_EQ(GetRequestCount(), 4u);
}

TEST_F(SpawnEffectTest, StopThenKillQueuesOnceAndKillMatchesStaleAnchors) {
  Instance& torch = Born(1, &object_);
  EffectInstance& e = Plain(torch, 3);
  StopEffects(&torch, 3);
  StopEffects(&torch, 3);
  KillEffects(&torch, 3);
  // Two stops and a kill leave a single request; the kill just adds its bit to the effect already
  // queued.
  EXPECT_EQ(GetRequestCount(), 1u);
  EXPECT_NE(e.state & EffectInstance::kKillRequested, 0);
  EffectInstance& stale = Plain(torch, 4);
  // A serial that no longer agrees with the instance marks the anchor as stale. A stop passes such
  // an effect by, but a kill still takes it.
  stale.ownerSerial = torch.birthSerial + 1;
  StopEffects(&torch, 4);
  EXPECT_EQ(stale.state, 20);
  KillEffects(&torch, 4);
  EXPECT_NE(stale.state & EffectInstance::kKillRequested, 0);
}

TEST_F(SpawnEffectTest, StopsAndKillsGoToTheTargetTheReferenceNames) {
  Instance& torch = Born(1, &object_);
  EffectInstance& own = Plain(torch, 3);
  // No first child: the kill and the stop of a child find nothing.
  EXPECT_EQ(Spawn(torch, Reference(EffectReference::kKill, 3, 1)), nullptr);
  EXPECT_EQ(Spawn(torch, Reference(EffectReference::kStopAlso, 3, 3)), nullptr);
  // The effect on the instance itself stays as it was, so a missing child does not fall back to
  // its parent.
  EXPECT_EQ(own.state, 20);
  EffectSpawnParams params;
  params.mask = EffectSpawnParams::kStopIdOverride;
  // The override replaces the 9 in the reference, and so effect 3 is the one stopped.
  params.stopIdOverride = 3;
  Spawn(torch, Reference(EffectReference::kStop, 9, 0), &params);
  EXPECT_NE(own.state & EffectInstance::kStopRequested, 0);
}

TEST_F(SpawnEffectTest, ATimedWindLivesItsDurationInEffectUpdates) {
  Instance& mill = Born(1, &object_);
  EffectInstance* gust = Spawn(mill, WindFor(2.0f));
  ASSERT_NE(gust, nullptr);
  EXPECT_EQ(gust->Kind(), EffectInstance::kTimedWindEffect);
  // Two seconds become 60 updates, at 30 per second.
  EXPECT_EQ(gust->countdown, 60);
  // After 59 updates one is left. The 60th brings the count to its end and queues the request, and
  // the update after that removes the wind.
  for (int frame = 0; frame < 59; ++frame) UpdateEffects(1.0f);
  EXPECT_EQ(GetRequestCount(), 0u);
  UpdateEffects(1.0f);
  EXPECT_EQ(GetRequestCount(), 1u);
  UpdateEffects(1.0f);
  EXPECT_EQ(Live(), 0u);

  // A negative duration means no time limit, so the wind outlasts 200 updates and ends only when
  // stopped.
  EffectInstance* calm = Spawn(mill, WindFor(-1.0f));
  ASSERT_NE(calm, nullptr);
  for (int frame = 0; frame < 200; ++frame) UpdateEffects(1.0f);
  EXPECT_EQ(Live(), 1u);
  // The wind was spawned with the id 0, and that is what this stop matches.
  StopEffects(&mill, 0);
  UpdateEffects(1.0f);
  EXPECT_EQ(Live(), 0u);
}

TEST_F(SpawnEffectTest, ATimedWindNeedsASourceWithNodesInsideItsSet) {
  Instance& mill = Born(1, &object_);
  EffectReference beyond = WindFor(1.0f);
  beyond.first = 1;
  EXPECT_EQ(Spawn(mill, beyond), nullptr);
  beyond.first = -1;
  EXPECT_EQ(Spawn(mill, beyond), nullptr);
  // The set's one source has one node, the last bytes of the set: more would be read past it.
  auto* source = static_cast<WindSourceData*>(const_cast<void*>(object_.defaultEffectSet->windSources.Get()));
  // The node count is changed in the placed resource itself. A count of 0 has no wind to give,
  // while 2 and 5000 reach past the end of the set.
  for (uint32_t nodes : {0u, 2u, 5000u}) {
    SCOPED_TRACE(nodes);
    source->nodeCount = nodes;
    EXPECT_EQ(Spawn(mill, WindFor(1.0f)), nullptr);
  }
  EXPECT_EQ(Live(), 0u);
  // With the count restored the same spawn works, so the refusals above came from the count alone.
  source->nodeCount = 1;
  EXPECT_NE(Spawn(mill, WindFor(1.0f)), nullptr);
}

TEST_F(SpawnEffectTest, FXInstancesAndFlashesAreMadeThroughTheirKinds) {
  Instance& arrow = Born(1, &object_);
  EffectReference fx = Reference(EffectReference::kFXInstance);
  const auto id = static_cast<int32_t>(kSpawnEffectId);
  // The 32-bit effect id is copied over the bytes that begin at the second field, as it is too
  // wide for one field.
  std::memcpy(&fx.second, &id, sizeof id);
  EXPECT_EQ(Spawn(arrow, fx), nullptr);  // made, but nothing is returned
  ASSERT_EQ(Live(), 1u);
  EXPECT_EQ(GetEffectList()->Kind(), EffectInstance::kFXInstanceEffect);
  // The last two arguments are the caller's own values, which the new effect keeps unchanged.
  EffectInstance* flash = SpawnEffect(&arrow, &object_, nullptr, Reference(EffectReference::kFlash, 0), false,
                                      nullptr, 1, 42);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->Kind(), EffectInstance::kFlashEffect);
  EXPECT_EQ(flash->callerByte, 1);
  EXPECT_EQ(flash->callerValue, 42u);
  EXPECT_EQ(Spawn(arrow, Reference(EffectReference::kFlash, 1000)), nullptr);  // outside the set
}

TEST_F(SpawnEffectTest, SpawnsWithAValueJoinTheirCategory) {
  Instance& arrow = Born(1, &object_);
  EffectInstance* flash = SpawnEffectWithValue(&arrow, nullptr, Reference(EffectReference::kFlash, 0), 7, false, 255,
                                               0, 0);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->id & kSpawnedWithValueCategory, kSpawnedWithValueCategory);
  // The category alone is enough to stop every effect of this instance spawned with a value,
  // whatever its number.
  StopEffects(&arrow, kSpawnedWithValueCategory);
  EXPECT_NE(flash->state & EffectInstance::kStopRequested, 0);
}

TEST_F(SpawnEffectTest, TheEffectUpdateReleasesEffectsWhoseAnchorWent) {
  Instance& torch = Born(1, &object_);
  EffectInstance& e = Plain(torch, 3);
  UpdateEffects(1.0f);
  EXPECT_EQ(Live(), 1u);
  // Changing the serial has the same result as the instance being gone. One update is enough to
  // notice it and release the effect.
  e.ownerSerial = torch.birthSerial + 1;
  UpdateEffects(1.0f);
  EXPECT_EQ(Live(), 0u);
}

// Replaces the pads and notes what was asked of them. The -1 in started means that no pattern was
// ever started, as 0 could be a real one.
class RecordingPads final : public EffectRumble {
 public:
  uint32_t PlayerCount() override { return 1; }
  Vector3 PlayerPosition(uint32_t) override { return at; }
  int32_t PlayerOf(const Instance&) override { return own; }
  void Start(uint32_t, int32_t pattern, float, float second) override {
    started = pattern;
    strength = second;
  }
  void Pulse(uint32_t, int32_t, int32_t) override { ++pulses; }
  void Shake(uint32_t, int32_t first, int32_t) override { shaken = first; }
  void Stop(uint32_t) override { ++stops; }

  Vector3 at = {};
  // A value of -1 says that the instance is no player.
  int32_t own = -1;
  int32_t started = -1;
  float strength = 0.0f;
  int32_t pulses = 0;
  int32_t shaken = 0;
  int32_t stops = 0;
};

TEST_F(SpawnEffectTest, RumbleByDistanceFadesOutAtAThousandUnits) {
  RecordingPads pads;
  ScopedService<EffectRumble> use(EffectRumbleSlot(), pads);
  Instance& blast = Born(1, &object_);
  // The first field picks the action: 0 starts a pattern, 2 shakes and 3 stops. The second picks
  // who feels it: 1 the players by distance, 0 the player the instance itself is.
  EffectReference r = Reference(EffectReference::kRumble, 0, 1);
  const int32_t pattern = 4;
  const float first = 1.0f;
  const float second = 2.0f;
  std::memcpy(r.fourth, &pattern, 4);
  std::memcpy(r.fifth, &first, 4);
  std::memcpy(r.sixth, &second, 4);
  pads.at = {1000.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(Spawn(blast, r), nullptr);
  // At exactly 1000 units the strength has reached nothing, so the pad is not called at all.
  EXPECT_EQ(pads.started, -1);
  pads.at = {500.0f, 0.0f, 0.0f, 0.0f};
  Spawn(blast, r);
  EXPECT_EQ(pads.started, 4);
  // Half the distance leaves more than half the strength, so the fade is not linear: 0.75 of 2.0
  // is 1.5.
  EXPECT_FLOAT_EQ(pads.strength, 1.5f);  // 75 % of the second parameter
  const int32_t shake = 10;
  // The shake reads its amount from the field that held the pattern.
  std::memcpy(r.fourth, &shake, 4);
  r.first = 2;
  Spawn(blast, r);
  // The same 75 % applies to the shake: 10 becomes 7.5, which is cut to 7.
  EXPECT_EQ(pads.shaken, 7);
  r.second = 0;  // the own player: this instance is none
  r.first = 3;
  Spawn(blast, r);
  EXPECT_EQ(pads.stops, 0);
  // Now the instance counts as player 0, and the same reference gets through.
  pads.own = 0;
  Spawn(blast, r);
  EXPECT_EQ(pads.stops, 1);
}

}  // namespace
}  // namespace zyn::test
