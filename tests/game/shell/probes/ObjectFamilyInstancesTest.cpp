// Instance probes: the refresh schedules, the start and end points, the mask table, the
// four query kinds with their post-processing, and the record array.

#include "game/shell/probes/ObjectFamilyInstances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/nodes/bones/AnimFamilyProbes.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/objects/FamilyProbeElements.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/probes/InstanceProbes.h"
#include "game/shell/probes/ProbeQueries.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"
#include "tools/packer/units/ProbeObjectSources.h"

namespace zyn {
namespace {

// One recorded call. The meaning of maskOrClass depends on the kind: a collision mask for rays and
// spheres, a collision class for instance rays and the layer for navigation rays. The radius is
// filled for spheres and is 0 for the rest.
struct Query {
  int kind;  // 0 ray, 1 sphere, 7 instance ray, 6 navigation
  Vector3 start;
  Vector3 end;
  uint32_t maskOrClass;
  float radius;
};

// Stands in for the collision and navigation queries: it writes down what was asked and returns
// what the test has prepared. The order of the list is the order in which the probes ran, which
// many checks index into.
class RecordingQueries final : public ProbeQueries {
 public:
  ProbeHit Ray(const Vector3& a, const Vector3& b, uint32_t mask) override {
    queries.push_back({0, a, b, mask, 0.0f});
    // Prepared answers are used up from the front by plain rays alone. Once they run out, rays get
    // the standing answer that spheres and instance rays get from the start.
    if (!answers.empty()) {
      const ProbeHit next = answers.front();
      answers.erase(answers.begin());
      return next;
    }
    return answer;
  }
  ProbeHit SweptSphere(const Vector3& a, const Vector3& b, float radius, uint32_t mask) override {
    queries.push_back({1, a, b, mask, radius});
    return answer;
  }
  ProbeHit InstanceCollisionRay(const Vector3& a, const Vector3& b, uint32_t collisionClass) override {
    queries.push_back({7, a, b, collisionClass, 0.0f});
    return answer;
  }
  NavigationRayResult NavigationRay(int32_t layer, const Vector3& a, const Vector3& b) override {
    queries.push_back({6, a, b, static_cast<uint32_t>(layer), 0.0f});
    return navigation;
  }
  void StepNavigation() override { ++navigationSteps; }

  std::vector<Query> queries;
  std::vector<ProbeHit> answers;  // rays answer these in order, then `answer`
  // In its default state this is a miss; the tests assign an empty value to go back to that.
  ProbeHit answer;
  NavigationRayResult navigation;
  int navigationSteps = 0;
};

// Writes a value at a byte offset of the definition, because the same bytes mean different things
// for different probe kinds. Copying the bytes avoids alignment and aliasing trouble.
template <typename T>
void Put(ProbeDefinition& definition, uint32_t offset, T value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&definition) + offset, &value, sizeof(T));
}

// Builds an enabled probe with all other bytes zero, so it starts at the owner's position without
// an offset. The two writes at 10 and 12 use the layout of the ray; kinds that read those bytes
// otherwise have to overwrite them.
ProbeDefinition Probe(int16_t kind, int16_t mode, int16_t period = 0) {
  ProbeDefinition definition;
  std::memset(&definition, 0, sizeof definition);
  definition.enabled = 1;
  definition.kind = kind;
  definition.refreshMode = mode;
  definition.period = period;
  definition.startOffsetKind = 0;
  Put<int16_t>(definition, 10, 3);  // end offset untransformed
  Put<float>(definition, 12, 1.0f);  // one unit along x
  return definition;
}

