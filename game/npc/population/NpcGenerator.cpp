/*
 * Spawns objects for a generator, keeps handles to these children and replaces them over time.
 * Update drives it: it finishes any restore, drops children that are gone, calls Spawn when
 * nextSpawnAt is due, then reports exhaustion. Spawn picks a list entry and a place, makes room if
 * needed, and hands the new child to AdoptChild, which counts it, arms nextSpawnAt and tells the
 * listeners. ReadSettings must supply a placement first, as Spawn makes nothing without one.
 */
#include "game/npc/population/NpcGenerator.h"

#include "engine/core/events/EventId.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/KillUnlessQueued.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/population/NpcInSightClient.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/npc/population/SpawnBirths.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnServices.h"
#include "game/npc/population/SpawnViews.h"
#include "game/npc/script/PopulationScriptEvents.h"
#include "game/npc/squads/Squad.h"

namespace {

// Spawning at itself, the anchor must lie within this share of the largest window.
constexpr float kSelfSpawnReach = 0.9f;
// The generator's children have no spawn key to be excluded by.
constexpr int32_t kNoKey = -1;
// Sent to the last child of a spawn, with the generator.
constexpr zyn::EventId kSpawnedMessage = zyn::MakeEventId("evSpawned");

bool IsVisible(const zyn::Instance& instance) {
  const zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Of(&instance);
  return drawable != nullptr && (drawable->flags & zyn::InstanceDrawable::kDrawn) != 0;
}

// An empty or reversed range gives lo exactly, with no random draw: (3, 3) waits 3. MakeRoom uses
// this to wait just intervalMax.
uint32_t ArmIn(float lo, float hi) {
  const float t = lo < hi ? zyn::RandomFloatInRange(lo, hi) : lo;
  return NpcNow() + NpcMsOf(t);
}

// A generator keeps its children across a save: a checkpoint saves each, and they come back to
// it on a reload (GeneratorSave.h).
void KeepAcrossSaves(zyn::Instance& child) {
  if (zyn::ObjectComponent* object = zyn::GetObjectComponent(&child)) {
    object->stateFlags &= ~zyn::ObjectComponent::kKeepsState;
    object->stateFlags |= zyn::ObjectComponent::kSavedForSpawner;
  }
}

}  // namespace

NpcGenerator::NpcGenerator(zyn::Instance& generatorObject) : owner(&generatorObject), nextSpawnAt(NpcNow() + 1) {}

NpcGenerator* GetGeneratorOfInstance(const zyn::Instance* instance) {
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  if (object == nullptr || object->familyId != kGeneratorFamily || instance->userData == nullptr) return nullptr;
  return dynamic_cast<NpcGenerator*>(instance->userData->head);
}

void NpcGenerator::ReadSettings(const GeneratorPlacement* settings, float objectHealth) {
  placement = settings;
  if (settings == nullptr) {
    flags |= kSpawnDisabled;
    return;
  }
  // kKeepChildren survives a second reading once set, while the disabled and count-by-group flags
  // are worked out afresh from the placement.
  const uint8_t kept = flags & (kKeepChildren | 0x80);
  flags = static_cast<uint8_t>((flags & ~(kSpawnDisabled | kKeepChildren | kCountBySpawnGroup)) | kept);
  if (Flag(GeneratorPlacement::kStartsDisabled)) flags |= kSpawnDisabled;
  if (Flag(GeneratorPlacement::kKeepChildren)) flags |= kKeepChildren;
  if (Flag(GeneratorPlacement::kCountByGroup)) flags |= kCountBySpawnGroup;
  maxAlive = settings->maxAlive;
  maxTotal = settings->maxTotal;
  intervalMin = settings->intervalMin;
  intervalMax = settings->intervalMax;
  burstSize = settings->burstSize;
  burstPauseMin = settings->burstPauseMin;
  burstPauseMax = settings->burstPauseMax;
  childSpawnGroup = settings->childSpawnGroup;
  listIndex = settings->listIndex;
  proximity = settings->proximity;
  if (maxAlive > 0) children.Reserve(static_cast<uint32_t>(maxAlive));
  // Tested only after placement and listIndex are set, since GetSpawnList reads both.
  if (GetSpawnList() == nullptr) {
    flags |= kSpawnDisabled;
    return;
  }
  health = maxHealth = settings->health >= 0.0f ? settings->health : objectHealth;
}

