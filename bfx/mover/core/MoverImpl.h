#pragma once
// The 2D mover: one per moving agent, in one space. It keeps its own validated copy of the
// agent's tune, the motion state its motions move, and exactly one running motion; it
// follows the area it stands in (lost where none holds it), is stepped by its space's mover
// component (think, advance, finish), notices a walker that makes no headway, keeps its
// repulsor on the mover, and answers the game's calls. Every public call holds the
// middleware lock; points and directions cross it in world axes and are held in the space's
// frame. A mover starts standing idle; goals, paths, links and the other motion kinds come
// through the mover's goal calls.
//
//   bfx::MoverImpl* mover = bfx::CreateMover(position, orientation, tune, flockGroup);
//   mover->FacePoint(target);
//   ... bfx::Simulate(dt, &params) steps it ...
//   const bfx::Vec3 at = mover->GetPosition();
//   delete mover;

#include <cstdint>

#include "bfx/mover/core/MoverGoalRecords.h"
#include "bfx/mover/motion/MotionBase.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/planner/paths/PathCursor.h"

namespace bfx {

class AreaHandlePath;
class IdleImpl;
class JumperImpl;
struct HalfLink;
class LocomoterImpl;
class PuppetImpl;
class Renderer;
class MoverSpaceComponent;
class WalkerImpl;
class ResourceHandle;
class Space;

/// The motion kinds, as the mover stores them.
enum MotionKind : int32_t {
  kMotionIdle = 0,
  kMotionWalker = 1,
  kMotionLocomoter = 2,
  kMotionJumper = 3,
  kMotionPuppet = 4,
};

/// A debug colour (r, g, b, a).
struct MoverColour {
  float r;
  float g;
  float b;
  float a;
};

/// What the mover moves at for a client-driven game: velocity (world axes) and turn rate
/// (degrees per second).
struct MotionSample {
  Vec3 velocity{0.0f, 0.0f, 0.0f};
  float turnRate = 0.0f;
};

class MoverImpl : public HandleTargetBase {
 public:
  /// Farther than this (U) from the nearest point of the area found, a mover is lost.
  static constexpr float kLostDistance = 10.0f;
  /// Seconds without headway after which a walker is stuck.
  static constexpr float kStuckTime = 2.0f;

  /// Use CreateMover. `position` and `orientation` are in the space's frame.
  MoverImpl(Space* space, const Vec3& position, const Quaternion& orientation, const MoverTune& tune,
            int32_t flockGroup, uint32_t id, uint32_t probeId);
  /// Deletes the repulsor, leaves the space's list and deletes the running motion.
  ~MoverImpl() override;
  MoverImpl(const MoverImpl&) = delete;
  MoverImpl& operator=(const MoverImpl&) = delete;

  /// A sub-step's look ahead, before any mover of the space advances: the walker's steering
  /// (never for a dt of 0, nor while its path lost one of its areas).
  virtual void Think(float dt);
  /// A sub-step's move: the motion's update while the mover is on an area, neither frozen
  /// nor a puppet; then the stuck watch, the repulsor and the orientation.
  virtual void Advance(float dt);
  /// Once per frame (nothing for a dt of 0): the repulsor takes the position and the
  /// velocity is measured over the frame.
  virtual void Finish(float dt);

  void FaceFree();
  void FaceAlongPath();
  void FacePoint(const Vec3& point);
  void FaceDirection(const Vec3& direction);
  int32_t GetFacingMode() const;

  Vec3 GetPosition() const;
  Quaternion GetOrientation() const;
  Vec3 GetVelocity() const;
  Vec3 GetSurfacePosition() const;
  /// Empty when lost; else the surfer's area, or the area found where the motion stands.
  void GetCurrentArea(AreaHandle* out) const;
  /// The point of the nearest area reachable from where the mover stands; its own position
  /// when there is none (or it is lost).
  Vec3 GetClosestPos(const Vec3& point);
  /// As above, reachable from `area`.
  Vec3 GetClosestPos(const Vec3& point, const AreaHandle& area);
  /// Whether the motion turns (in place, for idle); `out` may be null, else it is filled.
  bool GetSteering(SteeringRecord* out) const;
  bool IsFollowingPath() const;
  bool IsPuppet() const;
  /// A walker that made no headway for more than kStuckTime.
  bool IsStuck() const;
  void GetTune(MoverTune* out) const;
  /// Takes and validates the tune; a changed layer places the mover on it (lost where none
  /// holds it); the ground probe follows the tune. Also named SetSettings.
  void SetTune(const MoverTune& tune);
  void SetFrozen(bool frozen);
  bool IsFrozen() const;
  void SetSpeedScale(float scale);
  void SetFlockGroup(int32_t group);
  void SetExternalAcceleration(const Vec3& acceleration);
  void GetDrivenMotion(MotionSample* out);
  /// Only with the tune's client motion on: the game's velocity and turn rate.
  void SetDrivenMotion(const Vec3& velocity, float turnRateDegrees);

