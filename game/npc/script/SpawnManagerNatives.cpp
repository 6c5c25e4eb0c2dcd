// Natives of "spawnmanagerbase": the spawn manager behind the script object's instance.
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnManager.h"
#include "game/npc/script/PopulationNatives.h"
#include "game/npc/script/PopulationNativeValues.h"

namespace {

// Resolved anew for each native call; the natives below treat null as nothing to do or answer a
// neutral value.
SpawnManager* ManagerOf(void* self) { return GetSpawnManagerOfInstance(zyn::BoundInstance(self)); }

void ManagerSetList(void* self, uint32_t n, const uint32_t* a, void*) {
  SpawnManager* manager = ManagerOf(self);
  uint32_t id = 0;
  // A missing value leaves the current list alone. A readable id that leads to no usable list,
  // such as -1, goes on to the assignment and clears the manager's list.
  if (manager == nullptr || !PopulationValueWord(zyn::WordArgument(n, a, 0), &id)) return;
  manager->spawnList = SpawnListOfResource(id);
}

void ManagerSpawn(void* self, uint32_t n, const uint32_t* a, void*) {
  if (SpawnManager* manager = ManagerOf(self)) manager->Spawn(zyn::IntArgument(n, a, 0), false);
}

// Every member (or member `index`) with an NPC component is told once.
void ManagerRaiseMembers(void* self, uint32_t, const uint32_t*, void*) {
  // Held entries are handles, so each is resolved to a live instance first, and those without an
  // NPC component are passed over.
  if (SpawnManager* manager = ManagerOf(self))
    for (const zyn::InstanceHandle& member : manager->spawned)
      if (NpcComponent* npc = GetInstanceNpcComponent(population::LiveInstance(member))) npc->RaiseOnce(false);
}

void ManagerRaiseMember(void* self, uint32_t n, const uint32_t* a, void*) {
  SpawnManager* manager = ManagerOf(self);
  const int32_t index = zyn::IntArgument(n, a, 0);
  // Negative values are refused before the cast to unsigned. With four members held, 0 to 3 pass
  // and 4 is refused.
  if (manager == nullptr || index < 0 || static_cast<uint32_t>(index) >= manager->Held()) return;
  if (NpcComponent* npc = GetInstanceNpcComponent(population::LiveInstance(manager->spawned[static_cast<uint32_t>(index)])))
    npc->RaiseOnce(false);
}

// Members whose senses hold (1) or do not hold (0) a flagged instance; any other answer counts none.
void ManagerMembersSensingFlagged(void* self, uint32_t n, const uint32_t* a, void* result) {
  const SpawnManager* manager = ManagerOf(self);
  const int32_t wanted = zyn::IntArgument(n, a, 0);
  int32_t count = 0;
  // The comparison lets one loop serve both questions. A member that holds a flagged entry gives
  // true, which matches wanted 1 and not wanted 0. Members without an NPC component count for
  // neither, so the two answers can add up to less than the held count.
  if (manager != nullptr && (wanted == 0 || wanted == 1))
    for (const zyn::InstanceHandle& member : manager->spawned)
      if (const NpcComponent* npc = GetInstanceNpcComponent(population::LiveInstance(member)))
        count += npc->senses.HasFlaggedEntry(0, 0) == (wanted == 1) ? 1 : 0;
  zyn::StoreIntResult(result, count);
}

void ManagerSwitch(void* self, uint32_t n, const uint32_t* a, void*) {
  // The script passes whether the manager should run, while SetSuspended takes the opposite: true
  // resumes and false suspends.
  if (SpawnManager* manager = ManagerOf(self)) manager->SetSuspended(!zyn::BoolArgument(n, a, 0));
}

// The first instance a list spawn added to the held list, or null.
zyn::Instance* FirstAddedSince(const SpawnManager& manager, uint32_t heldBefore) {
  // Relies on new members being appended: with 3 held before and 5 after, index 3 is the first new
  // one. An unchanged count means nothing was added and gives null, as does a first member that is
  // not live.
  return manager.Held() > heldBefore ? population::LiveInstance(manager.spawned[heldBefore]) : nullptr;
}

// Spawns the list at a spawn point (`listAt` the list's argument, `pointAt` the point's).
zyn::Instance* SpawnAtPoint(void* self, uint32_t n, const uint32_t* a, uint32_t pointAt, uint32_t listAt) {
  // Manager, list and point are all resolved before spawning starts, so a bad argument gives null
  // with nothing spawned.
  SpawnManager* manager = ManagerOf(self);
  uint32_t listId = 0;
  if (manager == nullptr || !PopulationValueWord(zyn::WordArgument(n, a, listAt), &listId)) return nullptr;
  SpawnMarkup* markup = SpawnPointArgument(zyn::WordArgument(n, a, pointAt));
  const SpawnList* list = SpawnListOfResource(listId);
  if (markup == nullptr || list == nullptr) return nullptr;
  // Must be read before the spawn, since the new member is found by comparing the held count from
  // before and after.
  const uint32_t before = manager->Held();
  manager->SpawnListAt(*markup, *list, 0);
  return FirstAddedSince(*manager, before);
}

// Spawns the list through a markup search from an object's instance.
zyn::Instance* SpawnAtObject(void* self, uint32_t n, const uint32_t* a, uint32_t objectAt, uint32_t listAt) {
  // Works like SpawnAtPoint, except that the place comes from an object. Only that object's
  // position is passed on, as the start of the markup search.
  SpawnManager* manager = ManagerOf(self);
  uint32_t listId = 0;
  const zyn::Instance* at = zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, objectAt));
  if (manager == nullptr || at == nullptr || !PopulationValueWord(zyn::WordArgument(n, a, listAt), &listId)) return nullptr;
  const SpawnList* list = SpawnListOfResource(listId);
  if (list == nullptr) return nullptr;
  const uint32_t before = manager->Held();
  manager->SpawnListInRegion(at->position, *list, 0);
  return FirstAddedSince(*manager, before);
}

