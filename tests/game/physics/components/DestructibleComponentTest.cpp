// The destructible component: its triggers, breaking into free and attached shards, timers,
// joint loads and dependents, fading, the owner's removal, the network's master rule; the
// definition check.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/components/DestructibleComponentArray.h"
#include "game/physics/components/DestructibleParts.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace {

using test::V;
using zyn::DestructibleComponent;
using zyn::ShardState;

// Births shards as instances at the owner, with a sphere body unless told otherwise.
class BirthingParts final : public zyn::DestructibleParts {
 public:
  explicit BirthingParts(test::JointScene& scene) : scene_(scene) {}
  // The new instance stands exactly at the owner's position, so its offset from the owner's centre
  // is zero. The descriptor is copied for tests to read after the break, and the returned handle
  // is how the component finds its shard again.
  zyn::InstanceHandle BirthShard(zyn::Instance& owner, const zyn::ShardDescriptor& descriptor, bool) override {
    descriptors.push_back(descriptor);
    zyn::Instance& shard = scene_.Object(owner.position, withBodies);
    born.push_back(&shard);
    return shard.handle;
  }
  void MarkBroken(zyn::Instance&) override { ++brokenMarks; }
  void MarkDead(zyn::Instance&) override { ++deadMarks; }
  uint32_t IntroIdOf(zyn::Instance& instance) override { return instance.uniqueId; }
  void AttachToParent(zyn::Instance& child, zyn::Instance&) override { attached.push_back(&child); }
  void DetachFromParent(zyn::Instance& child) override { detached.push_back(&child); }
  bool HasEffects(zyn::Instance&) override { return withEffects; }
  // One value answers for all instances, so raising fade changes every shard at once. At 1.0 the
  // fading test finds its retired shards queued for removal.
  float FadeValue(zyn::Instance&) override { return fade; }
  void StartFadeOut(zyn::Instance& instance) override { fading.push_back(&instance); }

  bool withBodies = true;
  bool withEffects = false;
  float fade = 0.0f;
  std::vector<zyn::ShardDescriptor> descriptors;
  std::vector<zyn::Instance*> born, attached, detached, fading;
  int brokenMarks = 0;
  int deadMarks = 0;

 private:
  test::JointScene& scene_;
};

// A host station whose objects are mastered here unless told otherwise.
class HostNetwork final : public zyn::DestructibleNetwork {
 public:
  bool IsHost() override { return true; }
  void QueueNetObject(zyn::Instance&, DestructibleComponent&) override { ++queued; }
  uint32_t CreateNetObject(zyn::Instance&) override { return nextHandle; }
  bool IsFreeMaster(uint32_t) override { return master; }
  void RequestBreak(uint32_t, bool chain) override { requests.push_back(chain); }

  // The low bit is set, so the component keeps this handle. The master test later offers 0x400000,
  // which has none of those bits, and ends with a netHandle of 0.
  uint32_t nextHandle = 0x400001;
  bool master = true;
  int queued = 0;
  // One entry per request, holding the chain flag, so an empty list means that no break was
  // requested at all.
  std::vector<bool> requests;
};