  /// The turn in place of a standing motion moving at `velocity` toward a point or a
  /// direction: false unless it turns fast enough while (nearly) still. `out` may be null.
  bool TurnInPlace(SteeringRecord* out, const Vec3& velocity) const;

  /// Makes the walker the running motion, taking over the current motion's velocity and
  /// facing; null (the motion kept) when memory is refused.
  WalkerImpl* SwitchToWalker();
  /// Makes a new idle the running motion where the current one stands; null (the motion
  /// kept) when memory is refused.
  IdleImpl* SwitchToIdle();
  /// Makes a locomoter, standing still, the running motion where the current one stands;
  /// null (the motion kept) when memory is refused.
  LocomoterImpl* SwitchToLocomoter();
  /// Makes a puppet the running motion at the current motion's transform; null (the motion
  /// kept) when memory is refused.
  PuppetImpl* SwitchToPuppet();
  /// Makes a jumper the running motion at the current motion's transform; null (the motion
  /// kept) when memory is refused.
  JumperImpl* SwitchToJumper();

  // The game's goal requests. Points and directions are in world axes.
  /// Plans a path to `position` and walks it; an unforced goto to the goal it already has
  /// does nothing. Made while jumping or a puppet, it waits for the jump or the puppet to end.
  void GotoPos(const Vec3& position, const GoalOptions& options, bool force);
  /// As GotoPos, but while the movers step on worker threads it is kept for the next step
  /// (an unforced one to the last goal is dropped).
  void QueueGotoPos(const Vec3& position, const GoalOptions& options, bool force);
  /// Stops; with `immediate` at once. Also named RequestStop.
  void Halt(bool immediate);
  void MoveInDirection(const Vec3& direction, float speed, const MoveInDirectionFlags& flags);
  /// On: the game places the mover; off: it stands where it was put and replays the last
  /// request.
  void SetPuppet(bool on);
  void SetPuppetPosition(const Vec3& position);
  void SetPuppetOrientation(const Quaternion& orientation);
  /// Places the mover at once; `area` may be empty (found at the position).
  void Teleport(const Vec3& position, const Quaternion& orientation, const Vec3& velocity, const AreaHandle& area);
  /// On: near a link the walk leads over, the game holds the jump and steers it; false when
  /// the link is not at hand or full. Off: the held jump ends. Also named SetHold.
  bool HoldJump(bool on);
  void SetHeldJumpPosition(const Vec3& position);
  void SetHeldJumpOrientation(const Quaternion& orientation);
  /// The held jump goes on along its arc. Also named ResumeJump.
  void ReleaseJump();
  /// The jump under way and its time left (either may be null); false when there is none.
  bool GetJumpInfo(JumpInfo* out, float* timeLeft);
  /// The waiting jump (`out` may be null); false when none waits.
  bool IsJumpWaiting(JumpInfo* out);
  /// Up to 2 of the next corners; how many.
  int32_t GetWaypoints(int32_t count, MoverCorner* out);
  bool IsAtGoal() const;

  const GoalRequest& GetGoalRequest() const { return request_; }
  /// The goal of the current goto (a queued one first) in world axes; false when the last
  /// request is no goto.
  bool GetGoalPosition(Vec3* out) const;
  const StillObstacle& GetStillObstacle() const { return still_; }
  JumperImpl* GetJumper() const { return jumper_; }
  const AreaHandlePath* GetPath() const { return path_; }
  /// Paths this mover planned since it was made.
  int32_t GetPathsPlanned() const { return pathsPlanned_; }
  /// Jumps started since it was made.
  int32_t GetJumpsStarted() const { return jumpsStarted_; }

  /// The running walker, or null.
  WalkerImpl* GetWalker() const { return walker_; }

  uint32_t GetId() const { return state_.moverId; }
  bool IsLost() const { return lost_; }
  MotionKind GetMotionKind() const { return kind_; }
  MotionBase* GetMotion() const { return current_; }
  MotionState& GetMotionState() { return state_; }
  RepulsorImpl* GetRepulsor() const { return state_.repulsor; }
  const MoverColour& GetDebugColour() const { return debugColour_; }
  void SetDebugColour(const MoverColour& colour) { debugColour_ = colour; }
  const Vec3& GetReportedMotion() const { return reportedMotion_; }
  const Vec3& GetDrivenVelocity() const { return drivenVelocity_; }
  const Vec3& GetGoalPoint() const { return goalPoint_; }
  /// Draws what the movers' drawing switches ask for, in the debug colour.
  void DrawDebug(Renderer& renderer);

