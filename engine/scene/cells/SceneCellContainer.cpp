/*
 * Answers which cells or bins a volume reaches and which cell holds a point. The volume queries
 * make a TraverseParams relative to the group origin, and InternalGetCellsFromVolume goes through
 * child groups, then the BSP or the bin grid, handing what it reaches to a Receiver. GeneralCR
 * calls it again on reached child cells, so one TraverseParams carries the output list, the count
 * and the current origin through the recursion. The boolean passed back up says whether part of
 * the volume was left uncovered, which decides whether a child cell is reported itself.
 */
#include "engine/scene/cells/SceneCellContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/cells/CellBinGrid.h"
#include "engine/scene/cells/SceneBspTraversal.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/BasicCullingVolume.h"

namespace zyn {

namespace {

// Both helpers keep the w of a, so a sphere's radius in w survives the change of origin.
Vector4 OffsetBack(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w}; }
Vector4 OffsetBy(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w}; }

/// The receiver of the cell and bin queries over one container's child cells: a reached
/// child is entered (its own child groups and cells) and reported when part of the volume
/// lies in its own space; a reached bin of the container's cell is reported.
class GeneralCR final : public SceneCellContainer::Receiver {
 public:
  GeneralCR(SceneCellContainer::TraverseParams& params, const SceneCellContainer& container, SceneCell* cell)
      : params_(params), container_(container), cell_(cell) {}

  void VisitCell(uint32_t index) override {
    SceneCell* child = container_.GetChild(index);
    if (child == nullptr) return;
    // The recursion comes first because it must run in both modes. A child whose inner cells cover
    // the volume answers false and is left out itself; when bins are collected the walk alone
    // matters, since the child's bins are added inside it.
    if (!child->InternalGetCellsFromVolume(params_) || child->GetQueryMark() != 0 || params_.collectBins) return;
    if (params_.count < params_.max) {
      params_.cells[params_.count] = child;
      child->SetQueryMark(1);
    }
    ++params_.count;
  }

  bool VisitBin(uint32_t index) override {
    // A group's container has no cell and so no bins: a bin reached here is space outside its
    // cells.
    if (cell_ == nullptr) return true;
    if (index >= cell_->GetBinCount()) return false;
    SceneCellBin& bin = cell_->GetBin(index);
    if (bin.queryMark != 0) return false;
    if (params_.count < params_.max) {
      params_.bins[params_.count] = &bin;
      bin.queryMark = 1;
    }
    ++params_.count;
    return false;
  }

 private:
  SceneCellContainer::TraverseParams& params_;
  const SceneCellContainer& container_;
  SceneCell* cell_;
};

/// The receiver of IsVolumeInVoid: only bins at the edge of every cell count.
class VoidCR final : public SceneCellContainer::Receiver {
 public:
  void VisitCell(uint32_t) override {}
  bool VisitBin(uint32_t) override { return true; }
};

}  // namespace

void SceneCellContainer::TraverseParams::Init(const BasicCullingVolume& volume, const Vector4& groupOrigin, bool skip) {
  origin = groupOrigin;
  skipChildGroups = skip;
  nearest = kFarthest;
  switch (volume.kind) {
    case kVolumeSphere:
      shape = Shape::kSphere;
      points[0] = OffsetBack(volume.sphere, groupOrigin);
      radii[0] = volume.sphere.w;
      boundingRadius = volume.sphere.w;
      traverse = TraverseBspSphere;
      return;
    case kVolumeOrientedBox: {
      shape = Shape::kBox;
      box = volume.box;
      box.centre = OffsetBack(volume.box.centre, groupOrigin);
      // For perpendicular axes that carry the half extents, the length of their sum is the half
      // diagonal: lengths 1, 2 and 2 give 3.
      const Vector4 sum = OffsetBy(OffsetBy(box.axes[0], box.axes[1]), box.axes[2]);
      boundingRadius = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
      traverse = TraverseBspBox;
      return;
    }
    case kVolumeCone:
    case kVolumeCapsule: {
      const bool cone = volume.kind == kVolumeCone;
      const Vector4& start = cone ? volume.cone.p : volume.capsule.p;
      const Vector4& axis = cone ? volume.cone.u : volume.capsule.u;
      const float length = cone ? volume.cone.length : volume.capsule.length;
      shape = Shape::kSegment;
      points[0] = OffsetBack(start, groupOrigin);
      points[1] = {points[0].x + length * axis.x, points[0].y + length * axis.y, points[0].z + length * axis.z, 0.0f};
      radii[0] = cone ? volume.cone.r0 : volume.capsule.radius;
      radii[1] = cone ? volume.cone.r1 : volume.capsule.radius;
      traverse = TraverseBspSegment;
      return;
    }
    // Without a walk function the cell and bin queries find nothing and answer true.
    default:
      shape = Shape::kNone;
      traverse = nullptr;
      return;
  }
}

