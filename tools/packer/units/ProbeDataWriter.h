#pragma once
// Writes an object's probes into its object data: the 72-byte probe definitions and the
// probe group table with each group's references (engine/instance/objects/ObjectProbeData.h), and
// builds a definition from the values a source line gives.
//
//   object.probes.push_back(packer::ProbeOf({.kind = 0, .mode = 2, .end = {0, 0, -2}}));
//   object.probeGroups.push_back({{zyn::ProbeReference::kHeight, 0, 0, 1.5f, 0, 0}});

#include <cstdint>
#include <vector>

#include "game/shell/probes/ProbeDefinition.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

/// What a probe definition is made from: its kind and schedule, where it starts (base kind
/// and bone or segment, no start offset) and its end offset.
struct ProbeSource {
  int16_t kind = zyn::ProbeDefinition::kRay;
  int16_t mode = zyn::ProbeDefinition::kEveryRefresh;
  int16_t period = 0;
  int16_t base = 0;
  int16_t boneOrSegment = 0;
  int32_t word = 0;      // mask number (rays, spheres), collision class word or navigation layer
  int16_t endKind = 3;   // untransformed
  float end[3] = {};
  float value = 0.0f;    // sphere diameter (kind 1) or reach fraction (kind 6)
};

/// The definition's 72 bytes, enabled.
zyn::ProbeDefinition ProbeOf(const ProbeSource& source);

/// Writes the definitions and the group table (when there are groups) and points the object
/// data at `data` to them.
void WriteProbeData(ByteLayout& out, uint32_t data, const std::vector<zyn::ProbeDefinition>& probes,
                    const std::vector<std::vector<zyn::ProbeReference>>& groups);

}  // namespace packer
