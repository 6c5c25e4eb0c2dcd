#pragma once
// What an NPC keeps of its movement: its navigation mover and path follower (null while it has
// none), the settings record it hands the mover, the current movement style, the speed
// factors and overrides, and the flags that choose masks and turn rates. The NPC component's
// locomotion services (NpcComponent's "Locomotion" section) read and change it.

#include <cstdint>
#include <memory>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/navigation/NavFlightMover.h"
#include "engine/navigation/NavMover.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/body/MarkupCursor.h"
#include "game/npc/body/MovingAverage.h"
#include "game/npc/body/NpcNavHelperState.h"
#include "game/npc/locomotion/NpcCorrectionLog.h"
#include "game/npc/locomotion/NpcMotionRecord.h"
#include "game/npc/locomotion/NpcMotionState.h"
#include "game/npc/locomotion/NpcMoverSyncRecord.h"

class NpcComponent;
struct NpcAnimEvent;
namespace zyn {
class Instance;
struct StateControlDefinition;
}  // namespace zyn

/// How far up and down the NPC's area questions search.
inline constexpr float kNpcAreaSearchRange = 1000.0f;

/// A movement style as the action graph sets it: first and second speed, turn rate (degrees
/// per second), then the four further style values; a value of 0 or below changes nothing.
struct NpcMovementStyle {
  static constexpr uint32_t kValues = 7;
  float values[kValues];
};

/// Why the motion code holds an NPC stuck (answered at once by the stuck check).
struct NpcStuckFlags {
  bool first = false;   ///< answered as reason 6
  bool second = false;  ///< answered as reason 5
};

/// What the NPC's navigation is attached to: the instance (by intro id) of the platform it
/// rides or of the link it is on.
struct NpcNavAttachment {
  static constexpr uint8_t kRiding = 0x1;
  static constexpr uint8_t kOnLink = 0x4;
  uint32_t introId = 0;
  uint8_t flags = 0;
};

/// The planner-mesh clamp: whether it is wanted and in force (in force follows a change of
/// wanted after its delay), where the body was at the last clamp, and the directions of the
/// mesh edges it slid along lately, with their average.
struct NpcPlannerClamp {
  static constexpr uint32_t kEdgeHistory = 5;
  bool wanted = false;
  bool active = false;
  float delay = 0.0f;  ///< seconds until `active` follows `wanted`
  zyn::Vector3 lastPosition = {};
  zyn::Vector3 edges[kEdgeHistory] = {};
  zyn::Vector3 edgeAverage = {};
  uint32_t edgeCount = 0;

  /// Pushes an edge direction (the zero vector for a frame without a clamp) and averages.
  void PushEdge(const zyn::Vector3& direction);
};

/// What the locomotion's animation handlers work on: the NPC's instance and its reference.
struct NpcLocomotionAnimation {
  zyn::Instance* instance = nullptr;
  zyn::InstanceHandle handle = {0, 0};
  bool initialised = false;
};

struct NpcLocomotion {
  static constexpr uint32_t kSpeedFactors = 4;
  /// Locomotion states.
  static constexpr int32_t kStopped = 3;
  /// Height classes start above the definition's class byte by this much.
  static constexpr int32_t kHeightClassBase = 3;
  /// Bits of `stateBits`.
  static constexpr uint8_t kInitialised = 0x20;
  static constexpr uint8_t kCommandsCountDone = 0x40;  ///< a running command reads as done

  /// The NPC's birth: the back pointer and instance, the animation record, the height class
  /// (the definition's second byte plus 3), a zeroed vector filter, the instance's position
  /// as the last one seen, the initialised bit, and the state-control definition.
  void Init(NpcComponent& npc);
  /// The NPC's answer to an animation instruction of `kind` (body/NpcAnimEvents.cpp).
  int32_t HandleAnimInstruction(uint8_t kind, const NpcAnimEvent& event, int32_t data);

  NpcComponent* owner = nullptr;
  zyn::Instance* instance = nullptr;
  const zyn::StateControlDefinition* stateControlDefinition = nullptr;
  NpcLocomotionAnimation animation;
  int32_t heightClass = 0;
  zyn::Vector3 vectorFilter = {};
  uint8_t stateBits = 0;

