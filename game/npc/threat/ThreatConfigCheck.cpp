/*
 * Checks a loaded threat configuration in place and stops at the first failure, giving the reason
 * through RefuseLoaded. The order matters: counts are proved non-negative before they are cast to
 * unsigned, and the state array is proved inside the section before its rows are read. Each row
 * then has its state references, curves and obstacle layer list checked.
 */
#include <cstdint>

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/threat/ThreatStateDef.h"

namespace {

// A reference is null or names one state of the array exactly: one that points between rows,
// or outside the array, could send the state chain anywhere.
bool NamesAState(const ThreatStateDef* reference, const ThreatStateDef* states, int32_t count) {
  if (reference == nullptr) return true;
  const auto at = reinterpret_cast<uintptr_t>(reference);
  const auto first = reinterpret_cast<uintptr_t>(states);
  // The subtraction below is unsigned, so a lower address would wrap to a large offset.
  if (at < first) return false;
  const uintptr_t offset = at - first;
  // With 208-byte states and a count of 4, offset 416 names row 2, 300 falls between rows and 832
  // is one past the end.
  return offset % sizeof(ThreatStateDef) == 0 && offset / sizeof(ThreatStateDef) < static_cast<uintptr_t>(count);
}

bool CurveFits(const zyn::LinearCurve* curve, const void* section, size_t size) {
  if (curve == nullptr) return true;
  // The curve itself must lie inside the section before its pointCount may be read; the short
  // circuit keeps that order.
  if (!zyn::ElementsInsideSection(curve, 1, section, size) || curve->pointCount < 0) return false;
  return zyn::LoadedListFits(curve->points.Get(), static_cast<uint32_t>(curve->pointCount), section, size);
}

}  // namespace

bool CheckThreatConfig(const NpcThreatConfig& config, const void* section, size_t size, const char** why) {
  if (config.stateCount < 0 || config.probeCount < 0)
    return zyn::RefuseLoaded(why, "NPC data: the threat configuration has a negative count");
  const ThreatStateDef* states = config.states.Get();
  if (!zyn::LoadedListFits(states, static_cast<uint32_t>(config.stateCount), section, size))
    return zyn::RefuseLoaded(why, "NPC data: the threat states lie outside the section");
  if (!zyn::LoadedListFits(config.probes.Get(), static_cast<uint32_t>(config.probeCount), section, size))
    return zyn::RefuseLoaded(why, "NPC data: the threat probe rows lie outside the section");
  for (int32_t i = 0; i < config.stateCount; ++i) {
    const ThreatStateDef& state = states[i];
    // Loops and self-references pass here; ChooseState bounds its climb by stateCount.
    if (!NamesAState(state.calmer.Get(), states, config.stateCount) ||
        !NamesAState(state.moreAlert.Get(), states, config.stateCount))
      return zyn::RefuseLoaded(why, "NPC data: a threat state refers outside the state array");
    if (!CurveFits(state.proximityCurve.Get(), section, size) || !CurveFits(state.elevationCurve.Get(), section, size) ||
        !CurveFits(state.visionCurve.Get(), section, size))
      return zyn::RefuseLoaded(why, "NPC data: a threat curve or its points lie outside the section");
    const ThreatObstacleDescription& obstacle = state.obstacleDescription;
    if (!zyn::LoadedListFits(obstacle.layers.Get(), obstacle.layerCount, section, size))
      return zyn::RefuseLoaded(why, "NPC data: a threat obstacle's layer list lies outside the section");
  }
  return true;
}
