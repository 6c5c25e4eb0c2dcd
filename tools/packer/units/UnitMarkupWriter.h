#pragma once
// Lays out a unit's markup records as the markup manager reads them: the settings' record
// count and table, each record's placement, ids, kind, type, frame bits, key, its extra
// data bytes, its 32-byte point records and its traversal data with its class rules.
//
//   unit.markups.push_back({.markupId = 4, .type = 16, .points = {{0, 0, 1}, {2, 0, 1}}, .key = 1});

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/markup/MarkupTraversal.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct UnitMarkupSource {
  /// Row-major placement; the identity unless set.
  std::array<float, 16> placement = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int16_t markupId = 0;
  int16_t introId = 0;
  uint8_t kind = 0;
  uint8_t type = 0;
  uint8_t frameBits = 0;
  std::vector<uint8_t> extra = {};  // none when empty
  std::vector<std::array<float, 3>> points = {};
  uint32_t key = 0;  // the unit part the markup belongs to
  bool hasTraversal = false;  // the markup has traversal data (its rules and count are written from `rules`)
  zyn::TraversalData traversal = {};
  std::vector<zyn::ClassificationRule> rules = {};
};

/// Writes the records and points the settings record at `settings` names.
void LayOutUnitMarkups(ByteLayout& out, uint32_t settings, const std::vector<UnitMarkupSource>& markups);

}  // namespace packer
