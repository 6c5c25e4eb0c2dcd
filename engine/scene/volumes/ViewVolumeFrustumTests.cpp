#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

bool ViewVolume::FrustumWithinLimits(const Frustum& frustum, bool skipPlaneTest) const {
  if ((flags & kDepthRange) != 0) {
    float lo, hi;
    frustum.ProjectVerts(&lo, &hi, forward);
    if (!(farDistance > lo) || !(nearDistance < hi)) return false;
  }
  if (!skipPlaneTest && (flags & kUserPlane) != 0) {
    float lo, hi;
    frustum.ProjectVerts(&lo, &hi, Vector4{userPlane.nx, userPlane.ny, userPlane.nz, 0.0f});
    if (userPlane.w > hi) return false;
  }
  return true;
}

bool ViewVolume::TreeMeetsFrustum(const ViewVolumeNode* node, const Frustum& frustum) const {
  while (!node->IsLeaf()) {
    float lo, hi;
    frustum.ProjectVerts(&lo, &hi, AsVector(node->plane));
    if (node->plane.w >= lo && TreeMeetsFrustum(node->inner, frustum)) return true;
    if (!(node->plane.w <= hi)) return false;
    node = node->outer;
  }
  if ((node->flags & ViewVolumeNode::kBlocked) == 0) return true;
  if ((node->flags & ViewVolumeNode::kOccluder) == 0) return false;
  float lo, hi;
  frustum.ProjectVerts(&lo, &hi, AsVector(node->plane));
  return node->plane.w < hi;
}

void SortOccludersByDistance(uint32_t count, SceneOccluder** occluders) {
  // A bubble sort over the range of the last pass's swaps: lists are short and mostly sorted
  // from the previous frame, and only a strictly smaller later key swaps, so ties keep order.
  uint32_t end = count;
  while (end > 1) {
    uint32_t lastSwap = 0;
    for (uint32_t i = 1; i < end; ++i) {
      if (occluders[i]->scratchDistanceSquared < occluders[i - 1]->scratchDistanceSquared) {
        SceneOccluder* swapped = occluders[i];
        occluders[i] = occluders[i - 1];
        occluders[i - 1] = swapped;
        lastSwap = i;
      }
    }
    end = lastSwap;
  }
}

}  // namespace zyn
