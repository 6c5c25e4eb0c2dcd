#pragma once
// The player state-control properties the replicated player reads: whether the network
// position and rotation drive her (booleans of the primary state control) and the most speed
// her locomotion reaches (a float).

#include <cstdint>

namespace zyn {

inline constexpr int16_t kPositionDrivenProperty = 654;
inline constexpr int16_t kRotationDrivenProperty = 655;
inline constexpr int16_t kMaxLocomotionSpeedProperty = 192;

}  // namespace zyn
