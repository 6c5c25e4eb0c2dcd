#pragma once
// The grapple's per-frame routine (the Grapple gear kind's process) and its rescue line. While
// an item is held the routine runs the grapple's state machine: it shows the idle item, keeps
// the player's grapple target point on the aimed bone, fires the line in the fire window,
// releases on request or when what the line holds falls fast or is being removed, and tells
// the holder what stops it (not ready, under water) or that its rope pulls. The line goes to
// the player's rescue target, else the aimed bone (no farther than the item's reach), else
// 500 units ahead of the holder or, where the item allows it, to the player's rescue point.
//
//   row.process = &zyn::GrappleProcess;          // the gear kinds table
//   state.hookedTarget = zyn::WeakRef::Acquire(aim);   // a GrappleAimTarget held elsewhere

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/refcount/RCObject.h"

namespace zyn {

class Instance;

/// What a grapple aims at: an instance and one of its bones. The grapple holds it by weak
/// reference; whoever aims keeps it alive.
class GrappleAimTarget final : public RCObject {
 public:
  InstanceHandle instance = {0, 0};
  int32_t bone = -1;
};

/// The codes of kGrappleStatusMessage the grapple sends its holder.
inline constexpr uintptr_t kGrappleStatusPulling = 1;
inline constexpr uintptr_t kGrappleStatusTargetLost = 4;
inline constexpr uintptr_t kGrappleStatusNotReady = 5;
inline constexpr uintptr_t kGrappleStatusUnderWater = 11;
/// A hooked body falling faster than this (units per second, downward) loses the line.
inline constexpr float kGrappleFallingSpeed = 10.0f;
/// How far ahead of the holder a line without a target goes.
inline constexpr float kRescueLineReach = 500.0f;
/// The item's script variable that lets a line without a target go to the rescue point.
inline constexpr const char* kRescueAllowedVariable = "rescue_allowed";

/// Where the rescue line goes: the point, and the instance and bone when it aims at one
/// (else null and -1).
struct RescueLineAim {
  Vector3 point = {};
  Instance* target = nullptr;
  int16_t targetBone = -1;
};

/// The rescue line's aim (drops a weak reference whose target is gone).
RescueLineAim ChooseRescueLineAim(Instance& item);
/// Fires the rope projectile at the aim; on success the line is out (state 3, pull mode, fire
/// no longer requested). A failed spawn changes nothing.
void LaunchRescueLine(Instance& item);
/// The Grapple gear kind's per-frame routine; nothing for an item without a grapple record.
void GrappleProcess(Instance* item, void* gameState);

}  // namespace zyn