  std::unique_ptr<zyn::NavMover> mover;
  std::unique_ptr<zyn::NavPathFollower> pathFollower;
  std::unique_ptr<zyn::NavMoverSettings> settings;  ///< null until created
  /// A free flyer's flight mover while it is airborne (null on the ground), and its settings,
  /// made at the first take-off from the definition's flyer tuning.
  std::unique_ptr<zyn::NavFlightMover> flyer;
  std::unique_ptr<zyn::NavFlyerSettings> flyerSettings;
  const NpcMovementStyle* style = nullptr;
  float speedFactors[kSpeedFactors] = {1.0f, 1.0f, 1.0f, 1.0f};
  float pathSharingOverride = -1.0f;  ///< negative: the definition's default
  float storedTurnRate = 0.0f;        ///< the stored turn-rate override; not positive: none
  int32_t state = 0;
  bool slowWalk = false;
  bool sprinting = false;  ///< in a sprint burst; a link traversal ends it
  bool altBlockMask = false;
  bool altLinkMask = false;
  bool flying = false;
  bool canFly = false;
  bool avoidance = false;
  bool paceCheck = false;
  bool markedPace = false;
  bool hasPathFollower = false;
  bool offMesh = false;
  bool combat = false;  ///< the combat movement records apply
  bool crouch = false;  ///< the crouch record applies
  /// Synchronisation with the instance.
  zyn::Vector3 lastSyncPosition = {};
  zyn::Vector3 desiredVelocity = {};
  uint32_t stuckSince = 0;  ///< game milliseconds, while the stuck timer runs
  bool stuckTimerRunning = false;
  int32_t moverMode = 0;
  NpcStuckFlags stuckFlags;
  bool pathRequestPending = false;
  zyn::NavVolume flightVolume;  ///< the volume a flier is in
  NpcMotionState motion;
  MoverSyncRecord sync;
  NpcNavAttachment navAttachment;
  std::unique_ptr<NpcStrafeController> strafe;  ///< null while the NPC does not strafe
  bool strafeSuppressed = false;
  /// The body's motion this frame, and the one writer of the instance's transform.
  NpcMotionRecord bodyMotion;
  NpcCorrectionLog corrections;
  bool groundFollow = false;      ///< keep the body on the floor below it
  /// The value SetOrientedMovement stored (FaceTowards clears it): with it, the mover's
  /// desired direction follows the desired motion under root motion.
  bool orientedMovement = false;
  zyn::Vector3 pathFacingPoint = {};  ///< the next corner of the path, which free turning faces
  zyn::Vector3 traversalTarget = {};  ///< where the current jump or link traversal goes
  NpcPlannerClamp clamp;
  zyn::Vector3 facingTarget = {};     ///< the point the mover's facing mode 2 faces
  /// The mover is to be placed at the instance again after the frame, with this velocity.
  bool resyncMover = false;
  zyn::Vector3 resyncVelocity = {};

  // The main step's measures and the turn in progress (NpcComponent::UpdateLocomotion).
  static constexpr uint32_t kRingSamples = 4;
  /// Bits of `stepFlags`.
  static constexpr uint8_t kStepFlagsAtStart = 0x1;
  static constexpr uint8_t kNoTurningThisFrame = 0x8;
  /// Bits of `stepFlags2`.
  static constexpr uint8_t kJumpLaunched = 0x2;  ///< a jump's launch velocity was solved
  static constexpr uint8_t kLinkStop = 0x4;
  static constexpr uint8_t kHeadTracking = 0x10;
  /// Values of the motion state's kind (the locomotion's motion kind).
  static constexpr int32_t kTurningInPlace = 2;
  static constexpr int32_t kJumpHelper = 3;
  static constexpr int32_t kLinkTraversal = 4;
  static constexpr int32_t kFreeMotion = 6;
  struct SpeedSample {
    float speed;
    uint32_t frameMs;
  };
  float clock = 0.0f;        ///< seconds of main steps
  float turnAngle = 0.0f;    ///< degrees
  float measuredTurnRate = 0.0f;  ///< degrees per second
  float lastHeading = 0.0f;  ///< radians
  float turnStartTime = 0.0f;     ///< `clock` when the current turn began
  /// The mover's next two path corners, how many the last question gave (-1: ask again) and
  /// the `clock` time of the next question.
  static constexpr uint32_t kCorners = 2;
  zyn::Vector3 corners[kCorners] = {};
  int32_t cornerCount = -1;
  float nextCornerQuery = 0.0f;
  int32_t speedRingIndex = 0;
  SpeedSample speedRing[kRingSamples] = {};
  float acceleration = 0.0f;
  int32_t turnRateRingIndex = 0;
  float turnRateRing[kRingSamples] = {};
  uint8_t stepFlags = kStepFlagsAtStart;
  uint8_t stepFlags2 = 0;
  zyn::Vector3 velocity = {};      ///< the body's, per second
  zyn::Vector3 lastPosition = {};  ///< the instance's at the last main step
  /// The last five velocities per tick and their average.
  MovingAverage velocityHistory;

