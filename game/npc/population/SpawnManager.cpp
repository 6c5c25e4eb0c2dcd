/*
 * Tops up a list of instance handles: Update runs once a frame, culls first and then tries one
 * spawn, while scripts and messages can order spawns directly. Instances enter the list through
 * Hold, which marks the manager full when the last room is taken, and leave it in Cull, so a dead
 * instance still takes up room until the next cull. The full mark outlives single losses; it goes
 * when Cull empties the list or SetMaximum finds room. Spawning is refused on network clients.
 */
#include "game/npc/population/SpawnManager.h"

#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/KillUnlessQueued.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/npc/population/PopulationShell.h"
#include "game/npc/population/SpawnListSpawns.h"
#include "game/npc/population/SpawnServices.h"
#include "game/npc/population/SpawnViews.h"
#include "game/npc/script/PopulationScriptEvents.h"

namespace {

// The held list's first room is capped: the maximum comes from level data.
constexpr int32_t kMostFirstRoom = 256;

// The signed difference keeps the test right when the millisecond clock wraps: with `at`
// 0xFFFFFFF0 and now 0x10 the difference is 32, so the time has come. It holds while the two lie
// less than 2^31 ms apart.
bool ManagerTimeReached(uint32_t at) { return static_cast<int32_t>(NpcNow() - at) >= 0; }

bool EntryDefinitionLoaded(const SpawnListEntry& entry) { return LoadedSpawnDefinition(entry.objectId) != nullptr; }

// The squared distance from the point to the nearest player camera; false without cameras.
bool ManagerCameraDistanceSquared(const zyn::Vector3& point, float* out) {
  SpawnViews& views = GetSpawnViews();
  bool any = false;
  for (uint32_t i = 0; i < views.PlayerCameraCount(); ++i) {
    zyn::Vector3 camera;
    if (!views.PlayerCameraPosition(i, &camera)) continue;
    const float d2 = population::DistanceSquared(point, camera);
    // The first camera with a position writes `*out` without reading it, so callers need not set
    // it; without such a camera it stays untouched.
    if (!any || d2 < *out) *out = d2;
    any = true;
  }
  return any;
}

}  // namespace

// The maximum of 0 leaves no room, which agrees with the full bit the manager starts with.
SpawnManager::SpawnManager(zyn::Instance& object)
    : owner(&object), nextSpawnAt(NpcNow() + kFirstSpawnMs), nextCullAt(NpcNow() + kFirstCullMs) {}

// Looks at the head of the user-data list alone: a manager further down is not found, and a head
// of another type gives null through the dynamic_cast.
SpawnManager* GetSpawnManagerOfInstance(const zyn::Instance* instance) {
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  if (object == nullptr || object->familyId != kSpawnManagerFamily || instance->userData == nullptr) return nullptr;
  return dynamic_cast<SpawnManager*>(instance->userData->head);
}

// The record is kept by pointer and read again for cooldown, cull interval and switches, so it
// must outlive its use here. A later record replaces the settings but keeps the handles held. A
// null one clears the pointer and leaves the other settings as they were.
void SpawnManager::ReadPlacement(const SpawnManagerPlacement* record) {
  placement = record;
  if (record == nullptr) return;
  spawnList = record->spawnList.Get();
  flags = static_cast<uint8_t>(flags & ~(kSuspended | kNeverCull));
  if ((record->flags & SpawnManagerPlacement::kNeverCull) != 0) flags |= kNeverCull;
  SetSuspended((record->flags & SpawnManagerPlacement::kStartsSuspended) != 0);
  // A maximum of 1000 reserves 256 handles here, while `maxSpawned` is still 1000.
  if (record->maximum >= 0) {
    SetMaximum(record->maximum);
    spawned.Reserve(static_cast<uint32_t>(record->maximum < kMostFirstRoom ? record->maximum : kMostFirstRoom));
  }
  region = record->region;
}

// Suspension stops the timed spawns in Update; culling goes on, and direct calls to Spawn or the
// list spawns do not look at it.
void SpawnManager::SetSuspended(bool suspended) {
  flags = suspended ? flags | kSuspended : static_cast<uint8_t>(flags & ~kSuspended);
  if (zyn::ObjectComponent* object = zyn::GetObjectComponent(owner)) object->SetDisabled(suspended);
}

// Lowering the maximum removes nothing: with 5 held and `n` 3 the room is -2 and the manager is
// full. With `n` 8 the room is 3 and the full bit goes, which also ends a wait until empty.
void SpawnManager::SetMaximum(int32_t n) {
  if (n < 0) return;
  maxSpawned = n;
  flags = Room() <= 0 ? flags | kFull : static_cast<uint8_t>(flags & ~kFull);
}

