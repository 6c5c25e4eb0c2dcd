// Static collision models as a loader hands them over (FuzzedCollisionModel.h). Accepted
// models are queried with boxes and their triangles fetched through plain, transformed and
// mirrored items.

#include <cstdint>

#include "engine/collision/CollisionModel.h"
#include "engine/core/math/Quaternion.h"
#include "fuzz/collision/FuzzedCollisionModel.h"

namespace {

// Wraps one accepted model in a single item and queries it under three flag settings with two
// boxes each, six queries in all. The triangle numbers a query returns go straight to GetTriangle
// with the same item and flags.
constexpr uint32_t kQueryCapacity = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzedCollisionModel fuzzed;
  if (!fuzzed.Read(data, size)) return 0;
  zyn::CollisionModel& model = fuzzed.model;
  // Read only matches the array sizes to the counts; indices and tree links are still raw input
  // here, so this check has to come before any query.
  if (!zyn::ValidateCollisionModel(model, nullptr)) return 0;

  zyn::StaticCollisionItem item{};
  // The quaternion holds the sine and cosine of 22.5 degrees, a 45-degree turn about z.
  item.placement.FromQuaternionTranslation({0.0f, 0.0f, 0.38268343f, 0.92387953f}, {1.0f, 2.0f, 3.0f, 0.0f});
  item.boundsMinimum = {-1e6f, -1e6f, -1e6f, 0.0f};
  item.boundsMaximum = {1e6f, 1e6f, 1e6f, 0.0f};
  item.model = &model;
  const zyn::Aabb boxes[] = {
      {{-1e6f, -1e6f, -1e6f, 0.0f}, {1e6f, 1e6f, 1e6f, 0.0f}},
      {{-1.0f, -1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
  };
  uint32_t found[kQueryCapacity];
  // The cast is needed because | yields an int, and the list's elements must share one type.
  for (uint16_t flags : {uint16_t{0}, zyn::StaticCollisionItem::kTransformed,
                         uint16_t(zyn::StaticCollisionItem::kTransformed | zyn::StaticCollisionItem::kMirrored)}) {
    item.flags = flags;
    for (const zyn::Aabb& box : boxes) {
      const uint32_t count = zyn::StaticCollisionItem::QueryTriangles(item, found, kQueryCapacity, box, 0xff);
      for (uint32_t i = 0; i < count; ++i) {
        zyn::Vector3 corners[3];
        zyn::StaticCollisionItem::GetTriangle(item, corners, found[i]);
      }
    }
  }
  return 0;
}