 private:
  static constexpr uint8_t kGoalGivenFlag = 1;
  static constexpr uint8_t kFrozenFlag = 2;
  static constexpr uint8_t kTurningToLinkFlag = 8;

  // Goals, paths and links.
  void PerformGoto(const Vec3& position, const GoalOptions& options, bool force);
  void Plan(const Vec3& position, const GoalOptions& options, bool force);
  bool SameGoal(const Vec3& goal, const GoalOptions& options, const Vec3& reference, float tolerance) const;
  bool FindGoalArea(const Vec3& position, Area** goalArea, Vec3* snapped);
  void HandOver(const PathCursor& cursor, const GoalOptions& options);
  bool IsPathUsable() const;
  bool StretchEndsAtGoal() const;
  void DeletePath();
  void DropNextLink();
  LinkApproach ApproachStatus() const;
  void StartLinkJump(bool waiting);
  Vec3 LandingPointFrom(const Vec3& takeOff) const;
  /// Looks for the corner after the landing when the jump has not looked yet.
  void RefreshCornerAfterLanding();
  void EndJump();
  void Replace(const Matrix4& transform, const AreaHandle* area, const Vec3& velocity, bool clearFilterBits);
  void AdvanceGoals();
  void StepStillObstacle(float dt);
  void ReleaseStillObstacle();
  void FillJumpInfo(JumpInfo* out) const;
  void ClearFlag(uint8_t flag) { flags_ = static_cast<uint8_t>(flags_ & ~flag); }
  /// A request made while jumping or a puppet waits for the landing or the release: true
  /// when it was deferred.
  bool DeferWhileJumpingOrPuppet();

  /// Passes while the mover stands on a known area; else looks for one where the motion
  /// stands and places the mover there (lost when none lies within kLostDistance).
  bool RunAreaTest();
  /// The area of the tune's layer found at `point` snapped into, when within kLostDistance.
  bool FindStandingArea(const Vec3& point, AreaHandle* area, Vec3* snapped) const;
  /// Deletes the running motion and makes `motion` of `kind` the running one.
  void ReplaceMotion(MotionBase* motion, MotionKind kind);
  void EnableRepulsor();
  void SyncRepulsor();
  Vec3 ToWorldDirection(const Vec3& direction) const;
  Vec3 ToSpaceDirection(const Vec3& direction) const;

  Space* space_;
  bool lost_ = false;
  MoverTune tune_;
  MotionState state_;
  MotionKind kind_ = kMotionIdle;
  IdleImpl* idle_ = nullptr;
  WalkerImpl* walker_ = nullptr;
  LocomoterImpl* locomoter_ = nullptr;
  PuppetImpl* puppet_ = nullptr;
  JumperImpl* jumper_ = nullptr;
  MotionBase* current_ = nullptr;
  Vec3 goalPoint_{};
  Vec3 requestedGoal_{};
  Vec3 lastGoal_{};
  uint8_t flags_ = 0;
  Vec3 lastPosition_{};
  Vec3 velocity_{};
  MoverColour debugColour_{0.0f, 0.0f, 0.0f, 1.0f};
  Quaternion orientation_ = kIdentityQuaternion;
  Vec3 reportedMotion_{};
  Vec3 drivenVelocity_{};

  GoalRequest request_;
  PendingGoto pending_;
  GoalOptions goalOptions_;
  uint8_t atGoal_ = 0;
  Vec3 goalFacing_{};
  bool deferredByJump_ = false;
  bool deferredByPuppet_ = false;
  MotionKind kindBeforePuppet_ = kMotionIdle;
  AreaHandlePath* path_ = nullptr;
  PathCursor stretchEnd_{};
  /// The half-link that ends the walker's stretch, and its link.
  ResourceHandle nextHalfLink_;
  ResourceHandle nextLink_;
  JumpInfo jump_;
  CornerAfterLanding afterLanding_;
  StillObstacle still_;
  int32_t pathsPlanned_ = 0;
  int32_t jumpsStarted_ = 0;
};

/// Some drawing switch of the movers is on.
bool IsMoverDrawingOn();

/// A mover in the default space; null without one or when memory is refused.
MoverImpl* CreateMover(const Vec3& position, const Quaternion& orientation, const MoverTune& tune, int32_t flockGroup);
/// A mover in the space `space` names; null when it names none, or without memory. The id
/// counter moves on either way.
MoverImpl* CreateMover(const ResourceHandle& space, const Vec3& position, const Quaternion& orientation,
                       const MoverTune& tune, int32_t flockGroup);

}  // namespace bfx
