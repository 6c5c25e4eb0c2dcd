#pragma once
// The walking motion: it walks its mover along a path of areas to a goal, turning in place
// before it sets off and after it arrives when a facing is asked for, braking to a stop at
// the goal (or passing through it), and steering each step toward the next corner of the
// path with a look-ahead probe against the corridor's walls. Steering works in the unfolded
// plane of the path corridor around the area it stands in, so corners on walls and ceilings
// are taken as on floors; position and velocity are kept in the space's frame.
//
//   bfx::WalkerImpl* walker = mover->SwitchToWalker();
//   walker->FollowPath({route, 0}, {route, last}, shape, options);
//   each sub-step, through the mover: walker->Think(dt); ... walker->Update(dt);
//   if (walker->IsDone()) ...

#include <cstdint>

#include "bfx/mover/motion/MotionBase.h"
#include "bfx/mover/motions/NeighbourRecord.h"
#include "bfx/mover/tune/GoalOptions.h"
#include "bfx/planner/paths/PathCursor.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/handles/AreaHandle.h"

namespace bfx {

class AreaHandlePath;
class MotionState;
class RepulsorImpl;
struct AvoidanceBuffers;
class UnwrappedPath;
struct CornerRecord;

/// The goal as the walker takes it: a segment (a point has both ends equal), the facing to
/// end on and whether to keep a fixed facing while walking. Vectors in the space's frame.
struct GoalShape {
  Vec3 a{0.0f, 0.0f, 0.0f};
  Vec3 b{0.0f, 0.0f, 0.0f};
  uint8_t hasFinalFacing = 0;
  Vec3 finalFacing{0.0f, 0.0f, 0.0f};
  /// Degrees: a final rotation happens only past this.
  float finalFacingTolerance = 180.0f;
  uint8_t strafe = 0;
};

/// One of the next corners of the path: its point in the unfolded plane, the corner finder's
/// kind (kCornerNone: none) and the window index of its area (-1: none), and whether it is
/// the goal. The type and the two areas are the mover's corner query's to fill.
struct WalkerCorner {
  Vec3 point{0.0f, 0.0f, 0.0f};
  int32_t kind = 4;
  int32_t index = -1;
  uint8_t goal = 0;
  int32_t type = 0;
  AreaHandle first;
  AreaHandle second;
};

/// Turning about the goal to arrive with the final facing: its sense (0: none), entry speed,
/// closest approach to the goal (-1: none), arc, side and last arc measure (-1: none).
struct OrbitRecord {
  float sense = 0.0f;
  float entrySpeed = 0.0f;
  float closestApproach = -1.0f;
  Vec3 centre{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  float side = 0.0f;
  float lastMeasure = -1.0f;
};

/// The seek's look-ahead probe and its longitudinal acceleration, the approach's two tangent
/// points and the orbit's last terms, kept for debug drawing.
struct StepScratch {
  uint8_t cautious = 0;
  Vec3 probeHit{0.0f, 0.0f, 0.0f};
  float probeDistance = 0.0f;
  float longitudinalAcc = 0.0f;
  Vec3 tangents[2]{};
  Vec3 orbitCentripetal{0.0f, 0.0f, 0.0f};
  Vec3 orbitCorrection{0.0f, 0.0f, 0.0f};
};

class WalkerImpl final : public MotionBase {
 public:
  enum WalkState : int32_t {
    kDoneMoving = 0,
    kInitialRotation = 1,
    kPathMove = 2,
    kDecelToStop = 3,
    kFinalRotation = 4,
  };

  /// A halt: stop dead, and whether to give up the final facing.
  struct HaltRequest {
    uint8_t immediate = 0;
    uint8_t dropFinalFacing = 0;
  };

  /// The most corners the walker keeps.
  static constexpr int32_t kMostCorners = 2;
  /// Positions kept for the pinned test of client motion.
  static constexpr int32_t kHistorySize = 10;

