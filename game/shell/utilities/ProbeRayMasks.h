#pragma once
// The collision masks of the ground and water probes' rays. The world's mode flag selects
// the second set, which is the one the alternate world's geometry is tagged with.

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kGroundProbeMask = 0x2618C7;
inline constexpr uint32_t kWaterProbeMask = 0x2418C7;
inline constexpr uint32_t kModeFlagProbeMask = 0x442411C3;

/// The ground probe's mask for the world's mode flag.
inline uint32_t GroundProbeMask(bool modeFlag) { return modeFlag ? kModeFlagProbeMask : kGroundProbeMask; }
/// The water probe's mask for the world's mode flag.
inline uint32_t WaterProbeMask(bool modeFlag) { return modeFlag ? kModeFlagProbeMask : kWaterProbeMask; }

}  // namespace zyn
