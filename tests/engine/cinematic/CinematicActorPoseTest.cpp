// The actor rules without a world: bone groups mapped by id, and the ground snap's weights.
#include <gtest/gtest.h>

#include "engine/cinematic/CinematicActorPose.h"

namespace zyn::actor_pose_test {

TEST(CinematicActorPoseTest, BonesMapToTheGroupOfTheirIdOrByIndex) {
  struct Case {
    const char* name;
    int32_t groups;
    std::vector<uint32_t> actorIds;
    std::vector<int32_t> want;
  };
  // Skeleton bone ids: 10, none (-1), 0x2000B, 12.
  const int32_t skeleton[] = {10, -1, 0x2000B, 12};
  // Skeleton bone 2 has id 0x2000B and matches the listed 0x1000B, because both have 0xB in their
  // low 16 bits. In the list {12, 0x1000B, 10} bone 0 (id 10) finds index 2, which is a group when
  // there are four but becomes -1 when there are two.
  const Case cases[] = {
      {"no ids: by index", 4, {}, {0, 1, 2, 3}},
      {"a negative first id: by index", 4, {0xFFFFFFFFu, 10}, {0, 1, 2, 3}},
      {"by id, low 16 bits", 4, {12, 0x1000B, 10}, {2, -1, 1, 0}},
      {"ids not listed", 4, {99}, {-1, -1, -1, -1}},
      {"more bones than groups: the rest have none", 2, {}, {0, 1, -1, -1}},
      {"an id listed past the groups drives nothing", 2, {12, 0x1000B, 10}, {-1, -1, 1, 0}},
  };
  for (const Case& c : cases) {
    CinematicActor actor;
    actor.boneCount = c.groups;
    BindActorBones(actor, c.actorIds, skeleton, 4);
    EXPECT_EQ(actor.boneMap, c.want) << c.name;
  }
}

TEST(CinematicActorPoseTest, TheGroundSnapGrowsOverTheLastThirtyFrames) {
  struct Case {
    int32_t frame;
    float want;
  };
  // The weight is 1.15 / 30 for each frame past 270, capped at 1: frame 285 gives 15 x 1.15 / 30 =
  // 0.575, and frame 297 would give 1.035. Full weight is thus reached three frames before the
  // end.
  const Case cases[] = {{200, 0.0f}, {270, 0.0f}, {271, 0.0383333f}, {285, 0.575f}, {296, 0.996667f},
                        {297, 1.0f},  {300, 1.0f}, {310, 1.0f}};
  for (const Case& c : cases) EXPECT_NEAR(GroundSnapWeight(300, c.frame), c.want, 1e-5f) << c.frame;
}

}  // namespace zyn::actor_pose_test
