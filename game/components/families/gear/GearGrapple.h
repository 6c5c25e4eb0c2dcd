#pragma once
// Gear kind 2, the grapple: its set-up (the grapple record of a player's item), its query
// (the rope's state for the player's grapple controls) and the per-frame routine of the
// grapple process.
//
//   const zyn::GrappleRope* rope = reinterpret_cast<const zyn::GrappleRope*>(
//       zyn::Instance::Query(grapple, zyn::kGrappleQueryRope));

#include <cstdint>

#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class Instance;

/// Queries the grapple answers beside the item query.
inline constexpr uint32_t kGrappleQueryRope = 386;

struct GrappleGear {
  /// Grapple states the messages move between (the grapple record's state word).
  static constexpr uint32_t kStateFired = 1;
  static constexpr uint32_t kStateFlying = 2;
  static constexpr uint32_t kStateHooked = 4;
  static constexpr uint32_t kStatePulling = 5;
  static constexpr uint32_t kStateSwinging = 6;
  /// Bits of the grapple record's flags: retract and release requested.
  static constexpr uint32_t kRetractRequested = 0x20;
  static constexpr uint32_t kReleaseRequested = 0x10;

  /// Sets the grapple item up (or frees its rope at teardown).
  static void Init(Instance* instance, void* gameState);
  static uintptr_t Query(Instance* instance, uint32_t queryId);
  /// The grapple's state messages; the rope's attach, stop and release wait for the grapple
  /// process and go to the default gear handler meanwhile.
  static uintptr_t HandleMessage(Instance* instance, const StateMessage& message);
};

/// The global rope-pull time (0: no pull running).
uint32_t& GrapplePullTime();

/// The grapple's per-frame routine. The grapple process is not built yet: it does nothing.
void GrappleProcess(Instance* instance, void* gameState);

}  // namespace zyn
