// Whether an NPC keeps using an object, and the use requests it makes of an object, its
// designated object and its target.
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/targeting/NpcTargetEntries.h"
#include "game/npc/targeting/NpcTargetingData.h"
#include "game/npc/targeting/NpcUseRequest.h"

namespace {

// Without a shared-use flag, an entry with at most this many users is only used within range.
constexpr uint32_t kCrowdedUsers = 1;
// Uses of a limited place are measured against half the NPC's own limit.
constexpr int32_t kLimitedUseDivisor = 2;

}  // namespace

NpcRequestStamp& GetNpcRequestStamp() {
  static NpcRequestStamp stamp;
  return stamp;
}

bool NpcComponent::PassesRequestTest() const {
  return !requestFlag || (requestRecord.has_value() && requestRecord->stamp == GetNpcRequestStamp().Current());
}

bool NpcComponent::CanKeepUsing(zyn::Instance* other, uint32_t id) const {
  const NpcInteractionEntry* entry = InteractionData(other, id);
  if (entry == nullptr) return false;
  if (id != kUsePlaceInteraction) return true;
  if ((entry->flags & NpcInteractionEntry::kNotInModeOne) != 0 && (modeByte & kModeBit1) != 0) return false;
  if ((entry->flags & NpcInteractionEntry::kLimitedUse) != 0) {
    const int32_t share = npcData != nullptr ? npcData->interactionCountLimit / kLimitedUseDivisor : 0;
    // The NPC's target test: a current target keeps it at a used-up place.
    if (share >= entry->limit && GetTarget() == nullptr) return false;
  }
  return true;
}

bool NpcComponent::MakeUseRequest(NpcUseRequest* out, zyn::Instance* other, uint32_t id, bool force) const {
  if (out == nullptr || instance == nullptr || npcData == nullptr) return false;
  const NpcInteractionEntry* entry = InteractionData(other, id);
  if (entry == nullptr || !PassesRequestTest()) return false;
  zyn::Instance* squad = GetSquadInstance();
  if ((entry->flags & NpcInteractionEntry::kUsedFromAnyRange) == 0 && squad != nullptr && !force &&
      InteractionUserCount(other, static_cast<int32_t>(id), false) <= kCrowdedUsers) {
    const uint32_t rangeOffset =
        GetNpcSquads().Target(*squad) != nullptr ? kNpcUseRangeEngagedOffset : kNpcUseRangeOffset;
    const float range = ReadNpcWord<float>(*npcData, rangeOffset);
    if (zyn::DistanceSquared3(other->position, instance->position) > range * range) return false;
  }
  *out = {};
  out->object = other->handle;
  out->kind = static_cast<int32_t>(id);
  out->force = force;
  return true;
}

bool NpcComponent::MakeUseRequestForObject(NpcUseRequest* out) const {
  if (npcData == nullptr || designatedObjectUses < npcData->interactionCountLimit) return false;
  return MakeUseRequest(out, GetDesignatedObject(), kUsePlaceInteraction, false);
}

bool NpcComponent::MakeUseRequestForTarget(NpcUseRequest* out) const {
  if ((modeByte & kModeBits2And3) != 0) return false;
  return MakeUseRequest(out, GetTarget(), kUsePlaceInteraction, false);
}
