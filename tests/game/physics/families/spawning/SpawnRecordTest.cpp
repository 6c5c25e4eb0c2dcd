// Spawn records: the stored layout, and where each placement kind puts the new object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/physics/families/spawning/SpawnRecord.h"

namespace {

// The tests check how stored bytes become a SpawnRecord, when its segment key counts, and how
// PlaceSpawn and ThrowTowardsPlayer turn a record into a position, a rotation and a throw
// velocity. No world or service is set up: the source is a fixed matrix and the roof is a callback
// passed in. The record's position (7, 8, 9), the source's (1, 2, 3) and the unequal throw speeds
// 10 and 4 are kept apart, so a value taken from the wrong place shows up.
zyn::SpawnRecord RecordOfKind(zyn::SpawnPlacementKind kind) {
  zyn::SpawnRecord record{};
  record.objectId = 12;
  record.keyFlag = -1;
  record.segmentKey = -1;
  record.placementKind = static_cast<uint32_t>(kind);
  record.throwSpeedHorizontal = 10.0f;
  record.throwSpeedVertical = 4.0f;
  record.fixedX = 7.0f;
  record.fixedY = 8.0f;
  record.fixedZ = 9.0f;
  return record;
}

/// A source at (1, 2, 3) turned by (0.3, 0.2, 0.5).
zyn::Matrix SourceMatrix() {
  // All three angles are non-zero, so a placement that drops one gives a different rotation.
  zyn::Euler angles{0.3f, 0.2f, 0.5f, zyn::kEulerOrderDefault};
  zyn::Matrix m;
  m.FromEuler(angles);
  m.SetTranslation({1.0f, 2.0f, 3.0f, 0.0f});
  return m;
}

// Reports no hit and leaves the hit point unwritten, so the placement has to fall back on the
// source position.
const zyn::RoofCast kNoGeometry = [](const zyn::Vector3&, const zyn::Vector3&, zyn::Vector3*) { return false; };

TEST(SpawnRecordRead, CopiesAStoredRecordAndRefusesAShortOne) {
  // The bytes start as zeros. The id goes at offset 0, the key flag at 2, the segment key at 4 and
  // the kind at 12, so moving one of these fields in SpawnRecord breaks the checks below.
  std::vector<std::byte> bytes(sizeof(zyn::SpawnRecord));
  const uint16_t id = 0x1234;
  const int32_t key = 77;
  const uint32_t kind = 4;
  std::memcpy(bytes.data(), &id, sizeof(id));
  bytes[2] = std::byte{0};
  std::memcpy(bytes.data() + 4, &key, sizeof(key));
  std::memcpy(bytes.data() + 12, &kind, sizeof(kind));
  zyn::SpawnRecord record{};
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ReadSpawnRecord(bytes, &record, &why));
  EXPECT_EQ(record.objectId, id);
  EXPECT_EQ(record.segmentKey, key);
  EXPECT_EQ(record.placementKind, kind);
  EXPECT_TRUE(zyn::UsesSegmentKey(record));

  zyn::SpawnRecord untouched{};
  // 39 bytes are too few for a record: the reader has to give a reason and leave the output as it
  // was.
  EXPECT_FALSE(zyn::ReadSpawnRecord(std::span(bytes).first(39), &untouched, &why));
  EXPECT_NE(why, nullptr);
  EXPECT_EQ(untouched.objectId, 0);
}

TEST(SpawnRecordRead, TheSegmentKeyCountsOnlyWithItsFlagAndAKey) {
  zyn::SpawnRecord record = RecordOfKind(zyn::SpawnPlacementKind::kAttach);
  record.segmentKey = 5;
  EXPECT_FALSE(zyn::UsesSegmentKey(record));  // flag -1
  record.keyFlag = 0;
  EXPECT_TRUE(zyn::UsesSegmentKey(record));
  record.segmentKey = -1;
  EXPECT_FALSE(zyn::UsesSegmentKey(record));
}

TEST(SpawnPlacement, SourceKindsTakeTheSourcePositionAndRotation) {
  const zyn::Matrix source = SourceMatrix();
  zyn::Euler expected;
  // The expected angles are read back out of the matrix, so the test does not rely on the
  // conversion returning exactly 0.3, 0.2 and 0.5.
  expected.FromMatrix(source);
  for (auto kind : {zyn::SpawnPlacementKind::kSquib, zyn::SpawnPlacementKind::kInheritVelocity,
                    zyn::SpawnPlacementKind::kThrowAtPlayer, zyn::SpawnPlacementKind::kAttach}) {
    const zyn::SpawnPlacement at = zyn::PlaceSpawn(RecordOfKind(kind), source, kNoGeometry);
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_FLOAT_EQ(at.position.x, 1.0f);
    EXPECT_FLOAT_EQ(at.position.z, 3.0f);
    EXPECT_FLOAT_EQ(at.rotation.x, expected.x);
    EXPECT_FLOAT_EQ(at.rotation.y, expected.y);
    EXPECT_FLOAT_EQ(at.rotation.z, expected.z);
  }
}

