// The NPC generator, spawn-manager, hunting-ground and squad nodes: despawn counts 0, -1 and
// more than the members, removal at once, a reset that does not fire, new members given out
// one a frame, a ninth watcher that only answers, a generator born after its watcher, the
// spawn manager's capacity, a give to an instance without a hunting ground, a scare with no
// hunt time, and a squad's size and members.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/npc/population/GeneratorPlacement.h"
#include "game/npc/population/HuntManager.h"
#include "game/npc/population/HuntPlacement.h"
#include "game/npc/population/NpcGenerator.h"
#include "game/npc/population/SpawnManager.h"
#include "game/npc/population/SpawnManagerPlacement.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/population/PopulationFakes.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace nodetest {
namespace population_nodes {

using zyn::AGValue;

constexpr int16_t kGenDespawn = 68, kGenChangeSettings = 69, kGeneratorStatus = 71, kSpawnManagerNode = 403,
                  kHuntGive = 73, kHuntScare = 75, kSquadMembers = 405, kSquadSize = 406;
// kLaterGeneratorId is named in a node's record before an instance with that id exists; the NPC
// ids of these tests start at 8000, well apart from the ids here.
constexpr uint32_t kGeneratorId = 950, kLaterGeneratorId = 951, kManagerId = 960, kHuntId = 970, kCrateId = 980;

/// A user-data object of an instance of a family, taken off again at the end.
template <class T>
class OwnedUserData {
 public:
  // The owner is kept by reference, so it must outlive this object: the destructor reaches back
  // into it.
  OwnedUserData(zyn::Instance& owner, uint32_t family) : owner_(owner), object_(std::make_unique<T>(owner)) {
    zyn::GetObjectComponent(&owner)->familyId = family;
    zyn::GetOrCreateUserDataComponent(owner).Push(object_.get());
  }
  // The destructor body runs before object_ is destroyed, so the component drops its pointer while
  // the object still exists. The component is used without a check, so it must still be on the
  // instance.
  ~OwnedUserData() { owner_.userData->Unlink(object_.get()); }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_.get(); }

 private:
  zyn::Instance& owner_;
  std::unique_ptr<T> object_;
};

class PopulationNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // Writes all the signals before the single drain, so the inputs of one call reach the node
  // together. Tests that need separate activations call this once for each.
  void Signals(const std::vector<uint32_t>& inputs) {
    for (uint32_t input : inputs) Write(input, AGValue::Signal());
    Drain();
  }
  /// Three NPC members of the generator, adopted without a spawn.
  std::vector<NpcComponent*> Members(uint32_t count) {
    std::vector<NpcComponent*> made;
    for (uint32_t i = 0; i < count; ++i) {
      // Ids count up from 8000 in the order of adoption, so a test can tell from the ids sent
      // which member came first.
      NpcComponent* npc = world.Spawn(8000 + i, {0, 0, 0, 0});
      generator->AdoptChild(*npc->instance, false);
      made.push_back(npc);
    }
    return made;
  }
  // Reads the first word of each value without looking at its kind, so it suits outputs that carry
  // ids.
  std::vector<uint32_t> UnsignedOn(uint32_t output) const {
    std::vector<uint32_t> values;
    for (const AGValue& value : On(output)) values.push_back(value.words[0]);
    return values;
  }

  test::NpcWorld world;
  // Declared after world, so it is built from a world that exists and is unlinked before the
  // instance goes.
  OwnedUserData<NpcGenerator> generator{world.AddInstance(kGeneratorId, {0, 0, 0, 0}), kGeneratorFamily};
};

// With three members, a count of 0 asks none, 2 asks two, -1 asks all three, and 7 stops at the
// three there are.
TEST_F(PopulationNodesTest, DespawnCountsAskAsManyMembersAsTheyName) {
  struct Case {
    int32_t count;
    uint32_t despawning;
  };
  for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{-1, 3}, Case{7, 3}}) {
    SCOPED_TRACE(c.count);
    // The generator is shared by the four cases. Without the clearing, the second case would start
    // with six members, and the two requests could go to NPCs that this round does not count.
    generator->children.Clear();
    const std::vector<NpcComponent*> members = Members(3);
    // Thirteen bytes take the record up to offset 12, the byte that the next test sets to 1 for
    // removal at once.
    Rebuild(kGenDespawn, Record().U32(4, kGeneratorId).I32(8, c.count).Size(13), 4, 1);
    Signals({0});
    uint32_t despawning = 0;
    for (NpcComponent* npc : members) despawning += npc->despawnRequested ? 1 : 0;
    EXPECT_EQ(despawning, c.despawning) << "members stay listed while they leave: each is asked once";
    ASSERT_EQ(On(0).size(), 1u);
    EXPECT_EQ(On(0)[0].AsInt(), c.count) << "the count asked for, in every case";
    for (NpcComponent* npc : members) npc->despawnRequested = false;
  }
}

