// Explosions over live instances: who is reached and how hard, the damage records delivered
// and reported, the knock-back messages of plain objects and characters, the physics blast,
// and a thrown object's explosion.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "game/physics/FamilyState.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/reactions/ExplosionDamage.h"
#include "game/physics/families/reactions/ExplosionParts.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"
#include "tests/game/physics/families/thrown/ThrownFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietServices.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace {

using zyn::Vector3;

// The event id under which the recorder files damage reports; RecordExplosionMessage compares each
// incoming id against it.
const zyn::EventId kDamaged = zyn::MakeEventId("evObjectDamaged");
const zyn::EventId kCollideForce = zyn::MakeEventId(zyn::kEventCollideForce);

/// What each instance was told, by unique id.
struct HeardDamage {
  std::vector<zyn::DamageInfo> damage;
  std::vector<zyn::CollideForceMessage> knockBack;
};
// The message handler is a plain function with no context argument, so it finds the running test's
// records through this pointer. The fixture sets it on construction and clears it on destruction.
std::map<uint32_t, HeardDamage>* g_heard = nullptr;

// Files a message under the receiving instance's unique id and keeps a copy of the record, so a
// test can read it after the explosion call has returned. Messages with no data, or arriving while
// no fixture is alive, are dropped.
void RecordExplosionMessage(zyn::Instance* instance, uint32_t id, const void* data) {
  if (g_heard == nullptr || data == nullptr) return;
  HeardDamage& heard = (*g_heard)[instance->uniqueId];
  if (id == kDamaged) heard.damage.push_back(*static_cast<const zyn::DamageInfo*>(data));
  // Damage type 1 also brings the health layer's own hit feedback, which has no kind word of 0 or 2.
  if (id == kCollideForce) {
    const auto* message = static_cast<const zyn::CollideForceMessage*>(data);
    // The exact float comparison is sound because 0.125 is a power of two and has an exact binary
    // form.
    if (message->minusOne == -1 && message->shape[0] == 0.125f) heard.knockBack.push_back(*message);
  }
}

// Takes the place of the physics client and keeps a copy of each explosion description and the
// address of each removed instance.
struct BlastRecorder final : ::test::QuietMultibodyClient {
  void ApplyExplosion(const zyn::ExplosionDesc& explosion) override { blasts.push_back(explosion); }
  void RemoveInstance(zyn::Instance& instance) override { removed.push_back(&instance); }
  std::vector<zyn::ExplosionDesc> blasts;
  std::vector<zyn::Instance*> removed;
};

// Answers the explosion code's questions from fields a test can set, and logs the two actions.
// With the defaults there is no carrier, no player holds the source and the source has no motion,
// so a test sets just the fields it is about.
struct ScriptedExplosionParts final : zyn::ExplosionParts {
  zyn::Instance* Carrier(zyn::Instance&) override { return carrier; }
  bool HoldsOrOwns(zyn::Instance& player, zyn::Instance&) override { return &player == holder; }
  Vector3 MotionVelocity(zyn::Instance&) override { return motion; }
  void SwitchToMultiExplosion(zyn::Instance& instance) override { switched.push_back(&instance); }
  void ClearAttachedTarget(zyn::Instance& instance) override { cleared.push_back(&instance); }

  zyn::Instance* carrier = nullptr;
  zyn::Instance* holder = nullptr;
  Vector3 motion = {};
  std::vector<zyn::Instance*> switched;
  std::vector<zyn::Instance*> cleared;
};

class ExplosionTest : public testing::Test {
 protected:
  // The member initialisers put the two fakes into the service slots before any test body runs, so
  // explosion code that looks up a service finds these objects.
  ExplosionTest() : useClient(zyn::MultibodyClientSlot(), client), useParts(zyn::ExplosionPartsSlot(), parts) {
    g_heard = &heard;
    // The health array sits behind a global accessor and outlives a fixture, so it is constructed
    // anew before and after each test; otherwise components made by one test could meet the
    // instances of the next.
    zyn::HealthComponentArray().Construct("HealthComponentArray");
  }
  ~ExplosionTest() override {
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    // Members are destroyed in reverse order, so heard goes before world. Clearing the pointer
    // here means that a message sent while world is torn down cannot reach a dead map.
    g_heard = nullptr;
  }

