#pragma once
// Water volumes over a small physics world: volumes made in the water volume array with a box,
// a level and a current towards a point, and box bodies whose shapes name their owner
// instances, so the contact batches, their flow jobs and the floating can be watched.
//
//   WaterScene scene;
//   zyn::WaterVolume& pool = scene.Volume(1, {0, 0, 0, 0}, {50, 50, 20, 0}, 10.0f);
//   zyn::PhysicsBody* crate = scene.Body(scene.Owner(20), {0, 0, 9, 0});

#include <memory>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/components/water/WaterContacts.h"
#include "game/components/water/WaterFrame.h"
#include "game/physics/families/water/WaterVolume.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace water_test {

using zyn::Vector3;

inline constexpr zyn::PhysicsWorldSettings kWaterWorld{1100, 1100, 0, 16, 256, 4};

class WaterScene {
 public:
  WaterScene() {
    zyn::InitWaterVolumeArray();
    zyn::ClearWaterContacts();
    zyn::ClearTrackedWaterPoints();
  }
  ~WaterScene() {
    zyn::ClearWaterContacts();
    zyn::ClearTrackedWaterPoints();
    zyn::WaterVolumeArray().Reset();
  }
  WaterScene(const WaterScene&) = delete;
  WaterScene& operator=(const WaterScene&) = delete;

  zyn::Instance& Owner(uint32_t uniqueId) { return world.Add(uniqueId); }

  /// A volume with its box, level and a current of `strength` towards `sink` (0: still water).
  zyn::WaterVolume& Volume(uint32_t uniqueId, const Vector3& centre, const Vector3& half, float level,
                           float strength = 0.0f, const Vector3& sink = {}) {
    zyn::Instance& owner = Owner(uniqueId);
    owner.position = centre;
    zyn::WaterVolume& volume = *zyn::AddWaterVolume(owner, level);
    volume.boxCentre = centre;
    volume.boxHalfExtents = half;
    volume.buoyancy = 2.0f;
    volume.firstDrag = 0.5f;
    volume.secondDrag = 0.1f;
    volume.currentTo = strength != 0.0f ? 1 : 0;
    volume.currentStrength = strength;
    volume.currentPointB = sink;
    return volume;
  }

  /// A 1 x 1 x 1 box body of mass 1 whose shape names `owner`.
  zyn::PhysicsBody* Body(zyn::Instance& owner, const Vector3& at) {
    zyn::PhysicsBody* body = test::MakeBox(physics.world, 1.0f, Vector3{1, 1, 1, 0}, at);
    records_.push_back(std::make_unique<zyn::ShapeUserRecord>(zyn::ShapeUserRecord{&owner, nullptr, nullptr, nullptr}));
    body->shapes->SetOwner(records_.back().get());
    return body;
  }

  ::test::InstanceWorld world;
  test::WorldFixture physics{kWaterWorld};

 private:
  std::vector<std::unique_ptr<zyn::ShapeUserRecord>> records_;
};

}  // namespace water_test