// Does not check for room itself, so the list can grow past the maximum and Room() turn negative;
// callers test it with `<= 0` for that reason.
void SpawnManager::Hold(zyn::Instance& instance) {
  spawned.PushBack(instance.handle);
  if (Room() <= 0) flags |= kFull;
}

// Takes up room like a spawn of its own, but starts no cooldown and raises no spawn event.
void SpawnManager::Track(zyn::Instance& instance) { Hold(instance); }

void SpawnManager::StartCooldown() { nextSpawnAt = NpcNow() + NpcMsOf(placement != nullptr ? placement->cooldown : 0.0f); }

void SpawnManager::Update() {
  RaiseOwnerScriptEvent(*owner, zyn::TypeEvent::kSpawnManagerUpdated, 0, nullptr);
  // Culling comes before the spawn so that room it frees can be used in the same frame, unless the
  // cull itself starts a cooldown. While nothing is held the cull time is not moved on, so the
  // first instance held after it has passed brings a cull on the next update.
  if (spawned.Count() != 0 && ManagerTimeReached(nextCullAt)) {
    Cull();
    nextCullAt = NpcNow() + NpcMsOf(placement != nullptr ? placement->cullInterval : 0.0f);
  }
  if ((flags & kSuspended) != 0 || !ManagerTimeReached(nextSpawnAt)) return;
  // With a maximum of 4 and one lost there is room for one, but the full bit stays set, so a
  // manager with this switch waits until a cull leaves the list empty.
  if ((flags & kFull) != 0 && placement != nullptr && (placement->flags & SpawnManagerPlacement::kWaitUntilEmpty) != 0)
    return;
  // A failed attempt does not start the cooldown, so it is tried again next frame.
  Spawn(1, false);
}

// Neither the cooldown nor suspension is checked here; those belong to Update. If a later round
// fails, the instance from the round before is still returned.
zyn::Instance* SpawnManager::Spawn(int32_t count, bool makeRoom) {
  if (GetNpcNetwork().Role() == NpcNetRole::kClient) return nullptr;
  // Helps only if the cull finds something dead or too far away; otherwise the loop below does not
  // run and the result is null.
  if (makeRoom && Room() <= 0) Cull();
  zyn::Instance* last = nullptr;
  while (Room() > 0 && count > 0) {
    // Done anew in each round, so a spawner that is gone gives way to the nearest player as
    // origin.
    ResolveIntroHandle(&spawnPoint, placement != nullptr ? placement->spawnerIntroId : 0);
    zyn::Instance* origin = population::LiveInstance(spawnPoint);
    if (origin == nullptr) origin = population::NearestPlayerTo(owner->position);
    if (origin == nullptr) break;
    // Spawner markups bring no list of their own here: without a loaded entry nothing spawns.
    const SpawnListEntry* entry = spawnList != nullptr ? spawnList->RandomByWeight(&EntryDefinitionLoaded) : nullptr;
    if (entry == nullptr) break;
    SpawnSlot* slot = nullptr;
    // The negative key skips the markup's test for excluded kinds.
    SpawnMarkup* markup = FindSpawnMarkup(origin->position, region, kNoSpawnKey, false, &slot);
    if (markup == nullptr) break;
    zyn::Instance* child = SpawnAtMarkup(LoadedSpawnDefinition(entry->objectId), entry->placement.Get(), nullptr,
                                         population::CurrentUnitOf(*owner), *markup, slot, 0);
    if (child == nullptr) break;
    // The child is in the list before the shell and the script hear of it, so a count asked for
    // then includes it.
    Hold(*child);
    StartCooldown();
    --count;
    ++GetPopulationCounts().managerSpawns;
    GetPopulationShell().HeardSpawned(*owner, *child);
    TellOwnerScriptOf(*owner, zyn::TypeEvent::kSpawnManagerSpawned, child);
    last = child;
  }
  return last;
}