  /// Starts at `position` (space frame); the state stays unset until TakeOver or FollowPath.
  WalkerImpl(const Vec3& position, MotionState* state);
  /// Frees the corridor, the path and the corners' handles and gives the facing controller
  /// back the mover's own facing.
  ~WalkerImpl() override;
  WalkerImpl(const WalkerImpl&) = delete;
  WalkerImpl& operator=(const WalkerImpl&) = delete;

  const char* GetName() const override;
  void FaceFree() override;
  void FaceAlongPath() override;
  void FacePoint(const Vec3& point) override;
  void FaceDirection(const Vec3& direction) override;
  Vec3 GetPosition() const override { return position_; }
  Matrix4 GetTransform() const override;
  void SetTransform(const Matrix4&, const Vec3&, const AreaHandle&) override {}
  bool AcceptsSurface(Area* area) override;
  void OnSurfaceChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                        const Vec3& edgeAxis) override;
  void OnBlocked(const Vec3& normal) override;
  void OnCornerBlocked(const Vec3& first, const Vec3& second) override;
  void Update(float dt) override;
  Vec3 GetVelocity() const override { return velocity_; }
  void SetDrivenVelocity(const Vec3& velocity) override;
  bool GetSteering(SteeringRecord* out) const override;
  void GetAvoidanceClass(int32_t* motion) const override;
  void OnRepulsorSync() override { RefreshPosition(); }
  /// Up to `count` (at most kMostCorners) next corners in the space's frame; how many.
  int32_t GetWaypoints(int32_t count, WalkerCorner* out);

  /// Becomes the running motion without a path, moving at `velocity` and facing `facing`.
  void TakeOver(const Vec3& velocity, const Vec3& facing);
  /// Walks the path's areas from `begin` to `end` to the goal.
  void FollowPath(const PathCursor& begin, const PathCursor& end, const GoalShape& shape, const GoalOptions& options);
  void Halt(const HaltRequest& request);
  bool IsHalted() const { return halted_ != 0; }
  bool IsDone() const { return state_ == kDoneMoving; }
  /// Ends a turn in place at once facing `direction` (or the turn's own facing when null);
  /// the state the walker had.
  int32_t FinishTurn(const Vec3* direction);
  /// The steering step of one sub-step.
  void Think(float dt);
  bool IsNextCornerGoal() const { return nextCornerIsGoal_ != 0; }
  bool IsPathStale() const;
  void DropPath();
  int32_t GetFlockGroup() const;
  uint32_t GetRepulsionClass() const;
  /// Stops, then sets off again turning in place first.
  void Restart();

  WalkState GetState() const { return state_; }
  const Vec3& GetSteeringAcceleration() const { return steeringAcc_; }
  /// In the unfolded plane.
  const Vec3& GetSteeringTarget() const { return target_; }
  uint8_t IsFinalLeg() const { return finalLeg_; }
  uint8_t IsAccelerating() const { return accelerating_; }
  uint8_t IsFirstStep() const { return firstStep_; }
  uint8_t IsOffPath() const { return offPath_; }
  MotionState* GetMotionState() const { return motion_; }
  float GetDistanceTravelled() const { return distanceTravelled_; }
  const AreaHandlePath* GetPath() const { return path_; }
  const PathCursor& GetPathPosition() const { return pathPosition_; }
  const UnwrappedPath* GetCorridor() const { return corridor_; }
  const StepScratch& GetStepScratch() const { return scratch_; }
  const Array<Area*>& GetShortcutAreas() const { return shortcutAreas_; }
  const OrbitRecord& GetOrbit() const { return orbit_; }

  // The force terms of a step, in the unfolded plane.
  Vec3 ArrivalBraking(bool finalLeg, float dt) const;
  Vec3 PathSeek(bool finalLeg, bool arrivalBraking, bool stopForNeighbour, float dt);
  Vec3 Braking(float dt) const;