TEST_F(PopulationNodesTest, RemovalAtOnceQueuesTheFirstMembers) {
  const std::vector<NpcComponent*> members = Members(3);
  // A count of 2 among three members marks the first two adopted as dying and leaves the third
  // alone, so the choice follows the order of adoption.
  Build(kGenDespawn, Record().U32(4, kGeneratorId).I32(8, 2).U8(12, 1), 4, 1);
  Signals({0});
  EXPECT_TRUE(members[0]->instance->IsDying());
  EXPECT_TRUE(members[1]->instance->IsDying());
  EXPECT_FALSE(members[2]->instance->IsDying());
}

TEST_F(PopulationNodesTest, SettingsAreCopiedWhenWrittenAndAResetAloneDoesNotFire) {
  generator->totalSpawned = 5;
  Build(kGenChangeSettings, Record().U32(0, kGeneratorId), 15, 1);
  // Input 3 alone resets the total from 5 to 0 and sends nothing; the apply signal on input 2
  // below is what fires output 0.
  Signals({3});
  EXPECT_EQ(generator->totalSpawned, 0);
  EXPECT_TRUE(sent.empty());
  // Both values wait undrained for the signal on input 2, so one activation copies them and
  // applies them.
  Write(4, AGValue::Int(6));
  Write(7, AGValue::Float(2.5f));
  Signals({2});
  EXPECT_EQ(generator->maxAlive, 6);
  EXPECT_FLOAT_EQ(generator->intervalMin, 2.5f);
  EXPECT_NE(generator->flags & NpcGenerator::kSpawnDisabled, 0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Clear();
  NpcComponent* npc = world.Spawn(8100, {0, 0, 0, 0});
  // The node is given an id rather than a pointer, so the NPC has to be in the world before this
  // write.
  Write(14, AGValue::Unsigned(8100));
  Drain();
  EXPECT_EQ(generator->children.Count(), 1u);
  Write(14, AGValue::Unsigned(8100));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "an adopted member once: the second adoption changes nothing";
  EXPECT_NE(npc, nullptr);
}

TEST_F(PopulationNodesTest, NewMembersAreGivenOutOneAFrameInOrder) {
  // The generator exists already, so the node registers as its listener while it is being built
  // and needs no frame for it.
  Build(kGeneratorStatus, Record().U32(0, kGeneratorId).I32(16, 0).Size(20), 5, 7);
  ASSERT_EQ(generator->listenerCount, 1u);
  Members(3);
  Drain();
  EXPECT_TRUE(sent.empty()) << "heard, not yet given out";
  // Three members need three frames. Adopting them only fills the node's queue, which is why the
  // drain before this sends nothing.
  for (uint32_t frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(UnsignedOn(3), (std::vector<uint32_t>{8000, 8001, 8002}));
  Clear();
  // These inputs ask for the present state instead of waiting for news: the answers come in the
  // same drain, with no frame between.
  Signals({1, 2, 3});
  EXPECT_EQ(On(0)[0].AsInt(), 3);
  EXPECT_EQ(On(1)[0].AsInt(), 3);
  EXPECT_EQ(UnsignedOn(2), (std::vector<uint32_t>{8000}));
}

TEST_F(PopulationNodesTest, ANinthWatcherHearsNothingButStillAnswers) {
  class Quiet final : public GeneratorStatusListener {
    void ChildSpawned(zyn::Instance&, zyn::Instance&) override {}
    void SpawningFinished(zyn::Instance&) override {}
    void ChildLost(zyn::Instance&) override {}
    void Exhausted(zyn::Instance&) override {}
  };
  Quiet others[NpcGenerator::kMostListeners];
  // Takes every listener place before the node is built, so the node's own registration finds no
  // room.
  for (Quiet& other : others) generator->AddStatusListener(&other);
  Build(kGeneratorStatus, Record().U32(0, kGeneratorId).Size(20), 5, 7);
  Members(1);
  Frames(2);
  EXPECT_TRUE(On(3).empty());
  // The count is read from the generator when asked, so it is 1 although the node never heard of
  // the adoption.
  Signals({2});
  EXPECT_EQ(On(1)[0].AsInt(), 1);
  // The listeners are locals while the generator belongs to the fixture and lives longer, so it
  // must let go of them before they leave scope.
  for (Quiet& other : others) generator->RemoveStatusListener(&other);
}

TEST_F(PopulationNodesTest, AWatcherRegistersOnceItsGeneratorIsBorn) {
  Build(kGeneratorStatus, Record().U32(0, kLaterGeneratorId).Size(20), 5, 7);
  // This frame passes with no instance of that id, which shows that a failed lookup does not stop
  // the node from trying again.
  Frame();
  OwnedUserData<NpcGenerator> later{world.AddInstance(kLaterGeneratorId, {0, 0, 0, 0}), kGeneratorFamily};
  EXPECT_EQ(later->listenerCount, 0u);
  Frame();
  EXPECT_EQ(later->listenerCount, 1u) << "registered on the first frame it resolves";
  // The graph goes while the generator is still alive, so the count can be read afterwards. The
  // pointer is cleared so that nothing uses the destroyed graph.
  runtime.DestroyGraph(graph);
  graph = nullptr;
  EXPECT_EQ(later->listenerCount, 0u) << "and unregistered with the node";
}

TEST_F(PopulationNodesTest, TheSpawnManagerHoldsCapacityAndSwitch) {
  OwnedUserData<SpawnManager> manager{world.AddInstance(kManagerId, {0, 0, 0, 0}), kSpawnManagerFamily};
  world.AddInstance(kCrateId, {0, 0, 0, 0});
  Build(kSpawnManagerNode, Record().U32(0, kManagerId).U32(4, kCrateId).I32(8, 4).Size(24), 7, 1);
  Write(2, AGValue::Int(1));
  Signals({3});
  EXPECT_EQ(manager->maxSpawned, 1);
  EXPECT_EQ(manager->flags & SpawnManager::kSuspended, 0);
  // Holding one instance with maxSpawned at 1 reaches the limit, so kFull is set by the first one
  // taken.
  Write(1, AGValue::Unsigned(kCrateId));
  Drain();
  EXPECT_EQ(manager->Held(), 1u);
  EXPECT_NE(manager->flags & SpawnManager::kFull, 0) << "full at its capacity";
  Write(2, AGValue::Int(-3));
  Drain();
  EXPECT_EQ(manager->maxSpawned, 1) << "a negative capacity is ignored";
  // The three drains are the signal with its capacity, the crate, and the negative capacity. Even
  // the ignored -3 sends an output.
  EXPECT_EQ(Outputs().size(), 3u) << "each activation fires";
}

TEST_F(PopulationNodesTest, AGiveWithoutAHuntingGroundReportsTheRefusal) {
  world.AddInstance(kCrateId, {0, 0, 0, 0});
  NpcComponent* npc = world.Spawn(8200, {0, 0, 0, 0});
  // The crate is a live instance but has no hunt object, so the give fails on output 1 and output
  // 0 stays silent.
  Build(kHuntGive, Record().U32(4, 8200).U32(8, kCrateId), 3, 2);
  Signals({0});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  EXPECT_NE(npc, nullptr);
}

TEST_F(PopulationNodesTest, AScareWithoutHuntTimeNeverEndsTheHuntByTime) {
  OwnedUserData<HuntManager> hunt{world.AddInstance(kHuntId, {0, 0, 0, 0}), kHuntFamily};
  Build(kHuntScare, Record().F32(4, 0.0f).U32(16, kHuntId).F32(20, 5.0f).Size(25), 7, 4);
  Signals({0});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1})) << "scared; nothing held, so no NPC is left at once";
  Clear();
  // Moves the clock far ahead before the frames run; if a hunt time of 0 were taken as a timer
  // that is already due, these frames would send something.
  world.clock.now += 600000;
  Frames(3);
  EXPECT_TRUE(sent.empty()) << "no timer runs";
  Signals({3});
  EXPECT_FALSE(hunt->Active());
  Signals({4});
  EXPECT_TRUE(hunt->Active());
  // The list covers both signals since the last clear: input 3 left the hunt inactive, and input 4
  // made it active again.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 1, 3}));
}

class SquadNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  test::SquadFixture fixture;
};

TEST_F(SquadNodesTest, TheSizeAndTheMembersOneAnActivation) {
  Squad& squad = fixture.MakeSquad();
  for (uint32_t i = 0; i < 3; ++i) squad.AddMember(fixture.Npc(8300 + i, 100.0f * static_cast<float>(i), 0), false);
  Build(kSquadSize, Record().U32(4, test::SquadFixture::kSquadObjectId), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 3);
  // The rebuild also drops what the size node sent; otherwise its 3 would stand before 8300 in the
  // ids below. One signal then gives out all members, in the order they joined.
  Rebuild(kSquadMembers, Record().U32(4, test::SquadFixture::kSquadObjectId), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  std::vector<uint32_t> ids;
  for (const AGValue& value : On(0)) ids.push_back(value.words[0]);
  EXPECT_EQ(ids, (std::vector<uint32_t>{8300, 8301, 8302}));
}

}  // namespace population_nodes
}  // namespace nodetest
