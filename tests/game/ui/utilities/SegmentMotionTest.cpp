#include "game/ui/utilities/SegmentMotion.h"

#include <gtest/gtest.h>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn::test {
namespace {

void Place(Matrix& m, float x, float y, float z) {
  m.SetIdentity();
  m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
}

TEST(SegmentMotionTest, VelocitiesComeFromTheLastTwoFramesAndNeedBoth) {
  TransformComponentTable().Construct("TransformComponentArray");
  Instance* npc = AllocateInstance();
  ASSERT_NE(npc, nullptr);
  npc->uniqueId = 9101;
  Vector3 out;
  EXPECT_FALSE(GetInstanceRootPosition(&out, *npc)) << "no matrices";
  GetSegmentVelocity(&out, *npc, 0, kNoSegment, 0.5f);
  EXPECT_EQ(out.x, 0.0f);

  TransformComponent* transform = TransformComponent::Create(*npc);
  ASSERT_NE(transform, nullptr);
  transform->AllocateMatrices(3, true);
  for (uint32_t i = 0; i < 3; ++i) {
    Place(transform->previous[i], 0.0f, 0.0f, 0.0f);
    Place(transform->current[i], 0.0f, 0.0f, 0.0f);
  }
  Place(transform->current[1], 1.0f, 2.0f, 0.0f);
  Place(transform->current[2], 3.0f, 0.0f, 4.0f);
  Place(*transform->RootMatrix(), 7.0f, 8.0f, 9.0f);
  GetSegmentVelocity(&out, *npc, 1, kNoSegment, 0.5f);
  EXPECT_EQ(out.x, 0.0f) << "the previous frame is not valid yet";
  transform->flags &= ~TransformComponent::kPreviousInvalid;

  struct Case {
    int32_t segment, other;
    float seconds;
    float x, y, z;
  };
  const Case cases[] = {{1, kNoSegment, 0.5f, 2.0f, 4.0f, 0.0f}, {1, 2, 0.5f, 4.0f, 2.0f, 4.0f},
                        {1, 1, 0.5f, 2.0f, 4.0f, 0.0f},          {3, kNoSegment, 0.5f, 0.0f, 0.0f, 0.0f},
                        {-1, kNoSegment, 0.5f, 0.0f, 0.0f, 0.0f}, {1, kNoSegment, 0.0f, 0.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    GetSegmentVelocity(&out, *npc, c.segment, c.other, c.seconds);
    EXPECT_FLOAT_EQ(out.x, c.x) << c.segment << "/" << c.other;
    EXPECT_FLOAT_EQ(out.y, c.y) << c.segment << "/" << c.other;
    EXPECT_FLOAT_EQ(out.z, c.z) << c.segment << "/" << c.other;
  }
  ASSERT_TRUE(GetInstanceRootPosition(&out, *npc));
  EXPECT_EQ(out.x, 7.0f);
  EXPECT_EQ(out.z, 9.0f);
  TransformComponentTable().Remove(transform);
  FreeInstanceSlot(HandleOf(npc).slotIndex);
}

}  // namespace
}  // namespace zyn::test
