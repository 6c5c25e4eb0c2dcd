#pragma once
// The one impact record that hit code fills and ragdoll and body code read.
//
//   zyn::SetImpactRecord(kind, &victim, nullptr, &hitPoint, &push, nullptr, damage);
//   const zyn::ImpactRecord& impact = zyn::GetImpactRecord();

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct ImpactRecord {
  Instance* instance;
  Vector3 position;
  Vector3 point;
  Vector3 vectorA;
  Vector3 vectorB;
  uint32_t value;
  uint32_t kind;
  bool valid;  // set by the first fill
};

/// Fills the global record: a missing position is the instance's (zero without one),
/// missing vectors are zero. Returns the record.
ImpactRecord& SetImpactRecord(uint32_t kind, Instance* instance, const Vector3* position, const Vector3* point,
                              const Vector3* vectorA, const Vector3* vectorB, uint32_t value);
/// The global record.
const ImpactRecord& GetImpactRecord();
/// Clears the record and its validity (tests and world shutdown).
void ResetImpactRecord();

}  // namespace zyn
