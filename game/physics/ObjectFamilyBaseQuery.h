#pragma once
// The answers every family-driven object shares: the family's state word and flags, marker
// positions, and the motion of the instance's physics body. A family's query routine answers
// its own numbers, passes the rest here, and what this does not answer goes on to the
// instance default (BaseQuery).
//
//   uintptr_t CrateQuery(zyn::Instance* crate, uint32_t id) {
//     return id == kCrateOpen ? IsOpen(crate) : zyn::ObjectFamilyBaseQuery(crate, id);
//   }

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The argument record of the marker-position query.
struct MarkerPositionQuery {
  Vector3 position;  ///< written when found
  uint32_t markerId;
};

/// Query numbers answered here.
enum ObjectFamilyQueryId : uint32_t {
  kQueryFamilyTagged = 1,
  kQueryFamilyFlags = 2,
  kQueryFamilyState = 3,
  kQueryWorldMatrixCopy = 11,
  kQueryWorldMatrix = 12,
  kQueryStateBlob = 23,
  kQueryEnabled = 24,
  kQueryDisabled = 25,
  kQueryFamilyObject = 29,
  kQueryTakesDamage = 98,
  kQueryHundred = 119,
  kQueryMarkerPosition = 231,
  kQueryBodyVelocity = 308,
  kQueryBodySpeed = 309,
  kQueryBodySpin = 310,
  kQueryBodySpinRate = 311,
  kQueryBodyMass = 312,
  kQueryBodyCount = 334,
  kQueryBodyList = 335,
};

/// The answer, or BaseQuery's for numbers not in the table.
uintptr_t ObjectFamilyBaseQuery(Instance* instance, uint32_t queryId);

/// The saved-state blob of query 23: byte count and the bytes (one buffer for everyone).
struct StateBlob {
  uint32_t byteCount;
  const void* bytes;
};

}  // namespace zyn
