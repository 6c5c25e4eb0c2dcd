#pragma once
// Gear kind 2, the grapple: its set-up (the grapple record of a player's item), its query
// (the rope's state for the player's grapple controls) and the per-frame routine of the
// grapple process.
//
//   const zyn::GrappleRope* rope = reinterpret_cast<const zyn::GrappleRope*>(
//       zyn::Instance::Query(grapple, zyn::kGrappleQueryRope));

#include <cstdint>

namespace zyn {

class Instance;

/// Queries the grapple answers beside the item query.
inline constexpr uint32_t kGrappleQueryRope = 386;

struct GrappleGear {
  /// Sets the grapple item up (or frees its rope at teardown).
  static void Init(Instance* instance, void* gameState);
  static uintptr_t Query(Instance* instance, uint32_t queryId);
};

/// The grapple's per-frame routine. The grapple process is not built yet: it does nothing.
void GrappleProcess(Instance* instance, void* gameState);

}  // namespace zyn
