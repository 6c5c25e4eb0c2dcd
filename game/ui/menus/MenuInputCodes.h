#pragma once
// The menu input codes the screens act on, and the eight codes that arrive as auto-repeats
// of a held direction.

#include <cstdint>

namespace zyn {

inline constexpr int32_t kMenuCodeBack = 83;
inline constexpr int32_t kMenuCodeStart = 84;
inline constexpr int32_t kMenuCodeSelect = 289;
inline constexpr int32_t kMenuCodeUp = 273;
inline constexpr int32_t kMenuCodeUpRepeat = 274;
inline constexpr int32_t kMenuCodeDown = 277;
inline constexpr int32_t kMenuCodeDownRepeat = 278;
inline constexpr int32_t kMenuCodeLeft = 281;
inline constexpr int32_t kMenuCodeLeftRepeat = 282;
inline constexpr int32_t kMenuCodeRight = 285;
inline constexpr int32_t kMenuCodeRightRepeat = 286;

/// True for the codes that stand for a held direction (or button) repeating.
inline bool IsMenuRepeatCode(int32_t code) {
  switch (code) {
    case 274: case 278: case 282: case 286: case 276: case 280: case 284: case 288: return true;
    default: return false;
  }
}

}  // namespace zyn