  // Adds an instance that reports to the recorder and places it. Flags of 0 make a plain object;
  // the player and NPC flags make a character.
  zyn::Instance& At(uint32_t id, const Vector3& position, uint16_t flags = 0) {
    zyn::Instance& instance = world.Add(id, &RecordExplosionMessage);
    instance.position = position;
    instance.flags = flags;
    return instance;
  }
  // Builds packed health data with 1000 as both starting health and maximum, far above the 100
  // damage used here, and creates the component on it.
  zyn::HealthComponent& GiveHealth(zyn::Instance& instance) {
    packer::HealthDataContents contents;
    contents.startingHealth = 1000;
    contents.baseMaximum = 1000;
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    // The layout is stored because the component is created on data inside it. Holding it by
    // unique_ptr keeps its address fixed when the vector grows, and the destructor's body
    // constructs the health array anew before this vector is destroyed.
    placed.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return *zyn::CreateHealthComponent(instance, placed.back()->As<zyn::HealthData>(0));
  }
  /// Radius 100, inner 20, damage 100 falling to 10, strength 10 kept to the edge, type 2.
  zyn::ExplosionParams Blast(zyn::Instance* source) const {
    // Value initialisation leaves offset and directHit null and heightLimit 0: the blast is
    // centred on the source, nobody is struck directly and distance is measured in three
    // dimensions.
    zyn::ExplosionParams p{};
    p.source = source;
    p.centreDamage = 100.0f;
    p.radius = 100.0f;
    p.innerRadius = 20.0f;
    p.edgeDamage = 10.0f;
    p.centreStrength = 10;
    p.edgeStrength = -1.0f;
    p.angleDegrees = 30;
    p.knockBackWord = 77;
    p.damageType = 2;
    return p;
  }

  ::test::InstanceWorld world;
  std::map<uint32_t, HeardDamage> heard;
  BlastRecorder client;
  ScriptedExplosionParts parts;
  // Declared after client and parts, so the slots are given up before the objects they refer to
  // are destroyed.
  zyn::ScopedService<zyn::MultibodySystem> useClient;
  zyn::ScopedService<zyn::ExplosionParts> useParts;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed;
};

// The falloff is (100 - distance) / (100 - 20). At 60 that is 0.5, giving 10 + 90 x 0.5 = 55; at
// 90 it is 0.125, giving 21.25, which is cut to 21. The inner bound belongs to the ring and the
// outer bound does not.
TEST_F(ExplosionTest, TheRingDecidesReachAndTheDamageFallsOffFromTheInnerRadius) {
  zyn::Instance& source = At(1, {0, 0, 0, 0});
  struct Row {
    uint32_t id;
    Vector3 at;
    int32_t amount;  ///< 0: not reached
  };
  const Row rows[] = {
      {10, {10, 0, 0, 0}, 0},    // inside the inner radius
      {11, {20, 0, 0, 0}, 100},  // exactly at the inner radius: full damage
      {12, {0, 60, 0, 0}, 55},   // halfway across the ring
      {13, {0, 0, 100, 0}, 0},   // exactly at the radius
      {14, {90, 0, 0, 0}, 21},   // 10 + 90 x 0.125 = 21.25
  };
  for (const Row& row : rows) At(row.id, row.at);
  zyn::ApplyExplosionDamage(Blast(&source));
  for (const Row& row : rows) {
    // Indexing the map creates an empty record for an id that heard nothing, so rows out of reach
    // read as empty lists.
    const HeardDamage& h = heard[row.id];
    if (row.amount == 0) {
      EXPECT_TRUE(h.damage.empty()) << row.id;
      EXPECT_TRUE(h.knockBack.empty()) << row.id;
      continue;
    }
    ASSERT_EQ(h.damage.size(), 1u) << row.id;
    EXPECT_EQ(h.damage[0].amount, row.amount) << row.id;
    EXPECT_EQ(h.damage[0].damageType, 2) << row.id;
    EXPECT_EQ(h.damage[0].source, source.handle) << row.id;
    EXPECT_EQ(h.damage[0].flags & zyn::DamageInfo::kHitFeedback, 0u) << row.id;
    ASSERT_EQ(h.knockBack.size(), 1u) << row.id;
    EXPECT_EQ(h.knockBack[0].strength, 10.0f) << "an edge strength of -1 keeps the centre's";
    EXPECT_EQ(h.knockBack[0].kind, zyn::CollideForceMessage::kPlainObject);
    EXPECT_EQ(h.knockBack[0].word, 77);
    EXPECT_EQ(h.knockBack[0].source, &source);
    EXPECT_FLOAT_EQ(h.knockBack[0].angle, 30 * 0.017453292f);
    // The source stands at the origin, so a target's position is also the direction from the
    // centre to it.
    EXPECT_EQ(h.knockBack[0].heading, zyn::HeadingOf(row.at)) << row.id;
  }
  EXPECT_TRUE(heard[1].damage.empty()) << "the source itself is never hit";
}

