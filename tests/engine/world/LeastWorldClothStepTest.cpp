// The least world's instance cloth step: the in-game frame's walk over every instance that
// hands each to the cloth's frame update.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/hierarchy/HierarchyAttachParts.h"
#include "engine/world/LeastWorldLayer.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

class ClothStepRecorder final : public HierarchyAttachParts {
 public:
  void ClearCollideAttachLinks(Instance&) override {}
  void MoveInstance(Instance&, const Vector3&, bool) override {}
  int16_t AddDynamicSegment(Instance&, int32_t, const Vector3&, const Euler&) override { return -1; }
  bool HasCollisionTable(Instance&) override { return false; }
  void UpdateCloth(Instance& instance, float) override { stepped.push_back(&instance); }
  std::vector<Instance*> stepped;
};

TEST(LeastWorldClothStepTest, EveryInstanceGetsItsClothStep) {
  ::test::InstanceWorld world;
  Instance& first = world.Add(1);
  Instance& second = world.Add(2);
  ClothStepRecorder recorder;
  ScopedService<HierarchyAttachParts> use(HierarchyAttachPartsSlot(), recorder);
  LeastWorldLayer layer;
  layer.InstanceClothStep();
  EXPECT_EQ(recorder.stepped, (std::vector<Instance*>{&second, &first})) << "in used-list order, newest first";
}

}  // namespace
}  // namespace zyn