class ObjectFamilyInstancesTest : public testing::Test {
 protected:
  ObjectFamilyInstancesTest() {
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    TransformComponentTable().Construct("TransformComponentArray");
    // The game clock is process-wide, so the old value is kept for the destructor. Starting at
    // 1000 gives the schedule tests a known time.
    savedClock_ = GetGameFlowState().gameClockMs;
    SetClock(1000);
  }
  ~ObjectFamilyInstancesTest() override {
    GetGameFlowState().gameClockMs = savedClock_;
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    TransformComponentTable().Construct("TransformComponentArray");
  }
  static void SetClock(uint32_t ms) { GetGameFlowState().gameClockMs = ms; }
  // The definitions are copied to a member because the record keeps a pointer to them. A test can
  // therefore change definitions_ afterwards and the record sees it; the copy must not be resized
  // while the record is in use.
  ObjectFamilyInstances& Record(const std::vector<ProbeDefinition>& definitions) {
    definitions_ = definitions;
    record_.Setup(owner_, definitions_.data(), static_cast<uint32_t>(definitions_.size()), nullptr);
    return record_;
  }

  ::test::InstanceWorld world_;
  Instance& owner_ = world_.Add(1);
  RecordingQueries queries_;
  // Declared after the queries it installs, so the slot is restored before they are destroyed.
  ScopedService<ProbeQueries> useQueries_{ProbeQueriesSlot(), queries_};
  std::vector<ProbeDefinition> definitions_;
  ObjectFamilyInstances record_;
  uint32_t savedClock_ = 0;
};

TEST_F(ObjectFamilyInstancesTest, SchedulesRefreshEveryFrameByPeriodOrOnDemand) {
  ProbeDefinition disabled = Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh);
  disabled.enabled = 0;
  ObjectFamilyInstances& probes = Record({Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh),
                                          Probe(ProbeDefinition::kRay, ProbeDefinition::kPeriodic, 100),
                                          Probe(ProbeDefinition::kRay, ProbeDefinition::kOnDemand), disabled});
  EXPECT_EQ(probes.tuning, ObjectFamilyInstances::kInitialTuning);
  const struct {
    uint32_t clock;
    size_t queries;
  } frames[] = {{1000, 2}, {1050, 3}, {1100, 5}, {1150, 6}};
  // The totals add up as follows: at 1000 the every-refresh and the periodic probe run (2), at
  // 1050 the first alone (3), at 1100 both, as 100 ms have passed (5), and at 1150 the first alone
  // (6). The on-demand and disabled probes add nothing.
  for (const auto& frame : frames) {
    SetClock(frame.clock);
    probes.Refresh();
    EXPECT_EQ(queries_.queries.size(), frame.queries) << frame.clock;
    EXPECT_EQ(probes.lastRefresh, frame.clock);
  }

  const size_t before = queries_.queries.size();
  // No refresh has run the on-demand probe so far, so it is due at the first request.
  EXPECT_TRUE(probes.IsElementReady(2));
  probes.GetElementState(2, false);
  EXPECT_EQ(queries_.queries.size(), before + 1);
  EXPECT_FALSE(probes.IsElementReady(2)) << "refreshed at this very time";
  // The clock still stands at 1150, so an unforced request returns the kept state without a new
  // query.
  probes.GetElementState(2, false);
  EXPECT_EQ(queries_.queries.size(), before + 1);
  probes.GetElementState(2, true);
  EXPECT_EQ(queries_.queries.size(), before + 2) << "forced";
  // Forcing doesn't help an index past the four definitions: the answer is null.
  EXPECT_EQ(probes.GetElementState(9, true), nullptr);

  // For an on-demand probe the period is read as a flag and not as a time. The clock hasn't moved,
  // yet the next two requests both refresh.
  definitions_[2].period = 1;  // a non-zero word forces a refresh on every request
  probes.GetElementState(2, false);
  EXPECT_EQ(queries_.queries.size(), before + 3);
  EXPECT_EQ(probes.GetElementState(2, false)->refreshed, 1);
}

