#pragma once
// The element-based correction of a seize placement: the family of the chosen character is
// posed where the reference side's variables put it, its spread elements are centred in up
// to six steps, the offset between its nearest flagged and unflagged elements is added, and
// the sum moves each side's published position.
//
//   const zyn::Vector3 c = zyn::ComputeSeizeCorrection(placement, attacker, defender);
//   zyn::ApplyPlacementCorrection(attacker, placement.attacker, c, false);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class MeleeData;
struct SeizePlacement;
struct SeizePlacementSide;

/// Four floats of a variable: copied when stored as four, else converted; (0, 0, 0, 1) when
/// missing.
Vector4 ReadVariableVector4(Instance* owner, uint16_t symbol);
/// The spread correction plus the nearest-element offset, measured at the reference side's
/// published position and rotation (the attacker's first half, or the defender's second by
/// the reference byte); zero without the chosen character or its elements.
Vector3 ComputeSeizeCorrection(const SeizePlacement& placement, const MeleeData& data, Instance* attacker,
                               Instance* defender);
/// Moves the side's published position by the correction (per frame with anchor kind 0 it
/// also takes back how far the character is from it); nothing for a near-zero correction.
void ApplyPlacementCorrection(Instance* character, const SeizePlacementSide& side, const Vector3& correction,
                              bool perFrame);

}  // namespace zyn
