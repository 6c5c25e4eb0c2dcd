// Which cells hold a point or meet a volume, over every loaded top-level group.

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/VolumePairTests.h"

namespace zyn {

namespace {

/// Groups 0 and 1 hold no loaded cells and are never searched.
constexpr uint32_t kFirstLoadedGroup = 2;

/// A group's bounds: the box round its cells once every cell had bounds, else unbounded.
BasicCullingVolume GroupBounds(const SceneCellGroup& group) {
  BasicCullingVolume bounds{};
  if (!group.GetBoundsVolume(&bounds)) bounds.kind = kVolumeUnbounded;
  return bounds;
}

}  // namespace

bool Scene::BoundsContainPoint(const BasicCullingVolume& bounds, const Vector4& point) {
  switch (bounds.kind) {
    case kVolumeSphere: {
      const Vector4 d{point.x - bounds.sphere.x, point.y - bounds.sphere.y, point.z - bounds.sphere.z, 0.0f};
      return cull::Dot3(d, d) <= bounds.sphere.w * bounds.sphere.w;
    }
    case kVolumeOrientedBox: {
      const Vector4 d{point.x - bounds.box.centre.x, point.y - bounds.box.centre.y, point.z - bounds.box.centre.z, 0.0f};
      for (const Vector4& axis : bounds.box.axes) {
        if (!(std::fabs(cull::Dot3(d, axis)) < cull::Dot3(axis, axis))) return false;
      }
      return true;
    }
    case kVolumeCone:
      return BasicCullingVolume::ConeContainsPoint(bounds, point);
    case kVolumeCapsule:
      return BasicCullingVolume::CapsuleContainsPoint(bounds, point);
    case kVolumeEmpty:
      return false;
    default:
      return true;
  }
}

SceneCell* Scene::FindCell(const Vector4& point) const {
  for (uint32_t g = kFirstLoadedGroup; g < cellGroups_.size(); ++g) {
    const SceneCellGroup* group = cellGroups_[g];
    // A group hung beneath a cell is reached through that cell's child groups.
    if (group->GetParentCell() != nullptr || !BoundsContainPoint(GroupBounds(*group), point)) continue;
    if (SceneCell* cell = group->FindCell(point, false)) return cell;
  }
  return nullptr;
}

uint32_t Scene::FindCells(const BasicCullingVolume& query, SceneCell** cells, uint32_t capacity, bool pointFlag,
                          const char* /*name: the caller's label*/, uint8_t* overflow) {
  if (overflow != nullptr) *overflow = 0;
  const bool byPoint = pointFlag && (query.kind == kVolumeSphere || query.kind == kVolumeCone);
  // The point query keeps the query's first four words: a sphere's own, a cone's start.
  BasicCullingVolume point{};
  point.kind = kVolumeSphere;
  point.sphere = query.rows[0];
  const BasicCullingVolume& asked = byPoint ? point : query;
  uint32_t count = 0;
  for (uint32_t g = kFirstLoadedGroup; g < cellGroups_.size(); ++g) {
    SceneCellGroup* group = cellGroups_[g];
    if (group->GetCellCount() == 0 || group->GetParentCell() != nullptr) continue;
    if (!VolumesOverlap(asked, GroupBounds(*group))) continue;
    if (byPoint) {
      if (SceneCell* cell = group->FindCell({asked.sphere.x, asked.sphere.y, asked.sphere.z, 0.0f}, false)) {
        if (count < capacity) cells[count] = cell;
        ++count;
        continue;
      }
    }
    const bool outside = group->GetCellsFromVolume(asked, cells, &count, capacity, true);
    if (overflow != nullptr && outside) *overflow = 1;
  }
  return std::min(count, capacity);
}

}  // namespace zyn
