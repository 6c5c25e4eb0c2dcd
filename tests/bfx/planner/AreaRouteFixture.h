#pragma once
// Routes over meshes from the navigation writer: loading a source's one tile, paths made of
// its areas, the check that a point lies on an area, and the non-level routes the unfolding
// and surface tests share (a wall climbed from a floor to a roof, a wall reached through a
// floor corner, a floor that turns up a wall into an overhang above it).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace test {

/// Floor (0..100, 0..100) at height 0, the wall x = 100 up to height 100 facing it, the roof
/// (100..200, 0..100) at height 100: areas 0, 1, 2.
inline constexpr const char kWallRoute[] =
    "tile layer 0\n"
    "area 0,0,0 100,0,0 100,100,0 0,100,0\n"
    "area 100,100,0 100,0,0 100,0,100 100,100,100\n"
    "area 100,0,100 200,0,100 200,100,100 100,100,100\n";

/// A floor of two squares, B (0..100, 100..300) and A (0..100, 0..100), the wall x = 100 over
/// A only, and a roof of two squares over x 100..200: T1 (y 0..100) above the wall, T2
/// (y 100..300) beside it. Areas 0 B, 1 A, 2 wall, 3 T1, 4 T2; a route from B to T2 turns at
/// the wall's two ends (100, 100, 0) and (100, 100, 100).
inline constexpr const char kCornerWallRoute[] =
    "tile layer 0\n"
    "area 0,100,0 100,100,0 100,300,0 0,300,0\n"
    "area 0,0,0 100,0,0 100,100,0 0,100,0\n"
    "area 100,100,0 100,0,0 100,0,100 100,100,100\n"
    "area 100,0,100 200,0,100 200,100,100 100,100,100\n"
    "area 100,100,100 200,100,100 200,300,100 100,300,100\n";

/// The floor and wall of kWallRoute, then a ceiling facing down at height 100 over the floor:
/// areas 0, 1, 2.
inline constexpr const char kOverhangRoute[] =
    "tile layer 0\n"
    "area 0,0,0 100,0,0 100,100,0 0,100,0\n"
    "area 100,100,0 100,0,0 100,0,100 100,100,100\n"
    "area 100,100,100 100,0,100 0,0,100 0,100,100\n";

class AreaRouteFixture : public PlannerMeshFixture {
 protected:
  using Areas = std::vector<bfx::Area*>;

  /// The areas of the source's one tile, in source order.
  Areas Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), packer::WordOrder::kLittle),
                            packer::WordOrder::kLittle))
                    .IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  /// A path of the areas, deleted with the fixture.
  bfx::Path* PathOf(const Areas& areas) {
    bfx::AreaList list(bfx::kCategoryPaths);
    for (bfx::Area* area : areas) list.Push(area);
    paths_.push_back(new (bfx::kCategoryPaths) bfx::Path(list));
    return paths_.back();
  }
  void TearDown() override {
    for (bfx::Path* path : paths_) delete path;
    paths_.clear();
    PlannerMeshFixture::TearDown();
  }

  /// `point` lies on the area's plane within its polygon (to `tolerance`).
  static ::testing::AssertionResult IsOnArea(const bfx::Vec3& point, const bfx::Area& area, float tolerance = 1e-3f) {
    bfx::Vec3 nearest;
    bfx::ClosestPointOnArea(&nearest, area, point, nullptr);
    const float off = bfx::Vec3Length(nearest - point);
    if (off <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << point.x << ", " << point.y << ", " << point.z << ") lies " << off
                                         << " off its area";
  }

 private:
  std::vector<bfx::Path*> paths_;
};

}  // namespace test
