// The objective manager from scripts: objective values are keys checked against the manager,
// any key can be made current, the active counted objectives are walked in key order, and an
// instance marked as a target of a filed objective is listed once per list (a counted
// objective's in both).
#include "game/shell/scripts/values/MissionObjectiveManagerNatives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/ui/map/ObjectiveRecords.h"

namespace zyn::test {
namespace {

// The first three keys are filed in the manager by the fixture; kStranger is left out so that
// lookups of it must miss.
constexpr uint32_t kPrimary = 100, kRelics = 200, kShrines = 300, kStranger = 999;
constexpr uint32_t kBoundType = 7821;
// Differs from 0 and from the keys above, so a native that wrote nothing can be told from one that
// answered none.
constexpr uint32_t kNoResult = 0xDEADu;

class MissionObjectiveManagerNativesTest : public ::test::ScriptTypeTest {
 protected:
  MissionObjectiveManagerNativesTest() {
    manager.AddObjective(primary.Data());
    manager.AddObjective(relics.Data());
    manager.AddObjective(shrines.Data());
    types.emplace(Assemble("type objbound " + std::to_string(kBoundType) +
                           "\n  package gpk \"test/objectives\"\n  membersize 4\nend\n"));
  }
  // The blocks are freed and the object references dropped before the types, from which the bound
  // objects were made.
  ~MissionObjectiveManagerNativesTest() override {
    for (void* block : blocks) ScriptFree(block);
    held.clear();
    types.reset();
  }
  /// An objective value of that key, where script values lie.
  uint32_t Objective(uint32_t key) {
    // Natives take an objective by address, so the key is put in a script heap block. The block is
    // remembered and freed in the destructor, which keeps the returned word good for the whole
    // test.
    auto* block = static_cast<uint32_t*>(ScriptAlloc(sizeof(uint32_t)));
    *block = key;
    blocks.push_back(block);
    return Ptr32<uint32_t>(block).Word();
  }
  // Makes a script object bound to a world instance and returns its script word. The reference in
  // held keeps the object for the length of the test.
  uint32_t ObjectOn(Instance& instance) {
    auto* object = new NsInstance(types->Find(kBoundType));
    held.emplace_back(object);
    object->BindInstance(&instance);
    return Ptr32<ScriptObject>(object).Word();
  }
  // Passes no self, since these natives reach the manager through the service slot. If no native
  // has the position, nothing is called and kNoResult comes back.
  uint32_t Call(uint16_t position, std::vector<uint32_t> arguments = {}) {
    uint32_t result = kNoResult;
    for (const BuiltNative& native : MissionObjectiveManagerNatives())
      if (native.position == position)
        native.thunk(nullptr, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }
  // Uses the result of Find directly, so the key must be one that is filed.
  void Start(uint32_t key) { manager.Find(key)->SetState(MissionObjective::kActive, false); }

  ::test::ObjectiveRecord primary{kPrimaryObjective, kPrimary};
  ::test::ObjectiveRecord relics{kCountedObjective, kRelics};
  ::test::ObjectiveRecord shrines{kCountedObjectiveAlt, kShrines};
  MissionObjectiveManagerImpl manager;
  // Comes after the manager so that it is destroyed first, before the object the slot refers to.
  ScopedService<MissionObjectiveManager> useManager{MissionObjectiveManagerSlot(), manager};
  ::test::NpcWorld world;
  std::optional<::test::LoadedScriptTypes> types;
  std::vector<GCObjectRef> held;
  std::vector<void*> blocks;
};

TEST_F(MissionObjectiveManagerNativesTest, AnyKeyBecomesCurrentButOnlyAFiledOneIsFound) {
  EXPECT_EQ(Call(3) & 0xFF, 0u) << "a fresh manager has no current objective";
  EXPECT_EQ(Call(2), 0u);
  EXPECT_EQ(Call(0, {Objective(kRelics)}), kRelics);
  EXPECT_EQ(Call(0, {Objective(kStranger)}), 0u) << "a key the table does not hold";
  // An address word of 0 is a missing argument, which leaves the result alone; an unfiled key is a
  // real argument and answers 0.
  EXPECT_EQ(Call(0, {0}), kNoResult) << "no argument: nothing";

  Call(1, {Objective(kStranger)});
  EXPECT_EQ(manager.CurrentObjectiveKey(), kStranger);
  EXPECT_EQ(Call(3) & 0xFF, 1u) << "current whether or not it is filed";
  // Setting the current key does not look it up, but reading the current objective does, so the
  // stranger answers 0 here while the native at 3 says there is one.
  EXPECT_EQ(Call(2), 0u);
  Call(1, {Objective(kPrimary)});
  EXPECT_EQ(Call(2), kPrimary);
  Call(1, {0});
  EXPECT_EQ(manager.CurrentObjectiveKey(), kPrimary) << "no argument changes nothing";
  // The reserved key is stored like any other and thereby clears the current objective.
  Call(1, {Objective(MissionObjectiveManager::kNoObjectiveKey)});
  EXPECT_EQ(Call(3) & 0xFF, 0u);
}

TEST_F(MissionObjectiveManagerNativesTest, ActiveCountedObjectivesAreWalkedInKeyOrder) {
  EXPECT_EQ(Call(4), 0u);
  // Started in the opposite order of their keys: index 0 must still give 200 and index 1 give 300.
  Start(kShrines);
  Start(kRelics);
  ASSERT_EQ(Call(4), 2u);
  EXPECT_EQ(Call(5, {0}), kRelics);
  EXPECT_EQ(Call(5, {1}), kShrines);
  // 2 is the first index past the end; 0xFFFFFFFF is what a script's -1 becomes.
  for (const uint32_t outside : {2u, 0xFFFFFFFFu}) EXPECT_EQ(Call(5, {outside}), 0u) << outside;
}

TEST_F(MissionObjectiveManagerNativesTest, ATargetIsListedOncePerListAndOnlyForAFiledObjective) {
  Instance& shrine = world.AddInstance(40, {1.0f, 2.0f, 3.0f, 0.0f});
  const uint32_t object = ObjectOn(shrine);
  using List = MissionObjectiveManagerImpl::TargetList;
  // The second round repeats both marks exactly and must add nothing, so two entries remain and
  // not four.
  for (int twice = 0; twice < 2; ++twice) {
    Call(6, {object, Objective(kRelics)});
    Call(6, {object, Objective(kShrines)});
  }
  // Three calls that must leave the lists alone: a key that is not filed, no object, and no
  // objective.
  Call(6, {object, Objective(kStranger)});
  Call(6, {0, Objective(kPrimary)});
  Call(6, {object, 0});
  // A reference to the manager's own list, so the check for a third entry further down sees what
  // later calls add.
  const std::vector<ObjectiveTarget>& all = manager.Targets(List::kAllTargets);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], (ObjectiveTarget{0, shrine.handle, kRelics}));
  EXPECT_EQ(all[1].key, kShrines);
  // The shrines are walked among the active counted objectives, yet their alternate kind keeps
  // them out of this list.
  ASSERT_EQ(manager.Targets(List::kCountedTargets).size(), 1u) << "only kind 2 joins the second list";
  EXPECT_EQ(manager.Targets(List::kCountedTargets)[0].key, kRelics);

  // Unlike the refused calls above, this one has both arguments and a filed key, so a third entry
  // is added, with its instance unset.
  Call(6, {Ptr32<uint32_t>(static_cast<uint32_t*>(blocks[0])).Word(), Objective(kPrimary)});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FALSE(all[2].instance.IsSet()) << "an object without an instance marks none";
  manager.Reset();
  EXPECT_TRUE(manager.Targets(List::kAllTargets).empty()) << "the targets go with the level";
}

}  // namespace
}  // namespace zyn::test
