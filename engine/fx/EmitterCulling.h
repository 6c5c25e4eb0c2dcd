#pragma once
// The small distance tests of emitter culling.
//
//   if (zyn::IsBeyondAllViews(*definition, emitter.viewDistances, viewCount)) { /* sleep it */ }

#include <cstdint>

#include "engine/world/emitters/EmitterDefinition.h"

namespace zyn {

/// True when every distance is at least 1.3 x parameter 2 (so also with no views); never for
/// kinds 2 and 3 nor for records with data flags C bit 7.
bool IsBeyondAllViews(const EmitterDefinition& definition, const float* distances, int count);
/// True when the definition's data record says its emitters are never culled by distance.
bool IsNeverDistanceCulled(const EmitterDefinition& definition);
/// 200 below 200, 1000 below 1000, 2000 below 2000, d x 1.1 below 10000, else d.
float QuantizeCullDistance(float d);

}  // namespace zyn
