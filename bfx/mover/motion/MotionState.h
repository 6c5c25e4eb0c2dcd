#pragma once
// The body of a 2D mover that its motion kinds move: its contact with the walkable surface,
// its heading and orientation, its ground probe, its repulsor, and the speed scales and
// accelerations the game and the link flow apply. The motions receive a pointer to it and
// read and write it directly; it lives exactly as long as its mover. Vectors are in the
// space's frame.
//
//   bfx::MotionState state(space, &tune, moverId, &currentMotion, probeId);
//   state.surfer.Place(point, area);
//   state.facing.SetArea(*area);
//   each step: ... state.StepGroundProbe(dt);
//   const bfx::Vec3 reported = state.GetReportedPosition();

#include <cstdint>

#include "bfx/mover/motion/FacingController.h"
#include "bfx/mover/motion/MSurfer.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class GroundProbe;
class MotionBase;
class MoverImpl;
class RepulsorImpl;
class Space;
struct MoverTune;

class MotionState {
 public:
  /// `currentMotion` is the mover's slot of the motion it runs, which the surfer's hooks go
  /// to; `probeId` the movement module's next probe id. A ground probe is made when the tune
  /// asks for one (none when the middleware memory refuses it).
  MotionState(Space* space, MoverTune* tune, uint32_t moverId, MotionBase* const* currentMotion, uint32_t probeId);
  /// Deletes the ground probe.
  ~MotionState();
  MotionState(const MotionState&) = delete;
  MotionState& operator=(const MotionState&) = delete;

  /// The surfer's position lifted by the ground probe's offset.
  Vec3 GetReportedPosition() const;
  /// The facing's orientation placed at `position`: a motion's transform for the game.
  Matrix4 TransformAt(const Vec3& position) const;
  /// The tune's top speed times the speed scale and the walking speed factor.
  float GetSpeedLimit() const;
  /// Steps the ground probe, if any, over the tune's layer from the surfer's position.
  void StepGroundProbe(float dt);
  /// The stuck watch at the end of a step: while `walking` to a goal, the time grows as long
  /// as `position` stays within the smaller of an eighth of the radius and the speed limit
  /// of the anchor, and restarts with the position as anchor once it leaves; else 0.
  void TrackStuck(bool walking, const Vec3& position, float dt);
  /// Starts the ground probe, if any, where the surfer stands.
  void StartGroundProbe();
  /// As the tune asks: a probe (made with `probeId` when missing) at the tune's interval,
  /// or none.
  void FollowTuneProbe(uint32_t probeId);

  Space* space;
  MoverTune* tune;
  uint32_t moverId;
  /// The mover core's and the walker's flags; zero at creation.
  uint8_t flags = 0;
  MSurfer surfer;
  /// The mover's repulsor, set by the mover; null without one.
  RepulsorImpl* repulsor = nullptr;
  FacingController facing;
  /// The facing the mover was asked for (a FacingController mode) and its point or
  /// direction; the running motion steers the controller toward it.
  int32_t facingMode = 0;
  Vec3 facingTarget{0.0f, 0.0f, 0.0f};
  GroundProbe* groundProbe = nullptr;
  float speedScale = 1.0f;
  float walkingSpeedFactor = 1.0f;
  /// Middleware time of the last disturbance of the mover's idle cluster.
  float disturbanceTime;
  Vec3 externalAcceleration{0.0f, 0.0f, 0.0f};
  /// The mover whose body this is; set by the mover.
  MoverImpl* mover = nullptr;
  /// Movers of one group flock together.
  int32_t flockGroup = 0;
  /// Seconds the walker has kept within a small reach of the stuck anchor.
  float stuckTime = 0.0f;
  Vec3 stuckAnchor{0.0f, 0.0f, 0.0f};

 private:
  void MakeGroundProbe(uint32_t probeId);
};

}  // namespace bfx