// The flat distance of instance 10 is 30, so the falloff is 70 / 80 = 0.875 and the damage 88.75,
// cut to 88. Measured in three dimensions the distance would be about 57.4 and the damage 57, so
// the amount shows which measure was used.
TEST_F(ExplosionTest, AHeightLimitMeasuresTheRingFlatAndCutsAboveAndBelow) {
  zyn::Instance& source = At(1, {0, 0, 0, 0});
  At(10, {30, 0, 49, 0});   // flat 30, within the height
  At(11, {30, 0, -50, 0});  // |dz| equal to the limit
  At(12, {0, 0, 49, 0});    // straight above, flat 0: inside the inner radius
  zyn::ExplosionParams p = Blast(&source);
  p.heightLimit = 50;
  zyn::ApplyExplosionDamage(p);
  ASSERT_EQ(heard[10].damage.size(), 1u);
  EXPECT_EQ(heard[10].damage[0].amount, 88) << "10 + 90 x 0.875, from the flat distance";
  EXPECT_TRUE(heard[11].damage.empty());
  EXPECT_TRUE(heard[12].damage.empty());
}

// All three targets stand 60 from the centre, where the falloff is 0.5. With an edge strength of 5
// the knock-back is 5 + (10 - 5) x 0.5 = 7.5. The NPC flag alone changes the message's kind.
TEST_F(ExplosionTest, EdgeStrengthFallsOffAndCharactersGetTheirOwnRecords) {
  zyn::Instance& source = At(1, {0, 0, 0, 0});
  zyn::Instance& npc = At(10, {0, 60, 0, 0}, zyn::Instance::kNpcFlag);
  zyn::Instance& crate = At(11, {-60, 0, 0, 0});
  // The instance keeps a bare pointer to this local, so it has to stay alive until the explosion
  // has been applied.
  zyn::ObjectData heavy{};
  heavy.flags = 0x10;  // ignores knock-back
  At(12, {0, -60, 0, 0}).objectData = &heavy;
  zyn::ExplosionParams p = Blast(&source);
  p.edgeStrength = 5.0f;
  zyn::ApplyExplosionDamage(p);
  ASSERT_EQ(heard[npc.uniqueId].knockBack.size(), 1u);
  EXPECT_EQ(heard[npc.uniqueId].knockBack[0].kind, zyn::CollideForceMessage::kCharacter);
  EXPECT_EQ(heard[npc.uniqueId].knockBack[0].strength, 7.5f);
  ASSERT_EQ(heard[crate.uniqueId].knockBack.size(), 1u);
  EXPECT_EQ(heard[crate.uniqueId].knockBack[0].kind, zyn::CollideForceMessage::kPlainObject);
  EXPECT_TRUE(heard[12].knockBack.empty());
  EXPECT_EQ(heard[12].damage.size(), 1u) << "it still takes damage";
}