  // Synchronised animation (body/NpcSyncAnimation.cpp): where an animation must end, told to
  // the animation graph through the instance's variables.
  static constexpr uint8_t kSyncAnimActive = 0x40;  ///< of `stepFlags2`
  zyn::Matrix syncMatrix = {};  ///< the target frame; its translation is the sync point
  float syncThreshold = 0.0f;   ///< nearer than this the waits end
  /// The look-at target ("animtarget_*") and the frame built to look along `direction`.
  void SetAnimTarget(const zyn::Vector3& position, const zyn::Matrix& frame, float time);
  void LookAtAnimTarget(const zyn::Vector3& position, const zyn::Vector3& direction, const zyn::Vector3& up, float time);
  /// The waits of the synchronisation target ("sync_anim_wait*") and its times left (frames).
  void SetSyncWait(bool waitTranslation, bool waitRotation);
  void SetSyncWaitAll(bool wait);
  void SetSyncTimeRot(float time);
  void SetSyncTimeTrans(float time);
  /// The synchronisation target ("sync_anim_*"), its times and its waits.
  void SetSyncTarget(const zyn::Vector3& position, const zyn::Matrix& frame, float time, bool wait, bool heightAdjusted);
  void LookAtSyncTarget(const zyn::Vector3& position, const zyn::Vector3& direction, const zyn::Vector3& up, float time,
                        bool wait, bool heightAdjusted);
  /// Starts a synchronisation toward the matrix, its waits ending within `threshold`.
  void BeginSyncAnim(const zyn::Matrix& matrix, float threshold);
  /// The frame's check: within the threshold the waits end.
  void UpdateSyncAnim();
  /// Frames to cover the distance to `point` at the body's average velocity, within [1, 30].
  float SyncTravelFrames(const zyn::Vector3& point) const;
  /// The state control's glide: the body carried onto `point` over `seconds`, ending turned
  /// from it toward `lookAt` (level, up the world's z axis); the animation graph reads it as
  /// the synchronisation target, its time in frames.
  void GlideTo(const zyn::Vector3& point, const zyn::Vector3& lookAt, float seconds);

  // Link traversal: the markup a traversal follows and the ledge jump's (the one traversal
  // hands over to the other), and the custom navigation helper being walked.
  MarkupCursor markupTraversal;
  MarkupCursor ledgeJump;
  NpcNavHelperState helper;

  // Jumps (body/NpcJumpVelocities.cpp): each solves the launch (per tick) that lands the body
  // on its jump's landing point and publishes the air time; zero when no launch exists.
  /// Onto the markup the traversal follows, at the definition's markup offset.
  zyn::Vector3 MarkupJumpVelocity();
  /// From a ledge onto "npc_jump_from_ledge_to_ground_end_position".
  zyn::Vector3 LedgeJumpVelocity();
  /// Over a jump helper onto the traversal target, dropped onto the ground below it.
  zyn::Vector3 HelperJumpVelocity();
  /// Publishes the planned air time (seconds) to "jump_total_time_in_air" and, on the settled
  /// master, to the replicated object; on a network client only when `force`.
  void SetTimeInAir(float seconds, bool force);

  // Navigation link traversal (body/NpcLinkTraversals.cpp, NpcNavHelpers.cpp): each sets the
  // variables the traversal's animation reads and asks the state control for its state.
  /// By the link's data: a ledge, a jump helper or a custom helper; then the NPC stops
  /// sprinting and the motion is a link traversal.
  void BeginLinkTraversal(const NpcLinkTraversal& link);
  /// The jump onto `landing`; whether the jump state was accepted.
  bool BeginJumpHelper(const NpcLinkTraversal& link, const zyn::Vector3& landing);
  void BeginLedgeTraversal(const NpcLinkTraversal& link);
  void BeginCustomNavHelper(const NpcLinkTraversal& link);
  /// The jump's distances, angle and air time from `from` to `to`.
  void SetJumpVariables(const zyn::Vector3& from, const zyn::Vector3& to);
  /// The helper segment's frame, start and transition, with the NPC's distance to it, the air
  /// time to cross it and its start's place on the markup.
  void SetNavHelperSegment(const zyn::Matrix& frame, const zyn::Vector3& start, const zyn::Vector3& transition);
  /// Holds the body on the followed ledge: the instance moves so that its segment named by
  /// `segmentKey` lies on `ledgeJump`'s point (not on a network client); publishes the
  /// NPC's place along the ledge.
  void FollowLedgeMarkup(int32_t segmentKey);
};

/// What a route must keep to for a path probe: at most so many walks and links, no longer than
/// a length (0: any), no walk within the danger sphere's radius of its position (radius 0 or
/// no position: none).
struct NpcPathFilter {
  int32_t maxWalkEntries = 0;
  int32_t maxLinkEntries = 0;
  float maxLength = 0.0f;
  const zyn::Vector3* dangerPosition = nullptr;
  float dangerRadius = 0.0f;
};
