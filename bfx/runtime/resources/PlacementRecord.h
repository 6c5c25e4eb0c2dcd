#pragma once
// Where the host places the navigation data it adds: passed with each add, copied by the
// runtime (into the task when the add is deferred) and handed unread to every chunk handler.
//
//   bfx::PlacementRecord placement;               // at the origin, layers as stored
//   placement.layerOffset = 1;                    // one layer up
//   bfx::AddResource(&handle, image, length, placement);

#include <cstdint>

#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct PlacementRecord {
  Vec3 position{0.0f, 0.0f, 0.0f};
  /// Normalised by the handlers before use.
  Quaternion orientation = kIdentityQuaternion;
  /// Added to each chunk's layer.
  int32_t layerOffset = 0;
};

}  // namespace bfx
