/*
 * Checks how markers, the collision primitives and runtime records that name places on an
 * instance, are found, added, moved and turned into matrices. A lookup picks a record or a
 * primitive of the model variants; a primitive's local place then goes through the matrix of its
 * segment, from the current or the previous frame. The fixture gives each segment and frame its
 * own height, so the z of a result tells which matrix was applied. Later tests cover primitive
 * searches by group and kind, classification against a direction, and shifting the segment
 * matrices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/collision/components/MarkerRecords.h"
#include "engine/core/math/Euler.h"
#include "tests/engine/collision/components/CollideFixture.h"

namespace {

using packer::CapsulePrim;
using packer::MarkerPrim;
using packer::SpherePrim;

zyn::Matrix Translated(float x, float y, float z) {
  zyn::Matrix m;
  m.BuildTranslation({x, y, z, 0});
  return m;
}

/// A rotation of a quarter turn about z, at a place.
zyn::Matrix Turned(float x, float y, float z) {
  zyn::Matrix m;
  // The rows are the images of the axes: x goes to +y and y to -x, so a local (5, 0, 0) becomes
  // (0, 5, 0) before the translation is added.
  m.Build({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {x, y, z, 0});
  return m;
}

void ExpectAt(const zyn::Matrix& m, float x, float y, float z) {
  // Row 3 holds the translation, so only the place is compared and the rotation is left out.
  EXPECT_NEAR(m.m[3][0], x, 1e-5f);
  EXPECT_NEAR(m.m[3][1], y, 1e-5f);
  EXPECT_NEAR(m.m[3][2], z, 1e-5f);
}

packer::CollisionPrimSource Marker(uint16_t id, uint16_t key, float x) {
  packer::CollisionPrimSource marker = MarkerPrim(id, key);
  marker.position[0] = x;
  return marker;
}

// Fixture with two variants of two segments each. The set of variant 0 numbers its entries across
// segments: 0 and 1 are the markers, 2 the sphere, 3 the capsule, and tests below index it that
// way. Reordering the source in SetUp would break them.
class InstanceMarkersTest : public ::testing::Test {
 protected:
  /// Variant 0: segment 0 {marker 9 key 3 at x 1, marker 102 at x 2}, segment 1 {sphere group 4,
  /// capsule sub-group 6}; variant 1: segment 1 {marker 9 key 3 at x 5}.
  void SetUp() override {
    packer::ObjectCollisionSource source;
    packer::PrimFields group4;
    group4.group = 4;
    packer::PrimFields subGroup6;
    subGroup6.subGroup = 6;
    subGroup6.group = 4;
    source.models.push_back({.segments = {{.prims = {Marker(9, 3, 1), Marker(102, 0, 2)}},
                                          {.prims = {SpherePrim(group4), CapsulePrim(1, 4, subGroup6)}}}});
    source.models.push_back({.segments = {{}, {.prims = {Marker(9, 3, 5)}}}});
    f.SetModels(source);
    // Segment 0 sits at z 10 and segment 1 at z 20, turned as well; the previous frame mirrors
    // them at -10 and -20. No two matrices share a height, so a mixed-up segment or frame shows in
    // z.
    f.parts.SetSegments({Translated(0, 0, 10), Turned(0, 0, 20)});
    f.parts.SetSegments({Translated(0, 0, -10), Turned(0, 0, -20)}, true);
    collide = f.Create();
    instance = &f.instance();
    // Far from every segment, so a result at this place can only be the fallback for a marker that
    // was not found.
    instance->position = {50, 60, 70, 0};
  }

  test::CollideFixture f;
  zyn::CollideComponent* collide = nullptr;
  zyn::Instance* instance = nullptr;
};

TEST_F(InstanceMarkersTest, MarkersResolveAtTheirSegmentsInTheCurrentVariantFirst) {
  zyn::Matrix out;
  // Starts at a value that neither outcome produces, so both the 1 and the 0 below must have been
  // written by the call.
  int32_t status = -1;
  EXPECT_EQ(zyn::FindInstanceMarkerMatrix(&status, instance, 9, &out, false), 1);
  EXPECT_EQ(status, 1);
  ExpectAt(out, 1, 0, 10);
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(instance, 9, &out, true), 1);
  ExpectAt(out, 1, 0, -10);  // the previous-frame matrices
  // Marker 9 exists in both variants. In variant 1 it is at x 5 on the turned segment: (5, 0, 0)
  // turns to (0, 5, 0), and segment 1 adds z 20.
  f.parts.currentModel = 1;
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(instance, 9, &out, false), 1);
  ExpectAt(out, 0, 5, 20);  // variant 1's marker, turned with segment 1
  EXPECT_EQ(zyn::GetInstanceMarkerMatrixByKey(instance, 3, &out, false), 1);
  ExpectAt(out, 0, 5, 20);
  EXPECT_EQ(zyn::FindMarkerId(instance, 3), 9);
  EXPECT_EQ(zyn::GetMarkerIdForKey(instance, 4), -1);

  EXPECT_EQ(zyn::FindInstanceMarkerMatrix(&status, instance, 77, &out, false), 0);
  EXPECT_EQ(status, 0);
  ExpectAt(out, 50, 60, 70);  // missing: the instance's position
  // Marker 9 still exists, but without segment matrices it cannot be placed. That counts as a
  // failure and gives the instance's position, as for an unknown id.
  f.parts.matrices.clear();
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(instance, 9, &out, false), 0);
  ExpectAt(out, 50, 60, 70);
}

TEST_F(InstanceMarkersTest, AMarkersModelPositionIsFoundInSetOrderWhateverTheCurrentVariant) {
  // Variant 1 has its own marker 9 at x 5; the expected x 1 shows that this search starts at the
  // first set and ignores the shown variant.
  f.parts.currentModel = 1;
  zyn::Vector3 at{};
  ASSERT_TRUE(zyn::FindMarkerPositionInSets(instance, 9, &at));
  EXPECT_FLOAT_EQ(at.x, 1.0f);  // variant 0's, unmoved by its segment
  EXPECT_FLOAT_EQ(at.z, 0.0f);
  ASSERT_TRUE(zyn::FindMarkerPositionInSets(instance, 102, &at));
  EXPECT_FLOAT_EQ(at.x, 2.0f);
  EXPECT_FALSE(zyn::FindMarkerPositionInSets(instance, 77, &at));
  EXPECT_FALSE(zyn::FindMarkerPositionInSets(nullptr, 9, &at));
}

TEST_F(InstanceMarkersTest, NumberedIdsNameTheWorldMarkersInOrderThenFallThrough) {
  uint32_t ids[2] = {};
  ASSERT_EQ(zyn::AddWorldMarkers(ids, 1, instance, {7, 0, 0, 0}), 1u);
  EXPECT_EQ(ids[0], 103u);  // after the highest marker primitive id
  EXPECT_EQ(zyn::AddWorldMarker(instance, {8, 0, 0, 0}), 104u);
  zyn::Matrix out;
  // Ids from 100 up are first read as 100 plus an index into the world markers, so 100 and 101
  // name the markers whose own ids are 103 and 104. Only when no marker has that index is the
  // number taken as an id: 104 would be index 4, so it falls through to the second marker.
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(instance, 100, &out, false), 1);
  ExpectAt(out, 7, 0, 0);
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(instance, 101, &out, false), 1);
  ExpectAt(out, 8, 0, 0);
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(instance, 102, &out, false), 1);
  ExpectAt(out, 2, 0, 10);  // no third world marker: the id search finds the primitive
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(instance, 104, &out, false), 1);
  ExpectAt(out, 8, 0, 0);

  EXPECT_TRUE(zyn::MoveWorldMarker(instance, 104, {9, 9, 9, 0}));
  EXPECT_FALSE(zyn::MoveWorldMarker(instance, 0, {9, 9, 9, 0}));
  // Added on top of the move: (9, 9, 9) plus (1, 0, 0) gives (10, 9, 9).
  zyn::OffsetWorldMarkers(instance, {1, 0, 0, 0});
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(instance, 104, &out, false), 1);
  ExpectAt(out, 10, 9, 9);
  EXPECT_EQ(zyn::RemoveMarker(instance, 103), 1);
  // One record is still left, so an id that is not among them is reported as 0. Once the list is
  // empty, as at the end of this test, removing gives 1 for an id that was never added.
  EXPECT_EQ(zyn::RemoveMarker(instance, 103), 0);
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(instance, 100, &out, false), 1);
  ExpectAt(out, 10, 9, 9);  // the remaining world marker is now the first
  EXPECT_EQ(zyn::ClearMarkers(instance), 1);
  EXPECT_EQ(zyn::ClearMarkers(instance), 0);
  EXPECT_EQ(zyn::RemoveMarker(instance, 5), 1);  // no records: success
}

TEST_F(InstanceMarkersTest, AMarkerAddedAtAWorldMatrixResolvesBackToIt) {
  zyn::Matrix world;
  // Three nonzero angles on top of the turned segment 1, so a transform applied in the wrong order
  // would not cancel out by luck.
  zyn::MatrixFromEulerZYX(&world, zyn::Euler{0.3f, -0.2f, 1.1f, zyn::kEulerOrderXYZr});
  world.SetTranslation({3, 4, 25, 0});
  const zyn::MarkerRecord record = zyn::AddMarkerAtMatrix(world, instance, 1);
  ASSERT_NE(record.id, 0);
  zyn::Matrix back;
  ASSERT_EQ(zyn::GetInstanceMarkerMatrix(instance, record.id, &back, false), 1);
  for (int r = 0; r < 4; ++r) {
    // Three columns of each row are compared: the axes and the translation, without the fourth
    // component.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.m[r][c], world.m[r][c], 1e-4f) << r << c;
  }
  // An id of 0 means that no marker was added.
  EXPECT_EQ(zyn::AddMarkerAtMatrix(world, instance, 2).id, 0);  // no segment 2
}

TEST_F(InstanceMarkersTest, ReferencesResolveSegmentsKeysAndIds) {
  zyn::Matrix out;
  EXPECT_EQ(zyn::ResolveMarkerMatrix(instance, {zyn::MarkerRef::kSegment, 0, 1}, &out, false), 1);
  ExpectAt(out, 0, 0, 20);
  EXPECT_EQ(zyn::ResolveMarkerMatrix(instance, {zyn::MarkerRef::kSegment, 0, 2}, &out, false), 0);  // checked
  EXPECT_EQ(zyn::ResolveMarkerMatrix(instance, {zyn::MarkerRef::kKey, 0, 3}, &out, false), 1);
  ExpectAt(out, 1, 0, 10);
  // With 0 as the first field, the last one is read as signed: -9 is stored as 65527 and names
  // marker id 9, while values from 0 up are segment indices. Marker 5 is in neither variant, so -5
  // fails.
  EXPECT_EQ(zyn::GetMarkerMatrix(instance, {0, 0, static_cast<uint16_t>(-9)}, &out, true), 1);
  ExpectAt(out, 1, 0, -10);
  EXPECT_EQ(zyn::ResolveMarkerMatrix(instance, {0, 0, static_cast<uint16_t>(-5)}, &out, false), 0);
  EXPECT_EQ(zyn::ResolveMarkerMatrix(instance, {0, 0, 1}, &out, false), 1);
  ExpectAt(out, 0, 0, 20);
  // Failure still writes a matrix here. A caller that ignores the return value gets segment 0's
  // place, not the instance's position.
  EXPECT_EQ(zyn::ResolveMarkerMatrix(instance, {0, 0, 7}, &out, false), 0);
  ExpectAt(out, 0, 0, 10);  // segment 0's
}

TEST_F(InstanceMarkersTest, ANegativeDefaultIndexNamesAMarkerId) {
  packer::ObjectCollisionSource source;
  source.models.push_back({.segments = {{.prims = {Marker(5, 0, 3)}}}});
  f.SetModels(source);
  // SetUp already built the tables from the first source, so they have to be rebuilt before the
  // new marker 5 can be found.
  ASSERT_TRUE(collide->BuildPrimTables());
  zyn::Matrix out;
  EXPECT_EQ(zyn::ResolveMarkerMatrix(instance, {0, 0, static_cast<uint16_t>(-5)}, &out, false), 1);
  ExpectAt(out, 3, 0, 10);
}

TEST_F(InstanceMarkersTest, PrimitivesFoundByGroupKindAndCounted) {
  const zyn::CollisionSet& set = *collide->GetCollisionSet(0);
  EXPECT_EQ(zyn::FindPrimByGroup(instance, 4), &set.entries[2]);
  EXPECT_EQ(zyn::FindPrimByGroup(instance, 0), nullptr);  // markers have no group to match
  EXPECT_EQ(zyn::FindPrimByKindAndSubGroup(instance, zyn::kPrimCapsule, 6), &set.entries[3]);
  EXPECT_EQ(zyn::FindPrimByKindAndSubGroup(instance, zyn::kPrimCapsule, 5), nullptr);
  uint32_t count = 0;
  // Two results: the return value counts the matching primitives whose tag0 is nonzero, and the
  // out parameter counts all matching ones.
  EXPECT_EQ(collide->CountPrimsInGroup(4, &count), 2u);
  EXPECT_EQ(count, 2u);
  // Clearing the sphere's tag0 lowers the return value from 2 to 1, while the total stays 2.
  collide->GetCollisionSet(0)->entries[2].tag0 = 0;
  EXPECT_EQ(collide->CountPrimsInGroup(4, &count), 1u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(collide->CountPrimsOfKind(zyn::kPrimCapsule, 6, &count), 1u);
  EXPECT_EQ(count, 1u);
}

TEST_F(InstanceMarkersTest, LongPrimitivesAreClassifiedAgainstADirection) {
  const zyn::CollisionSet& set = *collide->GetCollisionSet(0);
  const zyn::CollisionPrimRef* sphere = &set.entries[2];
  const zyn::CollisionPrimRef* capsule = &set.entries[3];  // radius 1, length 4, segment 1 (z up)
  // The quarter turn of segment 1 is about z, so the capsule's axis still points along z. A
  // direction along the axis gives 2 whatever its sign and one across it gives 1. A sphere has no
  // long axis and gives 1 both ways; 0 stands for no usable primitive or instance.
  EXPECT_EQ(zyn::ClassifyPrimAlongDirection(instance, capsule, {0, 0, 1, 0}), 2);
  EXPECT_EQ(zyn::ClassifyPrimAlongDirection(instance, capsule, {0, 0, -1, 0}), 2);
  EXPECT_EQ(zyn::ClassifyPrimAlongDirection(instance, capsule, {1, 0, 0, 0}), 1);
  EXPECT_EQ(zyn::ClassifyPrimAlongDirection(instance, sphere, {1, 0, 0, 0}), 1);
  EXPECT_EQ(zyn::ClassifyPrimAlongDirection(instance, sphere, {0, 0, 1, 0}), 1);
  EXPECT_EQ(zyn::ClassifyPrimAlongDirection(instance, &set.entries[0], {0, 0, 1, 0}), 0);  // a marker
  EXPECT_EQ(zyn::ClassifyPrimAlongDirection(nullptr, capsule, {0, 0, 1, 0}), 0);
  EXPECT_EQ(zyn::ClassifyPrimAlongDirection(instance, nullptr, {0, 0, 1, 0}), 0);
}

TEST_F(InstanceMarkersTest, OffsetsMoveEveryMatrixAndTheCarrierAnswersForItsObjects) {
  f.parts.extraMatrices = 0;
  zyn::OffsetInstanceSegmentMatrices(instance, {1, 2, 3, 0});
  EXPECT_EQ(f.parts.dirtyMarks, 1);
  ExpectAt(f.parts.matrices[0], 1, 2, 3);
  // The matrices start with one that belongs to no segment, so segment i is at index i + 1: index
  // 2 is segment 1, moved from z 20 to 23.
  ExpectAt(f.parts.matrices[2], 1, 2, 23);
  // Moving the translation row must leave its fourth component at 1.
  EXPECT_EQ(f.parts.matrices[2].m[3][3], 1.0f);
  // The first call leaves the previous frame alone; shifting both frames takes both calls.
  ExpectAt(f.parts.previousMatrices[1], 0, 0, -10);
  zyn::OffsetPreviousSegmentMatrices(instance, {1, 0, 0, 0});
  ExpectAt(f.parts.previousMatrices[1], 1, 0, -10);

  // With this flag the carrier answers instead of the instance's own tables. Its own marker would
  // now be at (2, 2, 13), the local x 1 plus the shifted segment 0, so (7, 7, 7) can only come
  // from the carrier.
  f.objectData.flagWord = zyn::kObjectCarrierMarkers;
  zyn::Matrix out;
  EXPECT_EQ(zyn::GetInstanceMarkerMatrixByKey(instance, 3, &out, false), 1);
  EXPECT_EQ(f.parts.carrierAsked, (std::pair<uint32_t, bool>{3, true}));
  ExpectAt(out, 7, 7, 7);
}

TEST(InstanceMarkersNoTableTest, TheFirstMarkerMakesTheTables) {
  test::CollideFixture f;
  f.SetModels({.models = {{}, {}}});  // two variants without primitives
  f.parts.SetSegments({Translated(0, 0, 1)});
  zyn::CollideComponent* collide = f.Create();
  ASSERT_EQ(collide->primTables, nullptr);
  EXPECT_EQ(zyn::FindMarkerId(&f.instance(), 1), -1);
  // With no marker primitives, ids start at 1. Adding the record also creates a set for each of
  // the two variants, although neither has primitives.
  EXPECT_EQ(zyn::AddWorldMarker(&f.instance(), {1, 2, 3, 0}), 1u);
  ASSERT_EQ(collide->CollisionSetCount(), 2u);
  zyn::Matrix out;
  EXPECT_EQ(zyn::GetInstanceMarkerMatrix(&f.instance(), 1, &out, false), 1);
  ExpectAt(out, 1, 2, 3);
}

}  // namespace

namespace {

TEST_F(InstanceMarkersTest, AModelsMarkersAreItsMarkerPrimitivesInOrderInTheInstancesFrame) {
  zyn::Matrix local;
  ASSERT_TRUE(zyn::ModelMarkerMatrix(instance, 0, 1, &local));
  ExpectAt(local, 2, 0, 0);  // variant 0's second marker, no segment or placement applied
  // The index counts markers, not segments: variant 1's only marker is in its second segment and
  // still has index 0.
  ASSERT_TRUE(zyn::ModelMarkerMatrix(instance, 1, 0, &local));
  ExpectAt(local, 5, 0, 0);
  EXPECT_FALSE(zyn::ModelMarkerMatrix(instance, 0, 2, &local)) << "past the model's markers";
  EXPECT_FALSE(zyn::ModelMarkerMatrix(instance, 1, 1, &local));
  EXPECT_FALSE(zyn::ModelMarkerMatrix(instance, 2, 0, &local)) << "past the models";
  EXPECT_FALSE(zyn::ModelMarkerMatrix(nullptr, 0, 0, &local));
}

}  // namespace