// Damage and knock-back messages both depend on the centre damage, while the physics blast depends
// on the centre strength. The two can therefore be switched off separately.
TEST_F(ExplosionTest, NoCentreDamageHurtsNobodyButTheBlastStillPushes) {
  zyn::Instance& source = At(1, {5, 6, 7, 0});
  At(10, {5, 30, 7, 0});
  zyn::ExplosionParams p = Blast(&source);
  p.centreDamage = 0.0f;
  // The offset is added to the source's position, so the centre's z is 7 + 3 = 10. The target is
  // then about 24.2 away, inside the ring, so its silence comes from the zero damage and not from
  // the distance.
  const Vector3 offset = {0, 0, 3, 0};
  p.offset = &offset;
  zyn::ApplyExplosionDamage(p);
  EXPECT_TRUE(heard[10].damage.empty());
  EXPECT_TRUE(heard[10].knockBack.empty());
  ASSERT_EQ(client.blasts.size(), 1u);
  const zyn::ExplosionDesc& blast = client.blasts[0];
  EXPECT_EQ(blast.instigator, source.handle);
  // The handle of the source travels as the instigator; the description's own source field stays
  // unset.
  EXPECT_FALSE(blast.source.IsSet());
  EXPECT_EQ(blast.centre.z, 10.0f);
  EXPECT_EQ(blast.radius, 100.0f);
  EXPECT_FLOAT_EQ(blast.lift, 30 * 0.017453292f);
  EXPECT_EQ(blast.damageAtCentre, 0);
  EXPECT_EQ(blast.impulseAtCentre, 10);
  // The edge strength of -1 means no falloff, so the edge impulse equals the centre's.
  EXPECT_EQ(blast.impulseAtEdge, 10);
  EXPECT_EQ(blast.effectFlags, zyn::ExplosionDesc::kFirstSightTest);
  // The description carries its own damage type of 1 with no damage, although the parameters ask
  // for type 2. The type given by the caller reaches the targets through their damage records
  // instead.
  EXPECT_EQ(blast.damageType, 1);
  EXPECT_EQ(blast.damageFlag, 0x04);

  // Emptied so that the check below sees just the second explosion.
  client.blasts.clear();
  p.centreStrength = 0;
  zyn::ApplyExplosionDamage(p);
  EXPECT_TRUE(client.blasts.empty()) << "below strength 1 there is no blast";
}

// All three players stand 30 from the centre, well inside the ring, so any missing damage comes
// from who they are. One holds the source, one is an ordinary target and one has no health
// component; each still receives the knock-back.
TEST_F(ExplosionTest, CarriersHoldersAndPlayersWithoutHealthAreSparedDamage) {
  zyn::ObjectData portable{};
  portable.objectId = 50;
  zyn::Instance& source = At(1, {0, 0, 0, 0});
  source.objectData = &portable;
  zyn::Instance& holder = At(10, {30, 0, 0, 0}, zyn::Instance::kPlayerFlag);
  zyn::Instance& other = At(11, {0, 30, 0, 0}, zyn::Instance::kPlayerFlag);
  zyn::Instance& bare = At(12, {0, -30, 0, 0}, zyn::Instance::kPlayerFlag);
  // The holder gets health too, so that its lack of damage can be put down to holding the source
  // and not to having nothing to hurt.
  zyn::HealthComponent& holderHealth = GiveHealth(holder);
  zyn::HealthComponent& otherHealth = GiveHealth(other);
  parts.holder = &holder;
  zyn::ExplosionParams p = Blast(&source);
  // Type 1 sets the hit feedback flag in the damage record; the ring test shows type 2 leaving it
  // clear.
  p.damageType = 1;
  zyn::ApplyExplosionDamage(p);
  EXPECT_TRUE(heard[holder.uniqueId].damage.empty());
  // Still 0, so the health component never took the blast; the spared damage is not just an unsent
  // report.
  EXPECT_EQ(holderHealth.lastDamage.amount, 0);
  EXPECT_EQ(heard[holder.uniqueId].knockBack.size(), 1u) << "the holder is still knocked back";
  // The health component's own change is the one report: the target hears the blast once.
  ASSERT_EQ(heard[other.uniqueId].damage.size(), 1u);
  // A distance of 30 gives a falloff of 0.875, so 10 + 90 x 0.875 = 88.75 is cut to 88.
  EXPECT_EQ(otherHealth.lastDamage.amount, 88);
  EXPECT_EQ(heard[other.uniqueId].damage[0].amount, 88);
  EXPECT_EQ(heard[other.uniqueId].damage[0].source, source.handle);
  EXPECT_NE(heard[other.uniqueId].damage[0].flags & zyn::DamageInfo::kHitFeedback, 0u) << "damage type 1";
  EXPECT_EQ(heard[other.uniqueId].damage[0].secondPosition.y, 30.0f);
  EXPECT_TRUE(heard[bare.uniqueId].damage.empty());
  EXPECT_EQ(heard[bare.uniqueId].knockBack.size(), 1u);
}