void SceneCellContainer::TraverseParams::SwitchOrigin(const Vector4& newOrigin) {
  // The world position, relative plus origin, must not change: with the origin going from x 100 to
  // 90, delta is 10 and a point at 5 becomes 15.
  const Vector4 delta = OffsetBack(origin, newOrigin);
  origin = newOrigin;
  switch (shape) {
    case Shape::kSphere:
      points[0] = OffsetBy(points[0], delta);
      return;
    case Shape::kBox:
      box.centre = OffsetBy(box.centre, delta);
      return;
    case Shape::kSegment:
      points[0] = OffsetBy(points[0], delta);
      points[1] = OffsetBy(points[1], delta);
      return;
    case Shape::kNone:
      return;
  }
}

void SceneCellContainer::TraverseParams::BoundingSphere(Vector4* centre, float* radius) const {
  switch (shape) {
    case Shape::kSphere:
      *centre = OffsetBy(points[0], origin);
      *radius = radii[0];
      return;
    case Shape::kBox:
      *centre = OffsetBy(box.centre, origin);
      *radius = boundingRadius;
      return;
    case Shape::kSegment: {
      // The sphere sits at the segment's midpoint; ends 6 apart with radii 1 and 2 give 3 + 2 = 5.
      const Vector4 half{(points[1].x - points[0].x) * 0.5f, (points[1].y - points[0].y) * 0.5f,
                         (points[1].z - points[0].z) * 0.5f, 0.0f};
      *centre = OffsetBy(OffsetBy(points[0], half), origin);
      *radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z) + std::max(radii[0], radii[1]);
      return;
    }
    case Shape::kNone:
      *centre = origin;
      *radius = kFarthest;
      return;
  }
}

bool SceneCellContainer::InternalGetCellsFromVolume(TraverseParams& params) {
  if (params.traverse == nullptr) return true;
  if (!params.skipChildGroups && cell_ != nullptr) {
    const Vector4 own = group_->GetOrigin();
    for (uint32_t g = 0; g < cell_->GetChildGroupCount(); ++g) {
      SceneCellGroup* child = cell_->GetChildGroup(g);
      params.SwitchOrigin(child->GetOrigin());
      const bool uncovered = child->InternalGetCellsFromVolume(params);
      // Restored before the result is looked at, so params are relative to this group's origin
      // again on both paths.
      params.SwitchOrigin(own);
      // A child group that covers the whole volume hides this container, so its cells and bins are
      // not visited.
      if (!uncovered) return false;
    }
  }
  // True makes the calling GeneralCR report this cell itself.
  if (childCount_ == 0 && !params.collectBins) return true;
  GeneralCR receiver(params, *this, cell_);
  if (bspNodeCount_ != 0) return params.traverse(bsp_, bspNodeCount_, params, receiver);
  // A lone child without a BSP is taken to cover the volume; no geometry is tested here.
  if (childCount_ == 1) {
    receiver.VisitCell(0);
    return false;
  }
  if (params.collectBins) {
    if (cell_ != nullptr && cell_->GetBinCount() > 1) {
      // No BSP over the bins: the grid places the volume. Bin 0 for everything would let a
      // bin wholly in view draw entities that lie in another part of the cell.
      Vector4 centre;
      float radius = 0.0f;
      params.BoundingSphere(&centre, &radius);
      VisitGridBins(*cell_, centre, radius, receiver, &params.nearest);
    } else {
      receiver.VisitBin(0);
    }
    return false;
  }
  return true;
}