// Dead handles go even from a manager that never culls; its switch spares the living alone.
void SpawnManager::Cull() {
  const uint32_t heldBefore = spawned.Count();
  uint32_t dropped = 0;
  for (uint32_t i = 0; i < spawned.Count();) {
    zyn::Instance* instance = population::LiveInstance(spawned[i]);
    bool drop = instance == nullptr;
    if (!drop && (flags & kNeverCull) == 0) {
      const float reach = GetPopulationShell().CullDistance(*instance);
      float d2 = 0.0f;
      // A negative reach or the lack of any camera keeps the instance. The comparison is in
      // squares: a reach of 100 removes beyond 10000, and exactly 10000 stays.
      if (reach >= 0.0f && ManagerCameraDistanceSquared(instance->position, &d2) && d2 > population::Square(reach)) {
        zyn::KillUnlessQueued(*instance);
        ++GetPopulationCounts().managerCulled;
        drop = true;
      }
    }
    if (!drop) {
      ++i;
      continue;
    }
    // `i` stays put after an erase, since another handle may now be at that index.
    spawned.EraseAt(i);
    ++dropped;
    // `instance` is null here when the handle was already dead.
    GetPopulationShell().HeardDropped(*owner, instance);
  }
  if (dropped == 0) return;
  // Cleared only on an empty list, which is what makes a wait until empty last through partial
  // losses.
  if (spawned.Count() == 0) flags = static_cast<uint8_t>(flags & ~kFull);
  // The count from before the loop tells whether the manager was full: at a maximum of 4, losing
  // one of 4 restarts the cooldown, losing one of 3 does not.
  if (placement != nullptr && (placement->flags & SpawnManagerPlacement::kCooldownAfterLosses) != 0 &&
      static_cast<int32_t>(heldBefore) >= maxSpawned)
    StartCooldown();
}

// Returns the number made, not the number held: one already dead is skipped but still counted. The
// spawn cooldown is left alone.
uint32_t SpawnManager::HoldListSpawns(const zyn::InstanceHandle* made, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    zyn::Instance* child = population::LiveInstance(made[i]);
    if (child == nullptr) continue;
    Hold(*child);
    ++GetPopulationCounts().managerSpawns;
    GetPopulationShell().HeardSpawned(*owner, *child);
    TellOwnerScriptOf(*owner, zyn::TypeEvent::kSpawnManagerSpawned, child);
  }
  return count;
}

uint32_t SpawnManager::SpawnListAt(SpawnMarkup& markup, const SpawnList& list, int32_t spawnGroup) {
  if (placement == nullptr || Room() <= 0) return 0;
  // One pass over the list, cut to the room left.
  const int32_t wanted = static_cast<int32_t>(list.TotalWeight());
  // A total of 6 with room for 4 gives 4; a total of 3 with room for 10 gives 3, so the list is
  // not started a second time.
  const int32_t most = wanted < Room() ? wanted : Room();
  std::vector<zyn::InstanceHandle> made(static_cast<size_t>(most));
  SpawnedHandles out = {made.data(), static_cast<uint32_t>(most)};
  SpawnListAtMarkup(markup, list, population::CurrentUnitOf(*owner), most, &out, spawnGroup, false, 0, 0);
  return HoldListSpawns(made.data(), out.count);
}

uint32_t SpawnManager::SpawnListInRegion(const zyn::Vector3& point, const SpawnList& list, int32_t spawnGroup) {
  if (placement == nullptr || Room() <= 0) return 0;
  // Room() is above 0 here, which the free function needs to treat it as a limit, and stays the
  // same until the handles are held below.
  std::vector<zyn::InstanceHandle> made(static_cast<size_t>(Room()));
  SpawnedHandles out = {made.data(), static_cast<uint32_t>(Room())};
  ::SpawnListInRegion(point, list, population::CurrentUnitOf(*owner), region, Room(), &out, spawnGroup, false, 0, 0);
  return HoldListSpawns(made.data(), out.count);
}

// The handles stay in the list until a cull finds their instances dead, so Held() does not fall at
// once. Held objects that are not NPCs are left alone.
void SpawnManager::DespawnAll() {
  for (const zyn::InstanceHandle& handle : spawned)
    if (NpcComponent* npc = GetInstanceNpcComponent(population::LiveInstance(handle))) npc->RequestDespawn(true);
}

// Changes the manager's own copy of the windows; reading a record again overwrites it.
void SpawnManager::SetProximity(float seenMin, float seenMax, float offscreenMin, float offscreenMax) {
  region.seenMin = seenMin;
  region.seenMax = seenMax;
  region.offscreenMin = offscreenMin;
  region.offscreenMax = offscreenMax;
}

// The index counts in the current list, and a cull can move handles, so an index should not be
// kept across one.
void SpawnManager::DespawnSpawned(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= spawned.Count()) return;
  if (NpcComponent* npc = GetInstanceNpcComponent(population::LiveInstance(spawned[static_cast<uint32_t>(index)])))
    npc->RequestDespawn(false);
}

// Dead handles are not counted, so the sum over all families can be below Held().
int32_t SpawnManager::CountSpawnedOfFamily(uint32_t family) const {
  int32_t count = 0;
  for (const zyn::InstanceHandle& handle : spawned) {
    const zyn::ObjectComponent* object = zyn::GetObjectComponent(population::LiveInstance(handle));
    if (object != nullptr && object->familyId == family) ++count;
  }
  return count;
}
