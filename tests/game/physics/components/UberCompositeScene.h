#pragma once
// A game physics scene with an uber composite over its instances: the shared uber record of
// the engine's uber tests, the game's uber joint parts in force, a track standing at one point,
// and sections hung on the composite by index. The composite's joints go when the test ends.

#include <gtest/gtest.h>

#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/components/uberjoints/UberTrackParts.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/physics/components/GameUberJointParts.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace test {

// A track standing at one point with a steady tangent; its advances are summed.
class SteadyTrack final : public zyn::UberTrackParts {
 public:
  void Evaluate(zyn::Instance&) override {}
  bool AtStart(const zyn::Instance&) override { return false; }
  bool AtEnd(const zyn::Instance&) override { return false; }
  bool HasPositionChannel(const zyn::Instance&) override { return true; }
  bool HasRotationChannel(const zyn::Instance&) override { return false; }
  zyn::Vector3 Position(const zyn::Instance&) override { return point; }
  zyn::Vector3 Tangent(const zyn::Instance&) override { return test::V(2, 0, 0); }
  zyn::Quaternion Rotation(const zyn::Instance&) override { return {0, 0, 0, 1}; }
  void Advance(zyn::Instance&, float step) override { advanced += step; }
  void MoveToProjection(zyn::Instance&, const zyn::Vector3&) override {}
  void SetLoopMode(zyn::Instance&, uint8_t) override {}
  zyn::Vector3 point = test::V(6, 0, 4);
  float advanced = 0.0f;
};

// A composite (no body of its own) over the scene's instances: the shared uber record, with
// the sections the test hangs on it by index.
struct UberCompositeScene : ::testing::Test {
  UberCompositeScene() {
    compositeInstance.objectRecord = &zyn::uber_fixture::FreshData().record;
    composite = new zyn::UberObjectComposite(compositeInstance, true);
    zyn::GetObjectComponent(&compositeInstance)->handlers.query = &zyn::CompositeQuery;
  }
  ~UberCompositeScene() override {
    while (composite->joints.Count() != 0) composite->joints.Destroy(*composite, composite->joints.At(0)->definitionIndex);
    composite->sections.assign(composite->sections.size(), zyn::InstanceHandle{0, 0});
  }
  void HangSection(zyn::Instance& instance, uint32_t index) {
    new zyn::UberObjectSection(instance, composite, nullptr, zyn::ComponentBlock{});
    composite->sections[index] = zyn::HandleOf(&instance);
  }
  zyn::PhysicsJoint* ListedJoint(uint32_t listIndex) {
    return static_cast<zyn::PhysicsJoint*>(composite->joints.At(listIndex)->parts.joint);
  }

  test::JointScene scene;
  zyn::GameUberJointParts parts;
  zyn::ScopedService<zyn::UberJointParts> useParts{zyn::UberJointPartsSlot(), parts};
  SteadyTrack track;
  zyn::ScopedService<zyn::UberTrackParts> useTrack{zyn::UberTrackPartsSlot(), track};
  zyn::Instance& compositeInstance = scene.Object(test::V(0, 0, 10), false);
  zyn::UberObjectComposite* composite = nullptr;
};

}  // namespace test
