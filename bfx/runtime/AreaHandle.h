#pragma once
// A navigation area handle: names an area of the navigation world, or none. Navigation is
// not built yet: the least handle is an id that Reset clears.
//
//   handle.Reset();    // the handle names no area

#include <cstdint>

namespace bfx {

struct AreaHandle {
  /// Names no area afterwards.
  void Reset() { areaId = 0; }
  bool IsSet() const { return areaId != 0; }

  uint32_t areaId = 0;
};

}  // namespace bfx