// Takes the first filled list of three: the override when its flag is set, the placement's
// preferred list, then the one at listIndex. An index at or past listCount gives null.
const SpawnList* NpcGenerator::GetSpawnList() const {
  if ((flags & kUseListOverride) != 0 && listOverride != nullptr && listOverride->count != 0) return listOverride;
  if (placement == nullptr) return nullptr;
  const SpawnList* preferred = placement->preferredList.Get();
  if (preferred != nullptr && preferred->count != 0) return preferred;
  // An empty list is none: a generator whose list holds nothing starts disabled.
  const SpawnList* indexed = listIndex < placement->listCount ? placement->lists.Get()[listIndex].Get() : nullptr;
  return indexed != nullptr && indexed->count != 0 ? indexed : nullptr;
}

// Worked out again at each call, so an anchor that has gone is noticed. On null, callers measure
// from the owner or skip the distance test.
zyn::Instance* NpcGenerator::Anchor() {
  if (placement != nullptr) ResolveIntroHandle(&anchor, placement->anchorIntroId);
  zyn::Instance* a = population::LiveInstance(anchor);
  if (a == nullptr && Flag(GeneratorPlacement::kNearestPlayerAnchor)) a = population::NearestPlayerTo(owner->position);
  return a;
}

void NpcGenerator::Update() {
  flags &= static_cast<uint8_t>(~kSpawnedThisFrame);
  if (Restoring()) FindRestoredChildren();
  // Until the restore is complete nothing is pruned, spawned or reported, so children still
  // missing are not mistaken for free places or exhaustion.
  if (Restoring()) return;
  if (children.Count() != 0) MakeRoom(0);
  // The difference read as signed keeps working when the clock wraps: due at 0xFFFFFFF0 and now
  // 0x10 gives 32, so it is due. A Spawn that finds no place leaves nextSpawnAt alone, so the next
  // Update tries again.
  if ((flags & kSpawnDisabled) == 0 && (maxHealth <= 0.0f || health > 0.0f) &&
      static_cast<int32_t>(NpcNow() - nextSpawnAt) >= 0)
    Spawn(1, -1, -1, nullptr, false, 0, 0);
  if (maxTotal < 0 || totalSpawned < maxTotal || children.Count() != 0) {
    if (maxHealth > 0.0f && health <= 0.0f && children.Count() == 0) zyn::KillUnlessQueued(*owner);
    return;
  }
  if ((flags & kExhausted) == 0) {
    for (uint32_t i = 0; i < listenerCount; ++i) listeners[i]->Exhausted(*owner);
    flags |= kExhausted;
    RaiseOwnerScriptEvent(*owner, zyn::TypeEvent::kGeneratorFinished, 0, nullptr);
  }
  if (Flag(GeneratorPlacement::kRemoveWhenExhausted)) zyn::KillUnlessQueued(*owner);
}

bool NpcGenerator::SpawnAtSelfAllowed(zyn::Instance* a) const {
  const bool visible = IsVisible(*owner);
  if (Flag(GeneratorPlacement::kNotAtItselfWhenVisible) && visible) return false;
  if (a == nullptr || a == owner) return true;
  float most = visible ? proximity.seenMax : population::Larger(proximity.hiddenMax, proximity.offscreenMax);
  // The upper bound is also held to the room distance that MakeRoom removes by, so a new child
  // does not start beyond it. Unseen, with hiddenMax 40, offscreenMax 60 and room 50, most is 50
  // and the anchor must be within 45.
  most = population::Smaller(most, visible ? placement->roomInView : placement->roomOutOfView);
  float least = visible ? proximity.seenMin : proximity.offscreenMin;
  least = population::Smaller(least, proximity.hiddenMin);
  if (most <= 0.0f && least <= 0.0f) return true;
  const float d2 = population::DistanceSquared(owner->position, a->position);
  if (most > 0.0f && d2 > population::Square(kSelfSpawnReach * most)) return false;
  return !(least > 0.0f && d2 < population::Square(least));
}

