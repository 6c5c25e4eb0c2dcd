/*
 * Hands out falloff rows, draw record slots and light sets from fixed tables, counting rows and
 * records that do not fit. A light set request copies the lights into the arena, orders them,
 * keeps the first 16 and looks for an equal set in a hash table before adding one. Draws can
 * therefore compare sets by pointer within a frame. Records and sets live in frame memory, so
 * EndFrame must drop the pointers to them before that memory is reused, while falloff rows stay
 * with their resources across frames.
 */
#include "engine/render/dx11/lights/PCDX11LightManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "engine/core/hash/Lookup2Hash.h"
#include "engine/core/log/Log.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx11/lights/PCDX11LightRecords.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/lights/CommonLightResource.h"

namespace zyn {

namespace {

// Works as a modulo because the bucket count is a power of two: 256 - 1 keeps the low eight bits.
constexpr uint32_t kLightSetBucketMask = PCDX11LightManager::kLightSetBuckets - 1;

// The order of the lights counts, so the same lights in another order make a different set.
bool SameLights(const PCDX11LightSet& a, const PCDX11LightSet& b) {
  return a.count == b.count && a.sortFree == b.sortFree &&
         std::equal(a.lights, a.lights + a.count, b.lights);
}

}  // namespace

// A row is never taken back: the resource remembers it and later calls return at once. When the
// rows have run out, each further call for a resource without one counts again.
int32_t PCDX11LightManager::AcquireFalloffRow(CommonLightResource* resource) {
  if (resource->GetFalloffRow() >= 0) return resource->GetFalloffRow();
  if (rowCount_ == kFalloffRows) {
    ++droppedRows_;
    return -1;
  }
  const uint32_t row = rowCount_++;
  memcpy(falloff_ + row * kLightCurveEntries, resource->GetFalloffTable(), kLightCurveEntries * sizeof(uint32_t));
  falloffDirty_ = true;
  resource->SetFalloffRow(static_cast<int32_t>(row));
  return static_cast<int32_t>(row);
}

bool PCDX11LightManager::RegisterDrawRecord(LightDrawRecord* record) {
  if (recordCount_ == kMaxFrameLightRecords) {
    ++droppedRecords_;
    return false;
  }
  // The index equals the slot in records_, which is what GetFrameRecord looks up.
  record->index = recordCount_;
  records_[recordCount_++] = record;
  return true;
}

const PCDX11LightSet* PCDX11LightManager::GetEmptyLightSet() {
  static const PCDX11LightSet empty;
  return &empty;
}

void PCDX11LightManager::SortLightsByPriority(PCDX11RenderLight** lights, uint32_t count) {
  std::sort(lights, lights + count, [](const PCDX11RenderLight* a, const PCDX11RenderLight* b) {
    const float pa = a->GetPriority();
    const float pb = b->GetPriority();
    // The address breaks ties so that equal priorities still give one fixed order; otherwise the
    // same lights could arrive in different orders and miss the set already made.
    if (pa != pb) return pa > pb;
    return reinterpret_cast<uintptr_t>(a) > reinterpret_cast<uintptr_t>(b);
  });
}

const PCDX11LightSet* PCDX11LightManager::GetLightSet(PCDX11RenderLight* const* lights, uint32_t count,
                                                      bool shadowSet, bool sortFree, LinearArena& arena) {
  if (count == 0) return GetEmptyLightSet();
  // Sorting works on a copy: the caller's list is its own. All lights take part in the
  // sort so that the 16 kept are the 16 that matter most.
  auto* sorted = static_cast<PCDX11RenderLight**>(TakeArenaBytes(arena, sizeof(PCDX11RenderLight*) * count));
  if (sorted == nullptr) return nullptr;
  std::copy(lights, lights + count, sorted);
  if (!sortFree) SortLightsByPriority(sorted, count);
  // Marks just the lights the set will keep: of 20 lights, the last four after ordering are left
  // unmarked.
  for (uint32_t i = 0; i < std::min(count, kMaxLightSetSize); ++i) sorted[i]->MarkUsed(frame_);
  // Shadow sets have a table of their own, so they are not shared with lit sets even when their
  // lights match.
  return FindOrAddLightSet(sorted, count, sortFree, buckets_[shadowSet ? 1 : 0], arena, &setCount_);
}

const PCDX11LightSet* PCDX11LightManager::GetBuildingLightSet(PCDX11RenderLight* const* lights, uint32_t count,
                                                              LinearArena& arena) {
  if (count == 0) return GetEmptyLightSet();
  auto* sorted = static_cast<PCDX11RenderLight**>(TakeArenaBytes(arena, sizeof(PCDX11RenderLight*) * count));
  if (sorted == nullptr) return nullptr;
  std::copy(lights, lights + count, sorted);
  std::sort(sorted, sorted + count, [](const PCDX11RenderLight* a, const PCDX11RenderLight* b) {
    const float pa = a->GetFrameColour(a->GetIntensity()).w;
    const float pb = b->GetFrameColour(b->GetIntensity()).w;
    if (pa != pb) return pa > pb;
    return reinterpret_cast<uintptr_t>(a) > reinterpret_cast<uintptr_t>(b);
  });
  // The null counter keeps building-side sets out of setCount_, and no light is marked used here.
  return FindOrAddLightSet(sorted, count, false, buildingBuckets_, arena, nullptr);
}

// Needed before the arena behind the previous sets is reused, since the buckets would still point
// into it.
void PCDX11LightManager::BeginBuildingSets() { std::fill(std::begin(buildingBuckets_), std::end(buildingBuckets_), nullptr); }

const PCDX11LightSet* PCDX11LightManager::FindOrAddLightSet(PCDX11RenderLight* const* sorted, uint32_t count,
                                                            bool sortFree, LightSetTable& table, LinearArena& arena,
                                                            uint32_t* made) {
  // Built on the stack first, so a request that finds an equal set takes no arena memory for a new
  // one.
  PCDX11LightSet set;
  set.count = static_cast<uint8_t>(std::min(count, kMaxLightSetSize));
  set.sortFree = sortFree;
  std::copy_n(sorted, set.count, set.lights);
  // Hashes the pointers of the kept lights in order. sortFree is not hashed, so sets differing
  // only in it share a bucket and SameLights tells them apart.
  const uint32_t bucket = Lookup2Hash(set.lights, sizeof(PCDX11RenderLight*) * set.count, 0) & kLightSetBucketMask;
  PCDX11LightSet*& head = table[bucket];
  for (PCDX11LightSet* existing = head; existing != nullptr; existing = existing->next)
    if (SameLights(*existing, set)) return existing;
  void* bytes = TakeArenaBytes(arena, sizeof(PCDX11LightSet));
  if (bytes == nullptr) return nullptr;
  auto* added = new (bytes) PCDX11LightSet(set);
  added->next = head;
  head = added;
  if (made != nullptr) ++*made;
  return added;
}

const PCDX11LightSet* PCDX11LightManager::GetDefaultLightSet() {
  // A null result from a full arena is not treated as cached, so the next call tries again.
  if (defaultSet_ != nullptr && defaultScene_ == currentScene_) return defaultSet_;
  if (frameArena_ == nullptr) return nullptr;
  const PCDX11LightState& state = states_[current_];
  PCDX11RenderLight* lights[kMaxLightsPerState];
  uint32_t count = 0;
  // Slots without a record, or whose record has no light, are skipped, so the array passed on has
  // no nulls.
  for (uint32_t i = 0; i < state.lightCount; ++i)
    if (state.lights[i] != nullptr && state.lights[i]->light != nullptr) lights[count++] = state.lights[i]->light;
  defaultSet_ = GetLightSet(lights, count, false, false, *frameArena_);
  defaultScene_ = currentScene_;
  return defaultSet_;
}

bool PCDX11LightManager::EndFrame() {
  // Read before the counters are reset below, as it is also the return value.
  const bool dropped = droppedRows_ != 0 || droppedRecords_ != 0;
  if (dropped)
    Log("[Render] Lights not drawn this frame: %u without a falloff row (%u rows), %u past the %u light records",
        droppedRows_, kFalloffRows, droppedRecords_, kMaxFrameLightRecords);
  droppedRows_ = droppedRecords_ = 0;
  // The records go with the frame's memory: no light may keep pointing at one.
  for (uint32_t i = 0; i < recordCount_; ++i)
    if (records_[i]->light != nullptr) records_[i]->light->EndFrame();
  // Reset only after the loop above, which needs the count to reach each record's light.
  recordCount_ = 0;
  setCount_ = 0;
  // Covers the lit and shadow tables; buildingBuckets_ is left alone because BeginBuildingSets
  // empties it.
  for (auto& table : buckets_) std::fill(std::begin(table), std::end(table), nullptr);
  for (PCDX11LightState& state : states_) state = PCDX11LightState{};
  current_ = 0;
  frameArena_ = nullptr;
  // The sets and records lived in the frame's memory.
  boundSet_ = nullptr;
  defaultSet_ = nullptr;
  defaultScene_ = nullptr;
  occlusion_ = nullptr;
  // Moving the number on makes marks and stamps made with the old frame differ from the new one.
  ++frame_;
  return dropped;
}

// Comparing pointers is enough because equal sets from one table are shared. False tells the
// caller nothing changed.
bool PCDX11LightManager::BindLightSet(const PCDX11LightSet* set) {
  if (set == boundSet_) return false;
  boundSet_ = set;
  ++lightSetBinds_;
  return true;
}

}  // namespace zyn
