#pragma once
// Event ids that several object families send or answer.

#include <cstdint>

namespace zyn {

/// An instance's animation reached its end.
inline constexpr uint32_t kEventAnimationDone = 0x796FC3B0;

}  // namespace zyn