TEST_F(ObjectFamilyInstancesTest, TheMaskTableHasTwentyFiveEntries) {
  const struct {
    int32_t number;
    uint32_t mask;
  } cases[] = {{0, 0x3}, {3, 0x34245881}, {8, 0x47}, {24, 0xC3A41983}, {25, 0}, {-1, 0}};
  // The valid numbers run from 0 to 24; 25 and -1 lie just outside on either side and give an
  // empty mask.
  for (const auto& c : cases) EXPECT_EQ(ProbeCollisionMask(c.number), c.mask) << c.number;
}

TEST_F(ObjectFamilyInstancesTest, StartsAndEndsFollowTheirBasesAndFrames) {
  // A quarter turn about z takes the start offset (1, 0, 0) to one unit along y, so the turned
  // probe starts at x 10 with y at 1 or -1. The check takes the absolute value and leaves the
  // direction of the turn open.
  owner_.position = {10.0f, 0.0f, 0.0f, 0.0f};
  owner_.rotation = {0.0f, 0.0f, 1.5707963f, kEulerOrderDefault};
  TransformComponent* transform = TransformComponent::Create(owner_);
  // Two matrices make bone 1 valid and bone 7 out of range, which the last probe relies on.
  transform->AllocateMatrices(2, false);
  transform->current[1].BuildTranslation({3.0f, 4.0f, 5.0f, 0.0f});

  ProbeDefinition worldOffset = Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh);
  worldOffset.startOffsetKind = 2;
  worldOffset.startOffset[0] = 1.0f;  // turned a quarter about z by the world matrix
  ProbeDefinition bone = Probe(ProbeDefinition::kSweptSphere, ProbeDefinition::kEveryRefresh);
  bone.startBase = 1;
  bone.boneOrSegment = 1;
  // The definition holds a diameter while the query takes a radius, so 0.5 here becomes 0.25
  // below.
  Put<float>(bone, 24, 0.5f);  // diameter
  ProbeDefinition stored = Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh);
  // Base 4 takes both ends from the record: the start from the stored position and the end from
  // the stored vector. Both must be stored before the refresh.
  stored.startBase = 4;
  ProbeDefinition badBone = bone;
  badBone.boneOrSegment = 7;
  ObjectFamilyInstances& probes = Record({worldOffset, bone, stored, badBone});
  probes.StorePosition({0.0f, 0.0f, 9.0f, 0.0f});
  probes.StoreVector({0.0f, 2.0f, 0.0f, 0.0f});
  probes.Refresh();

  // The probes run in the order of their definitions, so query i belongs to definition i.
  ASSERT_EQ(queries_.queries.size(), 4u);
  const Query& turned = queries_.queries[0];
  EXPECT_NEAR(turned.start.x, 10.0f, 1e-5f);
  EXPECT_NEAR(std::abs(turned.start.y), 1.0f, 1e-5f) << "the offset turned with the instance";
  // The end offset of one unit along x is added as it stands. Had it turned with the instance, the
  // difference in x would be near 0.
  EXPECT_NEAR(turned.end.x - turned.start.x, 1.0f, 1e-5f) << "an untransformed end offset";
  const Query& fromBone = queries_.queries[1];
  EXPECT_EQ(fromBone.start.y, 4.0f);
  EXPECT_EQ(fromBone.radius, 0.25f);
  const Query& fromStore = queries_.queries[2];
  EXPECT_EQ(fromStore.start.z, 9.0f);
  EXPECT_EQ(fromStore.end.y, 2.0f) << "base 4 ends at the stored vector";
  // The start is at x 0 and not at the owner's 10, so a bad bone index doesn't fall back to the
  // instance's own position.
  EXPECT_EQ(queries_.queries[3].start.x, 0.0f) << "a bone outside the matrices: the default transform";
  EXPECT_EQ(probes.GetElementValue(1), 1);
  EXPECT_EQ(probes.GetElementValue(0), -1);
}