// Member order matters here: crate and parts are built from scene, and useParts registers parts,
// so each must follow what it uses. Destruction runs the other way, after the destructor body, so
// components are removed while the parts service and the scene still exist.
struct DestructibleTest : ::testing::Test {
  DestructibleTest() {
    zyn::ConstructDestructibleComponentArray();
    // Zeroing switches every option off, so a test turns on just what it checks. It also selects
    // free shards, no fading and no load or health trigger.
    std::memset(&def, 0, sizeof(def));
    // Keeps a new component intact until a trigger or Break; with 0 the first update would break
    // it.
    def.waitForTrigger = 1;
    def.fadeDelay = 2;
  }
  ~DestructibleTest() override {
    zyn::DestructibleComponentArray().RemoveAll();
    // Updates may have queued the crate or its shards for removal. Those entries are dropped while
    // the instances still exist, since the scene goes after this body.
    for (zyn::Instance* shard : parts.born) zyn::ForgetInstanceRemoval(*shard);
    zyn::ForgetInstanceRemoval(crate);
  }
  /// count shards, each depending on the next.
  void Shards(uint32_t count) {
    // Both vectors get their final size before any address is taken. Growing them later would
    // leave def.shards and the dependents pointers dangling. Shards(3) gives 0 -> 1 and 1 -> 2,
    // with no dependent for shard 2.
    shards.assign(count, zyn::DestructibleShardDef{});
    dependents.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      std::memset(&shards[i], 0, sizeof(shards[i]));
      // Seconds, while an Update(1.0f) advances timers by 1/30 second, so a running timer needs
      // about 30 updates.
      shards[i].breakTime = 1.0f;
      if (i + 1 < count) {
        dependents[i] = i + 1;
        shards[i].dependentCount = 1;
        shards[i].dependents = &dependents[i];
      }
    }
    def.shardCount = count;
    def.shards = shards.data();
  }
  DestructibleComponent& Create() { return *zyn::CreateDestructibleComponent(crate, &def); }
  float PushForce(float force) {
    // The field holds a float push force for free shards but an integer timer switch for attached
    // ones. Copying the bits keeps 50.0f as a float pattern, where an assignment could convert it
    // to the integer 50.
    std::memcpy(&def.forceOrTimer, &force, sizeof(force));
    return force;
  }

  test::JointScene scene;
  zyn::Instance& crate = scene.Object(V(0, 0, 10));
  BirthingParts parts{scene};
  zyn::ScopedService<zyn::DestructibleParts> useParts{zyn::DestructiblePartsSlot(), parts};
  zyn::DestructibleDef def;
  std::vector<zyn::DestructibleShardDef> shards;
  std::vector<uint32_t> dependents;
};

// Each case uses a fresh instance, so a component broken by one trigger cannot affect the next
// case.
TEST_F(DestructibleTest, TriggersOfTheIntactState) {
  // Without waiting for a trigger it breaks on its first update.
  def.waitForTrigger = 0;
  Shards(1);
  DestructibleComponent& eager = Create();
  eager.Update(1.0f);
  EXPECT_EQ(eager.state, DestructibleComponent::kFinished);
  zyn::RemoveDestructibleComponent(crate);

  // A rigid-body component without a body stops the frame before the health test.
  def.waitForTrigger = 1;
  def.breakUnderLoad = 1;
  def.breakOnHealth = 1;
  // A missing health component reads as 666, which is below 1000, so the health test would break
  // this object if it ran. Staying intact therefore shows that the update stopped earlier.
  def.healthThreshold = 1000;
  zyn::Instance& ghost = scene.Object(V(0, 0, 0), false);
  zyn::CreateRigidbodyComponent(ghost, nullptr);
  DestructibleComponent& held = *zyn::CreateDestructibleComponent(ghost, &def);
  held.Update(1.0f);
  EXPECT_EQ(held.state, DestructibleComponent::kIntact);

  // No rigid-body component: the load is 0, so a threshold of 0 breaks.
  zyn::Instance& loose = scene.Object(V(0, 0, 0), false);
  // With the health trigger off, load is the one trigger left, and a load of 0 against a threshold
  // of 0 shows that reaching the threshold is enough.
  def.breakOnHealth = 0;
  def.loadThreshold = 0.0f;
  DestructibleComponent& light = *zyn::CreateDestructibleComponent(loose, &def);
  light.Update(1.0f);
  EXPECT_NE(light.state, DestructibleComponent::kIntact);

  // No health component reads as 666.
  def.breakUnderLoad = 0;
  def.breakOnHealth = 1;
  // The pair brackets the comparison: 666 is above 665 and holds, while 666 against 666 breaks, so
  // the threshold itself counts.
  for (const int32_t threshold : {665, 666}) {
    def.healthThreshold = threshold;
    zyn::Instance& healthy = scene.Object(V(0, 0, 0), false);
    DestructibleComponent& d = *zyn::CreateDestructibleComponent(healthy, &def);
    d.Update(1.0f);
    EXPECT_EQ(d.state != DestructibleComponent::kIntact, threshold == 666) << threshold;
  }
}

