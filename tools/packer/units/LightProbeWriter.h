#pragma once
// Writes a cell group's light probes (zyn::SceneLightProbeSet): the probe cells with their
// neighbour lists, the probe groups with their descriptions and cell lists, and the probe
// tree's nodes with their null-terminated child lists, every reference given by index.
//
//   packer::LightProbeSource probes;
//   probes.cells.push_back({.centre = {0, 0, 0}, .coefficients = {...}, .neighbours = {1}});
//   probes.groups.push_back({.tint = {255, 255, 255}, .cells = {0, 1}});
//   probes.nodes = {{.children = {1, 2}}, {.centre = {0, 0, 0}, .group = 0, .cellIndex = 0}, ...};
//   uint32_t set = packer::AppendLightProbes(layout, probes);   // the record's word at +12 points here

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct LightProbeCellSource {
  std::string name = {};  ///< of the source lines; not written
  std::array<float, 3> centre = {};
  std::array<float, 27> coefficients = {};
  std::vector<uint32_t> neighbours = {};  ///< cell indices
};

struct LightProbeGroupSource {
  std::string name = {};  ///< of the source lines; not written
  std::array<uint8_t, 3> tint = {255, 255, 255};
  float value1 = 0.0f;
  float value2 = 0.0f;
  uint32_t tintIndex = 0;
  std::vector<uint32_t> cells = {};  ///< cell indices
};

struct LightProbeNodeSource {
  std::array<float, 3> centre = {};
  float radius = 0.0f;
  uint32_t group = 0;  ///< of a leaf
  uint32_t cellIndex = 0;  ///< of a leaf, into its group's cells
  std::vector<uint32_t> children = {};  ///< node indices; none: a leaf
};

struct LightProbeSource {
  std::vector<LightProbeCellSource> cells = {};
  std::vector<LightProbeGroupSource> groups = {};
  /// Node 0 is the root; none: FlatProbeTree's of radius 0.
  std::vector<LightProbeNodeSource> nodes = {};
  bool empty() const { return cells.empty() && nodes.empty(); }
};

/// A tree of one root over a leaf per cell of each group (each a sphere of `radius` round the
/// cell's centre), for probe sets whose lookups need no deeper tree.
std::vector<LightProbeNodeSource> FlatProbeTree(const LightProbeSource& probes, float radius);

/// Appends the probe set and returns the offset of its record.
uint32_t AppendLightProbes(ByteLayout& out, const LightProbeSource& probes);

}  // namespace packer