TEST_F(ObjectFamilyInstancesTest, ResultsAreKeptAndPostProcessed) {
  ProbeDefinition measured = Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh);
  // Asks for the surface class and for the distance from the start. The owner stands at the origin
  // and the hit is at x 0.5, so the distance is 0.5.
  measured.classifyWithDistance = 1;
  ProbeDefinition classified = Probe(ProbeDefinition::kInstanceCollisionRay, ProbeDefinition::kEveryRefresh);
  classified.classifyOnly = 1;
  // For an instance ray the four bytes at 8 are one class number, which also overwrites the end
  // offset kind that Probe put at 10. Class 1 reaches the query as 0x80000000.
  Put<int32_t>(classified, 8, 1);
  ProbeDefinition chained = Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh);
  // Makes the probe start at its last hit when it has one. The first refresh has none to use, so
  // the effect shows in the second.
  chained.fromPreviousHit = 1;
  ObjectFamilyInstances& probes = Record({measured, classified, chained});
  queries_.answer.hit = true;
  queries_.answer.point = {0.5f, 0.0f, 0.0f, 0.0f};
  queries_.answer.surfaceClass = 4;
  queries_.answer.surfaceFlag = true;
  probes.Refresh();
  const ProbeState& first = *probes.GetElementState(0, false);
  EXPECT_EQ(first.hit, 1);
  EXPECT_EQ(first.surfaceClass, 4);
  EXPECT_FLOAT_EQ(first.hitDistance, 0.5f);
  const ProbeState& second = *probes.GetElementState(1, false);
  EXPECT_EQ(second.hit, 0) << "classify-only with the surface flag clears the hit";
  EXPECT_EQ(queries_.queries[1].maskOrClass, 0x80000000u);
  // The query did answer with class 4, but this probe asks for no classification, so its state
  // stays at 0.
  EXPECT_EQ(probes.GetElementState(2, false)->surfaceClass, 0);

  probes.Refresh();
  // Index 5 is the third probe in the second refresh: three queries from the first round, then two
  // before it. The state requests in between must not have added a query.
  EXPECT_FLOAT_EQ(queries_.queries[5].start.x, 0.5f) << "starts from the previous hit";
}

TEST_F(ObjectFamilyInstancesTest, NavigationRaysHitShortOfTheirReachAndNameTheInstance) {
  ProbeDefinition walk = Probe(ProbeDefinition::kNavigationRay, ProbeDefinition::kOnDemand);
  // A navigation ray lays its bytes out differently from a plain ray. The layer covers the end
  // offset kind at 10, and the reach fraction takes the place of the x offset at 12, so everything
  // Probe wrote there is replaced.
  Put<int32_t>(walk, 8, 3);       // layer
  Put<float>(walk, 12, 0.5f);     // reach fraction
  Put<int16_t>(walk, 16, 3);      // end offset untransformed
  Put<float>(walk, 20, 4.0f);     // along x
  ObjectFamilyInstances& probes = Record({walk});
  EXPECT_TRUE(probes.hasNavigationProbes);
  Instance& blocker = world_.Add(2);
  // The ray reaches 4 units and the fraction is 0.5, so the limit is 4 * 0.5 = 2. Getting only 1
  // unit far falls short of it and counts as a hit.
  queries_.navigation.reachable = 1.0f;
  queries_.navigation.instance = blocker.handle;
  // The probe is on demand and hasn't run, so this request makes the query itself and then turns
  // the handle in the result into an instance.
  EXPECT_EQ(probes.GetHitInstance(0), &blocker);
  const ProbeState& state = *probes.GetElementState(0, false);
  EXPECT_EQ(state.hit, 1) << "1 of 4 is short of half";
  EXPECT_EQ(state.normal.z, 1.0f);
  EXPECT_EQ(queries_.queries[0].maskOrClass, 3u);
  // A refresh of a record with navigation probes steps the navigation once, even though its
  // on-demand probe isn't due.
  probes.Refresh();
  EXPECT_EQ(queries_.navigationSteps, 1);
}

