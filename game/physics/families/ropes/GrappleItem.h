#pragma once
// The grapple of the player's inventory: its set-up routine (a fresh rope record, no hooked
// target) and the hooked target it holds by weak reference.
//
//   zyn::SetUpGrappleItem(player);                          // the item's first routine
//   if (zyn::RCObject* target = zyn::ResolveHookedTarget(state)) ...

#include <cstdint>

namespace zyn {

struct GrappleRope;
class Instance;
class RCObject;
struct WeakRefProxy;

struct GrappleItemState {
  /// Bit of `flags`: the item is set up.
  static constexpr uint32_t kSetUp = 0x1;

  uint32_t flags = 0;
  uint32_t second = 0;
  GrappleRope* rope = nullptr;
  WeakRefProxy* hookedTarget = nullptr;
};

/// Sets the grapple up for the instance, or frees its rope when the item is being taken away
/// (object component flag 0x10).
void SetUpGrappleItem(Instance& instance);
/// The hooked target while it lives; a dead one drops the reference and gives null.
RCObject* ResolveHookedTarget(GrappleItemState& state);

}  // namespace zyn
