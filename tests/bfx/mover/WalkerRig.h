#pragma once
// A rig for walking movers: the mover rig's space over meshes from the navigation writer
// (open ground, an L-shaped corridor, a ramp up to a terrace, the floor-wall-roof route),
// routes planned on them, and movers switched to walking a route to a point.

#include <gtest/gtest.h>

#include <vector>

#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "tests/bfx/mover/MoverRig.h"

namespace test {

/// Open ground of 5 x 5 cells of one unit length (200): areas that let a walker leave a row.
inline constexpr const char kOpenCells[] = "tile layer 0 clearance 40 parameters 0 50\ngrid 0 0 0 5 5 200\n";

/// A corridor one cell wide: along y = 0..200 from x = 0 to 800, then up x = 600..800 to
/// y = 800. It turns left at the inner corner (600, 200).
/// One area 15 unit lengths wide: room to look ahead and to meet without walls.
inline constexpr const char kWideGround[] = "tile layer 0 clearance 40 parameters 0 50\ngrid 0 0 0 1 1 3000\n";

inline constexpr const char kCorridor[] =
    "tile layer 0 clearance 40 parameters 0 50\n"
    "grid 0 0 0 4 4 200 holes 0,1 1,1 2,1 0,2 1,2 2,2 0,3 1,3 2,3\n";

/// A floor (0..400) at height 0, a ramp rising 20 degrees to x = 800, and a terrace beyond.
inline constexpr const char kRamp[] =
    "tile layer 0 clearance 40 parameters 0 50\n"
    "area 0,0,0 400,0,0 400,200,0 0,200,0\n"
    "area 400,0,0 800,0,145.588 800,200,145.588 400,200,0\n"
    "area 800,0,145.588 1200,0,145.588 1200,200,145.588 800,200,145.588\n";

class WalkerRig : public MoverRig {
 protected:
  void SetUp() override {
    MoverRig::SetUp();
    tune_.m_groundProbe = 0;  // reported positions stay on the areas
  }
  void TearDown() override {
    for (bfx::Path* path : routes_) delete path;
    routes_.clear();
    MoverRig::TearDown();
  }
  static bfx::Area* AreaAt(const bfx::Vec3& point) {
    return DefaultPlanner().FindClosestArea(point, 0, bfx::StandingFilterOf(bfx::MoverTune()));
  }
  /// A planned route between the areas of the two points; deleted with the rig.
  bfx::Path* Route(const bfx::Vec3& from, const bfx::Vec3& to) {
    bfx::Path* path = bfx::PlanAreaPath(*Layer(0), from, AreaAt(from), to, AreaAt(to), bfx::PlannerFilterOf(tune_),
                                        bfx::PolylineOptions{});
    EXPECT_NE(path, nullptr);
    routes_.push_back(path);
    return path;
  }
  /// A walker on a mover made at `from`, walking the planned route to `to`.
  bfx::WalkerImpl* Walk(bfx::MoverImpl* mover, const bfx::Vec3& to, const bfx::GoalShape* shape = nullptr,
                        const bfx::GoalOptions* options = nullptr) {
    bfx::WalkerImpl* walker = mover->GetWalker() != nullptr ? mover->GetWalker() : mover->SwitchToWalker();
    bfx::Path* route = Route(mover->GetPosition(), to);
    bfx::GoalShape goal;
    if (shape != nullptr) goal = *shape;
    goal.a = goal.b = to;
    walker->FollowPath({route, 0}, {route, route->GetCount() - 1}, goal,
                       options != nullptr ? *options : bfx::GoalOptions());
    return walker;
  }
  /// Steps frames of `dt` until the walker is done or `seconds` pass; the seconds taken.
  static float WalkUntilDone(bfx::WalkerImpl* walker, float seconds, float dt = 0.05f) {
    float taken = 0.0f;
    while (!walker->IsDone() && taken < seconds) {
      Step(dt);
      taken += dt;
    }
    return taken;
  }

  std::vector<bfx::Path*> routes_;
};

}  // namespace test
