/*
 * Derives a stream component's follows-main-unit and fixed-unit flags from its object data, never
 * leaving both set: following wins.
 */
#include "engine/instance/StreamMembership.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceComponents.h"

namespace zyn {

void ApplyStreamCreationRules(StreamComponent& stream, const ObjectData* objectData) {
  const uint32_t first = objectData != nullptr ? objectData->headerFlags : 0;
  const uint32_t second = objectData != nullptr ? objectData->flagWord : 0;
  const bool asked = (first & kHeaderFollowsMainUnit) != 0 || (second & kObjectFollowsMainUnit) != 0;
  stream.streamFlags &= static_cast<uint16_t>(~(StreamComponent::kFollowsMainUnit | StreamComponent::kFixedUnit));
  // Either flag word can ask for following, but a player object never gets it, so its header may
  // still make it fixed.
  if (asked && (second & ObjectData::kPlayerObject) == 0) stream.streamFlags |= StreamComponent::kFollowsMainUnit;
  // Must come last: the rule reads the follow bit settled above.
  ApplyFixedUnitRule(stream, objectData);
}

// Without object data the fixed bit is cleared.
void ApplyFixedUnitRule(StreamComponent& stream, const ObjectData* objectData) {
  const uint32_t first = objectData != nullptr ? objectData->headerFlags : 0;
  const bool follows = (stream.streamFlags & StreamComponent::kFollowsMainUnit) != 0;
  if (follows || (first & kHeaderFixedUnit) == 0) {
    stream.streamFlags &= static_cast<uint16_t>(~StreamComponent::kFixedUnit);
  } else {
    stream.streamFlags |= StreamComponent::kFixedUnit;
  }
}

}  // namespace zyn
