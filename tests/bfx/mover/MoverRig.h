#pragma once
// A mover rig: the motion fixture's meshes and collider with the navigator and the movement
// module registered, movers made on demand and deleted with the rig, and a mover that
// records each step it is given.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bfx/mover/core/MovementInstance.h"
#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Simulation.h"
#include "tests/bfx/mover/MoverMotionFixture.h"

namespace test {

/// One open square 1000 wide at height 0 (five unit lengths), with a layer height of 50.
inline constexpr const char kOpenGround[] = "tile layer 0 clearance 40 parameters 0 50\ngrid 0 0 0 1 1 1000\n";

/// Each call, as "T 0.05", "A 0.05", "F 0.12", in one log the rig keeps.
class RecordingMover final : public bfx::MoverImpl {
 public:
  RecordingMover(const bfx::Vec3& position, const bfx::MoverTune& tune, std::vector<std::string>* log)
      : MoverImpl(bfx::GetDefaultSpace(), position, bfx::kIdentityQuaternion, tune, 0,
                  bfx::GetMovementInstance()->nextMoverId++, 0),
        log_(log) {}
  void Think(float dt) override {
    Note("T", dt);
    MoverImpl::Think(dt);
  }
  void Advance(float dt) override {
    Note("A", dt);
    MoverImpl::Advance(dt);
  }
  void Finish(float dt) override {
    Note("F", dt);
    MoverImpl::Finish(dt);
  }

 private:
  void Note(const char* phase, float dt) {
    char line[32];
    std::snprintf(line, sizeof line, "%s%u %.4g", phase, GetId(), static_cast<double>(dt));
    log_->push_back(line);
  }
  std::vector<std::string>* log_;
};

class MoverRig : public MoverMotionFixture {
 protected:
  void RegisterModules() override {
    bfx::RegisterNavigator();
    bfx::RegisterMovementModule();
  }
  void SetUp() override {
    MoverMotionFixture::SetUp();
    tune_ = bfx::MoverTune();
  }
  bfx::MoverImpl* Make(const bfx::Vec3& position) {
    bfx::MoverImpl* mover = bfx::CreateMover(position, bfx::kIdentityQuaternion, tune_, 0);
    EXPECT_NE(mover, nullptr);
    return mover;
  }
  RecordingMover* MakeRecording(const bfx::Vec3& position) {
    return new (bfx::kCategoryMover) RecordingMover(position, tune_, &log_);
  }
  static bfx::MoverSpaceComponent& Movers() { return *bfx::GetMoverSpaceComponent(bfx::GetDefaultSpace()); }
  /// One frame of the space's step.
  static void Step(float dt) { bfx::SimulateStep(dt); }

  bfx::MoverTune tune_;
  std::vector<std::string> log_;
};

}  // namespace test