bool SceneCellContainer::GetCellsFromVolume(const BasicCullingVolume& volume, SceneCell** out, uint32_t* count,
                                            uint32_t max, bool skipChildGroups) {
  if (childCount_ == 0) return true;
  TraverseParams params;
  params.Init(volume, group_->GetOrigin(), skipChildGroups);
  params.cells = out;
  params.count = *count;
  params.max = max;
  // Entries before this index came from the caller and get no mark from this query.
  const uint32_t first = *count;
  const bool uncovered = InternalGetCellsFromVolume(params);
  for (uint32_t i = first; i < std::min(params.count, max); ++i) out[i]->SetQueryMark(0);
  *count = params.count;
  return uncovered;
}

bool SceneCellContainer::GetBinsFromVolume(const BasicCullingVolume& volume, SceneCellBin** out, uint32_t* count,
                                           uint32_t max, float* nearest, bool skipChildGroups) {
  TraverseParams params;
  params.Init(volume, group_->GetOrigin(), skipChildGroups);
  params.collectBins = true;
  params.bins = out;
  params.count = *count;
  params.max = max;
  const bool uncovered = InternalGetCellsFromVolume(params);
  // Runs over the list from 0, so the entries the caller already had there must be valid pointers
  // as well.
  for (uint32_t i = 0; i < std::min(params.count, max); ++i) out[i]->queryMark = 0;
  *count = params.count;
  // Taking the minimum lets a caller gather the nearest distance over several queries; *nearest
  // must be set beforehand.
  if (nearest != nullptr) *nearest = std::min(*nearest, params.nearest);
  return uncovered;
}

bool SceneCellContainer::IsVolumeInVoid(const BasicCullingVolume& volume) {
  if (bspNodeCount_ == 0) return false;
  TraverseParams params;
  params.Init(volume, group_->GetOrigin(), true);
  if (params.traverse == nullptr) return volume.kind == kVolumeUnbounded;
  params.collectBins = true;
  VoidCR receiver;
  return params.traverse(bsp_, bspNodeCount_, params, receiver);
}

SceneCell* SceneCellContainer::FindCellInContainer(const Vector4& point, bool skipChildGroups) const {
  if (cell_ != nullptr) {
    if (!skipChildGroups) {
      for (uint32_t g = 0; g < cell_->GetChildGroupCount(); ++g) {
        if (SceneCell* found = cell_->GetChildGroup(g)->FindCell(point, true)) return found;
      }
    }
    // Reached when the child groups are skipped or none gave a cell; a cell without child cells
    // then answers itself, with no test that the point lies in it.
    if (childCount_ == 0) return cell_;
  }
  // With no BSP to ask, the first child is taken, or null when there is none.
  if (bspNodeCount_ == 0) return GetChild(0);
  const Vector4 origin = group_->GetOrigin();
  const int32_t value = SceneBspLookup(bsp_, bspNodeCount_, OffsetBack(point, origin));
  if (value < 0) return nullptr;
  SceneCell* child = GetChild(static_cast<uint32_t>(value));
  if (child == nullptr) return nullptr;
  if (child->GetChildCount() != 0 || (!skipChildGroups && child->GetChildGroupCount() != 0)) {
    // A miss among the inner cells still leaves the child as the answer.
    if (SceneCell* inner = child->FindCellInContainer(point, skipChildGroups)) return inner;
  }
  return child;
}

}  // namespace zyn
