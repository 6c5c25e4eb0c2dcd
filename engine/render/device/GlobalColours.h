#pragma once
// The render core's global colour vectors: the game's two scene tints (0 and 1) and the
// cinematic switch (2, black while a cinematic plays). Materials that ask for them read them
// when they are drawn; every vector starts white.
//
//   zyn::SetGlobalColourVector(0, {1.0f, 0.8f, 0.8f, 1.0f});

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

inline constexpr uint32_t kGlobalColourVectorCount = 3;

namespace detail {
inline Vector4 g_globalColourVectors[kGlobalColourVectorCount] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
}  // namespace detail

/// An index past the vectors changes nothing.
inline void SetGlobalColourVector(uint32_t index, const Vector4& colour) {
  if (index < kGlobalColourVectorCount) detail::g_globalColourVectors[index] = colour;
}

/// An index past the vectors reads white.
inline Vector4 GetGlobalColourVector(uint32_t index) {
  return index < kGlobalColourVectorCount ? detail::g_globalColourVectors[index] : Vector4{1, 1, 1, 1};
}

}  // namespace zyn
