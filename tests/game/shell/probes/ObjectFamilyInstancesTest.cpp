// Instance probes: the refresh schedules, the start and end points, the mask table, the
// four query kinds with their post-processing, and the record array.

#include "game/shell/probes/ObjectFamilyInstances.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/HierarchyComponent.h"
#include "engine/instance/TransformComponent.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/probes/ProbeQueries.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

struct Query {
  int kind;  // 0 ray, 1 sphere, 7 instance ray, 6 navigation
  Vector3 start;
  Vector3 end;
  uint32_t maskOrClass;
  float radius;
};

class RecordingQueries final : public ProbeQueries {
 public:
  ProbeHit Ray(const Vector3& a, const Vector3& b, uint32_t mask) override {
    queries.push_back({0, a, b, mask, 0.0f});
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
  ProbeHit answer;
  NavigationRayResult navigation;
  int navigationSteps = 0;
};

template <typename T>
void Put(ProbeDefinition& definition, uint32_t offset, T value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&definition) + offset, &value, sizeof(T));
}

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
    savedClock_ = GetGameFlowState().gameClockMs;
    SetClock(1000);
  }
  ~ObjectFamilyInstancesTest() override {
    GetGameFlowState().gameClockMs = savedClock_;
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    TransformComponentTable().Construct("TransformComponentArray");
  }
  static void SetClock(uint32_t ms) { GetGameFlowState().gameClockMs = ms; }
  ObjectFamilyInstances& Record(const std::vector<ProbeDefinition>& definitions) {
    definitions_ = definitions;
    record_.Setup(owner_, definitions_.data(), static_cast<uint32_t>(definitions_.size()), nullptr);
    return record_;
  }

  ::test::InstanceWorld world_;
  Instance& owner_ = world_.Add(1);
  RecordingQueries queries_;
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
  for (const auto& frame : frames) {
    SetClock(frame.clock);
    probes.Refresh();
    EXPECT_EQ(queries_.queries.size(), frame.queries) << frame.clock;
    EXPECT_EQ(probes.lastRefresh, frame.clock);
  }

  const size_t before = queries_.queries.size();
  EXPECT_TRUE(probes.IsElementReady(2));
  probes.GetElementState(2, false);
  EXPECT_EQ(queries_.queries.size(), before + 1);
  EXPECT_FALSE(probes.IsElementReady(2)) << "refreshed at this very time";
  probes.GetElementState(2, false);
  EXPECT_EQ(queries_.queries.size(), before + 1);
  probes.GetElementState(2, true);
  EXPECT_EQ(queries_.queries.size(), before + 2) << "forced";
  EXPECT_EQ(probes.GetElementState(9, true), nullptr);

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
  for (const auto& c : cases) EXPECT_EQ(ProbeCollisionMask(c.number), c.mask) << c.number;
}

