#pragma once
// Surface-flag tests of collision materials: eight request bits each answered by one bit of
// a material's 16-bit surface-flag word.
//
//   if (zyn::TestSurfaceFlags(material.surfaceFlags, 0x100 | 0x10)) ...

#include <cstdint>

namespace zyn {

/// True when any request bit is set whose surface bit is set.
bool TestSurfaceFlags(uint16_t surfaceFlags, uint32_t request);

}  // namespace zyn