// True with a null markup means the child goes at the owner's position; false means no place for
// now. Only one source is tried per call: a failure in it does not fall through to the next.
bool NpcGenerator::ChoosePlace(zyn::Instance* a, SpawnMarkup** outMarkup, SpawnSlot** outSlot) {
  *outMarkup = nullptr;
  *outSlot = nullptr;
  const zyn::Vector3 from = a != nullptr ? a->position : owner->position;
  const bool outOfSight =
      Flag(GeneratorPlacement::kOutOfSightOnline) && GetNpcNetwork().Role() != NpcNetRole::kOffline;
  if (outOfSight && (placement->markupCount != 0 || Flag(GeneratorPlacement::kSearchLoadedMarkups))) {
    NpcInSightClient* sight = NpcInSightClient::Get();
    *outMarkup = placement->markupCount != 0
                     ? sight->FindMarkupAmong(kNoKey, placement->markups.Get(), placement->markupCount)
                     : sight->FindMarkup(kNoKey);
    return *outMarkup != nullptr && SpawnMarkupUsable(**outMarkup, outSlot, kNoKey);
  }
  if (placement->markupCount != 0) {
    // One listed markup is drawn per attempt. If it is refused, the others wait for a later call.
    const uint32_t pick = zyn::RandomBelow(placement->markupCount);
    SpawnMarkup* markup = zyn::ResolveUseRecord(placement->markups.Get()[pick]);
    if (!SpawnMarkupAccepts(markup, from, proximity, kNoKey, false, outSlot)) return false;
    *outMarkup = markup;
    return true;
  }
  if (Flag(GeneratorPlacement::kSearchLoadedMarkups)) {
    *outMarkup = FindSpawnMarkup(from, proximity, kNoKey, false, outSlot);
    return *outMarkup != nullptr;
  }
  return true;  // at itself
}

// Without random choice a weight is a repeat count: weights 2, 0, 1 give entry 0 twice, then entry
// 2, then entry 0 again. Spawn advances entryRepeat, not this method.
const SpawnListEntry* NpcGenerator::NextEntry(const SpawnList& list) {
  if (list.count == 0) return nullptr;
  if (Flag(GeneratorPlacement::kRandomByWeight)) return list.RandomByWeight();
  if (entryCursor >= list.count) entryCursor = 0;
  if (entryRepeat >= list.entries[entryCursor].weight) {
    entryRepeat = 0;
    // Coming back to start ends the search when every weight is 0; otherwise it would never
    // finish.
    const uint8_t start = entryCursor;
    do {
      entryCursor = static_cast<uint8_t>((entryCursor + 1u) % list.count);
    } while (list.entries[entryCursor].weight == 0 && entryCursor != start);
  }
  return &list.entries[entryCursor];
}

void NpcGenerator::AdvanceCursor(const SpawnList& list) {
  entryCursor = static_cast<uint8_t>((entryCursor + 1u) % list.count);
  entryRepeat = 0;
}

// Makes up to count children, a count below 1 being read as 1. An entryId of 0 or more moves the
// cursor to that entry first. A pointCount of 1 or more places children at the caller's points in
// turn, without ChoosePlace: 2 points and count 5 give 0, 1, 0, 1, 0.
zyn::Instance* NpcGenerator::Spawn(int32_t count, int32_t entryId, int32_t pointCount,
                                   const zyn::UnitMarkerRef* points, bool activate, int32_t activateArg1,
                                   int32_t activateArg2) {
  if (GetNpcNetwork().Role() == NpcNetRole::kClient || Restoring()) return nullptr;
  if (count < 1) count = 1;
  const SpawnList* list = GetSpawnList();
  if (list == nullptr || placement == nullptr) {
    flags |= kSpawnDisabled;
    return nullptr;
  }
  zyn::Instance* a = Anchor();
  if (a != nullptr && placement->anchorReach >= 0.0f &&
      population::DistanceSquared(a->position, owner->position) > population::Square(placement->anchorReach))
    return nullptr;
  const bool atSelf = pointCount < 0 && placement->markupCount == 0 && !Flag(GeneratorPlacement::kSearchLoadedMarkups);
  if (atSelf && !SpawnAtSelfAllowed(a)) return nullptr;
  if (entryId >= 0) {
    uint32_t i = 0;
    while (i < list->count && list->entries[i].entryId != entryId) ++i;
    if (i == list->count) return nullptr;
    entryCursor = static_cast<uint8_t>(i);
    entryRepeat = 0;
  }
  zyn::Instance* last = nullptr;
  int32_t nextPoint = 0;
  while (count >= 1) {
    const SpawnListEntry* entry = NextEntry(*list);
    if (entry == nullptr) break;
    const zyn::ObjectData* definition = LoadedSpawnDefinition(entry->objectId);
    if (definition == nullptr) break;
    SpawnMarkup* markup = nullptr;
    SpawnSlot* slot = nullptr;
    if (pointCount >= 1) {
      markup = zyn::ResolveUseRecord(points[nextPoint++ % pointCount]);
      if (markup == nullptr) break;
    } else if (!ChoosePlace(a, &markup, &slot)) {
      break;
    }
    int32_t alive = CountAlive();
    // Asks for just the shortfall: maxAlive 5 with 6 alive gives 2. The count is taken again
    // because MakeRoom may find no child it can remove.
    if (maxAlive - alive < 1) {
      MakeRoom(1 - (maxAlive - alive));
      alive = CountAlive();
    }
    if ((maxTotal >= 0 && totalSpawned >= maxTotal) || maxAlive - alive < 1) break;
    const void* childPlacement = entry->placement.Get();
    zyn::Instance* attach = entry->attachIntroId != 0 ? zyn::FindInstanceByIntroID(entry->attachIntroId) : nullptr;
    zyn::Instance* child =
        markup != nullptr
            ? SpawnAtMarkup(definition, childPlacement, attach, population::CurrentUnitOf(*owner), *markup, slot, childSpawnGroup)
            : SpawnObjectInstance(definition, childPlacement, attach, population::CurrentUnitOf(*owner), owner->position,
                                  owner->rotation, childSpawnGroup);
    if (child == nullptr) return nullptr;
    if (activate) GetSpawnBirths().Activate(*child, activateArg1, activateArg2);
    KeepAcrossSaves(*child);
    AdoptChild(*child, true);
    ++GetPopulationCounts().generatorSpawns;
    if (!Flag(GeneratorPlacement::kRandomByWeight)) {
      ++entryRepeat;
      if (entryId >= 0 ? count < 2 : entryRepeat >= entry->weight) AdvanceCursor(*list);
    }
    flags |= kSpawnedThisFrame;
    last = child;
    --count;
  }
  if (last != nullptr) zyn::Instance::SendMessage(last, kSpawnedMessage, owner);
  return last;
}

