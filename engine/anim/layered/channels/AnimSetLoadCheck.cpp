/*
 * Checks an object's animation set when the object loads and keeps an accepted one, by object id,
 * until the object unloads. InstallAnimSetLoadCheck puts CheckOnLoad and ForgetOnUnload in front
 * of the hooks already set. CheckObjectAnimSet finds the set through AnimSetOf, has it checked
 * against the object's extent, resolves its animation list and stores it in g_sets, where
 * FindObjectAnimSet looks it up. The list holds pointers into object data, not copies, so an entry
 * must go when its object does.
 */
#include "engine/anim/layered/channels/AnimSetLoadCheck.h"

#include <algorithm>
#include <vector>

#include "engine/anim/AnimationRuntime.h"
#include "engine/anim/layered/channels/AnimSetCheck.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/objects/ObjectSection.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

namespace {

constexpr const char* kDefinitionName = "AnimComponent";

struct KeptSet {
  uint32_t objectId;
  const AnimSetData* set;
};

// The loading thread only.
std::vector<KeptSet> g_sets;
AnimSetLoadTotals g_totals;
ObjectLoadHook g_previousLoad = nullptr;
ObjectLoadHook g_previousUnload = nullptr;

void CheckOnLoad(const ObjectRecord& record);
void ForgetOnUnload(const ObjectRecord& record);

}  // namespace

AnimDataExtent ObjectDataExtent(const ObjectRecord& record) {
  const auto begin = reinterpret_cast<uintptr_t>(record.data);
  // The extent covers at least the section header, even when the record states a smaller size.
  return {begin, begin + std::max<uint32_t>(record.dataSize, sizeof(ObjectSectionData))};
}

const AnimSetData* AnimSetOf(const ObjectRecord& record) {
  if (record.data == nullptr) return nullptr;
  const AnimDataExtent extent = ObjectDataExtent(record);
  const ObjectDescription* description = record.data->description;
  if (!extent.Holds(description, sizeof(ObjectDescription))) return nullptr;
  const uint32_t count = description->componentEntryCount;
  const ComponentDefinitionEntry* entries = description->componentEntries;
  // The entry table is bounded before the name search walks it. The set pointer that search
  // returns is not bounded here; CheckAnimSet does that as its first step.
  if (count == 0 || uint64_t{count} * sizeof(ComponentDefinitionEntry) > extent.end - extent.begin ||
      !extent.Holds(entries, sizeof(ComponentDefinitionEntry) * count)) {
    return nullptr;
  }
  return static_cast<const AnimSetData*>(FindEntryByNameHash(entries, count, kDefinitionName));
}

bool CheckObjectAnimSet(const ObjectRecord& record) {
  const AnimSetData* set = AnimSetOf(record);
  if (set == nullptr) return false;
  ++g_totals.objects;
  const char* name = record.name != nullptr ? record.name : "?";
  // Has to pass before the animation list is resolved, since that call takes the table pointer and
  // count proven here.
  if (!AcceptAnimSet(set, ObjectDataExtent(record), name)) {
    ++g_totals.refused;
    return false;
  }
  // The rows resolve against the clips loaded now; the loader resolves them again on use.
  ResolveAnimationList(set->animations.Get(), set->animationCount);
  // Dropping the old entry first leaves one entry per id when an object loads again, so the lookup
  // cannot stop at an outdated set.
  ForgetObjectAnimSet(record.objectId);
  g_sets.push_back({record.objectId, set});
  return true;
}

const AnimSetData* FindObjectAnimSet(uint32_t objectId) {
  for (const KeptSet& kept : g_sets) {
    if (kept.objectId == objectId) return kept.set;
  }
  return nullptr;
}

void ForgetObjectAnimSet(uint32_t objectId) {
  std::erase_if(g_sets, [&](const KeptSet& kept) { return kept.objectId == objectId; });
}

const AnimSetLoadTotals& GetAnimSetLoadTotals() { return g_totals; }

namespace {

void CheckOnLoad(const ObjectRecord& record) {
  if (g_previousLoad != nullptr) g_previousLoad(record);
  CheckObjectAnimSet(record);
}

void ForgetOnUnload(const ObjectRecord& record) {
  // The earlier hook runs while the set is still kept, so FindObjectAnimSet still answers inside
  // it.
  if (g_previousUnload != nullptr) g_previousUnload(record);
  ForgetObjectAnimSet(record.objectId);
}

}  // namespace

void InstallAnimSetLoadCheck() {
  SetLayeredInstanceCounter(&LayeredInstanceCount);
  InstallHostedLayeredPlayers();
  // Installed again with no other hook in between, the hook before stays the one chained to
  // (never the check itself).
  const ObjectLoadHook previousLoad = SetObjectLoadHook(&CheckOnLoad);
  // Storing CheckOnLoad as its own predecessor would make it call itself without end.
  if (previousLoad != &CheckOnLoad) g_previousLoad = previousLoad;
  const ObjectLoadHook previousUnload = SetObjectUnloadHook(&ForgetOnUnload);
  if (previousUnload != &ForgetOnUnload) g_previousUnload = previousUnload;
}

}  // namespace zyn
