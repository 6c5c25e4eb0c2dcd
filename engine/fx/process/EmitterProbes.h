#pragma once
// An emitter's own surface probes (command 9, after the emitter jobs): each probe casts from a
// bone of the owner down its length, only once the bone moved more than a little since its
// last ray, looks the hit's surface up in the probe's entries, and its hit may make a particle
// there, start the entry's effect and impact sound and end the emitter.
//
//   zyn::SurfaceHit hit;
//   if (zyn::ProbeSurface(emitter, row, probe, hit, offset) != 0) ... hit.position
//   zyn::RunProbes(emitter, *emitter.definition);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct EmitterDefinition;
struct EmitterInstance;
struct ProbeDescriptor;
struct SurfaceHit;

/// A probe casts again only once its start moved more than this from the last ray's start.
inline constexpr float kProbeRestDistance = 2.0f;

/// What the probes did over the run.
struct EmitterProbeCounters {
  uint64_t rays = 0;       ///< probe rays cast
  uint64_t hits = 0;       ///< probe calls that hit
  uint64_t particles = 0;  ///< particles made at hits
  uint64_t effects = 0;    ///< hit effects asked for
  uint64_t sounds = 0;     ///< impact sounds asked for
};
EmitterProbeCounters& GetEmitterProbeCounters();

/// Probe `row` of the emitter: 1 when its ray hit (`hit` filled, `offset` turned by the bone
/// and added to the hit position), else 0 with `hit` zeroed.
int32_t ProbeSurface(EmitterInstance& emitter, int32_t row, const ProbeDescriptor& probe, SurfaceHit& hit,
                     const Vector3& offset);
/// Runs the definition's probes (at most 8) unless the emitter's life has ended.
void RunProbes(EmitterInstance& emitter, EmitterDefinition& definition);

}  // namespace zyn