  // The neighbour terms of a step, over the neighbours gathered for it.
  /// Copies the repulsor's neighbours into the unfolded plane for this step.
  void GatherNeighbours();
  void EmptyNeighbours();
  const Array<NeighbourRecord>& GetNeighbours() const { return neighbours_; }
  /// The repulsion of the neighbours the walker overlaps; `sideStep` gets the side-step round
  /// the one it heads into hardest, when allowed.
  Vec3 Repulsion(bool sideStepAllowed, Vec3* sideStep) const;
  Vec3 FlockCohesion() const;
  /// Slows to the caution speed for the step when a neighbour ahead lies in the way.
  void CautionForNeighbours();
  /// Steers round the most imminent collision, publishing the pass side of a head-on one.
  Vec3 PredictiveAvoidance();
  /// On the final leg near the goal: a neighbour ahead blocks the goal within the stopping
  /// distance.
  bool StopForNeighbour(bool finalLeg) const;
  /// A neighbour stands close ahead toward the steering target.
  bool BlockerAhead() const;
  /// The blocked headings of the neighbours at the walker's speed.
  void ComputeVelocityObstacles();
  void FreeAvoidanceData();
  /// A push toward the free heading nearest straight ahead.
  Vec3 VelocityObstacleSteering() const;
  /// The velocity-obstacle results of the last step that computed them; null before.
  const AvoidanceBuffers* GetAvoidanceData() const { return avoidance_; }
  /// Up to `capacity` of the headings the last velocity-obstacle check sampled (radians about
  /// the up axis from the facing) and whether each was free; how many.
  int32_t GetSampledHeadings(int32_t capacity, float* angles, uint8_t* free) const;

 private:
  struct FacingRequest {
    uint8_t set = 0;
    int32_t mode = 0;
    Vec3 vector{0.0f, 0.0f, 0.0f};
  };

  // State and facing.
  void SetState(WalkState next);
  void ApplyFacing(int32_t mode, const Vec3& vector);
  void RequestFacing(int32_t mode, const Vec3& vector);
  bool TurnInPlaceRequired() const;
  /// Toward the steering target for the walking modes, the point or the direction.
  Vec3 FacingModeDirection(int32_t mode, const Vec3& vector) const;
  /// The facing a turn in place is after (initial: the target; final: the final facing).
  Vec3 RotationFacing() const;
  void Turn(float dt);
  float MaxSpeed() const;
  float ActualSpeed();
  Vec3 ActualVelocity();
  void RefreshPosition();
  void RefreshDrivenAverage();
  bool IsAtRest();
  /// The final facing is asked for and the heading is off it by more than its tolerance.
  bool FinalRotationPending() const;

  // Path, corridor and corners.
  void ReplacePath(AreaHandlePath* path);
  void RebuildCorridor();
  void ForgetPath();
  void RefreshCorners(int32_t count);
  void RefreshTarget();
  Vec3 ToLocal(const Vec3& point) const;
  Vec3 ToLocalDirection(const Vec3& direction) const;
  Vec3 ToSpace(const Vec3& point) const;
  Vec3 ToSpaceDirection(const Vec3& direction) const;
  Vec3 LocalPosition() const;
  /// The window index of the area the walker stands in; -1 without a corridor.
  int32_t WindowIndex() const;
  /// Up to `count` corners of the corridor from `start` (unfolded plane) to the goal with a
  /// margin of `margin` U; how many.
  int32_t FindCornersFrom(const Vec3& start, float margin, int32_t count, CornerRecord* out) const;
  /// The goal segment in the unfolded plane of the corridor's last area.
  void GoalInLastFrame(Vec3* a, Vec3* b) const;
  bool IsNextPathArea(const Area* area) const;
  void ReplanFrom(const Vec3& position, Area* area);

  // Steering.
  void ArrivalCheck(bool finalLeg, bool stopForNeighbour);
  void StopAtArrival();
  void CornerShortcut();
  void Caution(const Vec3& p, float clearance, bool hit, float acceleration, float reach);

  void ResetStuckTime();
  /// The sum of the tune's three radius parts.
  float Clearance() const;

