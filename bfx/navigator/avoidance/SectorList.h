#pragma once
// Blocked heading sectors: pairs {upper, lower} of angles in radians in the mover's frame,
// kept sorted by lower bound. An upper bound may pass pi (a sector across the back), and
// {pi, -pi} is the whole circle.
//
//   bfx::InsertSector(&sectors, {0.5f, -0.5f});
//   bfx::MergeSectors(&sectors);
//   if (!bfx::IsHeadingBlocked(heading, sectors)) ...

#include "bfx/runtime/containers/Array.h"

namespace bfx {

struct AvoidanceSector {
  float upper;
  float lower;
};

/// Pi and 2 pi, in radians.
inline constexpr float kHalfTurn = 3.14159265358979f;
inline constexpr float kFullTurn = 6.28318530717959f;

/// The angle wrapped into (-pi, pi].
float WrapAngle(float angle);
/// Adds the sector (raising an upper bound below the lower by 2 pi) before the first sector
/// whose lower bound is greater, or at the end.
void InsertSector(Array<AvoidanceSector>* sectors, AvoidanceSector sector);
/// Joins overlapping sectors of the sorted list, then folds the leading sectors that the
/// last one reaches past pi into it.
void MergeSectors(Array<AvoidanceSector>* sectors);
/// Whether the wrapped heading lies in a sector (a sector past pi also covers the heading
/// plus 2 pi).
bool IsHeadingBlocked(float angle, const Array<AvoidanceSector>& sectors);

}  // namespace bfx