TEST_F(ObjectFamilyInstancesTest, TheRecordArrayHoldsAHundred) {
  auto& array = ObjectFamilyInstancesArray();
  array.Construct("ObjectFamilyInstances");
  // Adds up to the full capacity with distinct ids; the next one must be turned away with null.
  for (uint32_t i = 0; i < 100; ++i) ASSERT_NE(array.Add(i, 1000 + i), nullptr) << i;
  EXPECT_EQ(array.Add(100, 2000), nullptr);
  // Constructing the array again empties it, so the hundred records don't reach the next test.
  array.Construct("ObjectFamilyInstances");
}

// A hit at the given point with everything else at its default.
ProbeHit HitAt(float x, float y, float z) {
  ProbeHit hit;
  hit.hit = true;
  hit.point = {x, y, z, 0.0f};
  return hit;
}

// Groups over three on-demand rays from the owner at (2, 0, 10), each ending one unit along x.
class ProbeGroupTest : public ObjectFamilyInstancesTest {
 protected:
  // The rays are on demand, so a group's references decide which of them run. The group table is
  // set after Record, which passes none.
  ProbeGroupTest() {
    owner_.position = {2.0f, 0.0f, 10.0f, 0.0f};
    const ProbeDefinition ray = Probe(ProbeDefinition::kRay, ProbeDefinition::kOnDemand);
    ObjectFamilyInstances& probes = Record({ray, ray, ray});
    probes.groupData = &table_;
  }
  // The group table holds one group with the given references.
  ProbeGroupAdjustment Apply(std::vector<ProbeReference> references, const Instance& animated) {
    // The references are kept in a member because the group points into them, and the pointer is
    // taken again at every call since the vector's storage changes. The table needs no update, as
    // it holds the address of group_.
    references_ = std::move(references);
    group_ = {static_cast<uint32_t>(references_.size()), references_.data()};
    return record_.ApplyProbeGroup(0, animated);
  }

  // These three are chained by pointer, table to group to references, so they must live as long as
  // the record uses them.
  std::vector<ProbeReference> references_;
  ProbeGroupRecord group_ = {};
  ProbeGroupTable table_ = {1, &group_};
};

TEST_F(ProbeGroupTest, HeightsWithinTheLimitAreAveragedAndMissesGiveNone) {
  // Heights are measured from z 10: the hits at 9, 4 and 11 give -1, -6 and 1. The fourth value of
  // a reference is its limit, so -6 is dropped and the mean is taken over two heights, not three.
  queries_.answers = {HitAt(0, 0, 9.0f), HitAt(0, 0, 4.0f), HitAt(0, 0, 11.0f)};
  const ProbeGroupAdjustment adjust = Apply({{ProbeReference::kHeight, 0, 0, 2.0f, 0, 0},
                                             {ProbeReference::kHeight, 0, 1, 2.0f, 0, 0},
                                             {ProbeReference::kHeight, 0, 2, 0.0f, 0, 0}},
                                            owner_);
  EXPECT_TRUE(adjust.found);
  EXPECT_EQ(adjust.counts[ProbeReference::kHeight], 2u) << "-6 lies beyond the limit of 2";
  EXPECT_FLOAT_EQ(adjust.height, 0.0f) << "(-1 + 1) / 2; a limit of 0 takes any height";
  EXPECT_EQ(queries_.queries.size(), 3u);
  // The record keeps the last result as well, so it can be read after the call.
  EXPECT_EQ(record_.lastAdjustment.counts[ProbeReference::kHeight], 2u);
  // The same clock: nothing is due again; a miss gives no height.
  const ProbeGroupAdjustment again = Apply({{ProbeReference::kHeight, 0, 0, 0.0f, 0, 0}}, owner_);
  EXPECT_EQ(queries_.queries.size(), 3u) << "not due, not forced";
  EXPECT_EQ(again.counts[ProbeReference::kHeight], 1u) << "the kept hit still counts";
  // The prepared answers are used up, so the forced ray below gets this standing miss.
  queries_.answer = {};
  const ProbeGroupAdjustment missed =
      Apply({{ProbeReference::kHeight, ProbeReference::kForceRefresh, 0, 0.0f, 0, 0}}, owner_);
  EXPECT_EQ(queries_.queries.size(), 4u) << "forced";
  EXPECT_EQ(missed.counts[ProbeReference::kHeight], 0u);
}

