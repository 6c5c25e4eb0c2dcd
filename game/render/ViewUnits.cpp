/*
 * Finds the unit an instance stands in and works out the level-of-detail value for its views.
 * BlendedUnitLodValue starts from the unit's own value, collects the neighbours through
 * BlendingNeighbours and moves the value toward each in turn.
 */
#include "game/render/ViewUnits.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"

namespace zyn {
namespace {

constexpr float kNoLodGiven = 1.0f;

// A neighbour whose environment takes part in the blending of the views near it.
bool BlendsIntoViews(const StreamUnit& unit) {
  return unit.GetState() == StreamUnit::kLoaded && unit.unitData != nullptr &&
         (unit.flags & StreamUnit::kFlagRegistered) != 0 && unit.blendWeight > 0.0f;
}

}  // namespace

const StreamUnit* LoadedUnitOf(const Instance* instance) {
  const StreamComponent* stream = instance != nullptr ? GetStreamComponent(instance) : nullptr;
  return stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
}

float UnitLodValue(const StreamUnit& unit) {
  if (unit.partSettings == nullptr) return kNoLodGiven;
  const float value = reinterpret_cast<const UnitEnvironment*>(unit.partSettings)->lodValue;
  // Data packed before the value had its place holds 0 there: no value, not the coarsest.
  return value > 0.0f ? value : kNoLodGiven;
}

// Entries of `out` past the returned count are left unwritten, so callers must stop at the count.
// Links beyond the sixteenth accepted neighbour are ignored.
uint32_t BlendingNeighbours(const StreamUnit& unit, StreamUnit* (&out)[kMaxBlendingNeighbours]) {
  const UnitHeader* header = unit.unitData != nullptr ? unit.unitData->header.Get() : nullptr;
  if (header == nullptr || header->links == nullptr) return 0;
  const UnitLink* links = header->links.Get();
  uint32_t count = 0;
  for (int32_t i = 0; i < header->linkCount && count < kMaxBlendingNeighbours; ++i) {
    StreamUnit* neighbour = links[i].neighbour.Get();
    if (neighbour != nullptr && neighbour->unitData != nullptr && BlendsIntoViews(*neighbour)) out[count++] = neighbour;
  }
  return count;
}

float BlendedUnitLodValue(const StreamUnit& unit) {
  float value = UnitLodValue(unit);
  StreamUnit* neighbours[kMaxBlendingNeighbours];
  const uint32_t count = BlendingNeighbours(unit, neighbours);
  // Each step starts from the previous result, so link order matters: from 1.0, a neighbour of 0.5
  // at weight 0.5 gives 0.75, then one of 0.25 at weight 0.2 gives 0.65. Neighbours give their own
  // value, not a blended one.
  for (uint32_t i = 0; i < count; ++i) value += (UnitLodValue(*neighbours[i]) - value) * neighbours[i]->blendWeight;
  return value;
}

}  // namespace zyn
