// The spawn and material-swap arrays: capacities, the null spawn record, and swap sets applied,
// skipped and reset on the owner's drawable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/components/MaterialSwap.h"
#include "engine/instance/components/SpawnComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

TEST(ObjectStateArraysTest, SpawnComponentsNeedARecordAndTheArrayHoldsThreeHundred) {
  ::test::InstanceWorld world;
  SpawnComponentArray().Construct("SpawnComponentArray");
  EXPECT_EQ(CreateSpawnComponent(world.Add(1), nullptr), nullptr);
  EXPECT_EQ(SpawnComponentArray().Count(), 0u);
  static const uint32_t kRecord = 7;
  for (uint32_t i = 0; i < kSpawnComponentCapacity; ++i) {
    ASSERT_NE(CreateSpawnComponent(world.Add(10 + i), &kRecord), nullptr) << i;
  }
  EXPECT_EQ(CreateSpawnComponent(world.Add(999), &kRecord), nullptr);
  EXPECT_EQ(SpawnComponentArray().FindUnchecked(SpawnComponentArray().FirstUsedSlot())->spawnRecord, &kRecord);
  SpawnComponentArray().RemoveAll();
}

// A drawable with two material targets that logs the swaps.
class TwoTargets final : public MaterialTargets {
 public:
  TwoTargets() : use_(MaterialTargetsSlot(), *this) {}
  bool TargetCount(Instance&, uint32_t& count) override {
    count = 2;
    return hasDrawable;
  }
  void SetMaterial(Instance&, uint32_t target, uint32_t slot, uint32_t material) override {
    log.push_back("set " + std::to_string(target) + ":" + std::to_string(slot) + "=" + std::to_string(material));
  }
  void ResetTarget(Instance&, uint32_t target) override { log.push_back("reset " + std::to_string(target)); }
  void RefreshMaterialFlags(Instance&) override { log.push_back("refresh"); }
  bool hasDrawable = true;
  std::vector<std::string> log;

 private:
  ScopedService<MaterialTargets> use_;
};

TEST(ObjectStateArraysTest, SwapSetsChangeTheirTargetAndAreResetWithTheComponent) {
  ::test::InstanceWorld world;
  TwoTargets drawable;
  static const MaterialPair kPairs[] = {{0, 11}, {2, 12}};
  static const MaterialSwapSet kSets[] = {{kPairs, 2, 1, 0}, {kPairs, 1, 5, 0}};
  static const MaterialSwapRecord kRecord = {kSets, 2};
  MaterialSwapComponentArray().Construct("MaterialSwapComponentArray");
  Instance& door = world.Add(1);
  MaterialSwapComponent* swap = CreateMaterialSwapComponent(door, &kRecord);
  ASSERT_NE(swap, nullptr);
  swap->ApplySet(0);
  swap->ApplySet(1);  // target 5 of 2: skipped
  swap->ApplySet(2);  // no such set
  EXPECT_EQ(drawable.log, (std::vector<std::string>{"set 1:0=11", "set 1:2=12", "refresh"}));
  drawable.log.clear();
  MaterialSwapComponentArray().Remove(door.handle.slotIndex);
  EXPECT_EQ(drawable.log, (std::vector<std::string>{"reset 1", "refresh"})) << "every usable set reset";
  drawable.hasDrawable = false;
  drawable.log.clear();
  CreateMaterialSwapComponent(door, &kRecord)->ApplySet(0);
  EXPECT_TRUE(drawable.log.empty()) << "no drawable, no swap";
  for (uint32_t i = 1; i < kMaterialSwapComponentCapacity; ++i) {
    ASSERT_NE(CreateMaterialSwapComponent(world.Add(10 + i), &kRecord), nullptr) << i;
  }
  EXPECT_EQ(CreateMaterialSwapComponent(world.Add(9999), &kRecord), nullptr);
  MaterialSwapComponentArray().RemoveAll();
}

}  // namespace
}  // namespace zyn
