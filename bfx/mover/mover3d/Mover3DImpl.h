#pragma once
// The mover of one flying agent: it follows 3D paths of the volume planner with
// accelerations on a velocity vector (steering toward the next turning point, a speed
// governor, neighbour pushes and sidesteps), turns a full orientation toward its velocity
// with roll levelling, slides along volume faces with its surfer, and hovers in a circle when
// idle if its tune asks. Modes: 0 idle or hover, 1 start, 2 follow path, 3 arrive.
//
//   Mover3DImpl is made by bfx::CreateMover3D; its space's component steps it:
//   mover->Think(h); ... mover->Advance(h);

#include <cstdint>

#include "bfx/mover/mover3d/Mover3D.h"
#include "bfx/mover/mover3d/OrientationIntegrator.h"
#include "bfx/mover/mover3d/Surfer3D.h"
#include "bfx/runtime/containers/Array.h"

namespace bfx {

class Mover3DImpl;
class Path3D;
class Planner3D;
class ProximityNode;
class Space;
class Volume;

/// The mover's surfer: it enters only volumes whose mask shares a bit with the volume filter.
class MSurfer3D final : public Surfer3D {
 public:
  MSurfer3D(Space* owner, Mover3DImpl* mover) : Surfer3D(owner), owner_(mover) {}
  bool AcceptsVolume(const Volume& volume) const override;

 private:
  Mover3DImpl* owner_;
};

class Mover3DImpl final : public Mover3D, public Mover3DBase {
 public:
  enum Mode : int32_t { kIdle = 0, kStart = 1, kFollowPath = 2, kArrive = 3 };

  /// At the position snapped into its volume (or raw, the volume lost, outside every volume).
  Mover3DImpl(Space* owner, const Vec3& position, const Quaternion& orientation, const Mover3DTune& tuning,
              int32_t moverId);
  ~Mover3DImpl() override;

  void Think(float dt) override;
  void Advance(float dt) override;
  void Finish() override {}

  void GotoPos3D(const Vec3& goal, uint32_t flags, bool force) override;
  void WarpMover3D(const Vec3& position, const Quaternion& orientation) override;
  void SetFrozen3D(bool flag) override;
  Vec3 GetPosition3D() const override;
  Quaternion GetOrientation3D() const override;
  Vec3 GetVelocity3D() const override;
  bool IsIdle3D() const override;
  Vec3 GetReachablePoint3D(const Vec3& point) const override;

  /// The next turning point from the waypoint index on, else the path's goal.
  Vec3 NextTarget() const;
  /// The think step's neighbour terms: the soft push from overlapping neighbours and the
  /// predictive sidestep from those on a collision course (both zero at maximum speed 0).
  void NeighbourSums(Vec3* push, Vec3* avoidance) const;
  /// Where a probe from `from` along the unit direction for `length` ends (volume filter).
  Vec3 FreeEndPoint(const Vec3& from, const Vec3& direction, float length, bool* blocked) const;

  Space* space;
  bool volumeLost = false;
  Mover3DTune tune;
  float debugColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool debugFlag = false;
  bool frozen = false;
  MSurfer3D surfer;
  Quaternion orientation;
  OrientationIntegrator integrator;
  ProximityNode* node = nullptr;
  Path3D* path = nullptr;
  Path3D* currentPath = nullptr;
  int32_t waypointIndex = 0;
  float progressTimer = 0.0f;
  Vec3 goal;
  Vec3 requestedGoal;
  Vec3 lastGoal;
  bool stopAtGoal = true;
  bool arrived = false;
  bool braking = false;
  Vec3 target;
  Vec3 velocity{0.0f, 0.0f, 0.0f};
  Vec3 previousVelocity{0.0f, 0.0f, 0.0f};
  float distanceToTarget = -1.0f;
  float orbitDirection = 0.0f;
  float hoverRadius = 0.0f;
  Vec3 hoverCentre{0.0f, 0.0f, 0.0f};
  Vec3 hoverAxis{0.0f, 0.0f, 0.0f};
  Vec3 velocityCorrection{0.0f, 0.0f, 0.0f};
  bool turnTooTight = false;
  int32_t mode = kIdle;
  int32_t id;
  int32_t idCopy;

 private:
  Planner3D* GetPlanner() const;
  /// The volume of a point for the volume filter; null when none.
  Volume* VolumeFor(const Vec3& point) const;
  void ResetHoverWords();
  // Think's terms.
  Vec3 TravelDirection() const;
  Vec3 Steering(float dt, float wantedSpeed);
  Vec3 Governor(float dt, float wantedSpeed) const;
  float StoppingDistance() const;
  Vec3 PushFrom(const ProximityNode& other) const;
  Vec3 AvoidanceOf(const ProximityNode& other) const;
  // Advance's steps.
  bool CheckVolume();
  void UpdatePathProgress(float dt);
  void ChangeModes();
  bool WaypointReached() const;
  void CheckVolumeConsistency();
  void ReplanForVolumeChange(Volume* previous, Volume* now);
  void DropPath();
  void ReplacePath(Path3D* replacement);
  void EnterIdle();
  // Hovering.
  void SetUpHover();
  void HoverStep(float dt);
  void SeparateLayers();
  void Level(const Vec3& axis);
};

}  // namespace bfx
