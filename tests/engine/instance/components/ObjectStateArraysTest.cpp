// The spawn, material-swap, portable and markup arrays: capacities, the null spawn record,
// swap sets applied, skipped and reset on the owner's drawable, the portable component's
// carrying life and walks, and markups registered and dropped with their component.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/components/MarkupComponent.h"
#include "engine/instance/components/MaterialSwap.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/components/SpawnComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

TEST(ObjectStateArraysTest, SpawnComponentsNeedARecordAndTheArrayHoldsThreeHundred) {
  ::test::InstanceWorld world;
  // The component arrays are reached through global accessors and outlive the test. A test
  // therefore constructs its array first and empties it at the end, while the world and its
  // instances still exist.
  SpawnComponentArray().Construct("SpawnComponentArray");
  // A null record is refused and leaves no slot in use, so the count stays 0.
  EXPECT_EQ(CreateSpawnComponent(world.Add(1), nullptr), nullptr);
  EXPECT_EQ(SpawnComponentArray().Count(), 0u);
  static const uint32_t kRecord = 7;
  for (uint32_t i = 0; i < kSpawnComponentCapacity; ++i) {
    ASSERT_NE(CreateSpawnComponent(world.Add(10 + i), &kRecord), nullptr) << i;
  }
  EXPECT_EQ(CreateSpawnComponent(world.Add(999), &kRecord), nullptr);
  // The component keeps the record's address and not a copy, so a record has to outlive its
  // component.
  EXPECT_EQ(SpawnComponentArray().FindUnchecked(SpawnComponentArray().FirstUsedSlot())->spawnRecord, &kRecord);
  SpawnComponentArray().RemoveAll();
}

// A drawable with two material targets that logs the swaps.
class TwoTargets final : public MaterialTargets {
 public:
  TwoTargets() : use_(MaterialTargetsSlot(), *this) {}
  // The count is written even when there is no drawable, so a caller that ignored the result would
  // still see two targets and log its swaps.
  bool TargetCount(Instance&, uint32_t& count) override {
    count = 2;
    return hasDrawable;
  }
  void SetMaterial(Instance&, uint32_t target, uint32_t slot, uint32_t material) override {
    log.push_back("set " + std::to_string(target) + ":" + std::to_string(slot) + "=" + std::to_string(material));
  }
  void ResetTarget(Instance&, uint32_t target) override { log.push_back("reset " + std::to_string(target)); }
  void RefreshMaterialFlags(Instance&) override { log.push_back("refresh"); }
  void ReplaceMaterial(Instance&, uint32_t, uint32_t) override {}
  bool hasDrawable = true;
  std::vector<std::string> log;

 private:
  ScopedService<MaterialTargets> use_;
};

TEST(ObjectStateArraysTest, SwapSetsChangeTheirTargetAndAreResetWithTheComponent) {
  ::test::InstanceWorld world;
  TwoTargets drawable;
  static const MaterialPair kPairs[] = {{0, 11}, {2, 12}};
  // A set lists its pairs, how many of them to use, and its target. The first gives target 1
  // material 11 in slot 0 and material 12 in slot 2; the second names target 5, while the drawable
  // has only targets 0 and 1.
  static const MaterialSwapSet kSets[] = {{kPairs, 2, 1, 0}, {kPairs, 1, 5, 0}};
  static const MaterialSwapRecord kRecord = {kSets, 2};
  MaterialSwapComponentArray().Construct("MaterialSwapComponentArray");
  Instance& door = world.Add(1);
  MaterialSwapComponent* swap = CreateMaterialSwapComponent(door, &kRecord);
  ASSERT_NE(swap, nullptr);
  swap->ApplySet(0);
  swap->ApplySet(1);  // target 5 of 2: skipped
  swap->ApplySet(2);  // no such set
  // One refresh follows both pairs of the set, and the two skipped calls do not cause a refresh of
  // their own.
  EXPECT_EQ(drawable.log, (std::vector<std::string>{"set 1:0=11", "set 1:2=12", "refresh"}));
  drawable.log.clear();
  // Target 1 is reset once although two of its slots were changed, and the set for target 5 is
  // skipped here too.
  MaterialSwapComponentArray().Remove(door.handle.slotIndex);
  EXPECT_EQ(drawable.log, (std::vector<std::string>{"reset 1", "refresh"})) << "every usable set reset";
  drawable.hasDrawable = false;
  drawable.log.clear();
  CreateMaterialSwapComponent(door, &kRecord)->ApplySet(0);
  EXPECT_TRUE(drawable.log.empty()) << "no drawable, no swap";
  // Counting starts at 1 because the component just made for the door already holds one place.
  for (uint32_t i = 1; i < kMaterialSwapComponentCapacity; ++i) {
    ASSERT_NE(CreateMaterialSwapComponent(world.Add(10 + i), &kRecord), nullptr) << i;
  }
  EXPECT_EQ(CreateMaterialSwapComponent(world.Add(9999), &kRecord), nullptr);
  MaterialSwapComponentArray().RemoveAll();
}

