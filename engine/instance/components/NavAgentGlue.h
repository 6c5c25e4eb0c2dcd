#pragma once
// What makes a game object steer AI agents around it: a planner obstacle (an oriented box the
// planner cuts out of its walkable areas) or a repulsor (a circle that pushes agents away),
// owned by one small record that keeps it in step with the object. Obstacles are rebuilt only
// once the object has come to rest, removed while it moves and, while it moves, re-placed as a
// box stretched along its predicted path at a slow interval; repulsors follow every frame.
//
//   zyn::NavAgentGlue* glue = new zyn::NavAgentGlue;   // idle: no obstacle, no repulsor
//   glue->SetupObstacle(instance, 0, &setup, 0xFFFF);   // or SetupRepulsor / CreateBoxObstacle
//   glue->active = 1;
//   glue->Sync(instance);                               // once a frame, by the owner
//   glue->ReleaseNavObjects();                          // then the owner frees the glue
//
// The record and its release live here, so owners at every layer can embed and drop one; the
// operations that read an object's bodies and shapes are the navigation layer's
// (engine/navigation/glue), called by code that links it: lower layers reach them through the
// planner obstacles service of the collision layer.

#include <cstdint>

#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace bfx {
class RepulsorImpl;
}

namespace zyn {

class Instance;
class PhysicsBody;
struct FootprintBox;

/// The owner's obstacle set-up from its object data: a penalty and the planner layers the
/// obstacle leaves alone.
struct NavObstacleSetup {
  int32_t penalty = 0;
  uint32_t layerCount = 0;
  const int32_t* layers = nullptr;
};

/// Where the glue reads the game time (microseconds); the game installs its clock.
using NavGlueClock = uint64_t (*)();
void SetNavGlueClock(NavGlueClock clock);
uint64_t NavGlueNow();

struct NavAgentGlue {
  /// Bits of `flags`.
  static constexpr uint32_t kObstacleMode = 0x1;
  static constexpr uint32_t kPlacedAtRest = 0x2;
  static constexpr uint32_t kHullFootprint = 0x4;
  static constexpr uint32_t kRepulsorMode = 0x8;
  static constexpr uint32_t kModeBits = 0xF;
  /// A new repulsor's radius is this share of the world scale; its two extents a twentieth.
  static constexpr float kRepulsorRadiusShare = 0.25f;
  static constexpr float kRepulsorExtentShare = 0.05f;

  /// Idle: bit 0 clear, no obstacle, no repulsor, the default obstacle parameters and the
  /// repulsor shape from the middleware's world scale.
  NavAgentGlue();
  NavAgentGlue(const NavAgentGlue&) = delete;
  NavAgentGlue& operator=(const NavAgentGlue&) = delete;

  /// Destroys the repulsor and asks the planner to remove the obstacle; the handle is empty
  /// afterwards. Safe on an idle glue and without a middleware.
  void ReleaseNavObjects();

  // Navigation layer (engine/navigation/glue).

  /// Obstacle mode over the object's footprint (its minimal rectangle with `hull`); placed at
  /// once when the object is at rest. False when the object has no footprint.
  bool SetupObstacle(Instance& instance, uint32_t hull, const NavObstacleSetup* setup, uint32_t classMask);
  /// Repulsor mode: a repulsor of half the footprint's diagonal plus `extraRadius` at the
  /// footprint's centre; null when the middleware has no navigator.
  bfx::RepulsorImpl* SetupRepulsor(Instance& instance, float extraRadius, float second, float third,
                                   uint32_t classMask);
  /// An obstacle of the box (half extents) at the centre, turned by the angles, of no object.
  void CreateBoxObstacle(const Vector3& centre, const Euler& angles, const Vector3& halfExtents,
                         const NavObstacleSetup* setup, uint32_t classMask);
  /// A repulsor of the box's half diagonal plus `extraRadius` at the centre, moving at the
  /// velocity, of no object.
  bfx::RepulsorImpl* CreateBoxRepulsor(const Vector3& centre, const Vector3& ignored, const Vector3& halfExtents,
                                       const Vector3& velocity, float extraRadius, float second, float third,
                                       uint32_t classMask);
  /// Once a frame from the owner: the repulsor follows the object; the obstacle is placed at
  /// rest, removed while moving and re-placed stretched at the re-push interval.
  void Sync(Instance& instance);
  /// A new obstacle of the object's footprint (hull or swept along `offset`) with `params`.
  void RebuildObstacle(Instance& instance, const Vector3& offset, const bfx::ObstacleDat& params);
  /// A new repulsor at the position with the object's velocity (obstacle-mode bit set only).
  void ReplaceRepulsor(Instance& instance, const Vector3& position);
  /// The body moves slower than 0.1 and turns its footprint slower than 1.0.
  bool IsBodyAtRest(const PhysicsBody& body) const;
  /// The object's footprint box in its own frame and its centre; false without one.
  static bool ComputeFootprint(FootprintBox* box, Vector3* centre, Instance& instance);

  uint8_t active = 0;            ///< the sync does nothing while 0; written by the owner
  uint64_t restCheckTime = 0;    ///< game microseconds of the last rest check
  uint64_t pushTime = 0;         ///< game microseconds of the last build (0 after a setup)
  float footprintSize = 0.0f;    ///< the footprint box's diagonal
  uint32_t flags = 0;
  uint32_t repulsorMask = 0;     ///< 16 bits used: both masks of the repulsor
  bfx::ResourceHandle obstacle;  ///< the planner obstacle, or empty
  bfx::RepulsorImpl* repulsor = nullptr;  ///< owned
  bfx::ObstacleDat obstacleDat;
  float repulsorShape[3] = {};   ///< radius and two extents of a new repulsor
};

/// `dat` with its layers and penalty from the set-up (every layer but the listed ones), or
/// wholly the defaults without one; its class mask then from `classMask`.
void ApplyObstacleSetup(bfx::ObstacleDat* dat, const NavObstacleSetup* setup, uint32_t classMask);

}  // namespace zyn
