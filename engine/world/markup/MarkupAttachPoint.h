#pragma once
// The attach point at a position along a markup, the position first brought onto it.
//
//   float onMarkup = 0.0f;
//   zyn::Vector3 p = zyn::ComputeAttachPoint(markup, player.attachParameter, &onMarkup);

#include <algorithm>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/markup/Markup.h"

namespace zyn {

/// The point at `position` (segment index plus fraction) of the markup, with the position
/// kept on it: before the start or NaN gives the start, past the end the end. `onMarkup`,
/// when given, takes that position. The end is the last point itself, never a point asked
/// for past it.
inline Vector3 ComputeAttachPoint(const Markup& markup, float position, float* onMarkup) {
  const MarkupPointBlock* block = markup.Points();
  const int32_t last = block != nullptr ? std::max(std::min(markup.segmentCount, block->count - 1), 0) : 0;
  float t = position >= 0.0f ? position : 0.0f;
  t = std::min(t, static_cast<float>(last));
  if (onMarkup != nullptr) *onMarkup = t;
  return t < static_cast<float>(last) ? markup.GetPointAt(t) : markup.GetWorldPoint(last);
}

}  // namespace zyn