// Positions of 500 put the struck, proxied and parent instances far outside the radius of 100.
// Each is reached by another rule: the direct hit skips the ring, the proxy's shape supplies a
// nearer point, and the source's parent is measured at the centre.
TEST_F(ExplosionTest, TheDirectHitIsAffectedFromAfarAndProxiesAndParentsMoveTheTargetPoint) {
  zyn::Instance& source = At(1, {0, 0, 0, 0});
  zyn::Instance& struck = At(10, {500, 0, 0, 0});
  zyn::Instance& proxied = At(11, {500, 500, 0, 0});
  zyn::Instance& parent = At(12, {-500, 0, 0, 0});
  zyn::Instance& carrier = At(13, {0, 30, 0, 0});
  source.parent = &parent;
  // The proxy's shape (no geometry) answers its own position as the point nearest the centre.
  zyn::ConstructProxyComponentArray();
  zyn::PhysicsShape proxyShape{};
  proxyShape.Reset();
  proxyShape.localPosition = {0, 60, 0, 0};
  zyn::ProxyComponent* proxy =
      zyn::ProxyComponentArray().Add(proxied.handle.slotIndex, proxied.handle.uniqueId);
  ASSERT_NE(proxy, nullptr);
  proxy->shape = &proxyShape;
  parts.motion = {0, 10, 0, 0};
  parts.carrier = &carrier;  // only a portable source has a carrier
  zyn::ExplosionParams p = Blast(&source);
  // With the usual inner radius of 20 a distance of 0 would lie inside the hole of the ring and
  // the parent would be left out. With 0 it lies on the inclusive inner bound and takes full
  // damage.
  p.innerRadius = 0.0f;  // the parent's point is the centre itself
  p.directHit = &struck;
  zyn::ApplyExplosionDamage(p);
  ASSERT_EQ(heard[struck.uniqueId].knockBack.size(), 1u);
  EXPECT_EQ(heard[struck.uniqueId].knockBack[0].heading, zyn::HeadingOf({0, 10, 0, 0}))
      << "pushed along the source's motion";
  ASSERT_EQ(heard[proxied.uniqueId].damage.size(), 1u);
  // An exact falloff of 0.4 would give 46; the float result falls just short of it and is cut to
  // 45.
  EXPECT_EQ(heard[proxied.uniqueId].damage[0].amount, 45) << "10 + 90 x (1 - 60 / 100), a float just below 0.4";
  ASSERT_EQ(heard[parent.uniqueId].knockBack.size(), 1u);
  EXPECT_EQ(heard[parent.uniqueId].damage[0].amount, 100) << "the parent's point is the centre";
  EXPECT_LT(heard[parent.uniqueId].knockBack[0].heading, 0.0f)
      << "no direction from the centre to itself: 2 pi below a heading in [0, 2 pi)";
  EXPECT_EQ(heard[carrier.uniqueId].damage.size(), 1u);

  // Once the source is a portable object, its carrier is passed over entirely.
  zyn::PortableComponentArray().Construct("PortableComponentArray");
  ASSERT_NE(zyn::CreatePortableComponent(source, nullptr), nullptr);
  zyn::ApplyExplosionDamage(p);
  EXPECT_EQ(heard[carrier.uniqueId].damage.size(), 1u);
  EXPECT_EQ(heard[carrier.uniqueId].knockBack.size(), 1u);
  // The second record here proves that the second explosion ran, so the carrier's unchanged counts
  // mean it was skipped.
  EXPECT_EQ(heard[proxied.uniqueId].damage.size(), 2u);
  zyn::PortableComponentArray().Construct("PortableComponentArray");
  // The shape is a local of this test, so the component's pointer to it is dropped before the
  // shape goes out of scope.
  proxy->shape = nullptr;
  zyn::ConstructProxyComponentArray();
}

