// The Direct3D 9 render device's passes and drawable types: the group order after
// construction, the free pass 2 the game's wet-light pass takes, and the three drawable types.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/passes/RenderPassTable.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {
namespace {

constexpr uint32_t kPassesWindow = 1;
// Pass 10 has order 0x3800, so the wet-light pass lands at 0x37F0, above pass 9 at 0x3500 and
// below pass 11 at 0x37FF.
constexpr uint32_t kWetLightOrderBelowPass10 = 16;

// Each test gets a fresh recording system and device. The device is destroyed before the system
// under it is reset, so a test inherits no passes registered by an earlier one.
class PCRenderPassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    ASSERT_NE(CreateD3D9CommonRenderDevice(kPassesWindow, 320, 200), nullptr);
    device_ = GetPCRenderDevice();
  }
  void TearDown() override {
    DestroyD3D9CommonRenderDevice();
    platform::d3d::ResetD3DSystem();
  }
  std::vector<int> Order(uint32_t group) const {
    std::vector<int> ids;
    // The order list has no count. It ends at an id of -1, which is why the ids are read as signed
    // bytes.
    for (const int8_t* id = device_->GetPassTable()->GetOrderList(group); *id != -1; ++id) ids.push_back(*id);
    return ids;
  }
  PCRenderDevice* device_ = nullptr;
};

TEST_F(PCRenderPassesTest, TheGroupsRunInTheirOrderAndTheWetLightPassTakesTheFreeId2) {
  EXPECT_EQ(Order(0), (std::vector<int>{0, 15, 12, 8, 13, 14, 1, 9, 11, 10, 3, 4, 6, 5}));
  EXPECT_EQ(Order(RenderPassTable::kKindOwnOrder), (std::vector<int>{7}));
  EXPECT_FALSE(device_->GetPassTable()->IsActive(2));
  // The game's light renderer registers its wet-light pass just below pass 10.
  const int32_t wet = device_->RegisterPass(0, device_->GetPassOrder(10) - kWetLightOrderBelowPass10, 2, 5);
  EXPECT_EQ(wet, 2);
  // Id 2 goes between 9 and 11, not directly before 10, because pass 11 already sits one below
  // pass 10.
  EXPECT_EQ(Order(0), (std::vector<int>{0, 15, 12, 8, 13, 14, 1, 9, 2, 11, 10, 3, 4, 6, 5}));
}

TEST_F(PCRenderPassesTest, PassesKeepTheirSortModesAndFunctionSets) {
  struct Row {
    uint32_t id;
    uint32_t order;
    uint32_t sortMode;
    uint32_t functionSet;
  };
  // The columns are id, order, sort mode and function set. Orders 0x37FF and 0x3800 put pass 11
  // just ahead of pass 10.
  const Row rows[] = {{0, 0x1000, 1, 1}, {9, 0x3500, 2, 5},  {10, 0x3800, 0, 5}, {4, 0x5000, 0, 7},
                      {7, 0x8000, 1, 2}, {11, 0x37FF, 0, 11}, {12, 0x1800, 1, 10}, {14, 0x1950, 2, 5}};
  for (const Row& row : rows) {
    const RenderPass& pass = device_->GetPassTable()->GetPass(row.id);
    EXPECT_TRUE(pass.active) << row.id;
    EXPECT_EQ(pass.order, row.order) << row.id;
    EXPECT_EQ(pass.sortMode, row.sortMode) << row.id;
    EXPECT_EQ(pass.functionSet, row.functionSet) << row.id;
  }
  // Pass 7 must be in the mask of its own kind and absent from kind 0, or it would run in both
  // groups.
  EXPECT_EQ(device_->GetPassTable()->GetKindMask(0) & (1u << 7), 0u);
  EXPECT_NE(device_->GetPassTable()->GetKindMask(RenderPassTable::kKindOwnOrder) & (1u << 7), 0u);
}

TEST_F(PCRenderPassesTest, TheThreeDrawableTypesFollowTheDefaultType) {
  const PCDrawableTypes& types = device_->GetDrawableTypes();
  EXPECT_EQ(types.model, 1u) << "model drawables carry type id 1";
  EXPECT_EQ(types.terrain, 2u);
  EXPECT_EQ(types.batch, 3u) << "the second registration of the terrain's name takes a new id";
  // 0xF is bits 0 to 3: the default type at bit 0 and the registered ids 1, 2 and 3.
  EXPECT_EQ(device_->GetPassTable()->GetDrawableTypeMask(), 0xFu);
}

}  // namespace
}  // namespace zyn
