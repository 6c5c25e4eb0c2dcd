#pragma once
// A cell group's light probes as loaded: the probe set that the group record names, its
// probe cells (a centre, nine red-green-blue lighting coefficients and the neighbouring
// cells to blend towards), the probe groups that share a tint and two lighting values, and
// the bounding-sphere tree over the cells that the lookup descends. Probe centres count
// from the group's origin. Every pointer word is an address when the group is created.
//
//   const char* why = nullptr;
//   if (!zyn::CheckLightProbeSet(set, section, sectionSize, &why)) Log("%s", why);
//
// Little-endian, 32-bit pointer words; only read once loaded.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// What a probe group's cells share: a tint (bytes 0..255 per channel) and two values.
struct SceneProbeDescription {
  uint8_t tint[3];
  uint8_t unused3;
  float value1;
  float value2;
};
static_assert(sizeof(SceneProbeDescription) == 12);

struct SceneProbeCell {
  static constexpr uint32_t kCoefficientCount = 27;
  float centre[3];
  float coefficients[kCoefficientCount];  ///< nine red-green-blue triples
  uint32_t neighbourCount;
  Ptr32<Ptr32<SceneProbeCell>> neighbours;  ///< cells of the set's storage
};
static_assert(sizeof(SceneProbeCell) == 128 && offsetof(SceneProbeCell, neighbourCount) == 120);

struct SceneProbeGroup {
  /// Entries of the probe tint table.
  static constexpr uint32_t kTintEntries = 3;
  Ptr32<SceneProbeDescription> description;
  uint32_t tintIndex;  ///< below kTintEntries
  uint32_t cellCount;
  Ptr32<Ptr32<SceneProbeCell>> cells;  ///< cells of the set's storage
};
static_assert(sizeof(SceneProbeGroup) == 16);

/// A sphere of the probe tree: a leaf (no children) names a group and a cell of it.
struct SceneProbeTreeNode {
  float centre[3];
  float radius;
  Ptr32<SceneProbeGroup> group;
  uint32_t cellIndex;
  Ptr32<Ptr32<SceneProbeTreeNode>> children;  ///< null-terminated; null or empty in a leaf
};
static_assert(sizeof(SceneProbeTreeNode) == 28 && offsetof(SceneProbeTreeNode, children) == 24);

/// The group record's word at +12 (null: no probes). The node and group arrays hold every
/// node and group the tree and the cells name, so that each can be checked against them.
struct SceneLightProbeSet {
  uint32_t probeCount;  ///< cells in the storage
  Ptr32<SceneProbeTreeNode> root;
  Ptr32<SceneProbeCell> storage;
  uint32_t nodeCount;
  Ptr32<SceneProbeTreeNode> nodes;
  uint32_t groupCount;
  Ptr32<SceneProbeGroup> groups;
};
static_assert(sizeof(SceneLightProbeSet) == 28 && offsetof(SceneLightProbeSet, groups) == 24);

/// Checks the set against the section that holds it: the storage, node and group arrays and
/// descriptions inside it; every cell pointer (neighbours, group cells) one of the storage's
/// cells; tint indices below 3; the tree rooted at a node of the array, each node reached
/// once (no node shared, no loop), its children lists terminated inside the section, and
/// every leaf naming a group of the array and one of that group's cells. A set without
/// probes or storage may leave everything else empty. False, with the reason in *why, for the
/// first fault.
bool CheckLightProbeSet(const SceneLightProbeSet* set, const void* section, size_t size, const char** why);

}  // namespace zyn
