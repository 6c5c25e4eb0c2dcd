// The occluders of a cell against the view's volumes: those a walk carves into the volume a
// cell is entered with, the cell's whole set carved into its own volume when a traversal
// job merged a new view into it, and its occluder polygons, which hide shared terrain.

#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/visibility/FrameViewVolume.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

/// The floats of one occluder polygon vertex in the cell's data.
constexpr uint32_t kVertexFloats = 4;
/// The key of the occluder selection of a view (a light's would skip some).
constexpr uint32_t kViewOccluderKey = 0;

ViewVolume* SceneCell::AdmitThroughOccluders(Scene& scene, ViewVolume* volume) {
  if (data_ == nullptr || data_->header->occluderCount == 0) return volume;
  SceneOccluder* kept[kMaxCellOccluders];
  const uint32_t count = SelectOccluders(volume->eye, kViewOccluderKey, kept);
  if (count == 0) return volume;
  ViewVolume* cut = CopyToFrameViewVolume(scene, *volume);
  for (uint32_t i = 0; i < count; ++i) cut->AddOccluder(*kept[i]);
  return cut;
}

void SceneCell::ApplyOccluders(ViewVolume& volume) {
  if (data_ == nullptr || data_->header->occluderCount == 0) return;
  SceneOccluder* sorted[kMaxCellOccluders];
  uint32_t count = 0;
  const Vector4& eye = volume.eye;
  for (uint32_t o = 0; o < data_->header->occluderCount && count < kMaxCellOccluders; ++o) {
    SceneOccluder* occluder = data_->occluders.Get()[o].Get();
    const float dx = occluder->centre[0] - eye.x, dy = occluder->centre[1] - eye.y, dz = occluder->centre[2] - eye.z;
    occluder->scratchDistanceSquared = dx * dx + dy * dy + dz * dz;
    sorted[count++] = occluder;
  }
  SortOccludersByDistance(count, sorted);
  for (uint32_t i = 0; i < count; ++i) {
    if ((sorted[i]->flags & SceneOccluder::kEnabled) != 0) volume.AddOccluder(*sorted[i]);
  }
}

bool SceneCell::HasOccluderPolygons() const {
  const SceneOccluderPolygonSet* set = data_ != nullptr ? data_->header->occluderPolygons.Get() : nullptr;
  return set != nullptr && set->polygonCount != 0;
}

void SceneCell::ApplyOccluderPolygons(ViewVolume& volume) const {
  if (!HasOccluderPolygons()) return;
  const SceneOccluderPolygonSet& set = *data_->header->occluderPolygons;
  const Vector4& origin = group_->GetOrigin();
  // Four floats a vertex, on a float's alignment only: read as floats.
  const float* offsets = set.vertices.Get();
  const uint8_t* sizes = set.polygonSizes.Get();
  const uint16_t* index = set.indices.Get();
  Vector4 polygon[kMaxPortalDataVertices];
  for (uint32_t p = 0; p < set.polygonCount; ++p) {
    const uint32_t count = sizes[p];
    for (uint32_t v = 0; v < count; ++v) {
      const float* offset = offsets + kVertexFloats * index[v];
      polygon[v] = {origin.x + offset[0], origin.y + offset[1], origin.z + offset[2], 0.0f};
    }
    volume.AddOccluderPolygon(polygon, count);
    index += count;
  }
}

ViewVolume* SceneCell::OccludedVolume(Scene& scene) const {
  if (!HasOccluderPolygons()) return view.volume;
  ViewVolume* occluded = CopyToFrameViewVolume(scene, *view.volume);
  ApplyOccluderPolygons(*occluded);
  return occluded;
}

ViewVolume* SceneCell::GetViewVolume() {
  if (view.volume != nullptr && (view.flags & CellViewState::kOccludersPending) != 0) ApplyOccluders(*view.volume);
  view.flags = static_cast<uint8_t>(view.flags & ~CellViewState::kOccludersPending);
  return view.volume;
}

}  // namespace zyn