TEST_F(ProbeGroupTest, PointsDistancesAndDifferencesCombineByType) {
  Instance& carrier = world_.Add(2);
  // Carried points are measured from the carrier at (5, 5, 0) and not from the owner, so (6, 5, 1)
  // counts as (1, 0, 1).
  carrier.position = {5.0f, 5.0f, 0.0f, 0.0f};
  HierarchyComponent::Create(carrier);
  HierarchyComponent::Create(owner_)->AttachTo(&carrier, kSegmentBone, -1, kSegmentBone, -1);
  // The answers go to the probes in the order in which the references first name them. Later
  // references to probes 0 and 1 find them refreshed at this clock and use the kept hits, so two
  // answers serve the whole group.
  queries_.answers = {HitAt(6.0f, 5.0f, 1.0f), HitAt(5.0f, 7.0f, 3.0f)};  // probes 0 and 1; 2 misses
  const ProbeGroupAdjustment adjust = Apply({{ProbeReference::kCarriedPoint, 0, 0, 0.0f, 0, 0},
                                             {ProbeReference::kCarriedPoint, 0, 1, 0.0f, 0, 0},
                                             {ProbeReference::kHitDistance, 0, 2, 0.0f, 0, 0},
                                             {ProbeReference::kHitDistance, 0, 0, 0.0f, 0, 0},
                                             {ProbeReference::kDifference, 0, 1, 0.0f, 0, 0},
                                             {ProbeReference::kDifference, ProbeReference::kHitsOnly, 1, 0.0f, 2, 0}},
                                            owner_);
  EXPECT_FLOAT_EQ(adjust.point.x, 0.5f) << "the mean of (1, 0, 1) and (0, 2, 3) from the carrier";
  EXPECT_FLOAT_EQ(adjust.point.y, 1.0f);
  EXPECT_FLOAT_EQ(adjust.point.z, 2.0f);
  EXPECT_EQ(adjust.counts[ProbeReference::kHitDistance], 2u);
  // Distances combine to the nearest one, where heights and points are averaged. A miss takes part
  // with its full reach.
  EXPECT_FLOAT_EQ(adjust.distance, 1.0f) << "probe 2 missed and ends one unit out, nearer than probe 0's hit";
  EXPECT_EQ(adjust.counts[ProbeReference::kDifference], 1u) << "hits only: probe 2 missed";
  // The reference names probe 1 and, in its fifth value, probe 0: 3 - 1 = 2. The second reference
  // compares with probe 2 and is left out because of its flag.
  EXPECT_FLOAT_EQ(adjust.difference, 2.0f) << "probe 1 at 3 above probe 0 at 1";
}

TEST_F(ProbeGroupTest, AGroupTheObjectLacksGivesNothing) {
  // The table holds a single group, so index 1 is past its end. With no table at all even index 0
  // gives nothing, and in both cases no ray is cast.
  EXPECT_FALSE(record_.ApplyProbeGroup(1, owner_).found);
  record_.groupData = nullptr;
  EXPECT_FALSE(record_.ApplyProbeGroup(0, owner_).found);
  EXPECT_TRUE(queries_.queries.empty());
}

