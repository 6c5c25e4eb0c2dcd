#pragma once
// The probes an object's data carries for its instances (loaded data, read in place): its
// 72-byte probe definitions (game/shell/probes/ProbeDefinition.h reads them) and its probe
// groups, each a list of references to those probes that the animation combines into one
// adjustment. The object data names both (ObjectSectionData::probeDefinitions, probeGroups);
// FindObjectProbeFault checks them when the object is built.
//
//   const zyn::ProbeGroupTable* groups = data->probeGroups.Get();
//   for (const zyn::ProbeReference& ref : groups->Group(2)) ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct ObjectSectionData;

/// Bytes of one probe definition.
inline constexpr uint32_t kProbeDefinitionBytes = 72;

/// One probe a group reads, and what it gives the group.
struct ProbeReference {
  /// Types: the hit's height relative to the instance; the probe's point relative to the
  /// instance's carrier; the hit distance; the height of this probe's point above the second
  /// probe's.
  static constexpr uint8_t kHeight = 0;
  static constexpr uint8_t kCarriedPoint = 1;
  static constexpr uint8_t kHitDistance = 2;
  static constexpr uint8_t kDifference = 3;
  static constexpr uint8_t kTypeCount = 4;
  /// Flags: refresh the probe whether or not it is due; take it only when it hit.
  static constexpr uint8_t kForceRefresh = 0x1;
  static constexpr uint8_t kHitsOnly = 0x2;

  uint8_t type;
  uint8_t flags;
  uint16_t probe;        // index of the object's probe definitions
  float limit;           // kHeight: the largest height (either sign) taken; 0: any
  uint16_t secondProbe;  // kDifference: the probe below
  uint16_t reserved;
};
static_assert(sizeof(ProbeReference) == 12);
static_assert(offsetof(ProbeReference, limit) == 4 && offsetof(ProbeReference, secondProbe) == 8);

/// One group: its references.
struct ProbeGroupRecord {
  uint32_t referenceCount;
  Ptr32<const ProbeReference> references;
};
static_assert(sizeof(ProbeGroupRecord) == 8);

/// The object's groups, addressed by number.
struct ProbeGroupTable {
  uint32_t groupCount;
  Ptr32<const ProbeGroupRecord> groups;
};
static_assert(sizeof(ProbeGroupTable) == 8);

/// Why the probe data of the object data in the `size` bytes at `block` cannot be used
/// (definitions, table, groups or references outside the block, a reference of an unknown
/// type, naming a probe the object lacks or with a negative or non-finite limit), or null.
const char* FindObjectProbeFault(const ObjectSectionData& data, const uint8_t* block, uint32_t size);

}  // namespace zyn