  // The goal approach.
  /// The goal frame in the unfolded plane: origin, the final facing and its left.
  struct GoalFrame {
    Vec3 origin;
    Vec3 forward;
    Vec3 side;
  };
  /// The tune asks for the arc and the goal for its given facing, passing through the goal.
  bool ArcMode() const;
  GoalFrame MakeGoalFrame(const Vec3& origin) const;
  /// How far a ray from `from` along the unit `direction` goes before a wall, up to `length`.
  float CastFromGoal(const Vec3& from, const Vec3& direction, float length) const;
  /// The turning circle tangent to the final-facing line at the frame's origin, on its left
  /// (`sign` +1) or right (-1), shrunk to fit between the walls.
  void FitTurningCircle(const GoalFrame& frame, float sign, Vec3* centre, float* radius) const;
  /// +1 when `p` lies left of the final-facing line, else -1.
  float WalkerSide(const GoalFrame& frame, const Vec3& p) const;
  /// The point to steer at to arrive at `goal` along the final facing.
  Vec3 ApproachPoint(const Vec3& p, const Vec3& goal);
  bool ArcUnusable(const Vec3& p, const Vec3& corner, const Vec3& approach) const;
  /// Replaces the steering target by the approach point, or gives the arc up.
  void ApproachArcTarget();
  /// The acceleration that keeps an orbit round the goal's turning circle; zero without one.
  Vec3 GoalOrbit();
  void ResetOrbit() { orbit_ = OrbitRecord{}; }

  MotionState* motion_;
  Vec3 position_;
  Vec3 velocity_{0.0f, 0.0f, 0.0f};
  Vec3 steeringAcc_{0.0f, 0.0f, 0.0f};
  uint8_t finalLeg_ = 0;
  Vec3 target_{0.0f, 0.0f, 0.0f};
  uint8_t nextCornerIsGoal_ = 0;
  Vec3 nextCorner_{0.0f, 0.0f, 0.0f};
  PathCursor pathStart_{nullptr, -1};
  PathCursor pathEnd_{nullptr, -1};
  PathCursor pathPosition_{nullptr, -1};
  UnwrappedPath* corridor_ = nullptr;
  AreaHandlePath* path_ = nullptr;
  Array<Area*> shortcutAreas_;
  GoalShape goal_;
  GoalOptions options_;
  WalkerCorner corners_[kMostCorners];
  int32_t cornerCount_ = 0;
  uint8_t cornersDirty_ = 1;
  WalkState state_ = kDoneMoving;
  uint8_t halted_ = 0;
  uint8_t restartAfterStop_ = 0;
  FacingRequest facingPending_;
  FacingRequest facingQueued_;
  uint8_t firstStep_ = 0;
  uint8_t accelerating_ = 0;
  uint8_t approachArc_ = 0;
  float pathMoveTime_ = 0.0f;
  Vec3 drivenVelocity_{0.0f, 0.0f, 0.0f};
  uint8_t forceTurnInPlace_ = 0;
  int32_t drivenSlot_ = 0;
  uint8_t drivenFresh_ = 0;
  Vec3 drivenSamples_[2]{};
  Vec3 drivenAverage_{0.0f, 0.0f, 0.0f};
  Vec3 history_[kHistorySize]{};
  int32_t historyIndex_ = -1;
  int32_t historyCount_ = 0;
  float distanceTravelled_ = 0.0f;
  uint8_t offPath_ = 0;
  OrbitRecord orbit_;
  StepScratch scratch_;
  float cautionDistance_ = 0.0f;
  /// The walker's velocity of the step (the driven average under client motion).
  Vec3 stepVelocity_{0.0f, 0.0f, 0.0f};
  Array<RepulsorImpl*> sources_;
  Array<NeighbourRecord> neighbours_;
  /// Made on the first step that computes velocity obstacles.
  AvoidanceBuffers* avoidance_ = nullptr;
};

}  // namespace bfx
