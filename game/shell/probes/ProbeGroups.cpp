// Probe groups: the animation's evaluation of a list of probe references, and the record's
// set-up from the probes its object data carries.
#include <algorithm>
#include <cmath>

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/shell/probes/ObjectFamilyInstances.h"

namespace zyn {

namespace {

// Length from the start used by the query to the stored point, worked out here because hitDistance
// is filled only for probes that classify with distance.
float ProbeDistance(const ProbeState& state) {
  const float dx = state.point.x - state.start.x;
  const float dy = state.point.y - state.start.y;
  const float dz = state.point.z - state.start.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The instance the animated one hangs on in the attachment tree, else itself.
const Instance& CarrierOfAnimated(const Instance& animated) {
  const Instance* parent = HierarchyParentOf(&animated);
  return parent != nullptr ? *parent : animated;
}

}  // namespace

void ObjectFamilyInstances::SetupFromObjectData(Instance& instance) {
  const ObjectSectionData* data =
      instance.objectData != nullptr ? GetLoadedObjectData(instance.objectData->objectId) : nullptr;
  // Groups are kept even without definitions. Such a group is found, but its references all
  // resolve to null and leave the counts at 0.
  if (data == nullptr || data->probeDefinitions == nullptr) {
    Setup(instance, nullptr, 0, data != nullptr ? data->probeGroups.Get() : nullptr);
    return;
  }
  // The data is read in place as 72-byte definitions and not copied, so it has to stay loaded
  // while the record is in use.
  Setup(instance, reinterpret_cast<const ProbeDefinition*>(data->probeDefinitions.Get()), data->probeCount,
        data->probeGroups.Get());
}

// Walks the group's references, refreshes the probe of each and adds to a sum or minimum by type,
// then turns the sums into means. Inside the switch, continue moves on to the next reference and
// so skips the count, which keeps rejected contributions out of the means.
ProbeGroupAdjustment ObjectFamilyInstances::ApplyProbeGroup(uint32_t group, const Instance& animated) {
  ProbeGroupAdjustment adjustment;
  // An unknown group returns with found false and leaves lastGroup and lastAdjustment from the
  // previous call.
  if (groupData == nullptr || group >= groupData->groupCount) return adjustment;
  adjustment.found = true;
  const ProbeGroupRecord& record = groupData->groups[group];
  Vector3 pointSum = {};
  float heightSum = 0.0f;
  float differenceSum = 0.0f;
  const Instance& carrier = CarrierOfAnimated(animated);
  for (uint32_t r = 0; r < record.referenceCount; ++r) {
    const ProbeReference& reference = record.references[r];
    const bool force = (reference.flags & ProbeReference::kForceRefresh) != 0;
    const ProbeState* state = RefreshElement(reference.probe, force);
    if (state == nullptr) continue;
    const bool hitsOnly = (reference.flags & ProbeReference::kHitsOnly) != 0;
    // Heights need a hit in any case. The other types accept a miss unless the reference wants
    // hits only, and then use the probe's end as the point.
    if ((hitsOnly || reference.type == ProbeReference::kHeight) && state->hit == 0) continue;
    switch (reference.type) {
      case ProbeReference::kHeight: {
        const float height = state->point.z - animated.position.z;
        // A limit of 0 or less means no limit. With limit 0.5, a point 0.8 above the animated
        // instance is dropped, and so is one 0.8 below.
        if (reference.limit > 0.0f && std::fabs(height) > reference.limit) continue;
        heightSum += height;
        break;
      }
      case ProbeReference::kCarriedPoint:
        pointSum = {pointSum.x + state->point.x - carrier.position.x, pointSum.y + state->point.y - carrier.position.y,
                    pointSum.z + state->point.z - carrier.position.z, 0.0f};
        break;
      case ProbeReference::kHitDistance: {
        const float distance = ProbeDistance(*state);
        // The first distance is taken as it is, since the starting 0 would win every minimum: 3.0
        // followed by 2.0 gives 2.0.
        adjustment.distance = adjustment.counts[reference.type] == 0 ? distance : std::min(adjustment.distance, distance);
        break;
      }
      case ProbeReference::kDifference: {
        // Refreshing the second probe leaves the first pointer valid, as both point into the same
        // fixed array of states.
        const ProbeState* second = RefreshElement(reference.secondProbe, force);
        if (second == nullptr || (hitsOnly && second->hit == 0)) continue;
        differenceSum += state->point.z - second->point.z;
        break;
      }
      default: continue;
    }
    ++adjustment.counts[reference.type];
  }
  // A type without contributions gives 0 and not a division by zero, so callers need the counts to
  // tell that from a real 0.
  const auto mean = [](float sum, uint32_t count) { return count != 0 ? sum / static_cast<float>(count) : 0.0f; };
  adjustment.height = mean(heightSum, adjustment.counts[ProbeReference::kHeight]);
  const uint32_t points = adjustment.counts[ProbeReference::kCarriedPoint];
  adjustment.point = {mean(pointSum.x, points), mean(pointSum.y, points), mean(pointSum.z, points), 0.0f};
  adjustment.difference = mean(differenceSum, adjustment.counts[ProbeReference::kDifference]);
  lastGroup = group;
  lastAdjustment = adjustment;
  return adjustment;
}

}  // namespace zyn
