#pragma once
// Objects stuck on a moving target: the stuck point is kept in the target's frame when the
// object sticks and followed every frame after; a grapple hook whose target jerks lets go.
//
//   zyn::StoreAttachOffset(target, arrow);      // once, when it sticks
//   zyn::FollowStuckTarget(arrow, frameTime);   // every frame while attachHandle is set

#include <cstdint>

#include "game/physics/families/ropes/GrappleRope.h"

namespace zyn {

class Instance;

/// The release message's value for a hook whose target jerked away.
inline constexpr uintptr_t kGrappleReleaseJerked = 4;

/// stuckOffset = the stuck point (pinPoint when pinned, else the object's position) in the
/// target's frame.
void StoreAttachOffset(Instance& target, Instance& object);

/// Moves a sticky or grapple object with the instance it is attached to (unless it holds
/// its position); a grapple hook whose per-frame movement changes by more than the owner's
/// release threshold sends the owner "evGrappleRelease" (4), never on the first frame.
void FollowStuckTarget(Instance& object, float frameTime);

}  // namespace zyn
