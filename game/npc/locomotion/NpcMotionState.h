#pragma once
// The NPC's motion state: what its locomotion states carry between frames (the navigation
// link it traverses, the hold on its mover, the flight countdown of a jump, the markup it
// stands on) and what the mover synchronisation reads and writes, with the defaults the
// component's construction gives it; and the navigation scratch record of exit-area searches.
//
//   npc.locomotion.motion.TakeOff(ticks);          // a jump leaves the ground
//   each frame: npc.locomotion.motion.TickCountdown(frameTicks);
//   npc.locomotion.motion.EndFlight();             // it lands
//
// The operations that reach the NPC go through `owner`, which the component sets at its
// construction; main thread only.

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "engine/anim/layered/RootMotionRecord.h"
#include "engine/core/math/Vector.h"
#include "game/npc/locomotion/NpcJumps.h"

namespace zyn {
struct Markup;
class NavMover;
struct SimpleRayHit;
}  // namespace zyn

class NpcComponent;

/// A navigation link the NPC traverses: the link, its ends, the areas at them and a byte.
/// Copies count their references to the link and the areas.
struct NpcLinkTraversal {
  bfx::ResourceHandle link;
  zyn::Vector3 start = {};
  zyn::Vector3 end = {};
  bfx::AreaHandle areas[2];
  uint8_t value = 0;

  /// Lets go of the areas, then of the link.
  void Release();
};

/// The markup the NPC touches (null: none).
struct NpcMarkupContact {
  zyn::Markup* markup = nullptr;
};

/// A point of the path ahead as the path walk reads it: a non-zero marker byte or word stops
/// the walk there.
struct NpcPathPoint {
  zyn::Vector3 position = {};
  uint8_t marker = 0;
  uint32_t markerWord = 0;
};

/// Two values whose distance apart IsBeyondOffset compares with.
struct NpcOffsetReference {
  float first = 0.0f;
  float second = 0.0f;
};

struct NpcMotionSlot {
  uint32_t resource = 0;  ///< 0: no resource
  bfx::AreaHandle area;
};

/// The markups an NPC walks one after the other and the one it is on (the traversal code that
/// sets it out keeps the markups alive while it does).
struct NpcMarkupChain {
  static constexpr uint32_t kMost = 8;
  const zyn::Markup* markups[kMost] = {};
  uint32_t count = 0;
  int32_t current = -1;  ///< none

  /// The markup after the current one walking forward, else the one before; null without.
  const zyn::Markup* Neighbour(bool forward) const;
};

struct NpcMotionState {
  static constexpr uint32_t kSlots = 2;
  static constexpr uint32_t kPairs = 4;
  static constexpr uint32_t kWorkEntries = 17;
  static constexpr int32_t kDefaultKind = 6;
  static constexpr int32_t kChannelInUse = 1;  ///< of `firstChannelKind`
  static constexpr uint8_t kArrivalPending = 0x2;  ///< of `flags`: cleared when the arrival action starts
  static constexpr uint8_t kOnLink = 0x2;          ///< of `linkFlags`
  static constexpr uint8_t kStateFinished = 0x20;  ///< of `flags`: a state finished
  static constexpr uint8_t kCommandFinished = 0x40;  ///< of `flags`: the NPC's running command is over

  int32_t kind = 0;
  NpcMotionSlot slots[kSlots];
  int32_t indices[2] = {0, 0};
  float scale = 0.0f;
  int32_t count = 0;
  int32_t pairs[kPairs][2] = {};
  int32_t mode = 0;
  uint32_t workCount = 0;
  uint32_t work[kWorkEntries] = {};
  int32_t firstChannelKind = 0;
  uint8_t flags = 0;
  uint8_t linkFlags = 0;
  NpcMarkupChain chain;

  /// The mode a jump runs in.
  static constexpr int32_t kJumpMode = 2;
  /// Bits of `flightFlags`.
  static constexpr uint8_t kInFlight = 0x2;     ///< the flight countdown runs
  static constexpr uint8_t kHoldWanted = 0x4;   ///< the mover is to be held
  static constexpr uint8_t kHoldApplied = 0x8;  ///< the hold went to the mover itself, not through the link
  static constexpr uint8_t kRootMotionBit = 0x20;
  /// `timeInAir` while no flight runs.
  static constexpr float kNoFlight = -1.0f;

