#pragma once
// The carry interaction (kind 22) of a loose object that NPCs pick up and throw, as its
// interaction record holds it after the record's header: the pickup's search radius, approach
// band, reach and facing; the throw's approach speed, reach, band and facing; the value and the
// variable assignments that go with carrying it; and the lists of pickup and throw animations,
// of pickup points and of the segments it is gripped by. Read in place over the record.
//
//   const zyn::CarryInteraction& carry = *reinterpret_cast<const zyn::CarryInteraction*>(&record);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/variables/VariableRecords.h"

namespace zyn {

/// The interaction kind of an object's carry.
inline constexpr uint32_t kCarryInteractionId = 22;

/// A pickup point: its second word names the marker that gives its position.
struct CarryPickupPoint {
  int32_t word0 = 0;
  int32_t marker = 0;
};
static_assert(sizeof(CarryPickupPoint) == 8);

/// A segment of the object a carrier may grip it by: its second word names the segment.
struct CarryAttachSegment {
  int32_t word0 = 0;
  int32_t segment = 0;
};
static_assert(sizeof(CarryAttachSegment) == 8);

struct CarryInteraction {
  // Bits of `pickupFlags`.
  static constexpr uint8_t kRunToObject = 1u << 0;
  static constexpr uint8_t kNoDistanceRunOnThrow = 1u << 1;

  uint8_t header[0x20];  ///< the interaction record's id, flags and character types, and more
  uint8_t pickupFlags;
  uint8_t unread21[0xB];
  float pickupSearchRadius;  ///< pickup points within it; a throw object must lie within it of the NPC
  float pickupApproachMin;
  float pickupReach;
  float pickupFacingTolerance;  ///< degrees
  float throwApproachSpeed;     ///< the throw approach's speed scale
  float throwReach;             ///< the throw's attack permission range; with the band's far end, the object-to-target limit
  float throwBandMin;
  float throwBandMax;
  float throwFacingTolerance;  ///< degrees
  float carryValue;            ///< published on the carrier ("npc_heldobject") while it is carried
  uint32_t assignmentCount;    ///< assignments made on the carrier while it carries the object
  Ptr32<const StoredVariableAssignment> assignments;
  uint8_t unread5C[0x4];
  uint32_t pickupAnimationCount;
  Ptr32<const int32_t> pickupAnimations;
  uint32_t throwAnimationCount;
  Ptr32<const int32_t> throwAnimations;
  uint32_t pickupPointCount;
  Ptr32<const CarryPickupPoint> pickupPoints;
  uint32_t attachSegmentCount;
  Ptr32<const CarryAttachSegment> attachSegments;

  /// The far end of the pickup approach: 15 % of the band short of the reach.
  float PickupApproachMax() const { return pickupReach - 0.15f * (pickupReach - pickupApproachMin); }
  /// Whether the lists hold a pickup (throw) animation.
  bool HasPickupAnimation() const { return pickupAnimationCount > 0 && pickupAnimations.Get() != nullptr; }
  bool HasThrowAnimation() const { return throwAnimationCount > 0 && throwAnimations.Get() != nullptr; }
  uint32_t PointCount() const { return pickupPoints.Get() != nullptr ? pickupPointCount : 0; }
  uint32_t AssignmentCount() const { return assignments.Get() != nullptr ? assignmentCount : 0; }
  uint32_t AttachSegmentCount() const { return attachSegments.Get() != nullptr ? attachSegmentCount : 0; }
};
static_assert(offsetof(CarryInteraction, pickupFlags) == 0x20 && offsetof(CarryInteraction, pickupSearchRadius) == 0x2C);
static_assert(offsetof(CarryInteraction, pickupFacingTolerance) == 0x38 && offsetof(CarryInteraction, throwReach) == 0x40);
static_assert(offsetof(CarryInteraction, throwFacingTolerance) == 0x4C &&
              offsetof(CarryInteraction, pickupAnimationCount) == 0x60);
static_assert(offsetof(CarryInteraction, throwAnimations) == 0x6C && offsetof(CarryInteraction, pickupPoints) == 0x74);
static_assert(offsetof(CarryInteraction, carryValue) == 0x50 && offsetof(CarryInteraction, assignments) == 0x58);
static_assert(offsetof(CarryInteraction, attachSegmentCount) == 0x78 && offsetof(CarryInteraction, attachSegments) == 0x7C);
static_assert(sizeof(CarryInteraction) <= 256, "read over a 256-byte interaction record");

}  // namespace zyn
