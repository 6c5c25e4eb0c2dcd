#pragma once
// The joints of a path emitter's trail: joining a joint's quad to its newer neighbour's, the
// texture row that runs along the trail by distance, and the control points that spread the
// particles of one update along the emitter's path.
//
//   zyn::TrailRow row = zyn::StartTrailRow(emitter);
//   zyn::JoinToPrevious(joint, newer);
//   zyn::CopySideBlock(joint, newer);
//   zyn::TrailTextureRow(row, definition, emitter, joint, segment, total);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

/// The trail's running texture pairs (u, v) of four corners; every v is the same.
struct TrailRow {
  static constexpr int kValues = 8;
  float uv[kValues] = {};
};

/// The base pairs from the emitter's two scroll offsets (u = U, v = V).
TrailRow StartTrailRow(const EmitterInstance& emitter);
/// The joint's trailing corners (2, 3) become the newer joint's leading corners (0, 1), swapped
/// when the two leading edges point against each other, so joined quads keep one winding.
void JoinToPrevious(Particle& joint, const Particle& newer);
/// The newer joint's leading corner colours become the joint's trailing ones, crosswise.
void CopySideBlock(Particle& joint, const Particle& newer);
/// Advances the row's v by `length` / `total` (less 1 past 1.05); a total of 0 sets it to
/// parameter 14 + the emitter's scroll offset V. The joint's texture rectangle spans from the
/// old v by the advance.
void TrailTextureRow(TrailRow& row, const EmitterDefinition& definition, const EmitterInstance& emitter,
                     Particle& joint, float length, float total);
/// The curve's control points for `particle` and the emitter's remembered newest particles of
/// the two updates before: 1 (the particle alone), 2 (and the last one) or 3 (a middle point
/// pushed away from both ends, so the curve passes through the last one, then the one before).
int GetTrailNeighbours(const EmitterInstance& emitter, const Particle& particle, Vector3 out[3]);
/// Shifts the emitter's newest-particle history by one and records `newest`.
void RememberNewestParticle(EmitterInstance& emitter, const Particle& newest);

}  // namespace zyn
