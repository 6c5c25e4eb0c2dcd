#include "game/ui/MeshPartMasks.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/MeshComponent.h"

namespace zyn::test {
namespace {

TEST(MeshPartMasksTest, BitsSetAndClearAcrossBothWordsAndTheDrawMasksReachThem) {
  MeshComponentTable().Construct("MeshComponentArray");
  Instance* banner = AllocateInstance();
  ASSERT_NE(banner, nullptr);
  banner->uniqueId = 9001;
  SetMeshPartBit(*banner, 3, false);  // no mesh yet: nothing
  EXPECT_EQ(GetMeshPartMask(*banner), 0u);
  MeshComponent* mesh = MeshComponent::Create(*banner);
  ASSERT_NE(mesh, nullptr);

  struct Case {
    uint32_t bit;
    bool clear;
    uint64_t mask;
  };
  const Case cases[] = {{3, false, 0x8},           {40, false, 0x8 | (uint64_t{1} << 40)},
                        {63, false, 0x8 | (uint64_t{1} << 40) | (uint64_t{1} << 63)},
                        {64, false, 0x8 | (uint64_t{1} << 40) | (uint64_t{1} << 63)},  // out of range
                        {40, true, 0x8 | (uint64_t{1} << 63)},  {3, true, uint64_t{1} << 63}};
  for (const Case& c : cases) {
    GetMenuInstanceDrawMasks().SetBit(*banner, c.bit, c.clear);
    EXPECT_EQ(GetMeshPartMask(*banner), c.mask) << c.bit << (c.clear ? " cleared" : " set");
  }
  EXPECT_TRUE(mesh->IsGroupHidden(64)) << "bit 63 hides group 64";
  SetMeshPartMaskLow(*banner);
  EXPECT_EQ(mesh->hiddenGroupsLowA, 0xFFFFFFFFu);
  EXPECT_EQ(mesh->hiddenGroupsHigh, 0u);
  ClearMeshPartMask(*banner);
  EXPECT_EQ(GetMeshPartMask(*banner), 0u);
  MeshComponentTable().Remove(mesh);
  FreeInstanceSlot(HandleOf(banner).slotIndex);
}

}  // namespace
}  // namespace zyn::test
