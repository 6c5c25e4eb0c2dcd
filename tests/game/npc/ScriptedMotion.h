#pragma once
// An instance placement whose bodies and players move with velocities the test scripts, per
// 30 Hz frame and by instance; nothing else is placed or found.
//
//   test::ScriptedMotion motion;
//   zyn::ScopedService<zyn::InstancePlacementParts> use{zyn::InstancePlacementPartsSlot(), motion};
//   motion.bodies[&crate] = {3, 4, 0, 0};   // 150 units per second

#include <cstdint>
#include <map>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/InstancePlacementParts.h"

namespace test {

/// Bodies and players with scripted per-frame velocities, by instance.
class ScriptedMotion final : public zyn::InstancePlacementParts {
 public:
  const zyn::Matrix* FindWorldMatrix(zyn::Instance&) override { return nullptr; }
  bool FindTransformMotion(zyn::Instance&, zyn::Vector3&, zyn::Vector3&) override { return false; }
  bool FindBoneMatrix(zyn::Instance&, int32_t, zyn::Matrix&) override { return false; }
  uint32_t BoneCount(zyn::Instance&, bool) override { return 0; }
  bool FindMarker(zyn::Instance&, uint32_t, zyn::Vector3&, int32_t&) override { return false; }
  bool FindBodyVelocity(zyn::Instance& instance, zyn::Vector3& out) override { return Find(bodies, instance, out); }
  void MoveBody(zyn::Instance&, const zyn::Matrix&) override {}
  bool FindPlayerVelocity(zyn::Instance& instance, zyn::Vector3& out) override { return Find(players, instance, out); }
  void SetPlayerHeading(zyn::Instance&, float) override {}
  void ResetPlayer(zyn::Instance&) override {}
  float FrameTimeStep() override { return 0.0f; }
  bool CastRay(const zyn::Vector3&, const zyn::Vector3&, uint32_t, zyn::Vector3&) override { return false; }
  void MoveInstance(zyn::Instance&, const zyn::Vector3&) override {}

  std::map<const zyn::Instance*, zyn::Vector3> bodies;
  std::map<const zyn::Instance*, zyn::Vector3> players;

 private:
  static bool Find(const std::map<const zyn::Instance*, zyn::Vector3>& from, const zyn::Instance& instance, zyn::Vector3& out) {
    const auto found = from.find(&instance);
    if (found == from.end()) return false;
    out = found->second;
    return true;
  }
};

}  // namespace test
