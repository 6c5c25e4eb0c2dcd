#pragma once
// The volume fixture with the 3D movement module registered: flyers made on demand with the
// default tune (unit length 1) and deleted with the fixture, and frames stepped through the
// middleware.

#include <gtest/gtest.h>

#include <vector>

#include "bfx/mover/mover3d/Movement3DInstance.h"
#include "bfx/mover/mover3d/Mover3DImpl.h"
#include "bfx/runtime/system/Simulation.h"
#include "tests/bfx/planner3d/VolumeFixture.h"

namespace test {

class Mover3DFixture : public VolumeFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void RegisterModules() override { bfx::RegisterMovement3DModule(); }
  void TearDown() override {
    for (bfx::Mover3D* flyer : flyers_) bfx::DestroyMover3D(flyer);
    flyers_.clear();
    VolumeFixture::TearDown();
  }

  static bfx::Mover3DTune DefaultTune() {
    bfx::Mover3DTune tune;
    bfx::ResetMover3DTune(&tune);
    return tune;
  }
  bfx::Mover3DImpl* Flyer(const bfx::Vec3& at, const bfx::Mover3DTune& tune = DefaultTune(),
                          const bfx::Quaternion& facing = bfx::kIdentityQuaternion) {
    bfx::Mover3D* flyer = bfx::CreateMover3D(at, facing, tune);
    EXPECT_NE(flyer, nullptr);
    flyers_.push_back(flyer);
    return static_cast<bfx::Mover3DImpl*>(flyer);
  }
  static void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) bfx::SimulateStep(dt);
  }
  /// One long hall of boxes 10 wide along x.
  void Hall(int boxes) {
    packer::NavVolumeSetSource hall;
    for (int i = 0; i < boxes; ++i) hall.volumes.push_back(Box(10.0f * i, 0, 0, 10.0f * (i + 1), 10, 10));
    AddSets({hall});
  }

 private:
  std::vector<bfx::Mover3D*> flyers_;
};

}  // namespace test
