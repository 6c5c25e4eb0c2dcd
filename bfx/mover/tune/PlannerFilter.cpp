/*
 * Packs a mover's tune into the record its planner queries carry and resolves its layer number in
 * a space. The standing variant starts from the full filter, so a change to PlannerFilterOf
 * reaches both.
 */
#include "bfx/mover/tune/PlannerFilter.h"

#include "bfx/mover/tune/MoverTune.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/system/Space.h"

namespace bfx {
namespace {

constexpr int32_t kDefaultFilterBits = 0xFFFF;
constexpr uint32_t kAllKinds = 0xFFFFFFFFu;

}  // namespace

PlannerFilter DefaultPlannerFilter() { return {0, kDefaultFilterBits, kAllKinds, kAllKinds, 0, 0.0f, 0.0f, 0.0f}; }

// A penalty of 0, a negative one or a NaN leaves sharing off, yet both penalties are still copied.
PlannerFilter PlannerFilterOf(const MoverTune& tune) {
  return {tune.m_filterMatchAll,
          tune.m_filterBits,
          tune.m_areaKinds,
          tune.m_linkKinds,
          static_cast<uint8_t>(tune.m_pathSharingPenalty > 0.0f ? 1 : 0),
          tune.m_pathSharingPenalty,
          tune.m_maxPathSharingPenalty,
          0.0f};
}

PlannerFilter StandingFilterOf(const MoverTune& tune) {
  PlannerFilter filter = PlannerFilterOf(tune);
  filter.blockMask = 0;
  return filter;
}

PlannerLayer* PlannerLayerOf(Space& space, int32_t layer) {
  const Planner* planner = GetPlanner(&space);
  return planner == nullptr ? nullptr : planner->GetLayer(static_cast<uint32_t>(layer));
}

}  // namespace bfx
