// What an NPC notices, remembers and exposes: its awareness and senses at a point, its
// reaction list, remembering an instance, whether a friend is hidden from it, and whether an
// NPC is observed by its spawn group.
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "engine/core/random/Random.h"

namespace {

// The stimulus kind every NPC reacts to.
constexpr int32_t kAlwaysReactedStimulus = 2;
// A stimulus of this kind is tested at a point scattered along its source's forward axis.
constexpr int32_t kScatteredStimulus = 5;
constexpr float kScatterAhead = 75.0f;
constexpr float kScatterSpan = 150.0f;
constexpr float kScatterHeight = 25.0f;
constexpr float kSourceTestHeight = 100.0f;
// Remembering for a negative time: ten days.
constexpr float kRememberForeverSeconds = 864000.0f;
// A friend is exposed only within 550 and 75 degrees of the NPC's facing.
constexpr float kFriendExposureSquared = 302500.0f;
constexpr float kFriendExposureAngle = 1.3089969f;
// Another NPC's memory of the asking one counts while it lasts this much longer.
constexpr uint32_t kLastingMemoryMs = 1000;
constexpr uint32_t kMemoryObservation = 0x2;  // of observeFlags

bool IsQueuedForRemoval(const zyn::Instance& instance) {
  const auto queued = [](const zyn::Instance* at) {
    return at != nullptr && (at->flags & zyn::Instance::kQueuedForRemoval) != 0;
  };
  return queued(&instance) || queued(instance.parent);
}

// The first test of IsObservedByGroup that holds for the other NPC.
bool Observes(NpcComponent& asking, NpcComponent& other) {
  const NpcData& data = *asking.npcData;
  const float d2 = zyn::DistanceSquared3(asking.instance->position, other.instance->position);
  if (data.proximityRadius > 0.0f) {
    const float reach = data.proximityRadius + other.rangeSetting;
    if (d2 < reach * reach) return true;
  }
  if (!asking.IsFriendHidden(other.instance, other.instance->position)) return true;
  if ((data.observeFlags & kMemoryObservation) == 0 || d2 > data.senseCheckDistance * data.senseCheckDistance)
    return false;
  const SenSys::SenseMemoryEntry* memory = other.senses.FindEntry(asking.instance, SenSys::kSenseSeen, 0);
  return memory != nullptr && memory->expiryTime > NpcNow() + kLastingMemoryMs;
}

}  // namespace

bool NpcComponent::ReactsToStimulus(int32_t kind) const {
  if (kind == kAlwaysReactedStimulus) return true;
  const int8_t* kinds = npcData != nullptr ? npcData->reactionKinds.Get() : nullptr;
  for (uint32_t i = 0; kinds != nullptr && i < npcData->reactionKindCount; ++i) {
    if (kinds[i] == kind) return true;
  }
  return false;
}

void NpcComponent::RememberInstance(zyn::Instance* remembered, float seconds) {
  if (remembered == nullptr) return;
  if (seconds < 0.0f) seconds = kRememberForeverSeconds;
  senses.Sense(remembered, SenSys::kSenseSeen, seconds, nullptr, 0, false, false, 0);
}

bool NpcComponent::CanSense(const zyn::Vector3& point, float extraAwareness, float extraRange, zyn::Instance* source,
                            bool useSenses, int32_t stimulusKind) {
  const zyn::Vector3 from = NpcEyePoint(*this);
  const float awareness = rangeSetting + extraAwareness;
  if (awareness > 0.0f && awareness * awareness >= zyn::DistanceSquared3(from, point)) return true;
  if (!useSenses) return false;
  zyn::Vector3 tested = point;
  if (source != nullptr) {
    if (IsQueuedForRemoval(*source)) return false;
    if (stimulusKind == kScatteredStimulus) {
      zyn::Matrix world;
      world.SetIdentity();
      source->GetWorldMatrix(world);
      const zyn::Vector3 forward = GetMatrixForward(world);
      const float along = kScatterAhead - kScatterSpan * zyn::RandomFloatInRange(0.0f, 1.0f);
      const zyn::Vector3& p = source->position;
      tested = {p.x + along * forward.x, p.y + along * forward.y, p.z + along * forward.z + kScatterHeight, 0.0f};
    } else {
      tested = SenSys::PointAlongUp(*source, kSourceTestHeight);
    }
  }
  return senses.CanSee(source, &tested, extraRange);
}

bool NpcComponent::IsFriendHidden(zyn::Instance* friendInstance, const zyn::Vector3& point) {
  if (friendInstance == nullptr || instance == nullptr) return true;
  if (zyn::DistanceSquared3(instance->position, point) >= kFriendExposureSquared) return true;
  if (std::fabs(GetFacingAngleTo(point)) > kFriendExposureAngle) return true;
  NpcSightQuery query;
  query.Init(instance, friendInstance);
  return !query.Test(nullptr);
}

bool NpcComponent::IsObservedByGroup(zyn::Instance* npcInstance, int32_t spawnGroup) {
  NpcComponent* asking = GetInstanceNpcComponent(npcInstance);
  if (asking == nullptr || asking->npcData == nullptr) return false;
  NpcComponentStore& array = NpcComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != zyn::kNoLink; slot = array.NextUsedSlot(slot)) {
    NpcComponent* other = array.Find(slot, array.OwnerOf(slot));
    if (other == nullptr || other == asking || other->instance == nullptr) continue;
    if (spawnGroup != 0 && other->spawnGroupId != spawnGroup) continue;
    if (Observes(*asking, *other)) return true;
  }
  return false;
}
