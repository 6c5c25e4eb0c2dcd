#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ui/menus/PanelInstanceList.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "tests/game/ui/menus/MenuStateFakes.h"

namespace zyn::test {
namespace {

// Objects that are resident or load on demand; instances are stand-in addresses.
class ScriptedPanelObjects final : public PanelObjects {
 public:
  bool RequestLoad(uint32_t objectId, PanelInstanceList&, uint32_t number, int32_t) override {
    log.push_back("load " + std::to_string(objectId) + " #" + std::to_string(number));
    return resident.count(objectId) != 0;
  }
  bool IsResident(uint32_t objectId) override { return resident.count(objectId) != 0; }
  Instance* Spawn(uint32_t objectId, uint32_t spawnValue) override {
    log.push_back("spawn " + std::to_string(objectId) + " " + std::to_string(spawnValue));
    return reinterpret_cast<Instance*>(&slots[spawned++]);  // never dereferenced
  }
  void QueueRemoval(Instance& instance) override { log.push_back("queue " + std::to_string(SlotOf(&instance))); }
  void ProcessRemovals() override { log.push_back("process"); }
  void Release(uint32_t objectId) override { log.push_back("release " + std::to_string(objectId)); }

  int SlotOf(const Instance* instance) const {
    return static_cast<int>(reinterpret_cast<const Slot*>(instance) - slots);
  }
  std::set<uint32_t> resident;
  std::vector<std::string> log;
  // Stand-in instances: aligned as instances are, never read.
  struct alignas(64) Slot {
    char bytes[64];
  };
  Slot slots[8] = {};
  int spawned = 0;
};

class NotedReceiver final : public PanelInstanceReceiver {
 public:
  void OnPanelInstance(Instance* instance, uint32_t objectId) override {
    got.push_back(std::to_string(objectId) + (instance != nullptr ? " with instance" : " alone"));
  }
  std::vector<std::string> got;
};

TEST(PanelInstanceListTest, AResidentObjectIsSpawnedAtOnceAndALoadingOneWhenItArrives) {
  ScriptedPanelObjects objects;
  objects.resident = {7};
  NotedReceiver receiver;
  PanelInstanceList list(objects);
  list.Add(7, 3, &receiver, true, kPanelInstancePriority);
  list.Add(9, 4, &receiver, true, kPanelInstancePriority);
  list.Add(9, 0, &receiver, false, kPanelInstancePriority);  // the load alone
  EXPECT_EQ(receiver.got, std::vector<std::string>({"7 with instance"}));
  objects.resident.insert(9);
  list.CompleteRequest(3);
  list.CompleteRequest(2);
  list.CompleteRequest(2);  // already completed: nothing more
  EXPECT_EQ(receiver.got, std::vector<std::string>({"7 with instance", "9 alone", "9 with instance"}));
  EXPECT_EQ(objects.log, std::vector<std::string>({"load 7 #1", "spawn 7 3", "load 9 #2", "load 9 #3", "spawn 9 4"}));
  ASSERT_NE(list.Find(9), nullptr);
  EXPECT_EQ(list.Find(9)->requestNumber, 2u);
  EXPECT_EQ(list.Find(5), nullptr);
}

TEST(PanelInstanceListTest, TwoEntriesOfOneObjectAreTwoInstancesThatRemoveObjectRemovesBoth) {
  ScriptedPanelObjects objects;
  objects.resident = {7, 8};
  PanelInstanceList list(objects);
  list.Add(7, 0, nullptr, true, kPanelInstancePriority);
  list.Add(8, 0, nullptr, true, kPanelInstancePriority);
  list.Add(7, 0, nullptr, true, kPanelInstancePriority);
  objects.log.clear();
  list.RemoveObject(7, true);
  EXPECT_EQ(objects.log, std::vector<std::string>({"queue 2", "process", "release 7", "queue 0", "process", "release 7"}));
  ASSERT_EQ(list.Count(), 1u);
  objects.log.clear();
  list.processRemovalsAtOnce = false;
  list.RemoveInstance(list.At(0).instance, false);
  EXPECT_EQ(objects.log, std::vector<std::string>({"release 8"}));
  EXPECT_EQ(list.Count(), 0u);
}

TEST(PanelInstanceListTest, RemoveAllQueuesEveryInstanceProcessesOnceAndDoesNothingWhenEmpty) {
  ScriptedPanelObjects objects;
  PanelInstanceList list(objects);
  list.RemoveAll();
  EXPECT_TRUE(objects.log.empty());
  objects.resident = {7, 8};
  list.Add(7, 0, nullptr, true, kPanelInstancePriority);
  list.Add(8, 0, nullptr, true, kPanelInstancePriority);
  list.Add(0, 0, nullptr, false, kPanelInstancePriority);  // no object of the list's own
  objects.log.clear();
  list.RemoveAll();
  EXPECT_EQ(objects.log, std::vector<std::string>({"queue 0", "queue 1", "process", "release 7", "release 8"}));
  EXPECT_EQ(list.Count(), 0u);
  list.Init();
  list.Add(7, 0, nullptr, true, kPanelInstancePriority);
  EXPECT_EQ(list.At(0).requestNumber, 1u);  // the counter starts again
}

TEST(PanelInstanceListTest, TheManagersPanelInstancesReachTheirStatesAndAreClearedTogether) {
  ScriptedPanelObjects objects;
  objects.resident = {7};
  ScriptedMenuHost host;
  UiMenuStateManagerImpl states(host, objects);
  states.CreateStates();
  UiMenuStateBase& lobby = *states.GetState(34);
  states.PanelInstances().Add(7, 1, &lobby, true, kPanelInstancePriority);
  ASSERT_NE(lobby.panelInstance, nullptr);
  objects.log.clear();
  states.ClearPanelInstances();
  EXPECT_EQ(lobby.panelInstance, nullptr);
  EXPECT_EQ(objects.log, std::vector<std::string>({"queue 0", "process", "release 7"}));
}

}  // namespace
}  // namespace zyn::test
