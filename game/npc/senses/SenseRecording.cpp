// Writing a perception into the sense memory, and the tests of a point against the sense
// definitions.
#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/player/melee/seize/SeizeSession.h"

namespace SenSys {

namespace {

// A sourceless perception refreshes an entry of its kind nearer than this (squared).
constexpr float kSourcelessMergeSquared = 20000.0f;
// A stimulus sub id that counts as an upgrade whatever the reaction list says.
constexpr int16_t kAnyStimulusSubId = 5;
// Sight confirmation: a still object's confirmation holds within 3 (squared), and the point
// tested is this far above the sensed instance.
constexpr float kStillConfirmationSquared = 9.0f;
constexpr float kConfirmationHeight = 50.0f;
// A target confirmed again after more than this is announced.
constexpr uint32_t kSeenAgainAfterMs = 10000;
constexpr const char* kSeeTargetAgainEvent = "evNpcSeeTargetAgain";
// Where an instance without a given point is tested: this far along its up axis.
constexpr float kInstanceTestHeight = 100.0f;
constexpr int32_t kPlayerBattleClass = 10;

// The fraction is cut off. Going through int64_t lets a negative duration wrap modulo 2^32, so
// adding it to the clock gives an earlier time.
uint32_t MillisecondsOf(float seconds) {
  return static_cast<uint32_t>(static_cast<int64_t>(seconds * kNpcSecondsToMs));
}

bool IsCharacter(const zyn::Instance& instance) {
  return (instance.flags & (zyn::Instance::kPlayerFlag | zyn::Instance::kNpcFlag)) != 0;
}

}  // namespace

// The up axis is the third row of the root matrix when there is one, else of the world matrix; for
// an unturned instance that row is simply world z.
zyn::Vector3 UpAxisOf(const zyn::Instance& instance) {
  if (const zyn::Matrix* root = GetInstanceRootMatrix(instance)) return {root->m[2][0], root->m[2][1], root->m[2][2], 0.0f};
  const zyn::Euler& r = instance.rotation;
  if (r.x == 0.0f && r.y == 0.0f && r.z == 0.0f) return {0.0f, 0.0f, 1.0f, 0.0f};  // unturned: no trigonometry
  zyn::Matrix world;
  world.SetIdentity();
  instance.GetWorldMatrix(world);
  return {world.m[2][0], world.m[2][1], world.m[2][2], 0.0f};
}

zyn::Vector3 PointAlongUp(const zyn::Instance& instance, float distance) {
  const zyn::Vector3 up = UpAxisOf(instance);
  const zyn::Vector3& p = instance.position;
  return {p.x + up.x * distance, p.y + up.y * distance, p.z + up.z * distance, 0.0f};
}

int32_t BattleClassOf(const zyn::Instance& instance) {
  if ((instance.flags & zyn::Instance::kPlayerFlag) != 0) return kPlayerBattleClass;
  if (const NpcComponent* npc = GetInstanceNpcComponent(&instance)) return npc->npcData->battleClassId;
  return 0;
}

bool IsSightConfirmedClass(int32_t battleClass) {
  // The levels of this game give the battle conductor no group table, so the group of
  // sight-confirmed classes holds every class.
  (void)battleClass;
  return true;
}

// For an instance the handle alone decides, whatever the kind or sub id, because the memory holds
// one entry per instance. Without one, kind and sub id must match and the positions must lie
// within about 141 units; the first such entry in storage order is taken, not the nearest.
SenseMemoryEntry* SenseSystem::FindSensedEntry(const zyn::Instance* instance, int32_t kind, int16_t subId,
                                               const zyn::Vector3& position) {
  if (instance != nullptr) {
    // A handle resolves to a live instance exactly when it is that instance's handle.
    const size_t found = index_.Find(instance->handle);
    // An instance that has no entry ends here and is not matched with a sourceless one.
    return found != SenseEntryIndex::kNotFound ? &entries_[found] : nullptr;
  }
  for (SenseMemoryEntry& entry : entries_) {
    // An entry whose instance has since gone no longer resolves either, so it can be refreshed
    // here like a sourceless one.
    if (zyn::GetInstance(entry.instance) == nullptr && entry.kind == kind && entry.subId == subId &&
        zyn::DistanceSquared3(entry.position, position) < kSourcelessMergeSquared)
      return &entry;
  }
  return nullptr;
}

// Finds or appends the entry, decides whether the new perception may overwrite it, then confirms
// the sighting and tells onSensed. Lower kinds are stronger. Returns null when the owner is gone
// or in a seize, or when neither an instance nor a position is given.
SenseMemoryEntry* SenseSystem::Sense(zyn::Instance* instance, int32_t kind, float durationSeconds,
                                     const zyn::Vector3* position, int32_t value, bool informed, bool confirmed,
                                     int16_t subId) {
  zyn::Instance* ownerInstance = Owner();
  if (ownerInstance == nullptr || zyn::IsSeizeInProgress(ownerInstance)) return nullptr;
  const NpcComponent* npc = GetInstanceNpcComponent(ownerInstance);
  if (position == nullptr && instance == nullptr) return nullptr;
  const zyn::Vector3 at = position != nullptr ? *position : instance->position;
  const uint32_t now = NpcNow();
  SenseMemoryEntry* entry = FindSensedEntry(instance, kind, subId, at);
  // The flag is left by the latest TestDefinition, so a caller that tests first must call this
  // before testing anything else.
  if (!confirmed) confirmed = (stateFlags & kSensedWithoutSight) != 0;
  const bool existed = entry != nullptr;
  bool notify = false;
  bool firstPerception = false;
  bool update = true;
  if (entry == nullptr) {
    entry = &AppendEntry();
    lastSensed = instance != nullptr ? instance->handle : zyn::InstanceHandle{0, 0};
    entry->instance = lastSensed;
    // The index stores positions rather than pointers because entries_ moves its storage as it
    // grows. A sourceless entry has the empty handle, which Insert ignores.
    index_.Insert(lastSensed, static_cast<size_t>(entry - entries_.data()));
    entry->firstTime = now;
    entry->entryFlags = informed ? SenseMemoryEntry::kInformed : SenseMemoryEntry::kPerceived;
    // Zero means not confirmed yet; ConfirmSighting relies on it.
    entry->confirmTime = 0;
    notify = true;
  } else {
    if (kind > entry->kind) return entry;  // weaker than what is remembered
    const int32_t oldKind = entry->kind;
    const bool investigated = (entry->entryFlags & SenseMemoryEntry::kInvestigated) != 0;
    // Sub id 0 on either side counts as no change.
    const bool subChanged = npc != nullptr && subId != entry->subId && subId != 0 && entry->subId != 0;
    // The new stimulus wins when the owner does not react to the remembered one but does react to
    // this one, or when this one is the special id.
    const bool subUpgrade = subChanged && !npc->ReactsToStimulus(entry->subId) &&
                            (npc->ReactsToStimulus(subId) || subId == kAnyStimulusSubId);
    enum class Rule { kCommon, kRefine, kUpdate };
    Rule rule = Rule::kCommon;
    if (kind == oldKind) {
      const uint32_t newExpiry = now + MillisecondsOf(durationSeconds);
      // Equal kinds compare expiry. With an entry expiring at 5000 and now at 3000, a duration of
      // 3000 ms reaches 6000 and takes the common path, while 1000 ms reaches 4000 and merely
      // refines unless it is confirmed. An investigated entry is refined in both cases.
      if (newExpiry > entry->expiryTime && !investigated) {
        rule = Rule::kCommon;
      } else {
        rule = confirmed && !investigated ? Rule::kUpdate : Rule::kRefine;
      }
    } else {
      // A stronger kind starts the entry's history again; dropping the flag lets the test below
      // set it anew for a first-hand perception.
      entry->firstTime = now;
      entry->entryFlags &= static_cast<uint8_t>(~SenseMemoryEntry::kPerceived);
    }
    if (rule == Rule::kCommon) {
      if (informed) entry->entryFlags |= SenseMemoryEntry::kInformed;
      rule = subChanged ? Rule::kRefine : Rule::kUpdate;
    }
    // A refinement overwrites the entry just for a sub id upgrade. Otherwise it may still correct
    // the remembered position, if the new point is nearer to where the instance really stands.
    if (rule == Rule::kRefine) {
      update = subUpgrade;
      if (!update && instance != nullptr &&
          zyn::DistanceSquared3(at, instance->position) < zyn::DistanceSquared3(entry->position, instance->position))
        entry->position = at;
    }
    if (kind < oldKind) notify = true;
    if (!informed && (entry->entryFlags & SenseMemoryEntry::kPerceived) == 0) {
      // Set when the entry was known from information alone and is now perceived first-hand; a
      // change to a stronger kind is reported without it.
      firstPerception = !notify;
      entry->entryFlags |= SenseMemoryEntry::kPerceived;
      notify = true;
    }
    if (!update) return entry;
  }

  // Time and position must be written before ConfirmSighting, which copies both as the confirmed
  // ones.
  entry->lastTime = now;
  entry->kind = kind;
  entry->position = at;
  entry->expiryTime = now + MillisecondsOf(durationSeconds);
  entry->value = value;
  entry->subId = subId;
  if (instance != nullptr && kind == kSenseSeen && IsSightConfirmedClass(BattleClassOf(*instance)))
    ConfirmSighting(*entry, *instance, *ownerInstance, existed, confirmed, informed, npc != nullptr);

  // Taken before the callback, which may append an entry and so leave the pointer dangling.
  const auto index = static_cast<size_t>(entry - entries_.data());
  if (notify && onSensed != nullptr)
    onSensed(sensedUser, instance, ownerInstance, kind, subId, informed, firstPerception);
  return index < entries_.size() ? &entries_[index] : nullptr;  // the callback may have sensed again
}

// Stamps the entry as confirmed. A first-hand or already confirmed sighting passes straight
// through; one the owner was merely informed of must lie in a sight cone and pass the sight query,
// and on failure the earlier confirmation stays as it was.
void SenseSystem::ConfirmSighting(SenseMemoryEntry& entry, zyn::Instance& sensed, zyn::Instance& ownerInstance,
                                  bool existed, bool confirmed, bool informed, bool ownerIsNpc) {
  if (!confirmed && informed) {
    // Something that is no character and has hardly moved since its last confirmation skips the
    // cone and sight tests.
    const bool stillThere = entry.confirmTime != 0 && !IsCharacter(sensed) &&
                            zyn::DistanceSquared3(entry.confirmedPosition, entry.position) < kStillConfirmationSquared;
    if (!stillThere) {
      const zyn::Vector3 above = {sensed.position.x, sensed.position.y, sensed.position.z + kConfirmationHeight, 0.0f};
      bool inShape = false;
      for (const NpcSenseDefinition& definition : definitions_) {
        // A sight definition without shapes yields no cone here, so it cannot confirm anything.
        if (definition.kind == kSenseSeen && FindContainingCone(above, eyeMatrix, definition.shapes, 0.0f) != nullptr) {
          inShape = true;
          break;
        }
      }
      if (!inShape) return;
      // The sight query runs last, once the cone test has passed.
      NpcSightQuery query;
      query.Init(&ownerInstance, &sensed);
      if (!query.Test(nullptr)) return;
    }
  }
  const uint32_t now = NpcNow();
  // Only a target confirmed before can be seen again.
  if (ownerIsNpc && existed && entry.confirmTime != 0 && now - entry.confirmTime > kSeenAgainAfterMs) {
    if (zyn::EventManager* events = zyn::GetEventManager()) {
      const auto since = static_cast<int32_t>(now - entry.confirmTime);
      events->SendByName(kSeeTargetAgainEvent, &ownerInstance, sizeof since, &since, 0);
    }
  }
  entry.confirmedPosition = entry.position;
  entry.confirmTime = entry.lastTime;
}

// Tests the volume first and the line of sight after it. A given point takes precedence over the
// instance, and without shapes the volume is a sphere around the owner's position.
bool SenseSystem::TestDefinition(const zyn::Vector3* point, zyn::Instance* instance, const NpcSenseDefinition& definition,
                                 zyn::Instance* ownerInstance, const zyn::Matrix& eye, float extraRange,
                                 bool useSightFlag) {
  bool needSight = useSightFlag && definition.needsSight != 0;
  if (point == nullptr && instance == nullptr) return false;
  const zyn::Vector3 q = point != nullptr ? *point : PointAlongUp(*instance, kInstanceTestHeight);
  // Cleared for each test, so that Sense does not pick up the result of an earlier definition.
  stateFlags &= static_cast<uint8_t>(~kSensedWithoutSight);
  if (definition.shapes != nullptr) {
    // The stored inverse belongs to eyeMatrix and is current during a sweep alone, hence the check
    // that the caller passed that very matrix.
    const zyn::Matrix* inverse = sweeping_ && &eye == &eyeMatrix ? &sweepEyeInverse_ : nullptr;
    const NpcSenseShape* cone = FindContainingCone(q, eye, definition.shapes, extraRange, inverse);
    if (cone == nullptr) return false;
    // The containing cone can waive the sight test for the whole definition and leaves the flag
    // that makes Sense treat the sighting as confirmed.
    if (cone->noSightNeeded != 0) {
      stateFlags |= kSensedWithoutSight;
      needSight = false;
    }
  } else if (ownerInstance == nullptr ||
             zyn::DistanceSquared3(ownerInstance->position, q) > definition.rangeSquared) {
    return false;
  }
  if (!needSight) return true;
  NpcSightQuery query;
  query.Init(ownerInstance, instance);
  // The query must aim at the tested point rather than one it would choose from the instance.
  if (point != nullptr) {
    query.flags |= NpcSightQuery::kExplicitTargetPoint;
    query.targetPoint = q;
  }
  return query.Test(nullptr);
}

// Asks the sight definitions without writing to the memory, though TestDefinition still changes
// stateFlags.
bool SenseSystem::CanSee(zyn::Instance* instance, const zyn::Vector3* point, float extraRange) {
  zyn::Instance* ownerInstance = Owner();
  if (ownerInstance == nullptr) return false;
  for (const NpcSenseDefinition& definition : definitions_) {
    if (definition.kind != kSenseSeen) continue;
    if (TestDefinition(point, instance, definition, ownerInstance, eyeMatrix, extraRange, true)) return true;
  }
  return false;
}

}  // namespace SenSys
