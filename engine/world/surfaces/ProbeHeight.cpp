/*
 * Builds a bit mask from a probe: ProbeClass gives exactly one class bit, and ClassifyProbeHeight
 * adds crossing and link bits on top.
 */
#include "engine/world/surfaces/ProbeHeight.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

uint32_t ProbeClass(const HeightProbe& probe) {
  using namespace probe_height;
  const float t1 = probe.thresholds[0], t2 = probe.thresholds[1], t3 = probe.thresholds[2], t4 = probe.thresholds[3];
  // Earlier tests win, so the order matters. With thresholds 10, 20, 30 and 40, a 35 and b 50 give
  // kReachBelowFourth, while a 25 with the same b gives kBelowFourth.
  if (!(probe.a > 0.0f)) return kNotAhead;
  if (probe.b < t1) return kBelowFirst;
  if (probe.b < t2) return kBelowSecond;
  if (probe.b < t3) return kBelowThird;
  if (probe.b < t4 || probe.a < t3) return kBelowFourth;
  if (probe.a < t4) return kReachBelowFourth;
  return kAbove;
}

bool Between(float low, float value, float high) { return low < value && value < high; }

}  // namespace

uint32_t ClassifyProbeHeight(const Instance& instance, const HeightProbe& probe) {
  using namespace probe_height;
  uint32_t flags = ProbeClass(probe);
  const float h = probe.height;
  const float z = instance.position.z;
  const float previous = instance.previousPosition.z;
  const bool rising = probe.sign > 0.0f;
  // Between is strict, so a height exactly equal to either position sets no crossing bit.
  if (Between(z, h, previous) && !rising) flags |= kCrossedGoingDown;
  if (Between(previous, h, z) && rising) flags |= kCrossedGoingUp;
  if (probe.hasLinkedHeights) {
    const float first = probe.linkedHeights[0];
    const float second = probe.linkedHeights[1];
    if (Between(second, h, first)) flags |= kBetweenLinks;
    // This needs first below second, the reverse of the test above, so at most one of the two link
    // bits is set.
    if (Between(first, h - probe.thresholds[1], second) && !rising) flags |= kStepBetweenLinks;
  }
  return flags;
}

}  // namespace zyn
