/*
 * Checks the linear and angular velocities derived from an instance's previous and current segment
 * matrices. Each test gives a new instance three segments at the origin, moves some of them and
 * compares the results with hand-worked numbers. The previous frame counts only once
 * kPreviousInvalid is cleared, so each test asks before and after that.
 */
#include "game/ui/utilities/SegmentMotion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn::test {
namespace {

// The translation sits in the fourth row. The rotation is reset too, so placing a matrix again
// also drops an earlier turn.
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
  GetSegmentVelocity(&out, *npc, 0, kNoOtherSegment, 0.5f);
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
  GetSegmentVelocity(&out, *npc, 1, kNoOtherSegment, 0.5f);
  EXPECT_EQ(out.x, 0.0f) << "the previous frame is not valid yet";
  transform->flags &= ~TransformComponent::kPreviousInvalid;

  struct Case {
    int32_t segment, other;
    float seconds;
    float x, y, z;
  };
  // Segment 1 moves (1, 2, 0) in 0.5 s, which is (2, 4, 0) a second. With another segment the
  // result is the mean of both velocities: (2, 4, 0) and (6, 0, 8) give (4, 2, 4). Naming the same
  // segment twice changes nothing. Index 3 is one past the end; it, a negative index and a time of
  // zero all give zero, written over the former result.
  const Case cases[] = {{1, kNoOtherSegment, 0.5f, 2.0f, 4.0f, 0.0f}, {1, 2, 0.5f, 4.0f, 2.0f, 4.0f},
                        {1, 1, 0.5f, 2.0f, 4.0f, 0.0f},          {3, kNoOtherSegment, 0.5f, 0.0f, 0.0f, 0.0f},
                        {-1, kNoOtherSegment, 0.5f, 0.0f, 0.0f, 0.0f}, {1, kNoOtherSegment, 0.0f, 0.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    GetSegmentVelocity(&out, *npc, c.segment, c.other, c.seconds);
    EXPECT_FLOAT_EQ(out.x, c.x) << c.segment << "/" << c.other;
    EXPECT_FLOAT_EQ(out.y, c.y) << c.segment << "/" << c.other;
    EXPECT_FLOAT_EQ(out.z, c.z) << c.segment << "/" << c.other;
  }
  ASSERT_TRUE(GetInstanceRootPosition(&out, *npc));
  EXPECT_EQ(out.x, 7.0f);
  EXPECT_EQ(out.z, 9.0f);
  // The component is removed while its instance still exists, then the slot is freed.
  TransformComponentTable().Remove(transform);
  FreeInstanceSlot(HandleOf(npc).slotIndex);
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

TEST(SegmentMotionTest, AngularVelocitiesTurnOneSegmentOrSpinAPairAboutItsMiddle) {
  TransformComponentTable().Construct("TransformComponentArray");
  Instance* wheel = AllocateInstance();
  ASSERT_NE(wheel, nullptr);
  TransformComponent* transform = TransformComponent::Create(*wheel);
  transform->AllocateMatrices(3, true);
  for (uint32_t i = 0; i < 3; ++i) {
    Place(transform->previous[i], 0.0f, 0.0f, 0.0f);
    Place(transform->current[i], 0.0f, 0.0f, 0.0f);
  }
  Vector3 out;
  // The same index twice asks for the turn of that one segment; two different indices ask for the
  // spin of the span between them.
  GetSegmentAngularVelocity(&out, *wheel, 0, 0, 0.5f);
  EXPECT_EQ(out.z, 0.0f) << "no previous frame yet";
  transform->flags &= ~TransformComponent::kPreviousInvalid;
  // Segment 0 turns 0.1 rad about z in half a second: 0.2 rad/s about z.
  const Quaternion turn = Quaternion::FromAxisAngle(Vector3{0.0f, 0.0f, 1.0f, 0.0f}, 0.1f);
  transform->current[0].FromQuaternion(turn);
  GetSegmentAngularVelocity(&out, *wheel, 0, 0, 0.5f);
  // Only the size of the rate is compared here; the pair below also fixes the sign.
  EXPECT_NEAR(std::fabs(out.z), 0.2f, 1e-4f);
  EXPECT_NEAR(out.x, 0.0f, 1e-5f);
  // The span from segment 1 to 2 goes from (-2, 0) to (-2, -0.2) in half a second:
  // r = (-1, -0.05), dr = (0, -0.2) a second, (r x dr).z = 0.2 over r.r = 1.0025.
  Place(transform->previous[1], 0.0f, 0.0f, 0.0f);
  // r is half of the span averaged over both frames: (-2, 0) and (-2, -0.2) average to (-2, -0.1),
  // halved to (-1, -0.05).
  Place(transform->previous[2], -2.0f, 0.0f, 0.0f);
  Place(transform->current[1], 0.0f, 0.0f, 0.0f);
  Place(transform->current[2], -2.0f, -0.2f, 0.0f);
  GetSegmentAngularVelocity(&out, *wheel, 1, 2, 0.5f);
  EXPECT_NEAR(out.z, 0.2f / 1.0025f, 1e-4f);
  EXPECT_EQ(out.x, 0.0f);
  // Here a missing second segment gives zero, where the linear velocity falls back to the first
  // one alone. The pair's result is still in out before the first row, so the zero must really be
  // written.
  const struct {
    int32_t segment, other;
    float seconds;
  } zero[] = {{1, kNoOtherSegment, 0.5f}, {1, 3, 0.5f}, {5, 5, 0.5f}, {1, 2, 0.0f}};
  for (const auto& c : zero) {
    GetSegmentAngularVelocity(&out, *wheel, c.segment, c.other, c.seconds);
    EXPECT_EQ(out.z, 0.0f) << c.segment << "/" << c.other << "/" << c.seconds;
  }
  TransformComponentTable().Remove(transform);
  FreeInstanceSlot(HandleOf(wheel).slotIndex);
}

}  // namespace
}  // namespace zyn::test