TEST_F(ObjectFamilyInstancesTest, StartsAndEndsFollowTheirBasesAndFrames) {
  owner_.position = {10.0f, 0.0f, 0.0f, 0.0f};
  owner_.rotation = {0.0f, 0.0f, 1.5707963f, kEulerOrderDefault};
  TransformComponent* transform = TransformComponent::Create(owner_);
  transform->AllocateMatrices(2, false);
  transform->current[1].BuildTranslation({3.0f, 4.0f, 5.0f, 0.0f});

  ProbeDefinition worldOffset = Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh);
  worldOffset.startOffsetKind = 2;
  worldOffset.startOffset[0] = 1.0f;  // turned a quarter about z by the world matrix
  ProbeDefinition bone = Probe(ProbeDefinition::kSweptSphere, ProbeDefinition::kEveryRefresh);
  bone.startBase = 1;
  bone.boneOrSegment = 1;
  Put<float>(bone, 24, 0.5f);  // diameter
  ProbeDefinition stored = Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh);
  stored.startBase = 4;
  ProbeDefinition badBone = bone;
  badBone.boneOrSegment = 7;
  ObjectFamilyInstances& probes = Record({worldOffset, bone, stored, badBone});
  probes.StorePosition({0.0f, 0.0f, 9.0f, 0.0f});
  probes.StoreVector({0.0f, 2.0f, 0.0f, 0.0f});
  probes.Refresh();

  ASSERT_EQ(queries_.queries.size(), 4u);
  const Query& turned = queries_.queries[0];
  EXPECT_NEAR(turned.start.x, 10.0f, 1e-5f);
  EXPECT_NEAR(std::abs(turned.start.y), 1.0f, 1e-5f) << "the offset turned with the instance";
  EXPECT_NEAR(turned.end.x - turned.start.x, 1.0f, 1e-5f) << "an untransformed end offset";
  const Query& fromBone = queries_.queries[1];
  EXPECT_EQ(fromBone.start.y, 4.0f);
  EXPECT_EQ(fromBone.radius, 0.25f);
  const Query& fromStore = queries_.queries[2];
  EXPECT_EQ(fromStore.start.z, 9.0f);
  EXPECT_EQ(fromStore.end.y, 2.0f) << "base 4 ends at the stored vector";
  EXPECT_EQ(queries_.queries[3].start.x, 0.0f) << "a bone outside the matrices: the default transform";
  EXPECT_EQ(probes.GetElementValue(1), 1);
  EXPECT_EQ(probes.GetElementValue(0), -1);
}

TEST_F(ObjectFamilyInstancesTest, ResultsAreKeptAndPostProcessed) {
  ProbeDefinition measured = Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh);
  measured.classifyWithDistance = 1;
  ProbeDefinition classified = Probe(ProbeDefinition::kInstanceCollisionRay, ProbeDefinition::kEveryRefresh);
  classified.classifyOnly = 1;
  Put<int32_t>(classified, 8, 1);
  ProbeDefinition chained = Probe(ProbeDefinition::kRay, ProbeDefinition::kEveryRefresh);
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
  EXPECT_EQ(probes.GetElementState(2, false)->surfaceClass, 0);

  probes.Refresh();
  EXPECT_FLOAT_EQ(queries_.queries[5].start.x, 0.5f) << "starts from the previous hit";
}

TEST_F(ObjectFamilyInstancesTest, NavigationRaysHitShortOfTheirReachAndNameTheInstance) {
  ProbeDefinition walk = Probe(ProbeDefinition::kNavigationRay, ProbeDefinition::kOnDemand);
  Put<int32_t>(walk, 8, 3);       // layer
  Put<float>(walk, 12, 0.5f);     // reach fraction
  Put<int16_t>(walk, 16, 3);      // end offset untransformed
  Put<float>(walk, 20, 4.0f);     // along x
  ObjectFamilyInstances& probes = Record({walk});
  EXPECT_TRUE(probes.hasNavigationProbes);
  Instance& blocker = world_.Add(2);
  queries_.navigation.reachable = 1.0f;
  queries_.navigation.instance = blocker.handle;
  EXPECT_EQ(probes.GetHitInstance(0), &blocker);
  const ProbeState& state = *probes.GetElementState(0, false);
  EXPECT_EQ(state.hit, 1) << "1 of 4 is short of half";
  EXPECT_EQ(state.normal.z, 1.0f);
  EXPECT_EQ(queries_.queries[0].maskOrClass, 3u);
  probes.Refresh();
  EXPECT_EQ(queries_.navigationSteps, 1);
}

TEST_F(ObjectFamilyInstancesTest, TheRecordArrayHoldsAHundred) {
  auto& array = ObjectFamilyInstancesArray();
  array.Construct("ObjectFamilyInstances");
  for (uint32_t i = 0; i < 100; ++i) ASSERT_NE(array.Add(i, 1000 + i), nullptr) << i;
  EXPECT_EQ(array.Add(100, 2000), nullptr);
  array.Construct("ObjectFamilyInstances");
}

}  // namespace
}  // namespace zyn
