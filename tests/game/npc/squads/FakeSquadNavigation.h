#pragma once
// Scripted ground and navigation for the squad tests: flat ground at a height everywhere (or
// where the test says), one area everywhere, members that stand exactly where they are asked
// and walk anywhere, unless the test's functions say otherwise. Counts what was asked.
//
//   test::FakeSquadNavigation nav;
//   test::UseFakeSquadNavigation use(nav);
//   nav.project = [](const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y, 0, 0}; };

#include <cstdint>
#include <functional>

#include "engine/core/statics/Service.h"
#include "game/npc/squads/SquadNavigation.h"

namespace test {

class FakeSquadNavigation final : public SquadNavigation {
 public:
  bool GroundBelow(const zyn::Vector3& top, const zyn::Vector3&, zyn::Vector3* hit) override {
    ++groundRays;
    if (ground && !ground(top)) return false;
    *hit = {top.x, top.y, groundHeight, 0.0f};
    return true;
  }
  bfx::AreaHandle AreaAt(const zyn::Vector3&, uint32_t) override {
    ++areaLookups;
    return {};
  }
  zyn::Vector3 ClosestPoint(const bfx::AreaHandle&, const zyn::Vector3& point) override { return point; }
  bool FirstEdgeAndNormal(const bfx::AreaHandle&, zyn::Vector3* edgeStart, zyn::Vector3* edgeEnd,
                          zyn::Vector3* normal) override {
    if (!hasAreaGeometry) return false;
    *edgeStart = areaEdgeStart;
    *edgeEnd = areaEdgeEnd;
    *normal = areaNormal;
    return true;
  }
  bool ProbeReaches(const bfx::AreaHandle&, const zyn::Vector3&, const zyn::Vector3&, bfx::AreaHandle*) override {
    return false;
  }
  zyn::Vector3 ProjectOnLayer(NpcComponent&, const zyn::Vector3& point) override {
    return project ? project(point) : point;
  }
  float ProjectionDistanceSq(NpcComponent&, const bfx::AreaHandle&, const zyn::Vector3& point, zyn::Vector3* out,
                             float) override {
    ++reachTests;
    *out = project ? project(point) : point;
    return zyn::DistanceSquared3(*out, point);
  }
  bool CanWalkBetween(NpcComponent&, const bfx::AreaHandle&, const zyn::Vector3& from, const bfx::AreaHandle&,
                      const zyn::Vector3&) override {
    return walkable ? walkable(from) : true;
  }
  bool IsTargetUnreachable(NpcComponent& npc, zyn::Instance&, float) override {
    return unreachable ? unreachable(npc) : false;
  }
  bool CanFlyNear(NpcComponent&, const zyn::Vector3&) override { return flyable; }

  float groundHeight = 0.0f;
  std::function<bool(const zyn::Vector3&)> ground;           ///< where a ray finds ground; null: everywhere
  std::function<zyn::Vector3(const zyn::Vector3&)> project;  ///< where a member can stand; null: the point
  std::function<bool(const zyn::Vector3&)> walkable;         ///< from which goals a walk is found; null: all
  std::function<bool(NpcComponent&)> unreachable;            ///< whose target is out of reach; null: none
  bool flyable = false;
  bool hasAreaGeometry = false;  ///< the area everywhere has the first edge and normal below
  zyn::Vector3 areaEdgeStart = {}, areaEdgeEnd = {}, areaNormal = {};
  uint32_t groundRays = 0;
  uint32_t areaLookups = 0;
  uint32_t reachTests = 0;
};

/// Puts the fake in the squads' navigation slot for a scope.
class UseFakeSquadNavigation {
 public:
  explicit UseFakeSquadNavigation(FakeSquadNavigation& fake) : use_(SquadNavigationSlot(), fake) {}

 private:
  zyn::ScopedService<SquadNavigation> use_;
};

}  // namespace test
