/*
 * Decides whether one group is drawn, either by its place before level 0 or by picking a single
 * level from a distance. IsGroupInLod scales the tessellation distance, picks the level, lets
 * AllowedLevel move it to suit the mask, then tests membership with InLevel. When the distance
 * cannot decide, BelowFirstLevel answers instead.
 */
#include "engine/render/dx11/models/ModelLevelOfDetail.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

constexpr uint32_t kNoLevel = 0xFFFFFFFFu;

bool InLevel(const MeshLodTable& table, uint32_t level, uint32_t group) {
  const MeshLodLevel& entry = table.levels[level];
  return group >= entry.firstGroup && uint64_t{group} < uint64_t{entry.firstGroup} + entry.groupCount;
}

bool BelowFirstLevel(const MeshLodTable* table, uint32_t group) {
  return table->levelCount == 0 || group < table->levels[0].firstGroup;
}

float LargestRowLength(const Matrix& m) {
  float largest = 0.0f;
  for (int r = 0; r < 3; ++r) {
    largest = std::max(largest, std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]));
  }
  return largest;
}

/// The allowed level nearest below `level`, else nearest above; kNoLevel when none is.
uint32_t AllowedLevel(const uint8_t* row, uint32_t level, uint32_t count) {
  for (uint32_t i = level + 1; i-- > 0;) {
    if (row[i] != 0) return i;
  }
  for (uint32_t i = level + 1; i < count; ++i) {
    if (row[i] != 0) return i;
  }
  return kNoLevel;
}

}  // namespace

bool IsGroupInLod(const GroupLodInputs& in) {
  const MeshLodTable* table = in.table;
  // A table with no levels draws nothing here, whereas BelowFirstLevel accepts any group of one.
  if (!in.byDistance) return table->levelCount != 0 && in.group < table->levels[0].firstGroup;
  const float t = in.tessellationDistance;
  if (!(t > 0.0f && t < kLodTessellationLimit) || in.tessellationFadeDistance <= in.viewDistance) {
    return BelowFirstLevel(table, in.group);
  }
  const uint32_t count = std::min(table->levelCount, MeshLodTable::kMaxLevels);
  const float scale = LargestRowLength(*in.placement);
  const float e = scale > 0.0f ? t / scale : t;
  uint32_t level = 0;
  // Keeps the last level reached, so distances are expected in rising order: t = 600 at scale 2
  // gives e = 300, and distances 0, 100, 400 pick level 1.
  for (uint32_t i = 1; i < count; ++i) {
    if (table->levels[i].distance <= e) level = i;
  }
  if (in.levelMask != nullptr) {
    level = AllowedLevel(in.levelMask + size_t{in.row} * MeshLodTable::kMaskRowBytes, level, count);
    if (level == kNoLevel) return BelowFirstLevel(table, in.group);
  }
  return InLevel(*table, level, in.group);
}

}  // namespace zyn
