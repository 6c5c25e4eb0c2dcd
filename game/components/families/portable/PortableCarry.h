#pragma once
// The operations that take a portable object (family 50's crates, bodies, flags, bags) out
// of its holder's hands and the frame of a portable: drop (release), throw, slide down a
// markup line, the per-frame update (animation, hold and collision timers, pending release,
// slide, position pushes, ground check), the instance message handler, and the component-side
// carry operations they rest on (physics mode, attach, detach). The game installs them as the
// portable components' rules (InstallPortableRules).
//
//   zyn::ReleasePortable(*component, false);                      // a drop
//   zyn::ThrowPortable(*component, from, spin, velocity);         // a throw
//   if (zyn::StartPortableSlide(*component, top, bottom, now)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class Instance;
class PortableComponent;
struct Markup;

/// Physics modes of a portable: held (shapes only, touching nothing), free (a dynamic body),
/// stowed (no body).
inline constexpr uint32_t kPortableHeld = 1;
inline constexpr uint32_t kPortableFree = 2;
inline constexpr uint32_t kPortableStowed = 3;
/// The object-transition event portables send and its payloads.
inline constexpr int32_t kPortableTransition = 21;
inline constexpr uint32_t kTransitionReleased = 1;
inline constexpr uint32_t kTransitionThrown = 2;
inline constexpr uint32_t kTransitionPlaced = 3;
inline constexpr uint32_t kTransitionTaken = 4;
/// Milliseconds after a throw before the object may be picked up again.
inline constexpr uint32_t kPortableReuseDelayMs = 1500;
/// Held frames between two position pushes of the master copy.
inline constexpr uint8_t kPortableSyncFrames = 15;

/// The saved control data a portable is restored from ("evControlSaveData"): its bytes.
struct PortableSavedData {
  uint32_t byteCount;
  const void* bytes;
};
/// The saved record those bytes hold.
struct PortableSpawnRecord {
  uint32_t animationFlags;
  uint32_t stateFlags;
  int32_t attachTarget;    ///< the intro id of the instance it is attached to; below -1: none
  uint32_t attachBone;
  uint8_t spawnBlock[32];
  int32_t selectionIndex;  ///< index in the selection list; negative: none
};
static_assert(sizeof(PortableSpawnRecord) == 52);
/// Copies the saved record; false (out untouched) for no bytes or fewer than the record's.
bool ReadPortableSpawnRecord(const PortableSavedData& saved, PortableSpawnRecord* out);

/// Switches the object's physics (kPortableHeld, kPortableFree, kPortableStowed; others nothing).
void SetPortablePhysicsMode(Instance& instance, uint32_t mode);
/// Links the object under the holder at the bone and keeps the holder.
void AttachPortableToHolder(PortableComponent& portable, Instance& holder, uint16_t bone);
/// The holder becomes the previous holder; the object leaves its parent.
void DetachPortableFromHolder(PortableComponent& portable);

/// Drops the object from its holder's hands (force: remove it from the holder's inventory even
/// on a station that is not the inventory's master).
void ReleasePortable(PortableComponent& portable, bool force);
/// Launches the object from a position with a velocity (kept unless finite) and a spin.
void ThrowPortable(PortableComponent& portable, const Vector3& position, const Vector3& spin, const Vector3& velocity);
/// Starts a slide down the line; false (the object stays held) for a line that does not go
/// down or has no length.
bool StartPortableSlide(PortableComponent& portable, const Vector3& linePoint, const Vector3& lineEnd, uint32_t startMs);
/// One frame of a slide.
void UpdatePortableSlide(PortableComponent& portable);
/// The portable's frame.
void UpdatePortable(PortableComponent& portable);

/// How far short of an obstacle between the holder's hands and the release point a released
/// object is put.
inline constexpr float kReleaseClearance = 10.0f;
/// A drop with force, then the fade-out of the object's flag when it carries one.
void ForcePortableRelease(PortableComponent& portable);
/// The point the object leaves its holder's hands from, given where it is: for a player
/// holder, pulled back toward the hands when a ray from them to the point is blocked.
Vector3 AdjustReleasePoint(const PortableComponent& portable, const Vector3& point);
/// The arguments of a throw.
struct PortableThrowArguments {
  Vector3 position;
  Vector3 spin;
  Vector3 velocity;
};
/// The throw from the holder's hands; false when the holder is gone or the object has no data.
bool ComputePortableThrow(const PortableComponent& portable, PortableThrowArguments* out);
/// Computes the throw and runs it where the object is mastered (sent to its replicated
/// object first); a replica does nothing.
void ThrowPortableFromHolder(PortableComponent& portable);
/// Slides down the markup (null: the one the holder hangs from) from its point nearest the
/// object to the lower end of that segment, on the game or session clock; false when there is
/// no markup, this station is a replica, or the slide does not start.
bool SlidePortableOnMarkup(PortableComponent& portable, const Markup* markup);
/// A replica runs the throw and the slide its master sent.
void ReplayPortableThrow(PortableComponent& portable, const Vector3& position, const Vector3& spin, const Vector3& velocity);
bool ReplayPortableSlide(PortableComponent& portable, const Vector3& linePoint, const Vector3& lineEnd, uint32_t startMs);
/// While the holder aims: the throw preview shows for the holder and follows its aim.
void UpdatePortableHeldAim(PortableComponent& portable);
/// The portable instance's message handler: 0 when it took the message.
uintptr_t HandlePortableMessage(PortableComponent& portable, const StateMessage& message);

/// Makes the game's rules the portable components' own.
void InstallPortableRules();

}  // namespace zyn