TEST_F(ObjectFamilyInstancesTest, BirthsMakeRecordsFromTheObjectDataAndTheAnimationRunsTheirGroups) {
  ObjectFamilyInstancesArray().Construct("ObjectFamilyInstances");
  // The object is built through the packer's own line reader, so the test covers the path from
  // source text to a running probe: two probes, one group and one reference.
  packer::ObjectContents guard = ::test::ObjectOf(560);
  std::string error;
  for (const char* line : {"probe 0 2 0 0 0 3 3 0 0 -4", "probe 1 0 0 0 0 3 3 0 0 -4 0.5", "probe-group",
                           "probe-ref 0 0 0 1"}) {
    // The reader takes the keyword separately and reads the values from the stream, so the keyword
    // has to be taken off first.
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    bool handled = false;
    ASSERT_TRUE(packer::ReadProbeObjectLine(keyword, in, &guard, &handled, &error)) << line << ": " << error;
  }
  ::test::ResidentObject resident(guard);
  Instance& born = world_.Add(7);
  // The record is made from this object data, so the resident object must stay alive until the
  // probes are removed.
  born.objectData = &resident.facts();
  ObjectFamilyInstances* probes = CreateInstanceProbes(born);
  ASSERT_NE(probes, nullptr);
  EXPECT_EQ(probes->definitionCount, 2u);
  EXPECT_EQ(probes->definitions[1].Diameter(), 0.5f);
  EXPECT_EQ(FindInstanceProbes(born), probes);
  EXPECT_EQ(CreateInstanceProbes(owner_), nullptr) << "no object data, no probes";

  queries_.answer = HitAt(0.0f, 0.0f, -3.0f);
  ScopedService<AnimFamilyProbes> useProbes{AnimFamilyProbesSlot(), GameFamilyProbes()};
  // The first argument owns the probes and the last is the animated instance. With the latter at z
  // 0, the hit at z -3 gives a height of -3.
  EXPECT_TRUE(GetAnimFamilyProbes().RunProbe(born, 0, owner_));
  // The sphere is no part of the group, so running the group leaves it alone.
  ASSERT_EQ(queries_.queries.size(), 1u) << "the on-demand ray of group 0";
  EXPECT_EQ(queries_.queries[0].maskOrClass, ProbeCollisionMask(3));
  EXPECT_EQ(probes->lastAdjustment.counts[ProbeReference::kHeight], 1u);
  EXPECT_FLOAT_EQ(probes->lastAdjustment.height, -3.0f);
  EXPECT_FALSE(GetAnimFamilyProbes().RunProbe(owner_, 0, born)) << "the source has no record";
  // The record array is process-wide, so the record is removed while its instance and object data
  // still exist.
  RemoveInstanceProbes(born);
  EXPECT_EQ(FindInstanceProbes(born), nullptr);
  ObjectFamilyInstancesArray().Construct("ObjectFamilyInstances");
}

