// Placing an instance over the parts other subsystems own: velocity's sources in order,
// rotation, markers and bones, and the ground snap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstancePlacementParts.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Checks how an instance is placed by swapping the parts service for a fake that answers from
// plain fields and logs each call that would change something. A test sets the fake's fields,
// calls a method on the crate or a free function, then compares the returned value or the log
// text. The log keeps call order, so an exact comparison also proves that nothing else was logged.
// Coordinates are cut to whole numbers in the log, so the tests use whole values there.
Matrix Translation(float x, float y, float z) {
  Matrix m;
  m.SetIdentity();
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

class FakePlacementParts final : public InstancePlacementParts {
 public:
  const Matrix* FindWorldMatrix(Instance&) override { return hasTransform ? &world : nullptr; }
  // The two positions lie 2 apart along x, so with the step of 0.5 below the velocity from motion
  // is (3 - 1) / 0.5 = 4.
  bool FindTransformMotion(Instance&, Vector3& current, Vector3& previous) override {
    current = {3, 0, 0, 0};
    previous = {1, 0, 0, 0};
    return hasTransform;
  }
  bool FindBoneMatrix(Instance&, int32_t bone, Matrix& out) override {
    if (bone < 0 || static_cast<size_t>(bone) >= bones.size()) return false;
    out = bones[static_cast<size_t>(bone)];
    return true;
  }
  // A count of zero for the alternative list falls back to the full bone list, so a test that
  // leaves the field alone gets the same answer for both settings.
  uint32_t BoneCount(Instance&, bool alternative) override {
    return alternative && alternativeCount > 0 ? alternativeCount : static_cast<uint32_t>(bones.size());
  }
  // Marker 4 is the one known marker: one unit up z from bone 1. Any other id is refused and
  // leaves the outputs as they were.
  bool FindMarker(Instance&, uint32_t id, Vector3& offset, int32_t& bone) override {
    if (id != 4) return false;
    offset = {0, 0, 1, 0};
    bone = 1;
    return true;
  }
  bool FindBodyVelocity(Instance&, Vector3& out) override {
    out = {9, 9, 9, 0};
    return hasBody;
  }
  void MoveBody(Instance&, const Matrix& world) override {
    log.push_back("body at " + std::to_string(static_cast<int>(world.m[3][0])));
  }
  bool FindPlayerVelocity(Instance&, Vector3& out) override {
    out = {5, 0, 0, 0};
    return hasPlayerRecord;
  }
  void SetPlayerHeading(Instance&, float heading) override {
    log.push_back("heading " + std::to_string(static_cast<int>(heading)));
  }
  void ResetPlayer(Instance&) override { log.push_back("player reset"); }
  float FrameTimeStep() override { return 0.5f; }
  // The hit is written even when the cast reports a miss, so a caller that ignored the result
  // would move to z 2 and fail the test with no ground.
  bool CastRay(const Vector3& from, const Vector3& to, uint32_t mask, Vector3& hit) override {
    log.push_back("ray " + std::to_string(static_cast<int>(from.z)) + " to " + std::to_string(static_cast<int>(to.z)) +
                  " mask " + std::to_string(mask));
    hit = {from.x, from.y, 2, 0};
    return ground;
  }
  void MoveInstance(Instance&, const Vector3& position) override {
    log.push_back("move to " + std::to_string(static_cast<int>(position.z)));
  }

  std::vector<std::string> log;
  std::vector<Matrix> bones;
  uint32_t alternativeCount = 0;
  Matrix world = Translation(0, 0, 0);
  bool hasTransform = true, hasBody = false, hasPlayerRecord = false, ground = true;
};

class InstancePlacementTest : public testing::Test {
 protected:
  ::test::InstanceWorld world_;
  FakePlacementParts parts_;
  // Declared after parts_, so the fake exists before the slot refers to it and is destroyed only
  // after the registration has ended.
  ScopedService<InstancePlacementParts> use_{InstancePlacementPartsSlot(), parts_};
  Instance& crate_ = world_.Add(1);
};

TEST_F(InstancePlacementTest, VelocityComesFromTheBodyThenThePlayerThenTheTransformsMotion) {
  struct Case {
    const char* name;
    bool body, playerFlag, playerRecord, transform;
    float x;
  };
  // Each source gives a different x: 9 from the body, 5 from the player record, 4 from motion. The
  // expected value therefore names the source that was used, and the rows switch sources off from
  // the front of the order.
  const Case cases[] = {
      {"body", true, true, true, true, 9},
      {"player record", false, true, true, true, 5},
      {"not a player: the record is not asked", false, false, true, true, 4},
      {"motion over the step", false, true, false, true, 4},
      {"nothing", false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    parts_.hasBody = c.body;
    parts_.hasPlayerRecord = c.playerRecord;
    parts_.hasTransform = c.transform;
    crate_.flags = c.playerFlag ? Instance::kPlayerFlag : 0;
    // Starts with a value no source gives, so the last row passes only if a velocity of zero is
    // really written when nothing answers.
    Vector3 velocity = {7, 7, 7, 7};
    crate_.GetVelocity(velocity);
    EXPECT_EQ(velocity.x, c.x) << c.name;
  }
  crate_.flags = 0;
  EXPECT_EQ(crate_.FindWorldMatrix(), nullptr) << "no transform";
}

TEST_F(InstancePlacementTest, ARotationReachesThePlayerRecordAndTheBody) {
  crate_.position = {6, 0, 0, 0};
  crate_.SetRotation(Euler{0, 0, 2, kEulerOrderDefault});
  EXPECT_EQ(parts_.log, std::vector<std::string>{"body at 6"});
  ObjectData player;
  player.flagWord = ObjectData::kPlayerObject;
  // The instance now points at a local object. The pointer is cleared at the end of the test
  // because the local dies before the fixture does.
  crate_.objectData = &player;
  parts_.log.clear();
  crate_.SetRotation(Euler{0, 0, 3, kEulerOrderDefault});
  EXPECT_EQ(parts_.log, (std::vector<std::string>{"heading 3", "body at 6"}));
  EXPECT_EQ(crate_.rotation.z, 3.0f);
  crate_.objectData = nullptr;
}

TEST_F(InstancePlacementTest, MarkersGoThroughTheirBoneAndSegmentsNameBonesOrMarkers) {
  // With bone 1 at x 10, marker 4 lands at (10, 0, 1), while the bone itself is at z 0. The z
  // value thus tells a marker position from a bone position.
  parts_.bones = {Translation(0, 0, 0), Translation(10, 0, 0)};
  Vector3 at = {};
  ASSERT_TRUE(crate_.GetMarkerPosition(at, 4));
  EXPECT_EQ(at.x, 10.0f);
  EXPECT_EQ(at.z, 1.0f);
  EXPECT_FALSE(crate_.GetMarkerPosition(at, 5));
  ASSERT_TRUE(GetInstanceSegmentPosition(crate_, 1, at));
  EXPECT_EQ(at.x, 10.0f);
  EXPECT_EQ(at.z, 0.0f);
  ASSERT_TRUE(GetInstanceSegmentPosition(crate_, -4, at)) << "a negative index names a marker";
  EXPECT_EQ(at.z, 1.0f);
  EXPECT_FALSE(GetInstanceSegmentPosition(crate_, 2, at));
  EXPECT_FALSE(GetInstanceSegmentPosition(crate_, -5, at));
}

TEST_F(InstancePlacementTest, TheClosestBoneWinsAndTheFirstOnTies) {
  EXPECT_EQ(crate_.GetClosestBone(Vector3{}, false), -1) << "no bones";
  // Distances from the origin are 4, 4, 1 and 1, so bones 2 and 3 tie for closest and the lower
  // index is expected.
  parts_.bones = {Translation(4, 0, 0), Translation(-4, 0, 0), Translation(1, 0, 0), Translation(1, 0, 0)};
  EXPECT_EQ(crate_.GetClosestBone(Vector3{0, 0, 0, 0}, false), 2);
  EXPECT_EQ(crate_.GetClosestBone(Vector3{0, 0, 0, 0}, true), 2);
  // Cuts the search to bones 0 and 1, both at distance 4. Bone 2 is nearer but lies outside the
  // alternative count.
  parts_.alternativeCount = 2;
  EXPECT_EQ(crate_.GetClosestBone(Vector3{0, 0, 0, 0}, true), 0) << "the alternative list: a tie, the first";
}

TEST_F(InstancePlacementTest, TheGroundSnapCastsThirtyUpAndDownWithTheObjectsMask) {
  crate_.SnapToGround(Vector3{0, 0, 5, 0});
  // From z 5 the ray runs from 5 + 30 = 35 to 5 - 30 = -25, and the move goes to the hit height of
  // 2.
  EXPECT_EQ(parts_.log, (std::vector<std::string>{"ray 35 to -25 mask 3", "move to 2"}));
  ObjectData player;
  player.flagWord = ObjectData::kPlayerObject;
  crate_.objectData = &player;
  // Without ground the instance still moves, to the requested z of 5, and a player is reset after
  // that move.
  parts_.ground = false;
  parts_.log.clear();
  crate_.SnapToGround(Vector3{0, 0, 5, 0});
  EXPECT_EQ(parts_.log, (std::vector<std::string>{"ray 35 to -25 mask " + std::to_string(kGroundSnapPlayerMask),
                                                  "move to 5", "player reset"}));
  crate_.objectData = nullptr;
}

}  // namespace
}  // namespace zyn