// Spawn passes startTimer true for a child it just made. With false, a handle already held is
// refused so that it is not counted twice, and nextSpawnAt stays as it is.
bool NpcGenerator::AdoptChild(zyn::Instance& child, bool startTimer) {
  if (!startTimer)
    for (const GeneratorChild& held : children)
      if (held.handle.slotIndex == child.handle.slotIndex && held.handle.uniqueId == child.handle.uniqueId) return false;
  children.PushBack({child.handle, 0});
  ++totalSpawned;
  ++burstCount;
  if (childSpawnGroup != 0) {
    if (NpcComponent* npc = GetInstanceNpcComponent(&child)) npc->spawnGroupId = childSpawnGroup;
  }
  if (startTimer) {
    float lo = intervalMin, hi = intervalMax;
    // With burstSize 3, the first two children are followed by the normal interval and the third
    // by the pause. A burstSize of 1 keeps the normal interval throughout.
    if (burstCount >= burstSize) {
      burstCount = 0;
      if (burstSize > 1) {
        lo = burstPauseMin;
        hi = burstPauseMax;
      }
    }
    nextSpawnAt = ArmIn(lo, hi);
  }
  for (uint32_t i = 0; i < listenerCount; ++i) listeners[i]->ChildSpawned(*owner, child);
  // Told once, when the total reaches maxTotal, while children may still be alive; Update reports
  // exhaustion only after they are gone.
  if ((flags & kSpawningFinished) == 0 && maxTotal > 0 && totalSpawned >= maxTotal) {
    for (uint32_t i = 0; i < listenerCount; ++i) listeners[i]->SpawningFinished(*owner);
    flags |= kSpawningFinished;
  }
  return true;
}

void NpcGenerator::MarkLost(uint32_t i) {
  GeneratorChild& child = children[i];
  if ((child.flags & GeneratorChild::kLost) != 0) return;
  child.flags |= GeneratorChild::kLost;
  ++GetPopulationCounts().generatorLost;
  for (uint32_t l = 0; l < listenerCount; ++l) listeners[l]->ChildLost(*owner);
  RaiseOwnerScriptEvent(*owner, zyn::TypeEvent::kGeneratorUpdated, 0, nullptr);
}

// MarkLost comes first, as it needs the entry, and its flag keeps a loss from being announced
// twice. Loops must not step i on afterwards, since another child may now sit there.
void NpcGenerator::RemoveChildAt(uint32_t i) {
  MarkLost(i);
  children.EraseAt(i);
}