// Carrying rules that log what portable components ask of them; the first instance they are
// asked about has a rigid body with the given physical definition.
class LoggingPortableRules final : public PortableRules {
 public:
  LoggingPortableRules() : use_(PortableRulesSlot(), *this) {}
  void ResetCarrying(PortableComponent& /*component*/) override { log.push_back("reset"); }
  void Init(PortableComponent& /*component*/, const void* portableData, Instance& /*instance*/,
            const void* collision) override {
    log.push_back(std::string("init") + (portableData != nullptr ? " data" : "") +
                  (collision != nullptr ? " collision" : ""));
  }
  void Step(PortableComponent& component) override { log.push_back("step " + std::to_string(component.owner->uniqueId)); }
  void HighlightStep(PortableComponent& component) override {
    log.push_back("highlight " + std::to_string(component.owner->uniqueId));
  }
  void ReleaseCarrying(PortableComponent& /*component*/) override { log.push_back("release"); }
  // Gives the same definition for whichever instance is asked about, and null until a test sets
  // one.
  const uint8_t* RigidBodyPhysicalDefinition(Instance& /*instance*/) override { return physical; }
  void CreateNetObject(PortableComponent& /*component*/) override {}
  uintptr_t HandleMessage(Instance& /*instance*/, const StateMessage& message) override { return message.id; }
  std::vector<std::string> log;
  const uint8_t* physical = nullptr;

 private:
  ScopedService<PortableRules> use_;
};

TEST(ObjectStateArraysTest, APhysicalDefinitionGivesItsCollisionInlineOrThroughItsWord) {
  alignas(4) uint8_t physical[140] = {};
  static const uint32_t kOutside = 0;
  EXPECT_EQ(PhysicalCollisionDescription(nullptr), nullptr);
  // With the byte at 136 zero, the description lies inside the definition itself, at offset 76.
  EXPECT_EQ(PhysicalCollisionDescription(physical), physical + 76);
  // With bit 0x8 set, the word at offset 76 is a pointer to a description elsewhere, and the
  // result is the address it points to, not the address of the word. The word goes in through
  // memcpy because the buffer is plain bytes.
  physical[136] = 0x8;
  const Ptr32<const void> word(&kOutside);
  std::memcpy(physical + 76, &word, sizeof word);
  EXPECT_EQ(PhysicalCollisionDescription(physical), &kOutside);
}

