/*
 * Checks the fixed-capacity array of hard accessory components through its create, find, remove,
 * update and reset calls. A recording service stands in for the real accessory code, so each test
 * can compare what the array holds with the set-up, update and destroy calls it made. The array is
 * reached through a global accessor and outlives a single test, so the fixture constructs it
 * before each test and empties it afterwards.
 */
#include "game/physics/cloth/HardAccessoryComponentArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/instance/Instance.h"

namespace {

// Returns the owner's address as the accessory, which lets a test tell from a recorded pointer
// whose accessory was updated or destroyed. A refused set-up returns null and is not recorded in
// made.
class RecordingAccessories final : public zyn::HardAccessoryServices {
 public:
  void* SetUp(zyn::Instance& owner, const void*) override {
    if (refuse) return nullptr;
    made.push_back(&owner);
    return &owner;
  }
  void Update(void* accessory, float dt) override { updates.push_back({accessory, dt}); }
  void Destroy(void* accessory) override { destroyed.push_back(accessory); }

  struct UpdateCall {
    void* accessory;
    float dt;
  };
  bool refuse = false;
  std::vector<zyn::Instance*> made;
  std::vector<UpdateCall> updates;
  std::vector<void*> destroyed;
};

// Owners get distinct handles, and there are 51 of them, one more than the array holds.
struct HardAccessoryArrayTest : ::testing::Test {
  HardAccessoryArrayTest() {
    zyn::ConstructHardAccessoryComponentArray();
    for (uint16_t i = 0; i < owners.size(); ++i) owners[i].handle = {static_cast<uint16_t>(10 + i), 500u + i};
  }
  // The destructor body runs before the members are destroyed, so the service is still installed
  // and the owners still exist while the remaining accessories are torn down.
  ~HardAccessoryArrayTest() override { zyn::HardAccessoryComponentArray().RemoveAll(); }
  RecordingAccessories services;
  // Declared after services because it refers to it; members are destroyed in reverse order, so
  // the installation ends first.
  zyn::ScopedService<zyn::HardAccessoryServices> use{zyn::HardAccessoryServicesSlot(), services};
  std::vector<zyn::Instance> owners = std::vector<zyn::Instance>(51);
};

TEST_F(HardAccessoryArrayTest, TheFiftyFirstIsRefusedAndChangesNothing) {
  auto& array = zyn::HardAccessoryComponentArray();
  EXPECT_STREQ(array.Name(), "HardAccessoryComponentArray");
  EXPECT_STREQ(array.IndexName(), "HardAccessoryComponentArray Sparse Array");
  EXPECT_STREQ(array.PoolName(), "HardAccessoryComponentArray Packed Array");
  for (uint32_t i = 0; i < 50; ++i) ASSERT_NE(zyn::CreateHardAccessoryComponent(owners[i], nullptr), nullptr) << i;
  // A full array is detected before set-up is called. Otherwise the service would have made an
  // accessory with no component to own it.
  EXPECT_EQ(zyn::CreateHardAccessoryComponent(owners[50], nullptr), nullptr);
  EXPECT_EQ(array.Count(), 50u);
  EXPECT_EQ(services.made.size(), 50u) << "no set-up for the refused one";
  EXPECT_EQ(zyn::FindHardAccessoryComponent(&owners[50]), nullptr);
}

TEST_F(HardAccessoryArrayTest, RemovingAnEmptySlotIsIgnoredAndTheUpdateRunsEveryAccessory) {
  zyn::CreateHardAccessoryComponent(owners[0], nullptr);
  zyn::CreateHardAccessoryComponent(owners[1], nullptr);
  zyn::RemoveHardAccessoryComponent(owners[5]);  // never had one
  EXPECT_EQ(zyn::HardAccessoryComponentArray().Count(), 2u);
  zyn::UpdateAllHardAccessories(0.5f);
  ASSERT_EQ(services.updates.size(), 2u);
  // The update visits the most recently created component first, so owners[1] precedes owners[0].
  EXPECT_EQ(services.updates[0].accessory, &owners[1]) << "newest first";
  EXPECT_EQ(services.updates[1].dt, 0.5f);
  zyn::RemoveHardAccessoryComponent(owners[0]);
  ASSERT_EQ(services.destroyed.size(), 1u);
  EXPECT_EQ(services.destroyed[0], &owners[0]);
  // A second removal finds nothing, so the accessory is not destroyed twice.
  zyn::RemoveHardAccessoryComponent(owners[0]);
  EXPECT_EQ(services.destroyed.size(), 1u);
}

// When set-up returns null the component must not stay counted. Only the two later creations
// succeed, hence two destroy calls from RemoveAll and an empty used list.
TEST_F(HardAccessoryArrayTest, AFailedSetUpLeavesNothingAndRemoveAllEmptiesTheArray) {
  services.refuse = true;
  EXPECT_EQ(zyn::CreateHardAccessoryComponent(owners[0], nullptr), nullptr);
  EXPECT_EQ(zyn::HardAccessoryComponentArray().Count(), 0u);
  services.refuse = false;
  zyn::CreateHardAccessoryComponent(owners[0], nullptr);
  zyn::CreateHardAccessoryComponent(owners[1], nullptr);
  zyn::HardAccessoryComponentArray().RemoveAll();
  EXPECT_EQ(zyn::HardAccessoryComponentArray().Count(), 0u);
  EXPECT_EQ(zyn::HardAccessoryComponentArray().FirstUsedSlot(), zyn::kNoLink);
  EXPECT_EQ(services.destroyed.size(), 2u);
}

TEST_F(HardAccessoryArrayTest, ResetTearsEveryAccessoryDownAndEmptiesTheNames) {
  auto& array = zyn::HardAccessoryComponentArray();
  array.Reset();  // a pool never used keeps its name
  EXPECT_STREQ(array.IndexName(), "-Empty-\n");
  EXPECT_STREQ(array.PoolName(), "HardAccessoryComponentArray Packed Array");
  zyn::ConstructHardAccessoryComponentArray();
  zyn::CreateHardAccessoryComponent(owners[0], nullptr);
  zyn::CreateHardAccessoryComponent(owners[1], nullptr);
  // One accessory is destroyed here and the other by Reset. The total of two below shows that
  // Reset skips the slot already released.
  zyn::RemoveHardAccessoryComponent(owners[1]);
  array.Reset();
  EXPECT_EQ(array.Count(), 0u);
  EXPECT_EQ(array.FirstUsedSlot(), zyn::kNoLink);
  EXPECT_EQ(array.HighWaterMark(), 0u);
  EXPECT_STREQ(array.IndexName(), "-Empty-\n");
  EXPECT_STREQ(array.PoolName(), "-Empty-\n");
  EXPECT_STREQ(array.Name(), "HardAccessoryComponentArray") << "the registry still finds it";
  EXPECT_EQ(services.destroyed.size(), 2u);
  EXPECT_EQ(zyn::FindHardAccessoryComponent(&owners[0]), nullptr);
  zyn::ConstructHardAccessoryComponentArray();
  EXPECT_NE(zyn::CreateHardAccessoryComponent(owners[0], nullptr), nullptr) << "usable once constructed again";
}

}  // namespace
