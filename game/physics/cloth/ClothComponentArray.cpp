/*
 * Owns the cloth components and decides each frame which of them are scheduled. Distances from the
 * views are gathered first, then UpdateAllCloth turns them into budgets, flags the chosen
 * components and updates them all, and after the wait the results are written back. The schedule
 * holds raw pointers into the component store, so an entry is added only after a successful Init
 * and is dropped by the component's destructor. The jobs share one chain, so a single wait covers
 * every component in the schedule.
 */
#include "game/physics/cloth/ClothComponentArray.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/components/FlammableHost.h"
#include "game/physics/cloth/ClothMath.h"
#include "game/physics/cloth/ClothParts.h"

namespace zyn {
namespace {

// Freed only by ShutdownClothJobChain (or replaced by the next construction): never at exit,
// when the job system it was made on may be gone already.
JobChain*& ChainHolder() {
  static JobChain* chain = nullptr;
  return chain;
}

void MakeChain() {
  delete ChainHolder();
  ChainHolder() = new JobChain(JobChainOptions{0, 1}, true);
}

ClothScheduleTotals& Totals() {
  static ClothScheduleTotals totals;
  return totals;
}

// Clears the distances for the next frame's minimum; a cloth that no view measures stays at
// FLT_MAX and counts as far.
void StartFrameDistances() {
  for (ClothScheduleEntry& entry : ClothSchedule()) entry.nearest = FLT_MAX;
}

}  // namespace

ClothComponentStore& ClothComponentArray() {
  // The schedule is made first so it outlives the array: a component's destructor drops its entry.
  ClothSchedule();
  static ClothComponentStore array;
  return array;
}

std::vector<ClothScheduleEntry>& ClothSchedule() {
  static std::vector<ClothScheduleEntry> schedule;
  return schedule;
}

void ConstructClothComponentArray() {
  ClothComponentArray().Construct("ClothComponentArray");
  // A burning flammable profile of part source 2 sets the owner's cloth alight; its argument
  // word names no point, so the first particle of a spreading row is drawn.
  SetClothBurnStarter([](Instance& owner, uint32_t) {
    if (ClothComponent* cloth = FindClothComponent(&owner)) cloth->StartBurning(nullptr);
  });
  ClothSchedule().clear();
  Totals() = {};
  MakeChain();
}

void ShutdownClothJobChain() {
  delete ChainHolder();
  // Resetting the pointer lets ClothJobChain make a new chain if one is asked for later.
  ChainHolder() = nullptr;
}

const ClothScheduleTotals& GetClothScheduleTotals() { return Totals(); }

JobChain& ClothJobChain() {
  if (ChainHolder() == nullptr) MakeChain();
  return *ChainHolder();
}

ClothComponent* CreateClothComponent(Instance& instance, const ClothData* data, const char** why) {
  const char* fault = nullptr;
  // Gives Init and the early returns a place to write the fault even when the caller wants none.
  if (why == nullptr) why = &fault;
  if (data == nullptr) {
    *why = "cloth: no cloth data";
    return nullptr;
  }
  ClothComponent* component = ClothComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (component == nullptr) {
    *why = "cloth: the cloth array is full or the instance has cloth already";
    return nullptr;
  }
  if (!component->Init(&instance, data, why)) {
    // The schedule has no entry for this component yet, so the destructor finds nothing to drop
    // there.
    ClothComponentArray().Remove(instance.handle.slotIndex);
    return nullptr;
  }
  ClothSchedule().push_back({component, FLT_MAX, 1.0f, data->nearDistance, data->farDistance});
  return component;
}

ClothComponent* FindClothComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return ClothComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveClothComponent(const Instance& instance) {
  // Remove goes by slot alone. Checking the unique id first keeps an outdated instance from
  // removing the cloth of another that now has the slot.
  if (FindClothComponent(&instance) == nullptr) return;
  ClothComponentArray().Remove(instance.handle.slotIndex);  // the destructor waits for its jobs
}

// Keeps the order of the remaining entries and does nothing when there is no match. It shifts the
// vector, so do not remove cloth while looping over the schedule.
void DropClothScheduleEntry(const ClothComponent* component) {
  auto& schedule = ClothSchedule();
  schedule.erase(std::remove_if(schedule.begin(), schedule.end(),
                                [component](const ClothScheduleEntry& e) { return e.component == component; }),
                 schedule.end());
}

// Called once per view and keeps the minimum, so views at 12 and 5 leave 5. An invisible cloth
// contributes FLT_MAX, which cannot lower what another view found.
void UpdateClothDistances(const Vector3& viewPosition) {
  ClothParts& parts = ClothPartsSlot().Get();
  ++Totals().views;
  for (ClothScheduleEntry& entry : ClothSchedule()) {
    Instance& owner = *entry.component->owner;
    const float d = parts.DrawableVisible(owner) ? cloth::Length(cloth::Sub(owner.position, viewPosition)) : FLT_MAX;
    entry.nearest = std::min(entry.nearest, d);
  }
}

void UpdateAllCloth(float frameTime) {
  auto& schedule = ClothSchedule();
  uint32_t urgent = 0;
  uint32_t waiting = 0;
  float share = 0.0f;
  ClothScheduleTotals& totals = Totals();
  ++totals.frames;
  for (ClothScheduleEntry& entry : schedule) {
    const float d = entry.nearest == entry.nearest ? entry.nearest : FLT_MAX;  // no distance: far
    if (d < entry.nearDistance) {
      entry.budget = kClothUrgentBudget;
      ++urgent;
      ++totals.nearEntries;
    } else if (d > entry.farDistance) {
      entry.budget = 0.0f;
      ++totals.farEntries;
    } else {
      ++totals.betweenEntries;
      const float span = entry.farDistance - entry.nearDistance;  // 0 when near and far meet: a = 1
      // Falls from 1 at the near distance to 0 at the far one: with 10 and 30, a distance of 15
      // gives 0.75.
      const float a = span > 0.0f ? 1.0f - (d - entry.nearDistance) / span : 1.0f;
      entry.budget += a;
      share += a;
      if (entry.budget > kClothUrgentMark) {
        ++urgent;
      } else if (entry.budget > 0.0f) {
        ++waiting;
      }
    }
  }
  // Stable: equal budgets keep their order of creation.
  std::stable_sort(schedule.begin(), schedule.end(),
                   [](const ClothScheduleEntry& a, const ClothScheduleEntry& b) { return a.budget > b.budget; });
  const float shareCap = static_cast<float>(schedule.size());
  // Bounding the share keeps the conversion to an unsigned integer defined; a NaN share fails the
  // comparison and becomes 0.
  const float bounded = share > 0.0f ? (share < shareCap ? share : shareCap) : 0.0f;
  // Three waiting cloths at 0.5 each make a share of 1.5, rounded up to 2, so two of them are
  // chosen this frame.
  const uint32_t fromShare = std::min(static_cast<uint32_t>(std::ceil(bounded)), waiting);
  const uint32_t scheduled = std::min<uint32_t>(urgent + fromShare, static_cast<uint32_t>(schedule.size()));
  totals.scheduledEntries += scheduled;
  for (uint32_t i = 0; i < scheduled; ++i) {
    // The sort put the highest budgets first, so the chosen entries are the front of the schedule.
    schedule[i].component->flags |= kClothScheduled;
    schedule[i].budget -= 1.0f;
  }
  StartFrameDistances();
  // Unscheduled components are updated too, and the flags must be set by now for Update to see
  // them.
  for (ClothScheduleEntry& entry : schedule) entry.component->Update(frameTime);
}

// Kicks the chain before waiting, so that jobs submitted but not yet started are covered too.
// Clearing jobInFlight afterwards lets configuration switches take effect directly again.
void WaitForClothJobs() {
  ClothJobChain().Kick();
  ClothJobChain().WaitAll();
  for (ClothScheduleEntry& entry : ClothSchedule()) entry.component->jobInFlight = 0;
}

void WriteBackAllCloth() {
  for (ClothScheduleEntry& entry : ClothSchedule()) entry.component->WriteBack();
}

void RunClothFramePass(const Vector3* viewPositions, uint32_t viewCount, float frameTime) {
  for (uint32_t v = 0; v < viewCount; ++v) UpdateClothDistances(viewPositions[v]);
  UpdateAllCloth(frameTime);
}

// The wait has to come first: until the jobs finish, the particles that WriteBack copies are still
// being changed.
void RunClothLatePass() {
  WaitForClothJobs();
  WriteBackAllCloth();
}

}  // namespace zyn