  NpcComponent* owner = nullptr;
  /// The link being traversed, and two more the traversal code keeps (released first).
  NpcLinkTraversal currentLink;
  NpcLinkTraversal furtherLinks[2];
  uint8_t flightFlags = 0;
  /// The markup the NPC touches, and the one it will touch when it lands.
  NpcMarkupContact contact;
  NpcMarkupContact pendingContact;
  /// The flight countdown of the current jump, in ticks of 1/30 s (its planned time in the air);
  /// kNoFlight while none runs.
  float timeInAir = kNoFlight;
  /// The animation's root motion of the NPC's body.
  zyn::RootMotionRecord rootMotion;

  /// The defaults of a new NPC: kind 6, empty slots, indices -1, scale 1, a count of 5, four
  /// pairs {0, 33}, mode 1 and an empty work list; everything else 0.
  void Init();

  /// The NPC's mover; null without one (or without an owner).
  zyn::NavMover* GetMover() const;
  /// A jump leaves the ground for `flightTicks`: the countdown runs, and the markup the NPC
  /// stood on is told it is no longer touched.
  void TakeOff(float flightTicks);
  /// While in flight, counts `frameTicks` off the countdown; below 0 the flight is over (the
  /// countdown reads kNoFlight).
  void TickCountdown(float frameTicks);
  /// The flight is over: the pending markup becomes the one touched, and is told so.
  void EndFlight();
  /// True while the main state control's locomotion request is a jump's (372 or 374); with no
  /// ready state control, while the mode is the jump mode.
  bool IsJumping() const;
  /// The reference IsBeyondOffset measures against; null: none (set by the code that keeps it).
  const NpcOffsetReference* offsetReference = nullptr;

  /// The turn speed (degrees per second) for a turn of `angle` radians: the definition's turn
  /// curve at the angle in degrees, times 100; its default turn speed where the curve gives 0.
  /// 0 without a definition.
  float TurnSpeedForAngle(float angle) const;
  /// Walks the first `n` points from the NPC's position and writes to `out` the one it stopped
  /// at (w 0): a point with a marker, one farther than the definition's largest step from the
  /// one before, or one that takes the walk past its largest length; else the last point. The
  /// NPC's position for n = 0.
  void WalkPathPrefix(zyn::Vector3* out, const NpcPathPoint* points, uint32_t n) const;
  /// True without a reference; else whether `x` exceeds how far apart its two values lie.
  bool IsBeyondOffset(float x) const;
  /// A state finished: marks it in `flags` and, when the main state control's property 277
  /// reads true (or has no value), completes the NPC's pending requests. True: the NPC builds
  /// only its main state control, so no request waits on a second one's finish.
  bool OnStateFinished();
  /// Holds (or lets go of) the mover: on the mover itself when no link is traversed or the
  /// link's data asks for it; otherwise through the link's jump (a release resumes it).
  void SetMoverHold(bool flag);
  /// A collision ray across `point` along `direction` 50 below it (from +50 to -50 along the
  /// direction), ignoring the NPC; true on a hit, written to `hit` (optional).
  bool GroundProbe(const zyn::Vector3& direction, const zyn::Vector3& point, zyn::SimpleRayHit* hit) const;
  /// The launch (per tick) and flight time (ticks) of `jump` under the NPC's gravity; false
  /// without one (see SolveNpcJump), and then nothing is written.
  bool SolveJump(const NpcJumpRequest& jump, zyn::Vector3* out, float* outTime) const;
  /// The animation's motion of the body this frame: the record takes the root-motion bit of
  /// `flightFlags` and is sampled with the NPC's root-motion switch; its vertical amount adds
  /// to the offset's height, and an offset longer than 0.1 moves the instance (the animation
  /// stage's motion, which the correction log books after the stage).
  void ApplyRootMotion();
  /// How steep the current link jumps (NpcJumpRequest's mode).
  int32_t ClassifyLinkJump() const { return ::ClassifyLinkJump(currentLink.start, currentLink.end); }
};

/// The area handles and unit reference an exit-area search works in.
struct NavScratch {
  static constexpr uint32_t kAreas = 35;
  bfx::AreaHandle areas[kAreas];
  int16_t unitId = 0;
  int16_t index = 0;

  /// Every handle empty, the unit reference (-1, -1).
  void Init();
};
