#include "engine/collision/CollisionWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zyn {
namespace {

constexpr float kEighthTurn = 0.78539816f;
const Quaternion kNoTurn = {0, 0, 0, 1};

Vector3 V(float x, float y, float z) { return {x, y, z, 0.0f}; }

Quaternion Turn(const Vector3& axis, float angle) { return Quaternion::FromAxisAngle(axis, angle); }

OrientedBox Cube(const Vector3& centre, const Quaternion& rotation) { return {centre, V(1, 1, 1), rotation}; }

TEST(OrientedBoxesOverlapTest, EachKindOfSeparatingAxis) {
  // A cube turned an eighth about X has a top edge along X at z = sqrt 2; one turned an
  // eighth about Y has a bottom edge along Y at sqrt 2 below its centre. Stacked, only
  // the cross product of those edges (world Z, a face of neither) can separate them.
  const OrientedBox ridgeAlongX = Cube(V(0, 0, 0), Turn(V(1, 0, 0), kEighthTurn));
  const Quaternion ridgeAlongYTurn = Turn(V(0, 1, 0), kEighthTurn);
  const float twoRoots = 2.0f * std::sqrt(2.0f);
  struct Case {
    const char* name;
    OrientedBox a, b;
    bool overlap;
  } cases[] = {
      {"same place", Cube(V(0, 0, 0), kNoTurn), Cube(V(0, 0, 0), kNoTurn), true},
      {"apart along a face of a", Cube(V(0, 0, 0), kNoTurn), Cube(V(2.01f, 0, 0), kNoTurn), false},
      {"faces touching", Cube(V(0, 0, 0), kNoTurn), Cube(V(2, 0, 0), kNoTurn), true},
      {"small box inside", Cube(V(0, 0, 0), kNoTurn), {V(0.5f, 0.5f, 0.5f), V(0.1f, 0.1f, 0.1f), kNoTurn}, true},
      // A cube turned an eighth about Z reaches sqrt 2 along X with its corner.
      {"turned corner reaching in", Cube(V(0, 0, 0), kNoTurn), Cube(V(2.3f, 0, 0), Turn(V(0, 0, 1), kEighthTurn)), true},
      {"turned corner short of it", Cube(V(0, 0, 0), kNoTurn), Cube(V(2.5f, 0, 0), Turn(V(0, 0, 1), kEighthTurn)),
       false},
      // The turned cube's face separates them although a's X extent would overlap the corner.
      {"apart along a face of b", Cube(V(0, 0, 0), Turn(V(0, 0, 1), kEighthTurn)), Cube(V(2.5f, 0, 0), kNoTurn),
       false},
      {"edges crossing", ridgeAlongX, Cube(V(0, 0, twoRoots - 0.1f), ridgeAlongYTurn), true},
      {"edges apart", ridgeAlongX, Cube(V(0, 0, twoRoots + 0.1f), ridgeAlongYTurn), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrientedBoxesOverlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(OrientedBoxesOverlap(c.b, c.a), c.overlap) << c.name << ", swapped";
  }
}

class CollisionWorldTest : public ::testing::Test {
 protected:
  void TearDown() override { GetCollisionWorld().Clear(); }
  // Stand-ins for the bodies' instances: only their addresses are compared.
  Instance* Owner(int i) { return reinterpret_cast<Instance*>(&owners_[i]); }
  int owners_[40] = {};
};

TEST_F(CollisionWorldTest, BoxQueryNamesOverlappingBodiesInOrder) {
  CollisionWorld& world = GetCollisionWorld();
  const Vector3 small = V(0.25f, 0.25f, 0.25f);
  world.AddBox({V(0, 0, 0), small, kNoTurn}, Owner(0));
  const uint32_t far = world.AddBox({V(5, 0, 0), small, kNoTurn}, Owner(1));
  world.AddBox({V(0, 1, 0), small, kNoTurn}, Owner(2));
  world.AddBox({V(0, 0, 0), small, kNoTurn}, nullptr);  // world geometry

  CollisionBoxHits hits;
  ASSERT_EQ(CollisionBoxQuery(V(0, 0.5f, 0), V(1, 1, 1), kNoTurn, &hits), 3u);
  EXPECT_EQ(hits.instances[0], Owner(0));
  EXPECT_EQ(hits.instances[1], Owner(2));
  EXPECT_EQ(hits.instances[2], nullptr);
  EXPECT_FALSE(hits.overflowed);

  // A long thin box along X misses the body above it and finds the far one, unless
  // it is turned away from it.
  EXPECT_EQ(CollisionBoxQuery(V(2.5f, 0, 0), V(3, 0.1f, 0.1f), kNoTurn, &hits), 3u);
  EXPECT_EQ(hits.instances[1], Owner(1));
  EXPECT_EQ(CollisionBoxQuery(V(2.5f, 0, 0), V(3, 0.1f, 0.1f), Turn(V(0, 0, 1), 2 * kEighthTurn), &hits), 0u);

  world.RemoveBody(far);
  world.RemoveBody(far);  // unknown now: nothing
  EXPECT_EQ(CollisionBoxQuery(V(5, 0, 0), V(1, 1, 1), kNoTurn, &hits), 0u);
  EXPECT_EQ(CollisionBoxQuery(V(0, 0, 0), V(0.1f, 0.1f, 0.1f), kNoTurn, &hits), 2u);
}

TEST_F(CollisionWorldTest, HitsBeyondTheRoomAreFlaggedNotWritten) {
  for (int i = 0; i < 40; ++i) GetCollisionWorld().AddBox({V(i * 0.1f, 0, 0), V(0.5f, 0.5f, 0.5f), kNoTurn}, Owner(i));
  CollisionBoxHits hits;
  EXPECT_EQ(CollisionBoxQuery(V(2, 0, 0), V(10, 1, 1), kNoTurn, &hits), CollisionBoxHits::kCapacity);
  EXPECT_TRUE(hits.overflowed);
  EXPECT_EQ(hits.instances[CollisionBoxHits::kCapacity - 1], Owner(CollisionBoxHits::kCapacity - 1));
}

}  // namespace
}  // namespace zyn
