/*
 * Drives the panel instance list and the menu state manager's header functions against a scripted
 * object source, then compares the order of the calls that source received. Loading has two halves
 * that a test plays by hand: it puts an object id into the resident set, then calls
 * CompleteRequest with the number the list gave that request. Instances are known in the log by
 * their spawn index, so "queue 2" means the third one spawned. The header tests also install a
 * global table that maps header keys to object ids, and take it away again afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <memory>

#include "game/ui/GlobalUiInfo.h"
#include "game/ui/menus/PanelInstanceList.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "tests/game/ui/menus/MenuStateFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace {

// Objects that are resident or load on demand; instances are stand-in addresses.
class ScriptedPanelObjects final : public PanelObjects {
 public:
  // Answers whether the object is there already, which makes the list spawn at once. It keeps
  // neither the list nor the number, so a request for an absent object stays open until the test
  // calls CompleteRequest.
  bool RequestLoad(uint32_t objectId, PanelInstanceList&, uint32_t number, int32_t) override {
    log.push_back("load " + std::to_string(objectId) + " #" + std::to_string(number));
    return resident.count(objectId) != 0;
  }
  bool IsResident(uint32_t objectId) override { return resident.count(objectId) != 0; }
  // Gives out the slots in order and does not check residency, so a spawn logged too early shows
  // up in the comparison. Slots are not reused after a removal, which limits one fake to eight
  // spawns.
  Instance* Spawn(uint32_t objectId, uint32_t spawnValue) override {
    log.push_back("spawn " + std::to_string(objectId) + " " + std::to_string(spawnValue));
    return reinterpret_cast<Instance*>(&slots[spawned++]);  // never dereferenced
  }
  void SetHidden(Instance& instance, bool hidden) override {
    log.push_back((hidden ? "hide " : "show ") + std::to_string(SlotOf(&instance)));
  }
  // Without a hidden look it returns false and logs nothing, so a "swap" line stands for a swap
  // that took place.
  bool SwapHiddenMaterial(Instance& instance) override {
    if (!hiddenLook) return false;
    log.push_back("swap " + std::to_string(SlotOf(&instance)));
    return true;
  }
  void RestoreMaterial(Instance& instance) override { log.push_back("restore " + std::to_string(SlotOf(&instance))); }
  void QueueRemoval(Instance& instance) override { log.push_back("queue " + std::to_string(SlotOf(&instance))); }
  void ProcessRemovals() override { log.push_back("process"); }
  void Release(uint32_t objectId) override { log.push_back("release " + std::to_string(objectId)); }

  // Valid only for pointers that Spawn returned: the subtraction relies on the address lying
  // inside the slots array. The third instance spawned gives 2.
  int SlotOf(const Instance* instance) const {
    return static_cast<int>(reinterpret_cast<const Slot*>(instance) - slots);
  }
  // Inserting an id here tells the list nothing; it only changes what the next RequestLoad or
  // IsResident answers.
  std::set<uint32_t> resident;
  bool hiddenLook = false;  ///< the objects carry a material swap for their hidden look
  std::vector<std::string> log;
  // Stand-in instances: aligned as instances are, never read.
  struct alignas(64) Slot {
    char bytes[64];
  };
  Slot slots[8] = {};
  int spawned = 0;
};

// Records whether a delivery carried an instance, which tells a spawned entry from one that wanted
// the load alone.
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
  // Request 3 finishes before request 2, which shows that completion goes by number and not by
  // queue position. It delivers "9 alone" because that entry was added with spawning off.
  list.CompleteRequest(3);
  list.CompleteRequest(2);
  list.CompleteRequest(2);  // already completed: nothing more
  EXPECT_EQ(receiver.got, std::vector<std::string>({"7 with instance", "9 alone", "9 with instance"}));
  // Object 9 was requested twice but spawned once, with the 4 passed in request 2.
  EXPECT_EQ(objects.log, std::vector<std::string>({"load 7 #1", "spawn 7 3", "load 9 #2", "load 9 #3", "spawn 9 4"}));
  ASSERT_NE(list.Find(9), nullptr);
  // Two entries hold object 9; Find returns the one added first.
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
  // Slots 0 and 2 belong to object 7 and slot 1 to object 8. The later entry goes first, and the
  // object is released once per entry, matching its two load requests.
  EXPECT_EQ(objects.log, std::vector<std::string>({"queue 2", "process", "release 7", "queue 0", "process", "release 7"}));
  ASSERT_EQ(list.Count(), 1u);
  objects.log.clear();
  // With this off and false as RemoveInstance's last argument, neither a queue nor a process step
  // is logged. The entry still leaves the list and its object is still released.
  list.processRemovalsAtOnce = false;
  list.RemoveInstance(list.At(0).instance, false);
  EXPECT_EQ(objects.log, std::vector<std::string>({"release 8"}));
  EXPECT_EQ(list.Count(), 0u);
}

TEST(PanelInstanceListTest, RemoveAllQueuesEveryInstanceProcessesOnceAndDoesNothingWhenEmpty) {
  ScriptedPanelObjects objects;
  PanelInstanceList list(objects);
  // An empty list does not even ask for the removals to be processed.
  list.RemoveAll();
  EXPECT_TRUE(objects.log.empty());
  objects.resident = {7, 8};
  list.Add(7, 0, nullptr, true, kPanelInstancePriority);
  list.Add(8, 0, nullptr, true, kPanelInstancePriority);
  list.Add(0, 0, nullptr, false, kPanelInstancePriority);  // no object of the list's own
  objects.log.clear();
  list.RemoveAll();
  // Both instances are queued before the single process step, and the releases follow it. The
  // entry with object id 0 adds no line of its own, yet it is gone from the count.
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
  // The states must exist before GetState is asked for one, since its result is dereferenced
  // directly.
  states.CreateStates();
  UiMenuStateBase& lobby = *states.GetState(34);
  states.PanelInstances().Add(7, 1, &lobby, true, kPanelInstancePriority);
  ASSERT_NE(lobby.panelInstance, nullptr);
  objects.log.clear();
  states.ClearPanelInstances();
  // Clearing must also reset the pointer the state received, or the state would go on pointing at
  // an instance that has been removed.
  EXPECT_EQ(lobby.panelInstance, nullptr);
  EXPECT_EQ(objects.log, std::vector<std::string>({"queue 0", "process", "release 7"}));
}

// The header table names object 500 for key 7 (with a French variant, 501) and 600 for key 8.
class PanelHeaderInstanceTest : public ::testing::Test {
 protected:
  PanelHeaderInstanceTest() {
    packer::GlobalUiInfoSource info;
    info.thumbnails = {{7, 500, {{kFrenchLanguage, 501}}}, {8, 600, {}}};
    uiInfo_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(info));
    GlobalUiInfo::SetCurrent(GlobalUiInfo(uiInfo_->data(), static_cast<uint32_t>(uiInfo_->size())));
    states_.CreateStates();
  }
  // The body runs before the members are destroyed, so the global table is replaced while uiInfo_
  // still holds its bytes, and the next test starts without headers.
  ~PanelHeaderInstanceTest() override { GlobalUiInfo::SetCurrent(GlobalUiInfo()); }

  static constexpr int32_t kFrenchLanguage = 1;
  std::unique_ptr<::test::PlacedLayout> uiInfo_;
  ScriptedPanelObjects objects_;
  ScriptedMenuHost host_;
  // Declared after the host and the objects because it is built from both: members are constructed
  // in declaration order and destroyed in reverse.
  UiMenuStateManagerImpl states_{host_, objects_};
  UiMenuStateBase& Screen() { return *states_.GetState(34); }
};

TEST_F(PanelHeaderInstanceTest, AHeaderKeySpawnsItsObjectOnceForTheScreen) {
  objects_.resident = {500};
  states_.LoadPanelInstance(Screen(), 9);  // no header
  EXPECT_EQ(states_.PanelInstances().Count(), 0u);
  states_.LoadPanelInstance(Screen(), 7);
  ASSERT_NE(Screen().panelInstance, nullptr);
  states_.LoadPanelInstance(Screen(), 7);  // it has its instance
  states_.LoadPanelInstance(Screen(), 8);
  // Key 9 has no row in the table, and the later calls with keys 7 and 8 find the screen already
  // served, so only the first call with key 7 leaves a trace.
  EXPECT_EQ(objects_.log, std::vector<std::string>({"load 500 #1", "spawn 500 0"}));
  // A screen still waiting for its object's load asks for no second one.
  UiMenuStateBase& other = *states_.GetState(35);
  states_.LoadPanelInstance(other, 8);
  states_.LoadPanelInstance(other, 8);
  // One entry for object 500 and one for 600; a second request from the waiting screen would make
  // it three.
  EXPECT_EQ(states_.PanelInstances().Count(), 2u);
  EXPECT_EQ(other.panelInstance, nullptr);
}

TEST_F(PanelHeaderInstanceTest, TheVisibilityWishHidesAndShowsTheInstanceAndWaitsForALateOne) {
  // The wish is stored on the screen even without an instance, and is applied when one arrives.
  states_.SetPanelInstanceVisible(Screen(), false);  // nothing to hide yet
  EXPECT_FALSE(Screen().panelInstanceVisible);
  states_.LoadPanelInstance(Screen(), 7);
  EXPECT_EQ(Screen().panelInstance, nullptr);
  objects_.resident = {500};
  states_.PanelInstances().CompleteRequest(1);  // the object has loaded: drawn hidden
  ASSERT_NE(Screen().panelInstance, nullptr);
  states_.SetPanelInstanceVisible(Screen(), true);
  states_.SetPanelInstanceVisible(Screen(), false);
  // The first "hide 0" comes from the stored wish, directly after the spawn; the last two lines
  // come from the explicit calls.
  EXPECT_EQ(objects_.log, std::vector<std::string>({"load 500 #1", "spawn 500 0", "hide 0", "show 0", "hide 0"}));
  EXPECT_FALSE(Screen().panelInstanceVisible);
}

TEST_F(PanelHeaderInstanceTest, AHiddenHeaderWearsItsObjectsHiddenLookUntilShownAgain) {
  objects_.resident = {500};
  objects_.hiddenLook = true;
  states_.LoadPanelInstance(Screen(), 7);
  states_.SetPanelInstanceVisible(Screen(), true);  // never swapped: nothing to restore
  states_.SetPanelInstanceVisible(Screen(), false);
  EXPECT_TRUE(Screen().panelMaterialSwapped);
  states_.SetPanelInstanceVisible(Screen(), true);
  EXPECT_FALSE(Screen().panelMaterialSwapped);
  // The swap comes before hiding and the restore after showing. The first "show 0" has no restore
  // because panelMaterialSwapped was still false.
  EXPECT_EQ(objects_.log, std::vector<std::string>({"load 500 #1", "spawn 500 0", "show 0", "swap 0", "hide 0",
                                                    "show 0", "restore 0"}));
  // A header that goes while hidden leaves no swap behind for the next one.
  states_.SetPanelInstanceVisible(Screen(), false);
  // The flag has to go with the instance, or showing the next header would restore a material that
  // was not swapped.
  states_.ClearPanelInstances();
  EXPECT_FALSE(Screen().panelMaterialSwapped);
}

}  // namespace
}  // namespace zyn::test
