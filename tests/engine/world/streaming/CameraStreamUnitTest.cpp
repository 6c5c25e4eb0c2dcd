/*
 * Checks which loaded stream unit is picked for the camera: a cinematic's unit, then that of the
 * camera's target, then the current one. The fixture gives these sources different units, so the
 * returned slot shows which one won. A scripted cell locator then lets the target's position
 * overrule the unit its component names.
 */
#include "engine/world/streaming/CameraStreamUnit.h"

#include <gtest/gtest.h>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

class OneCellOwner : public UnitCellLocator {
 public:
  // Points with x of 100 or less get null, and so does a query about the owner itself. At x 150 a
  // query about slot 1 yields slot 2.
  StreamUnit* FindOtherUnitContaining(const StreamUnit& unit, const Vector3& point) override {
    return point.x > 100.0f && &unit != owner ? owner : nullptr;
  }
  StreamUnit* owner = nullptr;
};

class CameraStreamUnitTest : public ::testing::Test {
 protected:
  CameraStreamUnitTest() {
    // Slots 0, 1 and 2 hold units 10, 11 and 12: the current unit, the target's, and the one used
    // for the cinematic and as the locator's answer.
    for (int i = 0; i < 3; ++i) {
      StreamUnit& unit = GetStreamUnits()[i];
      unit.unitId = 10 + i;
      unit.state = StreamUnit::kLoaded;
    }
    cells_.owner = &GetStreamUnits()[2];
    SetCurrentStreamUnitId(10);
    target_ = &world_.Add(1);
    CreateStreamComponent(*target_)->currentUnitId = 11;
  }
  ~CameraStreamUnitTest() override {
    ResetStreamUnits();
    SetCurrentStreamUnitId(-1);
  }

  ::test::InstanceWorld world_;
  Instance* target_ = nullptr;
  OneCellOwner cells_;
  ScopedService<UnitCellLocator> useCells_{UnitCellLocatorSlot(), cells_};
};

TEST_F(CameraStreamUnitTest, ACinematicsUnitThenTheTargetsThenTheCurrentOne) {
  StreamUnit* units = GetStreamUnits();
  EXPECT_EQ(GetCameraStreamUnit({.cinematicActive = true, .cinematicUnitId = 12, .target = target_}), &units[2]);
  EXPECT_EQ(GetCameraStreamUnit({.cinematicActive = false, .cinematicUnitId = 12, .target = target_}), &units[1]);
  EXPECT_EQ(GetCameraStreamUnit({.cinematicActive = true, .cinematicUnitId = 40, .target = target_}), &units[1])
      << "a cinematic unit not loaded falls back to the target's";
  EXPECT_EQ(GetCameraStreamUnit({}), &units[0]);
  GetStreamComponent(target_)->currentUnitId = 40;
  EXPECT_EQ(GetCameraStreamUnit({.target = target_}), &units[0]);
}

TEST_F(CameraStreamUnitTest, AUnitWhoseCellsHoldTheTargetWinsOverTheOneFound) {
  target_->position = {150.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(GetCameraStreamUnit({.target = target_}), &GetStreamUnits()[2]);
  // No slot holds unit 40, so the choice drops to slot 0, although the locator would answer slot 2
  // for this position.
  GetStreamComponent(target_)->currentUnitId = 40;
  EXPECT_EQ(GetCameraStreamUnit({.target = target_}), &GetStreamUnits()[0]) << "the current unit is taken as it is";
}

}  // namespace
}  // namespace zyn
