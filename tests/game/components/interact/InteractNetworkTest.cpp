// The interact and loot components in a session and the lists and query around them: the host
// queues both for their replicated objects and keeps the handles created (an id without an
// object id is an error and keeps none), clients and offline stations create nothing; objects
// join the interactive lists their block's flags name and leave them at removal; the default
// dispatcher's interact routine answers the linked instance; a client takes the host's
// profile list of live replicated instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/LootComponent.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "tests/game/components/interact/InteractFixtures.h"

namespace interact_test {

// Checks which replicated objects interact and loot components create, and what the lists, query
// and registry around them hold afterwards. Object builds a component from a packed block, and a
// test then sets network.inSession and network.host to act as an offline station, a client or the
// host. Birth only queues a request; a separate CreateNetObject call makes the handle, so the
// queue count and the created list are checked apart.
class InteractNetwork : public InteractWorld {
 protected:
  static packer::InteractBlockContents Flagged(uint8_t flags) {
    packer::InteractBlockContents contents;
    contents.flags = flags;
    contents.profiles = {Profile("open")};
    return contents;
  }
  // Resolves the handles in list order, so comparing the result with a vector checks the order of
  // the list as well as its members.
  static std::vector<const Instance*> Listed(zyn::InteractComponentManager::InteractiveList list) {
    std::vector<const Instance*> listed;
    for (const zyn::InstanceHandle& handle : zyn::InteractComponentManager::Interactive(list))
      listed.push_back(zyn::GetInstance(handle));
    return listed;
  }

