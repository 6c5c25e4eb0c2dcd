#pragma once
// Writes a unit's movable sub-parts into its contents: per sub-part the carrying placement's
// unique id, the cells and IMF records it holds (by index) and the box it fills.
//
//   packer::LayOutMovableParts(out, contents, {{.carrierIntroId = 7001, .cells = {0}, .boundsMax = {4, 4, 2}}});

#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct MovablePartSource {
  uint32_t carrierIntroId = 0;
  std::vector<uint32_t> cells = {};
  std::vector<uint32_t> imfs = {};
  float boundsMin[3] = {};
  float boundsMax[3] = {};
};

/// Appends the sub-part records and their index lists; the contents record at `contents`
/// points at them.
void LayOutMovableParts(ByteLayout& out, uint32_t contents, const std::vector<MovablePartSource>& parts);

}  // namespace packer
