#pragma once
// A navigation resource handle: names a loaded navigation resource, or none. Navigation is
// not built yet: the least handle is an id that Reset clears, and no resource is ever named.
//
//   bfx::ResourceHandle mesh;    // names no resource
//   if (!mesh.IsSet()) ...       // no navigation

#include <cstdint>

namespace bfx {

struct ResourceHandle {
  /// Names no resource afterwards.
  void Reset() { resourceId = 0; }
  bool IsSet() const { return resourceId != 0; }

  uint32_t resourceId = 0;
};

}  // namespace bfx