TEST_F(DestructibleTest, FreeShardsFlyOffWithTheOwnersVelocityAndTheOwnerGoesNextUpdate) {
  Shards(2);
  // For free shards this turns the push on; for attached shards the same field chooses what they
  // are fixed to.
  def.pushOrFix = 1;
  PushForce(50.0f);
  DestructibleComponent& crateBits = Create();
  zyn::PhysicsBody* body = zyn::FindRigidbodyComponent(&crate)->body;
  // Set before the break, because the shards take over the velocity the owner has at that moment.
  body->SetLinearVelocity(V(3, 0, 0));
  crateBits.Break(false, false);
  EXPECT_EQ(crateBits.state, DestructibleComponent::kFinished);  // no fading
  EXPECT_EQ(crateBits.physicsPresence, DestructibleComponent::kLeftWorld);
  EXPECT_EQ(parts.brokenMarks, 1);
  ASSERT_EQ(parts.born.size(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(crateBits.Shard(i).state, ShardState::kFree);
    const zyn::PhysicsBody* shardBody = zyn::FindRigidbodyComponent(parts.born[i])->body;
    EXPECT_FLOAT_EQ(shardBody->linearVelocity.x, 3.0f);
    EXPECT_FLOAT_EQ(shardBody->userForce.z, 50.0f);  // born on the owner's centre: pushed straight up
  }
  // The descriptor points at the shard record's parts.
  EXPECT_EQ(parts.descriptors[0].words[0], zyn::Ptr32<const uint8_t>(shards[0].descriptorWord0).Word());
  EXPECT_EQ(parts.descriptors[0].words[21], 0u);

  // Breaking again changes nothing; the next update queues the owner every frame.
  crateBits.Break(false, false);
  EXPECT_EQ(parts.born.size(), 2u);
  // Break itself leaves the owner in place; the finished state queues it for removal on the
  // following update.
  crateBits.Update(1.0f);
  EXPECT_NE(crate.flags & zyn::Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(parts.deadMarks, 1);
}

TEST_F(DestructibleTest, ABreakAskedInsideTheLockedStepHappensAfterIt) {
  Shards(1);
  DestructibleComponent& d = Create();
  zyn::PhysicsWorld& world = scene.World();
  // From here to EndStep the world is locked, so Break may neither birth shards nor change the
  // state and has to be postponed.
  world.BeginStep(false);
  d.Break(false, false);  // as a contact handler would
  EXPECT_EQ(d.state, DestructibleComponent::kIntact);
  EXPECT_TRUE(parts.born.empty());
  world.SolveStep(0.0f, false);
  world.EndStep();
  EXPECT_EQ(d.state, DestructibleComponent::kFinished);
  EXPECT_EQ(parts.born.size(), 1u);
}

TEST_F(DestructibleTest, AFreeShardWithoutABodyStaysWhereItWasBorn) {
  Shards(1);
  parts.withBodies = false;
  DestructibleComponent& d = Create();
  d.Break(false, false);
  EXPECT_EQ(d.Shard(0).state, ShardState::kFree);
  EXPECT_EQ(zyn::FindRigidbodyComponent(parts.born[0]), nullptr);
}

TEST_F(DestructibleTest, AttachedShardsHoldUntilTheirTimeOrLoadAndReleaseStartsTheirDependents) {
  Shards(3);
  def.shardMode = zyn::DestructibleDef::kAttachedShards;
  def.pushOrFix = 0;       // fixed to the owner
  def.forceOrTimer = 0;    // no timers at the break
  // Shard 1 alone gets a load limit; the others keep 0, which disables their load test.
  shards[1].jointBreakLoad = 5.0f;
  DestructibleComponent& d = Create();
  d.Break(false, false);
  EXPECT_EQ(d.state, DestructibleComponent::kBroken);
  // The owner's body has to stay, since the fixed joints hang on it; free shards let it leave the
  // world at once.
  EXPECT_EQ(d.physicsPresence, DestructibleComponent::kHeldInWorld);
  const zyn::PhysicsBody* owner = zyn::FindRigidbodyComponent(&crate)->body;
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(d.Shard(i).state, ShardState::kAttached);
    ASSERT_NE(d.Shard(i).joint, nullptr);
    EXPECT_EQ(d.Shard(i).joint->kind, static_cast<uint8_t>(zyn::JointKind::kFixed));
    EXPECT_EQ(d.Shard(i).joint->bodyA, owner);
    // -1 marks a stopped timer, unlike 0, which is a running timer at its start.
    EXPECT_EQ(d.Shard(i).breakTimer, -1.0f);
  }
  // A stopped timer never runs.
  for (int frame = 0; frame < 60; ++frame) d.Update(1.0f);
  // Sixty updates are two seconds, twice the breakTime, so a timer that was running would have
  // released the shard.
  EXPECT_EQ(d.Shard(0).state, ShardState::kAttached);

  // Load on shard 1's joint releases it and starts shard 2's timer.
  d.Shard(1).joint->feedbackForce = V(6, 0, 0);
  // The force of 6 exceeds the limit of 5, so this update releases shard 1.
  d.Update(1.0f);
  EXPECT_EQ(d.Shard(1).state, ShardState::kRetired);  // no fading
  EXPECT_EQ(d.Shard(1).joint, nullptr);
  EXPECT_FLOAT_EQ(d.Shard(2).breakTimer, 1.0f / 30.0f);  // started, and run in the same pass
  // Shard 0 has no load test (0) and no timer: it stays. Shard 2 goes after a second.
  for (int frame = 0; frame < 28; ++frame) d.Update(1.0f);
  // The releasing update plus these 28 make 29/30 of a second, just short of breakTime; the next
  // update completes it.
  EXPECT_EQ(d.Shard(2).state, ShardState::kAttached);
  d.Update(1.0f);
  EXPECT_EQ(d.Shard(2).state, ShardState::kRetired);
  // Dependence runs one way: shard 0 lists shard 1, so releasing shard 1 does not start shard 0's
  // timer.
  EXPECT_EQ(d.Shard(0).state, ShardState::kAttached);
}

TEST_F(DestructibleTest, TimersStartAtTheBreakAndWorldFixedShardsHangOnNothing) {
  Shards(1);
  def.shardMode = zyn::DestructibleDef::kAttachedShards;
  def.pushOrFix = 7;     // fixed to the world
  def.forceOrTimer = 1;  // timers start at the break
  shards[0].jointBreakLoad = 0.0f;
  DestructibleComponent& d = Create();
  d.Break(false, false);
  ASSERT_NE(d.Shard(0).joint, nullptr);
  EXPECT_EQ(d.Shard(0).joint->bodyA, nullptr);
  EXPECT_EQ(d.Shard(0).breakTimer, 0.0f);
  d.Shard(0).joint->feedbackForce = V(1000, 0, 0);  // no load test at 0
  d.Update(1.0f);
  EXPECT_EQ(d.Shard(0).state, ShardState::kAttached);
  // With the update above this makes 31, one more than the second needs, so rounding in the summed
  // 1/30 steps cannot matter.
  for (int frame = 0; frame < 30; ++frame) d.Update(1.0f);
  EXPECT_EQ(d.Shard(0).state, ShardState::kRetired);
}

TEST_F(DestructibleTest, WithNoJointLeftAnAttachedShardStaysFree) {
  Shards(1);
  def.shardMode = zyn::DestructibleDef::kAttachedShards;
  // Drains the world's joints until none can be allocated, so the break cannot attach its shard.
  while (scene.World().AllocJoint() != nullptr) {
  }
  DestructibleComponent& d = Create();
  d.Break(false, false);
  EXPECT_EQ(d.Shard(0).state, ShardState::kFree);
  EXPECT_EQ(d.Shard(0).joint, nullptr);
}

TEST_F(DestructibleTest, FreeShardsFadeAfterWholeSecondsOfRest) {
  Shards(2);
  def.fadeShards = 1;
  def.restTimerMode = 1;  // always counts
  def.fadeDelay = 1;
  DestructibleComponent& d = Create();
  d.Break(false, false);
  EXPECT_EQ(d.state, DestructibleComponent::kBroken);
  parts.withEffects = true;
  // 29 updates are 29/30 of a second, below the delay of 1. The two that follow pass it with one
  // to spare.
  for (int frame = 0; frame < 29; ++frame) d.Update(1.0f);
  EXPECT_EQ(d.Shard(0).state, ShardState::kFree);
  d.Update(1.0f);
  d.Update(1.0f);
  EXPECT_EQ(d.Shard(0).state, ShardState::kRetired);
  // One fade per shard, not one per update.
  EXPECT_EQ(parts.fading.size(), 2u);

  // Retired shards still there keep the component broken; once faded they are queued.
  parts.fade = 1.0f;
  d.Update(1.0f);
  EXPECT_NE(parts.born[0]->flags & zyn::Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(d.state, DestructibleComponent::kBroken);  // until the instances are gone
}

TEST_F(DestructibleTest, OnlyTheFreeMasterBreaksANetworkedObject) {
  HostNetwork net;
  zyn::ScopedService<zyn::DestructibleNetwork> useNet(zyn::DestructibleNetworkSlot(), net);
  Shards(1);
  DestructibleComponent& d = Create();
  EXPECT_EQ(net.queued, 1);
  // HostNetwork merely counts queued objects, so the test makes the net object itself.
  d.CreateNetObject();
  EXPECT_EQ(d.netHandle, 0x400001u);
  net.master = false;
  // Without mastery the call neither breaks the object nor sends a request.
  d.Break(true, false);
  EXPECT_EQ(d.state, DestructibleComponent::kIntact);
  EXPECT_TRUE(net.requests.empty());
  // The second argument applies a break already decided elsewhere, so it skips the master test.
  d.Break(false, true);  // the mirrored state says broken
  EXPECT_NE(d.state, DestructibleComponent::kIntact);

  // The first component is already broken, so the crate needs a new, intact one for the master's
  // case.
  zyn::RemoveDestructibleComponent(crate);
  DestructibleComponent& master = Create();
  master.CreateNetObject();
  net.master = true;
  master.Break(true, false);
  EXPECT_EQ(net.requests, std::vector<bool>{true});
  EXPECT_NE(master.state, DestructibleComponent::kIntact);

  net.nextHandle = 0x400000;  // no id bits
  master.CreateNetObject();
  EXPECT_EQ(master.netHandle, 0u);
}

TEST(DestructibleDefs, TheCheckRefusesWhatCannotBeBroken) {
  std::vector<zyn::DestructibleShardDef> shards(2);
  std::memset(shards.data(), 0, sizeof(zyn::DestructibleShardDef) * 2);
  std::vector<uint32_t> deps{1};
  auto owned = std::make_unique<zyn::DestructibleDef>();
  zyn::DestructibleDef& def = *owned;
  def.shardCount = 2;
  def.shards = shards.data();
  const char* why = nullptr;
  EXPECT_TRUE(zyn::ValidateDestructibleDef(def, &why));
  shards[0].dependentCount = 1;
  shards[0].dependents = deps.data();
  EXPECT_TRUE(zyn::ValidateDestructibleDef(def, &why));
  // With two shards the valid indices are 0 and 1, so 2 points just past the end.
  deps[0] = 2;
  EXPECT_FALSE(zyn::ValidateDestructibleDef(def, &why));
  // The valid index is restored so that the next refusal can come from the nested definition
  // alone.
  deps[0] = 1;
  shards[1].destructible = 1;
  EXPECT_FALSE(zyn::ValidateDestructibleDef(def, &why));  // without its own definition
  // The check has to refuse this cycle rather than follow it forever.
  shards[1].ownDef = &def;                                   // itself: nests without end
  EXPECT_FALSE(zyn::ValidateDestructibleDef(def, &why));
  shards[1].destructible = 0;
  def.shardMode = 2;
  EXPECT_FALSE(zyn::ValidateDestructibleDef(def, &why));
  def.shardMode = 1;
  def.shards = nullptr;
  EXPECT_FALSE(zyn::ValidateDestructibleDef(def, &why));
  // A null shard list is refused for two shards but accepted for none, as there is nothing to
  // read.
  def.shardCount = 0;
  EXPECT_TRUE(zyn::ValidateDestructibleDef(def, &why));
}

}  // namespace