// The template numbers are argument positions, not values. They are fixed at compile time because
// the handlers in the table share one signature with no room for them.
template <uint32_t kPoint, uint32_t kList>
void ManagerSpawnAtPoint(void* self, uint32_t n, const uint32_t* a, void* result) {
  StoreInstanceObject(result, SpawnAtPoint(self, n, a, kPoint, kList));
}

// Two argument orders are in use: <0, 1> takes the object first and <1, 0> takes the list first.
template <uint32_t kObject, uint32_t kList>
void ManagerSpawnAtObject(void* self, uint32_t n, const uint32_t* a, void* result) {
  StoreInstanceObject(result, SpawnAtObject(self, n, a, kObject, kList));
}

void ManagerSetMaximum(void* self, uint32_t n, const uint32_t* a, void*) {
  if (SpawnManager* manager = ManagerOf(self)) manager->SetMaximum(zyn::IntArgument(n, a, 0));
}

void ManagerSetProximity(void* self, uint32_t n, const uint32_t* a, void*) {
  if (SpawnManager* manager = ManagerOf(self))
    manager->SetProximity(zyn::FloatArgument(n, a, 0), zyn::FloatArgument(n, a, 1), zyn::FloatArgument(n, a, 2),
                          zyn::FloatArgument(n, a, 3));
}

// Counts held handles without testing them, so it can exceed the number of live members.
void ManagerHeldCount(void* self, uint32_t, const uint32_t*, void* result) {
  const SpawnManager* manager = ManagerOf(self);
  zyn::StoreIntResult(result, manager != nullptr ? static_cast<int32_t>(manager->Held()) : 0);
}

void ManagerMember(void* self, uint32_t n, const uint32_t* a, void* result) {
  const SpawnManager* manager = ManagerOf(self);
  const int32_t index = zyn::IntArgument(n, a, 0);
  zyn::Instance* member = nullptr;
  // A script looping up to the held count must expect null for members that are not live; the
  // index still belongs to a held entry.
  if (manager != nullptr && index >= 0 && static_cast<uint32_t>(index) < manager->Held())
    member = population::LiveInstance(manager->spawned[static_cast<uint32_t>(index)]);
  StoreInstanceObject(result, member);
}

// Without a manager the answer is 0, which a script cannot tell from a maximum of 0.
void ManagerMaximum(void* self, uint32_t, const uint32_t*, void* result) {
  const SpawnManager* manager = ManagerOf(self);
  zyn::StoreIntResult(result, manager != nullptr ? manager->maxSpawned : 0);
}

// Ids 7 to 9 and 11 to 13 run the same three handlers, so a change to one of those handlers shows
// under both ids.
constexpr zyn::BuiltNative kSpawnManagerNatives[] = {
    {2, &ManagerSetList},
    {3, &ManagerSpawn},
    {4, &ManagerRaiseMembers},
    {5, &ManagerRaiseMember},
    {6, &ManagerSwitch},
    {7, &ManagerSpawnAtPoint<0, 1>},
    {8, &ManagerSpawnAtObject<0, 1>},
    {9, &ManagerSpawnAtObject<1, 0>},
    {10, &ManagerSetMaximum},
    {11, &ManagerSpawnAtPoint<0, 1>},
    {12, &ManagerSpawnAtObject<0, 1>},
    {13, &ManagerSpawnAtObject<1, 0>},
    {14, &ManagerSetProximity},
    {15, &ManagerHeldCount},
    {16, &ManagerMembersSensingFlagged},
    {17, &ManagerMember},
    {18, &ManagerMaximum},
};

}  // namespace

// The span refers to the constant table above, which lasts for the whole run, so callers may keep
// it.
std::span<const zyn::BuiltNative> SpawnManagerNatives() { return kSpawnManagerNatives; }
