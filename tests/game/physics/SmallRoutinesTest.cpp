// Small game-record routines: the stimulus initialiser (and the explosion's stimulus), the
// damage record's instance references.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/components/health/DamageInfo.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

TEST(BattleStimulusInit, SetsItsFieldsAndClearsTheTwoLowFlags) {
  zyn::BattleStimulus stimulus;
  stimulus.position = zyn::Vector3{1, 2, 3, 0};
  // Flags, value and other start with junk so that a field Init forgets would show. Of 0xFF only
  // bits 0 and 1 are cleared, which leaves 0xFC.
  stimulus.flags = 0xFF;
  stimulus.value = 9.0f;
  stimulus.other = reinterpret_cast<zyn::Instance*>(&stimulus);
  // The address is made up; the test only compares it, so Init must store the pointer without
  // reading through it.
  zyn::Instance* source = reinterpret_cast<zyn::Instance*>(0x1000);
  EXPECT_EQ(&stimulus.Init(13, source, 40.0f), &stimulus);
  EXPECT_EQ(stimulus.flags, 0xFC);
  EXPECT_EQ(stimulus.kind, 13);
  EXPECT_EQ(stimulus.source, source);
  EXPECT_EQ(stimulus.other, nullptr);
  EXPECT_FLOAT_EQ(stimulus.radius, 40.0f);
  EXPECT_FLOAT_EQ(stimulus.value, 0.0f);
  EXPECT_FLOAT_EQ(stimulus.position.y, 2.0f);  // left for the caller
}

class RecordingSink final : public zyn::BattleStimulusSink {
 public:
  // The stimulus is copied because the reference is only good for the length of the call, while
  // the test looks at it after ApplyExplosion has returned.
  void Broadcast(const zyn::BattleStimulus& stimulus) override { heard.push_back(stimulus); }
  std::vector<zyn::BattleStimulus> heard;
};

TEST(BattleStimulusInit, AnExplosionThatAffectsNpcsRaisesOneAtItsCentre) {
  test::MultibodyScene scene;
  RecordingSink sink;
  // Declared after the sink, so it ends first and the slot does not outlast the sink it was given.
  zyn::ScopedService<zyn::BattleStimulusSink> use(zyn::BattleStimulusSinkSlot(), sink);
  zyn::Instance& bomb = scene.instances.Add(60);
  zyn::ExplosionDesc blast{};
  blast.centre = zyn::Vector3{5, 6, 7, 0};
  blast.radius = 8.0f;
  blast.source = bomb.handle;
  blast.targetFlags = zyn::ExplosionDesc::kAffectOthers;
  scene.client.ApplyExplosion(blast);
  EXPECT_TRUE(sink.heard.empty());
  // The flag is added to kAffectOthers, and the same blast now raises exactly one stimulus. Its
  // radius is twice the blast's, 8 giving 16, and its source is the bomb itself, found from the
  // handle in the description.
  blast.targetFlags |= zyn::ExplosionDesc::kAffectNpcs;
  scene.client.ApplyExplosion(blast);
  ASSERT_EQ(sink.heard.size(), 1u);
  EXPECT_EQ(sink.heard[0].kind, 13);
  EXPECT_FLOAT_EQ(sink.heard[0].radius, 16.0f);
  EXPECT_EQ(sink.heard[0].source, &bomb);
  EXPECT_FLOAT_EQ(sink.heard[0].position.z, 7.0f);
  EXPECT_EQ(sink.heard[0].flags & zyn::BattleStimulus::kPositionSet, zyn::BattleStimulus::kPositionSet);
}

// Both references start on the same instance, so clearing the target also shows that the source is
// left alone. A null instance is stored as the handle {0, 0}.
TEST(DamageInfoReferences, TargetAndSourceAreTheInstancesHandlesOrNone) {
  test::InstanceWorld instances;
  zyn::Instance& victim = instances.Add(70);
  zyn::DamageInfo hit;
  hit.SetTargetInstance(&victim);
  hit.SetSourceInstance(&victim);
  EXPECT_EQ(hit.target, victim.handle);
  EXPECT_EQ(hit.source, victim.handle);
  hit.SetTargetInstance(nullptr);
  EXPECT_EQ(hit.target, (zyn::InstanceHandle{0, 0}));
  EXPECT_EQ(hit.source, victim.handle);
}

TEST(ShapeUserValue, TheProxyFirstThenTheObjectThenThePrimitive) {
  test::CollisionSetBuilder set;
  set.Sphere({.radius = 1}).Marker();
  const zyn::CollisionSet* built = set.Build();
  // The test works on its own copy of the set's first entry. MakeOwned comes before SetUserValue,
  // and the owned primitive is given back by hand at the end.
  zyn::CollisionPrimRef owned = built->entries[0];
  ASSERT_TRUE(zyn::CollisionPrimRef::MakeOwned(owned));
  ASSERT_TRUE(zyn::CollisionPrimRef::SetUserValue(owned, 11));
  zyn::ShapeUserObject bone;
  bone.shapeUserValue = 22;
  zyn::ShapeUserObject proxy;
  proxy.shapeUserValue = 33;
  // Each record adds one more source and the value changes with it, 11, then 22, then 33, so the
  // later member wins while the earlier ones are still set. The marker, which was given no value,
  // and the empty record both read as 0.
  EXPECT_EQ(zyn::GetShapeUserValue(zyn::ShapeUserRecord{nullptr, &owned, nullptr, nullptr}), 11u);
  EXPECT_EQ(zyn::GetShapeUserValue(zyn::ShapeUserRecord{nullptr, &owned, &bone, nullptr}), 22u);
  EXPECT_EQ(zyn::GetShapeUserValue(zyn::ShapeUserRecord{nullptr, &owned, &bone, &proxy}), 33u);
  EXPECT_EQ(zyn::GetShapeUserValue(zyn::ShapeUserRecord{nullptr, &set.Primitive(1), nullptr, nullptr}), 0u);
  EXPECT_EQ(zyn::GetShapeUserValue(zyn::ShapeUserRecord{nullptr, nullptr, nullptr, nullptr}), 0u);
  zyn::CollisionPrimRef::ReleaseOwned(owned);
}

}  // namespace
