// The navigation host: the middleware it makes and starts, and the ray probes it answers
// in batches before each step, against the game's collision world.
#include "engine/navigation/host/NavHost.h"

#include <gtest/gtest.h>

#include <vector>

#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/probes/ProbeService.h"
#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/navigation/host/ZYNCollider.h"
#include "tests/engine/navigation/NavHostFixture.h"
#include "tests/support/StaticItemFixture.h"

namespace {

using bfx::Vec3;

constexpr float kStepSeconds = 1.0f / 30.0f;

/// Notes, for each cast, how many probes were still pending: a batch's casts all see the
/// same count, so the counts show the batches.
class BatchRecordingCollider final : public bfx::Collider {
 public:
  // Every cast is a hit and only z is changed, so a probe's result must keep its own x and take
  // its z from here.
  bool CastRay(uint32_t context, const Vec3&, Vec3* end) override {
    contexts.push_back(context);
    // Larger than the 33 probes of the biggest case, so the count is not cut short by the buffer.
    bfx::ProbeBatchEntry scratch[64];
    pendingAtCast.push_back(bfx::GetPendingProbes(scratch, 64));
    end->z = 0.0f;
    return true;
  }
  std::vector<int32_t> pendingAtCast;
  std::vector<uint32_t> contexts;
};

class NavHostTest : public test::NavHostFixture {
 protected:
  static bfx::ProbeRecord* Request(float x) {
    // A vertical segment from z = 10 to z = -10. Each probe of a test gets its own x, by which its
    // result can be told apart.
    return bfx::RequestProbe(*bfx::GetDefaultSpace(), {x, 0, 10}, {x, 0, -10}, {0, 0, 0}, 0, 0);
  }
};

TEST_F(NavHostTest, MakesTheMiddlewareAtTheGameScaleWithDeferredProbes) {
  // The lines below reach through g_system, so the test must stop here if there is none.
  ASSERT_NE(bfx::g_system, nullptr);
  EXPECT_FLOAT_EQ(bfx::GetWorldScale(), zyn::NavHost::kWorldScale);
  EXPECT_EQ(bfx::GetUpAxis(), zyn::NavHost::kUpAxisZ);
  EXPECT_TRUE(bfx::ProbesDeferred());
  EXPECT_TRUE(zyn::NavHost::StepSettings().explicitPriority);
  EXPECT_EQ(zyn::NavHost::StepSettings().priority, -1);
  // Without a registration only the planner is there.
  EXPECT_NE(bfx::g_system->modules->GetInstance(bfx::kPlannerSlot), nullptr);
  for (uint32_t slot : {bfx::kPlanner3DSlot, bfx::kNavigatorSlot, bfx::kMovementSlot, bfx::kMovement3DSlot})
    EXPECT_EQ(bfx::g_system->modules->GetInstance(slot), nullptr) << "slot " << slot;
  EXPECT_NE(zyn::NavHost::GetRenderer(), nullptr);
  // The planner's debug display shows its one layer once started.
  EXPECT_EQ(bfx::GetPlannerInstance()->debugOptions->layerMask, 1u << zyn::NavHost::kPlannerDebugLayer);
}

TEST_F(NavHostTest, ASecondStartKeepsTheMiddlewareItHas) {
  bfx::SystemContext* const first = bfx::g_system;
  bfx::Space* const space = bfx::GetDefaultSpace();
  zyn::NavHost::Create(nullptr);
  zyn::NavHost::FinishStartup();
  EXPECT_EQ(bfx::g_system, first);
  EXPECT_EQ(bfx::GetDefaultSpace(), space);
}

TEST_F(NavHostTest, ARegistrationRoutineReplacesThePlannerOnlyDefault) {
  // The fixture has already made a middleware, and Create keeps one that exists; without this the
  // routine would not be run.
  bfx::DestroySystem();
  // Static, so that the lambda can count without capturing anything. It is zeroed separately
  // because a static is initialised only once, even if the test is repeated in one process.
  static int runs;
  runs = 0;
  zyn::NavHost::Create([] { ++runs; });
  EXPECT_EQ(runs, 1);
  // The routine registers nothing, so even the planner is missing: the default is replaced, not
  // added to.
  EXPECT_EQ(bfx::g_system->modules->GetInstance(bfx::kPlannerSlot), nullptr);
}

TEST_F(NavHostTest, AnswersPendingProbesInBatchesOfSixteenBeforeTheStep) {
  struct Case {
    int32_t probes;
    std::vector<int32_t> batches;  // the batch sizes the collider sees
  };
  const Case cases[] = {{0, {}}, {16, {16}}, {17, {16, 1}}, {33, {16, 16, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probes);
    BatchRecordingCollider collider;
    // Declared after the collider and therefore destroyed before it, so the slot is given up while
    // the collider still exists.
    const zyn::ScopedService<bfx::Collider> use(zyn::NavColliderSlot(), collider);
    std::vector<bfx::ProbeRecord*> probes;
    for (int32_t i = 0; i < c.probes; ++i) probes.push_back(Request(static_cast<float>(i)));

    // A single step has to answer all the pending probes, however many batches that takes.
    zyn::NavHost::Step(kStepSeconds);

    std::vector<int32_t> expected;
    int32_t left = c.probes;
    for (int32_t batch : c.batches) {
      // The count falls only between batches: 17 probes give sixteen casts that see 17 and one
      // that sees 1, and 33 give sixteen of 33, sixteen of 17 and one of 1.
      expected.insert(expected.end(), batch, left);
      left -= batch;
    }
    EXPECT_EQ(collider.pendingAtCast, expected);
    for (uint32_t context : collider.contexts) EXPECT_EQ(context, 0u);
    for (int32_t i = 0; i < c.probes; ++i) {
      // The probe must be done before its hit and result point mean anything, so the test stops
      // here otherwise.
      ASSERT_TRUE(probes[i]->done) << "probe " << i;
      EXPECT_TRUE(probes[i]->hit);
      EXPECT_FLOAT_EQ(probes[i]->resultPoint.z, 0.0f);
      EXPECT_FLOAT_EQ(probes[i]->resultPoint.x, static_cast<float>(i));
      bfx::ReleaseProbe(probes[i]);
    }
  }
}

/// A flat ground square at z = 0 (x and y within 50) in force for the game's casts.
class GroundWorld {
 public:
  GroundWorld() : world_({64, 8, 16}) {
    packer::StaticMeshSource mesh;
    mesh.vertices = {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}};
    // The two triangles share the diagonal from corner 0 to corner 2 and together fill the square.
    mesh.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
    ground_ = std::make_unique<test::StaticItemFixture>(mesh);
    EXPECT_TRUE(world_.AddStaticItem(ground_->item));
    zyn::UseGameCollisionWorld(&world_);
  }
  // The game's casts hold a pointer to this world. It is cleared in the destructor's body, before
  // the members are destroyed, so no later cast can reach a world that is gone.
  ~GroundWorld() { zyn::UseGameCollisionWorld(nullptr); }

 private:
  zyn::CollisionWorld world_;
  std::unique_ptr<test::StaticItemFixture> ground_;
};

TEST_F(NavHostTest, ProbesHitTheGameCollisionWorldThroughTheCollider) {
  const GroundWorld ground;
  // The three segments differ in one respect each: this one crosses the ground, the next runs down
  // at x = 90 past its edge at 50, and the last stops at z = 5 above it.
  bfx::ProbeRecord* onGround = bfx::RequestProbe(*bfx::GetDefaultSpace(), {10, 20, 30}, {10, 20, -30}, {}, 0, 0);
  bfx::ProbeRecord* beside = bfx::RequestProbe(*bfx::GetDefaultSpace(), {90, 0, 30}, {90, 0, -30}, {}, 0, 0);
  bfx::ProbeRecord* above = bfx::RequestProbe(*bfx::GetDefaultSpace(), {0, 0, 30}, {0, 0, 5}, {}, 0, 0);

  zyn::NavHost::Step(kStepSeconds);

  ASSERT_TRUE(onGround->done && beside->done && above->done);
  EXPECT_TRUE(onGround->hit);
  EXPECT_NEAR(onGround->resultPoint.x, 10.0f, 1e-3f);
  EXPECT_NEAR(onGround->resultPoint.y, 20.0f, 1e-3f);
  EXPECT_NEAR(onGround->resultPoint.z, 0.0f, 1e-3f);
  // A miss keeps the segment's end.
  EXPECT_FALSE(beside->hit);
  EXPECT_FLOAT_EQ(beside->resultPoint.z, -30.0f);
  EXPECT_FALSE(above->hit);
  EXPECT_FLOAT_EQ(above->resultPoint.z, 5.0f);
  // Each requested probe is given back by the test once its results have been read.
  for (bfx::ProbeRecord* probe : {onGround, beside, above}) bfx::ReleaseProbe(probe);
}

TEST(ZYNColliderTest, WritesTheHitPointOnlyOnAHit) {
  const GroundWorld ground;
  zyn::ZYNCollider collider;
  // The end is both input and output: it gives the segment's end to the cast and receives the hit
  // point.
  Vec3 end{5, 5, -10};
  EXPECT_TRUE(collider.CastRay(0, {5, 5, 10}, &end));
  EXPECT_NEAR(end.z, 0.0f, 1e-3f);
  // x = 60 is beyond the ground's edge at 50, so nothing is hit and the end must come back as it
  // went in.
  Vec3 missEnd{60, 0, -10};
  EXPECT_FALSE(collider.CastRay(0, {60, 0, 10}, &missEnd));
  EXPECT_FLOAT_EQ(missEnd.z, -10.0f);
}

}  // namespace
