#pragma once
// The flags word the view stages hand an entity's drawable with its visibility test and its
// draw: visible, has lights, has shadow lights.
//
//   frame.flags = zyn::kDrawVisible | zyn::kDrawHasLights;

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kDrawVisible = 0x1;
inline constexpr uint32_t kDrawHasLights = 0x2;
inline constexpr uint32_t kDrawHasShadowLights = 0x4;

}  // namespace zyn