  zyn::ObjectData replicated_;
};

TEST_F(InteractNetwork, TheHostQueuesAndKeepsTheHandlesOfInteractAndLootObjects) {
  network.inSession = true;
  network.host = true;
  zyn::InteractComponent& door = Object(10, 0.0f, 0.0f, Flagged(0));
  door.owner->netHandle = 0x7;
  // Set after the door's birth, so the door's own request was made without this word; it matters
  // for the loot component created next, which depends on its owner's header.
  replicated_.flagWord = 0x4000000;  // its births may create replicated objects
  door.owner->objectData = &replicated_;
  zyn::LootComponent* chest = zyn::CreateLootComponent(*door.owner, Loot({}));
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(network.queued, 2u) << "both wait for the owner's replicated object";
  ASSERT_NE(zyn::CreateLootComponent(Thing(13, 0.0f, 0.0f), Loot({})), nullptr);
  EXPECT_EQ(network.queued, 2u) << "loot of an object whose header asks for none is not queued";
  door.CreateNetObject();
  chest->CreateNetObject();
  EXPECT_EQ(netComponents.created, (std::vector<std::string>{"interact:7", "loot:7"}));
  EXPECT_EQ(door.netHandle, 0x100u);
  EXPECT_EQ(chest->netHandle, 0x101u);

  // The id is not zero as a whole, yet it is refused. The door held 0x100 until here, so the zero
  // below shows that a failed creation clears the old handle.
  netComponents.nextId = 0x400000;  // a serial without an object id
  door.CreateNetObject();
  EXPECT_EQ(door.netHandle, 0u);
  EXPECT_EQ(netComponents.errors, std::vector<uint32_t>{zyn::kNetErrorEmptyId});
}

TEST_F(InteractNetwork, ClientsAndOfflineStationsCreateNoReplicatedObjects) {
  // The host flag is false in both rounds: first an offline station with object 12, then a client
  // with object 11. The counters read after the loop cover both.
  for (const bool inSession : {false, true}) {
    network.inSession = inSession;
    network.host = false;
    zyn::InteractComponent& door = Object(inSession ? 11 : 12, 0.0f, 0.0f, Flagged(0));
    door.CreateNetObject();
    EXPECT_EQ(door.netHandle, 0u);
  }
  EXPECT_EQ(network.queued, 0u);
  EXPECT_TRUE(netComponents.created.empty());
}

TEST_F(InteractNetwork, BlockFlagsChooseTheInteractiveListAndRemovalLeavesIt) {
  using List = zyn::InteractComponentManager::InteractiveList;
  // Object 23 carries both flags and shows which one wins: it is listed as global. Object 21 has
  // neither flag and falls to the other list, while 22 appears in neither.
  const struct {
    uint32_t id;
    uint8_t flags;
  } objects[] = {{20, zyn::InteractBlock::kGlobalList},
                 {21, 0},
                 {22, zyn::InteractBlock::kNoOtherList},
                 {23, zyn::InteractBlock::kGlobalList | zyn::InteractBlock::kNoOtherList}};
  std::vector<Instance*> made;
  for (const auto& object : objects) made.push_back(Object(object.id, 0.0f, 0.0f, Flagged(object.flags)).owner);
  EXPECT_EQ(Listed(List::kGlobal), (std::vector<const Instance*>{made[0], made[3]}));
  EXPECT_EQ(Listed(List::kOther), std::vector<const Instance*>{made[1]});

  zyn::RemoveInteractComponent(*made[0]);
  zyn::RemoveInteractComponent(*made[1]);
  EXPECT_EQ(Listed(List::kGlobal), std::vector<const Instance*>{made[3]});
  EXPECT_TRUE(Listed(List::kOther).empty());
  zyn::InteractComponentManager::Reset();
  EXPECT_TRUE(Listed(List::kGlobal).empty()) << "a level unload empties them";
}

TEST_F(InteractNetwork, TheInteractRoutineAnswersTheLinkedInstanceOnly) {
  zyn::InteractComponent& lever = Object(30, 0.0f, 0.0f, Flagged(0));
  Instance& gate = Thing(31, 5.0f, 0.0f);
  Instance& plain = Thing(32, 9.0f, 0.0f);
  EXPECT_EQ(zyn::InteractQuery(lever.owner, zyn::kLinkedInstanceQuery), 0u) << "nothing linked";
  lever.linkedInstance = gate.handle;
  EXPECT_EQ(zyn::InteractQuery(lever.owner, zyn::kLinkedInstanceQuery), reinterpret_cast<uintptr_t>(&gate));
  EXPECT_EQ(zyn::InteractQuery(lever.owner, zyn::kLinkedInstanceQuery + 1), 0u);
  EXPECT_EQ(zyn::InteractQuery(&plain, zyn::kLinkedInstanceQuery), 0u) << "no component";

  // The dispatcher reaches the routine through a slot that is not part of this fixture, so the
  // slot is set back to null at the end.
  zyn::InstallInteractRoutines();
  EXPECT_EQ(zyn::DefaultQueryDispatcher(lever.owner, zyn::kLinkedInstanceQuery), reinterpret_cast<uintptr_t>(&gate));
  zyn::SetDefaultQueryRoutine(zyn::DefaultQuerySlot::kInteract, nullptr);
}

TEST_F(InteractNetwork, AClientTakesTheHostsProfileListOfLiveReplicatedInstances) {
  zyn::InteractComponent& gate = Object(40, 0.0f, 0.0f, Flagged(0));
  Instance& first = Thing(41, 0.0f, 0.0f);
  Instance& second = Thing(42, 0.0f, 0.0f);
  // Id 3 has no record here. The list 1, 2, 3, 4 therefore gives found, wrong class, missing,
  // found: two instances and two errors, both in list order.
  netComponents.references = {{1, {zyn::NetObjectLookup::kFound, &first}},
                              {2, {zyn::NetObjectLookup::kOtherClass, nullptr}},
                              {4, {zyn::NetObjectLookup::kFound, &second}}};
  const uint32_t references[] = {1, 2, 3, 4};
  zyn::InteractProfileEntry& entry = *gate.entries[0];
  // The gate itself goes in as a marker. It survives offline and is gone on a client, which shows
  // that the host's list replaces the old one and is not appended to it.
  entry.instances.PushBack(gate.owner->handle);
  Registry().ApplyProfileList(*gate.owner, entry.index, references, 4);
  EXPECT_EQ(entry.instances.Count(), 1u) << "offline the list is this station's own";

  network.inSession = true;
  Registry().ApplyProfileList(*gate.owner, entry.index, references, 4);
  ASSERT_EQ(entry.instances.Count(), 2u);
  EXPECT_EQ(entry.instances[0], first.handle);
  EXPECT_EQ(entry.instances[1], second.handle);
  EXPECT_EQ(netComponents.errors, (std::vector<uint32_t>{zyn::kNetErrorWrongClass, zyn::kNetErrorMissing}));
  // The gate has one profile, so index 1 matches nothing. With a count of 0, a wrong match would
  // show as an emptied list.
  Registry().ApplyProfileList(*gate.owner, static_cast<int16_t>(entry.index + 1), references, 0);
  EXPECT_EQ(entry.instances.Count(), 2u) << "an unknown index changes nothing";
}

}  // namespace interact_test