// More than a count: an NPC marked dead is removed here and reported as lost. A squad may count by
// its members, so one of 4 fills four places of maxAlive. Counting by spawn group asks the
// conductor and leaves the list alone.
int32_t NpcGenerator::CountAlive() {
  if ((flags & kCountBySpawnGroup) != 0)
    return BattleConductor::Get().GetNumIndividuals(childSpawnGroup, false, false, false, false, false);
  int32_t alive = 0;
  for (uint32_t i = 0; i < children.Count();) {
    if ((children[i].flags & GeneratorChild::kLost) != 0) {
      ++i;
      continue;
    }
    zyn::Instance* child = population::LiveInstance(children[i].handle);
    const NpcComponent* npc = GetInstanceNpcComponent(child);
    if (npc != nullptr && npc->dead) {
      RemoveChildAt(i);
      continue;
    }
    const Squad* squad = Flag(GeneratorPlacement::kSquadCountsMembers) ? GetSquadIfSquadInstance(child) : nullptr;
    alive += squad != nullptr && squad->memberCount > 1 ? squad->memberCount : 1;
    ++i;
  }
  return alive;
}

// Runs at least one pass, so an n of 0 still drops children whose instances are gone. Each pass
// below n then removes at most one more, unless kKeepChildren is set.
void NpcGenerator::MakeRoom(int32_t n) {
  const int32_t passes = n > 1 ? n : 1;
  for (int32_t pass = 0; pass < passes; ++pass) {
    for (uint32_t i = 0; i < children.Count();)
      if (population::LiveInstance(children[i].handle) == nullptr)
        RemoveChildAt(i);
      else
        ++i;
    if ((flags & kKeepChildren) != 0 || pass >= n) continue;
    zyn::Instance* a = Anchor();
    const zyn::Vector3 from = a != nullptr ? a->position : owner->position;
    int32_t choice = -1;
    bool choiceInView = false, choiceFar = false;
    float choiceD2 = 0.0f;
    uint32_t choiceHiddenSince = 0;
    for (uint32_t i = 0; i < children.Count(); ++i) {
      zyn::Instance* child = population::LiveInstance(children[i].handle);
      if (child == nullptr || (children[i].flags & GeneratorChild::kLost) != 0) continue;
      const float d2 = population::DistanceSquared(child->position, from);
      const bool inView = GetSpawnViews().IsInCameraView(child->position);
      const float limit = placement != nullptr ? (inView ? placement->roomInView : placement->roomOutOfView) : 0.0f;
      // A child beyond the room distance is chosen before any within it: with a limit of 40, one
      // at 50 has d2 2500, over 1600. A limit of 0 or less turns this test off.
      if (limit > 0.0f && d2 > population::Square(limit)) {
        if (choice < 0 || !choiceFar || (!inView && choiceInView) || d2 < choiceD2) {
          choice = static_cast<int32_t>(i);
          choiceInView = inView;
          choiceFar = true;
          choiceD2 = d2;
        }
        continue;
      }
      const NpcComponent* npc = GetInstanceNpcComponent(child);
      // Within the limit, only an NPC inside the camera view whose inViewSince is 0 can be chosen;
      // the smallest outOfViewSince wins.
      if (!inView || npc == nullptr || npc->inViewSince != 0 || choiceFar) continue;
      if (choice < 0 || npc->outOfViewSince < choiceHiddenSince) {
        choice = static_cast<int32_t>(i);
        choiceInView = true;
        choiceHiddenSince = npc->outOfViewSince;
      }
    }
    if (choice < 0) continue;
    // Fetched before the removal, after which the index no longer means this child. The entry goes
    // before the kill, so a death report that follows finds nothing to remove again.
    zyn::Instance* chosen = population::LiveInstance(children[static_cast<uint32_t>(choice)].handle);
    RemoveChildAt(static_cast<uint32_t>(choice));
    if (maxTotal >= 0 && Flag(GeneratorPlacement::kRoomNotCounted)) --totalSpawned;
    if (chosen != nullptr) zyn::KillUnlessQueued(*chosen);
  }
  // Update comes here whenever children are held, so while the generator is full the due time
  // keeps moving ahead by intervalMax.
  if (Flag(GeneratorPlacement::kWaitWhenStillFull) && CountAlive() >= maxAlive) nextSpawnAt = ArmIn(intervalMax, intervalMax);
}

// Only asks: the entry stays listed until a later check or OnChildDied removes it. True means the
// index was valid, whatever the child is.
bool NpcGenerator::DespawnChild(uint32_t i) {
  if (i >= children.Count()) return false;
  zyn::Instance* child = population::LiveInstance(children[i].handle);
  if (Squad* squad = GetSquadIfSquadInstance(child))
    squad->RequestDespawn();
  else if (NpcComponent* npc = GetInstanceNpcComponent(child))
    npc->RequestDespawn(false);
  return true;
}

