#pragma once
// The player's traversal code classifies a probe of the ground ahead by height: a class bit
// from the probe's two values against its four thresholds, plus crossing bits when the probed
// height lies between the instance's previous and current height, or between the heights of
// the two records its transform component links.
//
//   const uint32_t flags = zyn::ClassifyProbeHeight(instance, probe);

#include <cstdint>

namespace zyn {

class Instance;

/// What the traversal code measured (it gives the values their meaning).
struct HeightProbe {
  float a = 0.0f;
  float b = 0.0f;
  int16_t thresholds[4] = {};  ///< t1 to t4
  float height = 0.0f;         ///< h
  float sign = 0.0f;           ///< s
  /// The heights of the transform component's two linked records, when it holds both.
  bool hasLinkedHeights = false;
  float linkedHeights[2] = {};
};

namespace probe_height {
inline constexpr uint32_t kNotAhead = 0x400;
inline constexpr uint32_t kBelowFirst = 0x200;
inline constexpr uint32_t kBelowSecond = 0x100;
inline constexpr uint32_t kBelowThird = 0x80;
inline constexpr uint32_t kBelowFourth = 0x40;
inline constexpr uint32_t kReachBelowFourth = 0x20;
inline constexpr uint32_t kAbove = 0x10;
inline constexpr uint32_t kCrossedGoingDown = 0x800;
inline constexpr uint32_t kCrossedGoingUp = 0x2000;
inline constexpr uint32_t kBetweenLinks = 0x1000;
inline constexpr uint32_t kStepBetweenLinks = 0x4000;
}  // namespace probe_height

uint32_t ClassifyProbeHeight(const Instance& instance, const HeightProbe& probe);

}  // namespace zyn