TEST(SpawnPlacement, UprightKeepsOnlyTheYAngleAndFixedTakesTheRecordsPosition) {
  const zyn::Matrix source = SourceMatrix();
  zyn::Euler expected;
  expected.FromMatrix(source);
  const zyn::SpawnPlacement upright =
      zyn::PlaceSpawn(RecordOfKind(zyn::SpawnPlacementKind::kUpright), source, kNoGeometry);
  EXPECT_EQ(upright.rotation.x, 0.0f);
  EXPECT_FLOAT_EQ(upright.rotation.y, expected.y);
  EXPECT_EQ(upright.rotation.z, 0.0f);

  const zyn::SpawnPlacement fixed =
      zyn::PlaceSpawn(RecordOfKind(zyn::SpawnPlacementKind::kFixedPosition), source, kNoGeometry);
  EXPECT_EQ(fixed.position.x, 7.0f);
  EXPECT_EQ(fixed.position.y, 8.0f);
  EXPECT_EQ(fixed.position.z, 9.0f);
  // The record replaces the position alone; the rotation is still the source's, with z kept,
  // unlike upright.
  EXPECT_FLOAT_EQ(fixed.rotation.z, expected.z);
}

TEST(SpawnPlacement, UnderARoofTheObjectIsBornAtTheRoofsUnderside) {
  const zyn::Matrix source = SourceMatrix();
  zyn::Vector3 rayFrom{}, rayTo{};
  int casts = 0;
  const zyn::RoofCast roofAt10 = [&](const zyn::Vector3& from, const zyn::Vector3& to, zyn::Vector3* hit) {
    ++casts;
    rayFrom = from;
    rayTo = to;
    // A ray that ends below z 10 misses, so a hit also proves that the cast reaches at least 7
    // above the source.
    if (to.z < 10.0f) return false;
    *hit = {from.x, from.y, 10.0f, 0.0f};
    return true;
  };
  const zyn::SpawnPlacement under =
      zyn::PlaceSpawn(RecordOfKind(zyn::SpawnPlacementKind::kUnderRoof), source, roofAt10);
  EXPECT_EQ(casts, 1);
  EXPECT_EQ(rayFrom.z, 3.0f);
  EXPECT_EQ(rayTo.z, 3.0f + zyn::kRoofSearchHeight);
  EXPECT_EQ(rayTo.x, 1.0f);
  EXPECT_EQ(under.position.z, 10.0f);

  const zyn::SpawnPlacement open =
      zyn::PlaceSpawn(RecordOfKind(zyn::SpawnPlacementKind::kUnderRoof), source, kNoGeometry);
  // With nothing overhead the object stays at the source's own height.
  EXPECT_EQ(open.position.z, 3.0f);
  zyn::PlaceSpawn(RecordOfKind(zyn::SpawnPlacementKind::kSquib), source, roofAt10);
  EXPECT_EQ(casts, 1);  // only the roof kind looks up
}

TEST(SpawnPlacement, ThrowAtThePlayerScalesTheDirectionsLanesBySpeed) {
  const zyn::SpawnRecord record = RecordOfKind(zyn::SpawnPlacementKind::kThrowAtPlayer);
  // The offset (3, 0, 4) has length 5, so the direction is (0.6, 0, 0.8). x takes the horizontal
  // speed, 0.6 * 10 = 6, and z the vertical one, 0.8 * 4 = 3.2.
  const zyn::Vector3 v = zyn::ThrowTowardsPlayer(record, {0, 0, 0, 0}, {3, 0, 4, 0});
  EXPECT_NEAR(v.x, 0.6f * 10.0f, 0.01f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_NEAR(v.z, 0.8f * 4.0f, 0.01f);
  // Equal points give no direction; dividing by their distance of zero would yield NaN, and the
  // result has to be zero instead.
  const zyn::Vector3 same = zyn::ThrowTowardsPlayer(record, {1, 1, 1, 0}, {1, 1, 1, 0});
  EXPECT_EQ(same.x, 0.0f);
  EXPECT_FALSE(std::isnan(same.z));
}

}  // namespace
