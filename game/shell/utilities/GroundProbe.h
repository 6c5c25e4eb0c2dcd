#pragma once
// The ground probe that keeps instances on the ground and on moving carriers: a ray down
// through the collision world from above the instance, the surface it finds classed as
// ground, steep or special, the messages and moves that follow, and the ride on a carrier
// that stands under it.
//
//   zyn::GroundProbeRecord record = {/*startHeight=*/30, {60, 60}, /*slopeLimit=*/0.7f};
//   uint32_t result = zyn::ProbeGround(crate, record, zyn::kProbeApplyMove, 0, 0, nullptr);
//   if (result & zyn::kGroundInContact) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Bits of ProbeGround's flags.
inline constexpr uint32_t kProbeMeasure = 0x1;        ///< measure the displacement to the ground
inline constexpr uint32_t kProbeSendMessages = 0x2;   ///< send the ground messages
inline constexpr uint32_t kProbeApplyMove = 0x4;      ///< move the instance onto the ground
inline constexpr uint32_t kProbeKeepSegments = 0x8;   ///< a carrier ride leaves the segment matrices
inline constexpr uint32_t kProbeMarkOnly = 0x10;      ///< a classed surface only marks it special
inline constexpr uint32_t kProbeBodyRecords = 0x20;   ///< body records (types 1 and 3) count as ground
inline constexpr uint32_t kProbeDisplacementBits = kProbeMeasure | kProbeSendMessages | kProbeApplyMove;

/// Bits of ProbeGround's result.
inline constexpr uint32_t kGroundInContact = 0x1;
inline constexpr uint32_t kGroundRidingCarrier = 0x4;
inline constexpr uint32_t kGroundSteepOrSpecial = 0x8;

/// Messages the probe sends the instance, with the probe record as data.
inline constexpr uint32_t kGroundTooFarMessage = 0x0836621E;
inline constexpr uint32_t kGroundFlatMessage = 0xF6EAB57D;
inline constexpr uint32_t kGroundSteepMessage = 0x177BDFFF;
inline constexpr uint32_t kGroundSpecialMessage = 0x27FE2A7E;
inline constexpr uint32_t kGroundLostMessage = 0x879BE9D7;
inline constexpr uint32_t kCarrierRideMessage = 0xF366DBC2;

/// Bits of the game-flag word: the instance lost the ground; a carrier moved it.
inline constexpr uint32_t kGameFlagOffGround = 0x2;
inline constexpr uint32_t kGameFlagCarried = 0x4;

/// The in-out record of a probe. Runtime only.
struct GroundProbeRecord {
  float startHeight;           ///< in: the ray starts this far above the position
  float depths[2];             ///< in: the ray reaches the larger below it; the first bounds "too far"
  float slopeLimit;            ///< in: surfaces whose slope is below it are steep
  Vector3 displacement;        ///< out
  Instance* ground;            ///< out: the instance stood on, null for the world
  Vector3 normal;              ///< out: the contact normal
  uint32_t contactData;        ///< out
  float slope;                 ///< out: the normal along the probe direction, at most 1
  const void* groundRecord;    ///< out
};

/// Probes below the instance along -direction (null: up is (0, 0, 1)); returns the result
/// bits. x and a go to the object model's ground-contact step.
uint32_t ProbeGround(Instance& instance, GroundProbeRecord& record, uint32_t flags, float x, float a,
                     const Vector3* direction);

}  // namespace zyn