TEST(ObjectStateArraysTest, PortablesCarryFromBirthToRemovalAndAreWalkedEachFrame) {
  ::test::InstanceWorld world;
  LoggingPortableRules rules;
  PortableComponentArray().Construct("PortableComponentArray");
  static const uint32_t kPortableData = 5;
  alignas(4) uint8_t physical[140] = {};
  Instance& crate = world.Add(1);
  PortableComponent* portable = CreatePortableComponent(crate, &kPortableData);
  ASSERT_NE(portable, nullptr);
  // The refused call does not reach the rules: the log checked below has just one reset and one
  // init for the crate.
  EXPECT_EQ(CreatePortableComponent(crate, &kPortableData), nullptr) << "one per instance";
  // Set only after the crate was made, so the crate's init has data and no collision, while the
  // barrel, made with null data, has a collision and no data. The zeroed byte at 136 selects the
  // inline description.
  rules.physical = physical;
  Instance& barrel = world.Add(2);
  CreatePortableComponent(barrel, nullptr);
  EXPECT_EQ(rules.log, (std::vector<std::string>{"reset", "init data", "reset", "init collision"}));
  EXPECT_EQ(portable->owner, &crate);
  rules.log.clear();
  UpdateAllPortableComponents();
  UpdateAllPortableHighlights();
  EXPECT_EQ(rules.log, (std::vector<std::string>{"step 2", "step 1", "highlight 2", "highlight 1"})) << "newest first";
  rules.log.clear();
  RemovePortableComponent(barrel);
  // The second removal finds no component and releases nothing, so a caller need not check first.
  RemovePortableComponent(barrel);
  EXPECT_EQ(rules.log, (std::vector<std::string>{"release"})) << "once";
  EXPECT_EQ(FindPortableComponent(&barrel), nullptr);
  // The barrel's place is free again and the crate still holds one, so 199 more fill the 200.
  for (uint32_t i = 1; i < kPortableComponentCapacity; ++i) {
    ASSERT_NE(CreatePortableComponent(world.Add(10 + i), nullptr), nullptr) << i;
  }
  EXPECT_EQ(CreatePortableComponent(world.Add(9999), nullptr), nullptr) << "the 201st is refused";
  EXPECT_EQ(FindPortableComponent(&crate), portable) << "the earlier ones stay";
  PortableComponentArray().RemoveAll();
  EXPECT_EQ(PortableComponentArray().Count(), 0u);
}

// A markup manager that gives each owner two markups and logs drops.
class TwoMarkupsEach final : public InstanceMarkups {
 public:
  TwoMarkupsEach() : use_(InstanceMarkupsSlot(), *this) {}
  void RegisterAll(MarkupComponent& component) override {
    // Read before the assignment below, which may change the capacity, so it shows what was
    // reserved ahead of registration.
    reserved = component.entries.capacity();
    component.entries = {nullptr, nullptr};
    log.push_back("register " + std::to_string(component.owner->uniqueId));
  }
  bool ModelHasMarkups(Instance& /*owner*/) override { return modelHasMarkups; }
  void DropAll(MarkupComponent& component) override {
    log.push_back("drop " + std::to_string(component.owner->uniqueId));
  }
  std::vector<std::string> log;
  size_t reserved = 0;
  bool modelHasMarkups = true;

 private:
  ScopedService<InstanceMarkups> use_;
};

TEST(ObjectStateArraysTest, MarkupComponentsRegisterTheirMarkupsAndDropThemWithTheModelsData) {
  ::test::InstanceWorld world;
  TwoMarkupsEach manager;
  MarkupComponentArray().Construct("MarkupComponentArray");
  Instance& door = world.Add(1);
  MarkupComponent* markups = CreateMarkupComponent(door, 6);
  ASSERT_NE(markups, nullptr);
  EXPECT_EQ(manager.reserved, 6u);
  EXPECT_EQ(markups->entries.size(), 2u);
  RemoveMarkupComponent(door);
  EXPECT_EQ(FindMarkupComponent(&door), nullptr);
  // Switched off before the second component is made, yet that one still registers: the flag does
  // not stop registration, only the drop on removal.
  manager.modelHasMarkups = false;
  CreateMarkupComponent(door, 1);
  RemoveMarkupComponent(door);
  // No component is left on the door by now, and removing again has no effect.
  RemoveMarkupComponent(door);
  EXPECT_EQ(manager.log, (std::vector<std::string>{"register 1", "drop 1", "register 1"}))
      << "no markup data on the model: nothing to drop";
  // Starts at 0, since the door's component has gone and all 200 places are free.
  for (uint32_t i = 0; i < kMarkupComponentCapacity; ++i) {
    ASSERT_NE(CreateMarkupComponent(world.Add(10 + i), 0), nullptr) << i;
  }
  EXPECT_EQ(CreateMarkupComponent(world.Add(9999), 0), nullptr) << "the 201st is refused";
  MarkupComponentArray().RemoveAll();
  EXPECT_EQ(MarkupComponentArray().Count(), 0u);
}

}  // namespace
}  // namespace zyn
