#pragma once
// The contact side of the thrown objects of families 21 and 48: each contact of a frame is
// weighed (the strongest one is kept), after the contacts the kept one pushes the object and is
// reported to it once, the ground probe keeps it on the floor, the lifetime runs out and the
// attachment wait lets a hanging object go.
//
//   family.fourth = &ThrownObjectContact;          // per contact: data is a ThrownContact
//   family.lateUpdate = &ThrownObjectAfterContacts;
//   ThrownObjectLifetime(*arrow, seconds);         // from the family's process

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// One contact of the frame as the contact routine takes it. Runtime only.
struct ThrownContact {
  /// Bit of the toucher's collide flags without which its contacts are ignored.
  static constexpr uint32_t kToucherCollides = 0x02;
  Instance* toucher = nullptr;
  uint32_t toucherCollideFlags = kToucherCollides;
  Vector3 point = {};
  uint8_t byte = 0;
  const void* pointer = nullptr;
  Vector3 vector = {};  ///< the push the contact asks for; the longest of a frame wins
  uint8_t kind = 0;
  uint8_t material = 0;
  bool waterPart = false;  ///< the touched part reacts to water-type material
  bool tellToucher = false;
};

/// Ray of the ground probe.
inline constexpr uint32_t kThrownGroundProbeMask = 0x1241083;

/// The fourth family routine: weighs one contact (`contact` is a ThrownContact).
void ThrownObjectContact(Instance* instance, void* contact);
/// The per-instance routine after the contacts: pushes, reports once, probes the ground.
void ThrownObjectAfterContacts(Instance* instance, void* frameTiming);
/// Counts a stopped object's lifetime down by `frames`, its animation speeding up toward the
/// expiry speed inside the data's last window seconds; at 0 it expires (its motion cleared
/// when the data asks). True when it expired this call.
bool ThrownObjectLifetime(Instance& instance, float frames);
/// Runs the attachment wait down; a hanging object whose wait ran out stops moving.
void ThrownObjectAttachmentTimer(Instance& instance, float frames);

}  // namespace zyn
