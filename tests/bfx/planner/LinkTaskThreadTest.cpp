// Links made while the "BFX multicore" worker simulates: each request is a task the worker
// runs before the step, its handle binding there, and the link it made is destroyed from the
// test's thread between steps; the islands follow both.
#include <gtest/gtest.h>

#include <vector>

#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"
#include "tests/bfx/planner/PlannerWorkerSteps.h"

namespace {

using packer::WordOrder;

constexpr int kRounds = 20;

class LinkTaskThreadTest : public test::PlannerMeshFixture {
 protected:
  void SetUp() override {
    PlannerMeshFixture::SetUp();
    ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\n"),
                                                 WordOrder::kLittle),
                            WordOrder::kLittle))
                    .IsValid());
    areas_ = AreasOf(*Layer(0)->GetTile(0));
    test::StartPlannerWorker();
  }
  bool Connected() {
    bfx::AreaFilter filter;
    filter.linkKinds = 0xFFFFFFFFu;
    return bfx::AreasConnected(bfx::AreaHandle::To(areas_[0], &DefaultPlanner()),
                               bfx::AreaHandle::To(areas_[1], &DefaultPlanner()), filter);
  }

  std::vector<bfx::Area*> areas_;
};

TEST_F(LinkTaskThreadTest, LinksAreMadeOnTheWorkerAndDestroyedBetweenItsSteps) {
  for (int round = 0; round < kRounds; ++round) {
    bfx::ResourceHandle link;
    bfx::CreateLink(&link, {50, 50, 0}, {550, 50, 0}, bfx::LinkDat());
    test::StepPlannerWorkerWhile([&] { return link.GetState() == bfx::HandleBlock::kPending; });
    const bfx::MiddlewareLock lock;
    ASSERT_TRUE(link.IsValid()) << round;
    EXPECT_TRUE(Connected()) << round;
    bfx::DestroyLink(static_cast<bfx::LinkBase*>(link.Resolve()));
    EXPECT_FALSE(link.IsValid());
    EXPECT_FALSE(Connected()) << round;
  }
  bfx::PassThroughLock();
  const bfx::MiddlewareLock lock;
  EXPECT_EQ(DefaultPlanner().GetLinks().Count(), 0);
}

}  // namespace
