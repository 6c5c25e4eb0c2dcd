/*
 * Flattens one interaction profile and its owner's position into a plain rules record, copied at
 * the time of the call.
 */
#include "game/net/components/InteractProfileRules.h"

#include "engine/instance/Instance.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"

namespace zyn {

uint32_t InteractProfileCount(const Instance& owner) {
  const InteractComponent* component = FindInteractComponent(&owner);
  return component != nullptr && component->block != nullptr ? component->block->profileCount : 0;
}

bool ReadInteractProfileRules(const Instance& owner, int32_t index, InteractProfileRules& out) {
  // The negative test comes before the unsigned cast. Passing the count test also proves that the
  // component and its block exist, which the next line relies on; with 3 profiles, indexes 0 to 2
  // pass.
  if (index < 0 || static_cast<uint32_t>(index) >= InteractProfileCount(owner)) return false;
  const InteractProfile& profile = FindInteractComponent(&owner)->block->profiles.Get()[index];
  // Starts from the defaults, so a reused record keeps no old radius or reach when the profile has
  // no range.
  out = InteractProfileRules{};
  out.startsEnabled = (profile.startFlags & InteractProfile::kStartsEnabled) != 0;
  out.contested = (profile.flags & InteractProfile::kContested) != 0;
  out.exclusive = (profile.flags & InteractProfile::kExclusive) != 0;
  out.maximumUsers = profile.placeCount;
  out.point = owner.position;
  if (const InteractVolume* range = profile.range.Get()) {
    out.radius = range->dims[0];
    out.extraReach = range->extraReach;
  }
  return true;
}

}  // namespace zyn