// Takes one object through its cases in turn: no family state, a state without thrown data, a
// single explosion, a wave, and finally no damage or no radius. The counts carry over from step to
// step, so the order of the steps matters.
TEST_F(ExplosionTest, AnArmedThrownObjectExplodesOnceOrStartsItsWaveFromItsStateAndData) {
  zyn::Instance& grenade = At(1, {0, 0, 0, 0});
  At(10, {0, 60, 0, 0});
  ::test::FakeThrownParts thrownParts;
  zyn::ScopedService<zyn::ThrownObjectParts> useThrown(zyn::ThrownObjectPartsSlot(), thrownParts);
  // There is no family state yet, so this call must return without effect.
  zyn::ExplodeThrownObject(grenade);
  auto* state = new zyn::FamilyState;
  zyn::GetOrCreateUserDataComponent(grenade).Push(state);
  state->explosionDamage = 40.0f;
  state->explosionRadius = 100;
  state->explosionDamageScale = 2.0f;
  state->explosionKnockBackWord = 3;
  state->explosionKnockBackStrength = 4;
  zyn::ExplodeThrownObject(grenade);
  EXPECT_TRUE(client.blasts.empty()) << "a family state without thrown-object data";

  zyn::ThrownObjectFamilyData data = ::test::ThrownData();
  data.explosionCount = 1;
  data.edgeDamage = 6.0f;
  data.edgeStrength = 2.0f;
  thrownParts.data = &data;
  zyn::ExplodeThrownObject(grenade);
  ASSERT_EQ(heard[10].damage.size(), 1u);
  EXPECT_EQ(heard[10].damage[0].amount, 35) << "6 + (80 - 6) x 0.4: 80 at the centre, inner radius 0";
  EXPECT_EQ(heard[10].damage[0].damageType, 1);
  ASSERT_EQ(heard[10].knockBack.size(), 1u);
  EXPECT_EQ(heard[10].knockBack[0].word, 3);
  // The falloff at 60 of 100 is 0.4, so the strength is 2 + (4 - 2) x 0.4 = 2.8.
  EXPECT_FLOAT_EQ(heard[10].knockBack[0].strength, 2.0f + 2.0f * 0.4f);
  // A count of one shows that the two earlier calls, which lacked state or data, did not get as
  // far as clearing the target.
  EXPECT_EQ(parts.cleared.size(), 1u);
  EXPECT_EQ(client.blasts.size(), 1u);
  EXPECT_TRUE(client.removed.empty()) << "no rigid body";

  // A count above one hands the object over to the multi-explosion instead of exploding now. The
  // state's damage is overwritten with the scaled value, 40 x 2 = 80.
  data.explosionCount = 3;
  zyn::ExplodeThrownObject(grenade);
  EXPECT_EQ(parts.switched, std::vector<zyn::Instance*>{&grenade});
  EXPECT_EQ(state->explosionDamage, 80.0f) << "the wave sweeps the scaled damage";
  EXPECT_EQ(heard[10].damage.size(), 1u) << "the wave explodes later";

  // Back to a single explosion, so a call that was not refused would show up as a second cleared
  // target.
  data.explosionCount = 1;
  state->explosionDamage = 0.0f;
  zyn::ExplodeThrownObject(grenade);
  // Damage is restored so that the zero radius is the one reason left to refuse.
  state->explosionDamage = 40.0f;
  state->explosionRadius = 0;
  zyn::ExplodeThrownObject(grenade);
  EXPECT_EQ(parts.cleared.size(), 1u) << "unarmed";
}

}  // namespace
