#pragma once
// Where a population object's placement record may lie: the section of the unit that placed
// it. Records the game notifier hands over are checked against it before use.
//
//   PlacementSection section;
//   if (PlacementSectionOf(instance, &section)) Check(record, section.data, section.size);

#include <cstddef>

namespace zyn {
class Instance;
}

struct PlacementSection {
  const void* data = nullptr;
  size_t size = 0;
};

/// False when the instance has no placing unit or that unit's data is not loaded.
bool PlacementSectionOf(const zyn::Instance& instance, PlacementSection* out);