TEST_F(ObjectFamilyInstancesTest, ThePlayersElementsCarryTheSurfaceTheirOffsetAndHerOrigin) {
  ObjectFamilyInstancesArray().Construct("ObjectFamilyInstances");
  packer::ObjectContents guard = ::test::ObjectOf(561);
  std::string error;
  // An on-demand ray from the stored probe position (base 3), starting 5 up from it.
  for (const char* line : {"probe 0 2 0 3 0 3 3 0 -40 0", "probe-start 3 0 0 5"}) {
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    bool handled = false;
    ASSERT_TRUE(packer::ReadProbeObjectLine(keyword, in, &guard, &handled, &error)) << line << ": " << error;
  }
  ::test::ResidentObject resident(guard);
  Instance& born = world_.Add(8);
  born.objectData = &resident.facts();
  ASSERT_NE(CreateInstanceProbes(born), nullptr);
  PlayerGroundProbes& elements = GamePlayerGroundProbes();
  // Stores the position that base 3 starts from. The probe adds its own 5 along z, so the ray
  // starts at z 3 + 5 = 8.
  elements.SetProbeOrigin(born, {1.0f, 2.0f, 3.0f, 0.0f});
  queries_.answer = HitAt(1.0f, -30.0f, 8.0f);
  queries_.answer.flags = ProbeState::kCrawlable;
  queries_.answer.material = 12;
  PlayerProbeResult out;
  ASSERT_TRUE(elements.RefreshElement(born, 0, true, &out));
  ASSERT_EQ(queries_.queries.size(), 1u);
  EXPECT_FLOAT_EQ(queries_.queries[0].start.z, 8.0f) << "from her origin, 5 up";
  EXPECT_FLOAT_EQ(queries_.queries[0].start.y, 2.0f);
  EXPECT_EQ(out.flags, PlayerProbeResult::kCrawlable);
  EXPECT_EQ(out.material, 12u);
  // The offset runs from her origin to the hit: 8 - 3 = 5 along z. It isn't measured from the
  // start of the ray, which is itself at z 8.
  EXPECT_FLOAT_EQ(out.offset.z, 5.0f);
  EXPECT_FALSE(elements.RefreshElement(born, 1, true, &out)) << "an index past the elements names none";
  // Clears the hit alone and leaves the crawlable flag in the answer, so the 0 below shows that a
  // miss drops the flags. The refresh is forced because the clock hasn't moved.
  queries_.answer.hit = false;
  ASSERT_TRUE(elements.RefreshElement(born, 0, true, &out));
  EXPECT_EQ(out.flags, 0u) << "a miss has no surface";
  RemoveInstanceProbes(born);
  ObjectFamilyInstancesArray().Construct("ObjectFamilyInstances");
}

TEST_F(ObjectFamilyInstancesTest, TheNodesElementsGiveTheHitsHeightOrTheLowestReachOfAMiss) {
  ObjectFamilyInstancesArray().Construct("ObjectFamilyInstances");
  packer::ObjectContents crow = ::test::ObjectOf(562);
  std::string error;
  // One on-demand ray from the instance's position to 4 units straight below it.
  std::istringstream in("probe 0 2 0 0 0 3 3 0 0 -4");
  std::string keyword;
  in >> keyword;
  bool handled = false;
  ASSERT_TRUE(packer::ReadProbeObjectLine(keyword, in, &crow, &handled, &error)) << error;
  ::test::ResidentObject resident(crow);
  Instance& born = world_.Add(9);
  born.objectData = &resident.facts();
  ASSERT_NE(CreateInstanceProbes(born), nullptr);
  FamilyProbeElements& elements = GameFamilyProbeElements();
  queries_.answer = HitAt(0.0f, 0.0f, -3.0f);
  ProbeElementReading reading;
  ASSERT_TRUE(elements.Read(born, 0, &reading));
  EXPECT_TRUE(reading.hit);
  EXPECT_FLOAT_EQ(reading.height, -3.0f);
  queries_.answer.hit = false;
  // Read doesn't force a refresh; at the same clock it would return the kept hit and not the miss
  // prepared above.
  SetClock(1001);  // an on-demand element refreshes once its time has moved on
  ASSERT_TRUE(elements.Read(born, 0, &reading));
  EXPECT_FALSE(reading.hit);
  // The start lies at z 0 and the end at z -4, so a miss reads as -4, lower than the earlier hit
  // at -3.
  EXPECT_FLOAT_EQ(reading.height, std::min(reading.start.z, reading.end.z)) << "the lowest the element reaches";
  EXPECT_FALSE(elements.Read(born, 1, &reading)) << "an index past the elements names none";
  EXPECT_FALSE(elements.Read(born, -1, &reading));
  // The owner was given no object data and no probes, so even a valid index finds nothing to read.
  EXPECT_FALSE(elements.Read(owner_, 0, &reading)) << "no record, no probe";
  RemoveInstanceProbes(born);
  ObjectFamilyInstancesArray().Construct("ObjectFamilyInstances");
}

}  // namespace
}  // namespace zyn
