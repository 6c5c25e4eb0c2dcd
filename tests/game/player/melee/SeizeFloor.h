#pragma once
// The ground of the seize placement tests, in force while it lives: a floor at z = 0 up to
// x = 200 and a step up to z = 20 beyond it, both 1000 wide along y.
//
//   test::SeizeFloor floor;
//   const float z = zyn::GroundHeightBelow(character, nullptr);   // 0, or 20 past the step

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/collision/CollisionWorld.h"
#include "tests/support/StaticItemFixture.h"

namespace test {

class SeizeFloor {
 public:
  static constexpr float kStepHeight = 20.0f;
  static constexpr float kStepStart = 200.0f;

  SeizeFloor() : world_({64, 8, 16}) {
    packer::StaticMeshSource mesh;
    AddQuad(&mesh, -1000, kStepStart, 0.0f);
    AddQuad(&mesh, kStepStart, 1000, kStepHeight);
    ground_ = std::make_unique<StaticItemFixture>(mesh);
    EXPECT_TRUE(world_.AddStaticItem(ground_->item));
    zyn::UseGameCollisionWorld(&world_);
  }
  ~SeizeFloor() { zyn::UseGameCollisionWorld(nullptr); }
  SeizeFloor(const SeizeFloor&) = delete;
  SeizeFloor& operator=(const SeizeFloor&) = delete;

 private:
  static void AddQuad(packer::StaticMeshSource* mesh, float x0, float x1, float z) {
    const auto first = static_cast<uint32_t>(mesh->vertices.size());
    for (const auto& v : {std::array<float, 3>{x0, -500, z}, {x1, -500, z}, {x1, 500, z}, {x0, 500, z}}) {
      mesh->vertices.push_back(v);
    }
    mesh->triangles.push_back({{first, first + 1, first + 2}, 0, 0xff});
    mesh->triangles.push_back({{first, first + 2, first + 3}, 0, 0xff});
  }

  zyn::CollisionWorld world_;
  std::unique_ptr<StaticItemFixture> ground_;
};

}  // namespace test
