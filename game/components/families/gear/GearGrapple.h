#pragma once
// Gear kind 2, the grapple: its set-up (the grapple record of a player's item), its query
// (the rope's state for the player's grapple controls) and its messages; its per-frame routine
// is GrappleProcess.h's.
//
//   const zyn::GrappleRope* rope = reinterpret_cast<const zyn::GrappleRope*>(
//       zyn::Instance::Query(grapple, zyn::kGrappleQueryRope));

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/physics/families/ropes/RopeTuning.h"

namespace zyn {

class Instance;

struct GrappleItemState;

/// Queries the grapple answers beside the item query.
inline constexpr uint32_t kGrappleQueryRope = 386;
/// The grapple's status message to its holder, the code in the data word; the grapple itself
/// takes it as a release request.
inline constexpr uint32_t kGrappleStatusMessage = 0xB5615E4C;

struct GrappleGear {
  /// Grapple states (the grapple record's state word): idle; aiming (fired); the fire window
  /// (flying); the line out; hooked; attached, pulling or swinging; retracting.
  static constexpr uint32_t kStateIdle = 0;
  static constexpr uint32_t kStateFired = 1;
  static constexpr uint32_t kStateFlying = 2;
  static constexpr uint32_t kStateLineOut = 3;
  static constexpr uint32_t kStateHooked = 4;
  static constexpr uint32_t kStatePulling = 5;
  static constexpr uint32_t kStateSwinging = 6;
  static constexpr uint32_t kStateRetracting = 8;
  /// Bits of the grapple record's flags: retract and release requested.
  static constexpr uint32_t kRetractRequested = 0x20;
  static constexpr uint32_t kReleaseRequested = 0x10;

  /// Bits of the grapple record's flags: hung from another instance; the hook let go of what
  /// it held; fire and release asked for; a pull running.
  static constexpr uint32_t kOnTarget = 0x2;  ///< hangs from the reattach message's instance
  static constexpr uint32_t kLetGo = 0x4;
  static constexpr uint32_t kFireRequested = 0x8;
  static constexpr uint32_t kUnderWater = 0x40;
  static constexpr uint32_t kPullMode = 0x80;
  static constexpr uint32_t kForcedFire = 0x100;
  /// The busy word after a release.
  static constexpr uint32_t kBusyReleased = 7;

  /// Sets the grapple item up (or frees its rope at teardown).
  static void Init(Instance* instance, void* gameState);
  static uintptr_t Query(Instance* instance, uint32_t queryId);
  /// The grapple's messages: its states, the hook's attach, the rope's stop and the release.
  static uintptr_t HandleMessage(Instance* instance, const StateMessage& message);

  /// Lets go: the hooked instance hears "evObjectGrappleDetached", an attached one is let go,
  /// the rope is marked released and the holder hears "evGrappleRetract".
  static void Release(Instance& item);
  /// The retract the grapple falls back to when the hook cannot hold: a release.
  static void Retract(Instance& item) { Release(item); }
  /// Keep: only marks the rope hooked. Otherwise clears the rope's hold, lets go of an attached
  /// instance and forgets the current grapple.
  static void Reset(Instance& item, bool keep);
  /// Sticks the hook into the instance at the point (facing away from the normal), from the
  /// holding character's hand; false for no instance, one queued for removal (or whose parent
  /// is), or when the hook cannot hold. `characterDefaults` are the character's rope tuning.
  static bool Stick(Instance& item, Instance* instance, const Vector3& point, const Vector3& normal,
                    const RopeTuning& characterDefaults);
};

/// The global rope-pull time (0: no pull running).
uint32_t& GrapplePullTime();
/// The current grapple: the instance it hooked and the rope's owner; {0, 0} when none.
InstanceHandle& CurrentGrappleHooked();
InstanceHandle& CurrentGrappleOwner();
/// The pull time of a hook into the instance: the game time (at least 1) when its rope tuning
/// asks for a pull, else 0.
uint32_t GrapplePullTimeFor(Instance* instance);

/// True when the instance, or its parent, is queued for removal: a hook cannot hold it.
bool GrappleTargetLeaving(const Instance& instance);
/// The grapple record of a grapple item; null for any other instance.
GrappleItemState* FindGrappleItemState(const Instance* item);

}  // namespace zyn