int32_t NpcGenerator::DespawnAll() {
  int32_t asked = 0;
  for (uint32_t i = 0; i < children.Count(); ++i) asked += DespawnChild(i) ? 1 : 0;
  return asked;
}

void NpcGenerator::Reset(bool resetCursor) {
  totalSpawned = 0;
  burstCount = 0;
  // Under the signed test in Update, 0 reads as already due while the clock is below 2^31, so
  // spawning can resume without a wait.
  nextSpawnAt = 0;
  if (resetCursor) {
    entryCursor = 0;
    entryRepeat = 0;
    listIndex = placement != nullptr ? placement->listIndex : 0;
  }
  flags &= static_cast<uint8_t>(~(kSpawningFinished | kExhausted));
}

// A negative hiddenMin or hiddenMax keeps the present value; the other four are taken as given.
void NpcGenerator::SetProximity(float seenMin, float seenMax, float offscreenMin, float offscreenMax, float hiddenMin,
                                float hiddenMax) {
  proximity.seenMin = seenMin;
  proximity.seenMax = seenMax;
  proximity.offscreenMin = offscreenMin;
  proximity.offscreenMax = offscreenMax;
  if (hiddenMin >= 0.0f) proximity.hiddenMin = hiddenMin;
  if (hiddenMax >= 0.0f) proximity.hiddenMax = hiddenMax;
}

int32_t NpcGenerator::AddStatusListener(GeneratorStatusListener* listener) {
  const int32_t before = static_cast<int32_t>(listenerCount);
  if (listener != nullptr && listenerCount < kMostListeners) listeners[listenerCount++] = listener;
  return before;
}

void NpcGenerator::RemoveStatusListener(GeneratorStatusListener* listener) {
  for (uint32_t i = 0; i < listenerCount; ++i)
    if (listeners[i] == listener) {
      // The last listener fills the gap, so indices returned by AddStatusListener may no longer
      // hold.
      listeners[i] = listeners[--listenerCount];
      listeners[listenerCount] = nullptr;
      return;
    }
}

void NpcGenerator::TakeDamage(float damage) {
  if (maxHealth > 0.0f && health <= 0.0f) return;
  health -= damage;
  if (health < 0.0f) health = 0.0f;
}

// The dead instance may be a child or have a child as its parent; either way that child's entry
// goes. The nonzero test keeps an instance without a parent from matching an id of 0.
void NpcGenerator::OnChildDied(const zyn::Instance& dead) {
  const uint32_t parentId = dead.parent != nullptr ? dead.parent->handle.uniqueId : 0;
  for (uint32_t i = 0; i < children.Count(); ++i)
    if (children[i].handle.uniqueId == dead.handle.uniqueId ||
        (parentId != 0 && children[i].handle.uniqueId == parentId)) {
      RemoveChildAt(i);
      return;
    }
}

// Unlike AdoptChild, this leaves totalSpawned alone and tells no listener. A child already held is
// not added again, since a duplicate would bring the count to pendingRestore and end the restore
// too soon.
void NpcGenerator::RestoreChild(zyn::Instance& child) {
  KeepAcrossSaves(child);
  bool held = false;
  for (const GeneratorChild& entry : children) held = held || entry.handle == child.handle;
  if (!held) children.PushBack(GeneratorChild{child.handle, 0});
  if (pendingRestore != kNoRestore && static_cast<int32_t>(children.Count()) >= pendingRestore) {
    pendingRestore = kNoRestore;
    restoreIds.Clear();
    // The saved record keeps no spawn time and the clock starts over: the rhythm starts afresh,
    // where a generator once spawned (and made room, removing a restored child) at once.
    nextSpawnAt = ArmIn(intervalMin, intervalMax);
  }
}

// Walks backwards so that an erase does not disturb the indices still to come. The id is erased
// before RestoreChild, which may clear the whole list, and Restoring() is tested before the next
// read. Ids not found stay for the next Update.
void NpcGenerator::FindRestoredChildren() {
  for (uint32_t i = restoreIds.Count(); i-- > 0 && Restoring();) {
    zyn::Instance* child = zyn::FindInstanceByIntroID(restoreIds[i]);
    if (child == nullptr) continue;
    restoreIds.EraseAt(i);
    RestoreChild(*child);
  }
}
