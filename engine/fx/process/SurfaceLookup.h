#pragma once
// The surface lookup of probes and particle hits: the entry of a table for a hit material,
// walking up the material's parent chain. An exact match ends the walk; an entry for any
// material (0) is taken but a later exact match replaces it.
//
//   zyn::SurfaceHit hit;
//   zyn::LookUpProbeSurface(material, entries, count, hit);

#include <cstdint>

#include "engine/world/emitters/SurfaceHit.h"

namespace zyn {

/// Rounds of the walk up the parent chain.
inline constexpr int kMostSurfaceRounds = 20;

/// The parent of a material: the first word of its loaded record; 0 for the root, for an
/// unknown material or one whose record is too short to hold it.
int32_t ParentMaterial(int32_t material);

/// Looks `material` up in a probe's entries; found stays 0 when none applies (and always
/// with no entries). Copies the chosen entry's effect index and values.
void LookUpProbeSurface(int32_t material, const SurfaceEntry* entries, uint32_t count, SurfaceHit& hit);
/// Looks `material` up in a particle surface table; a table without entries applies to every
/// hit (found 1, nothing copied). The chosen entry's value becomes value A.
void LookUpParticleSurface(int32_t material, const ParticleSurfaceEntry* entries, uint32_t count, SurfaceHit& hit);

}  // namespace zyn
