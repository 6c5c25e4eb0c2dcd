/*
 * Keeps a pool, a live list and a counter per object type in one static state. Allocate takes a
 * slot and links its object at the list's head; Release and the two Request calls merely queue,
 * and Update works through the queues before it steps the objects, trims the pools and advances
 * the clock. Each live list is a ring through a sentinel, which the broadcasts walk. An object's
 * handle ties these together: its type selects pool and list, and its low bits name the slot to
 * give back.
 */
#include "game/components/DynObj.h"

#include <algorithm>
#include <vector>

#include "engine/core/log/Log.h"
#include "game/components/DynObjPool.h"
#include "game/components/SkinOverlay.h"

namespace zyn {

namespace {

constexpr float kDynObjMsPerSecond = 1000.0f;

template <typename T>
void* CreateDynObjElements(uint32_t count, uint32_t) {
  return new T[count];
}

template <typename T>
void DestroyDynObjElements(void* memory, uint32_t) {
  delete[] static_cast<T*>(memory);
}

// The cast to T comes before the indexing, so the stride is a whole T and not a DynObjBase.
template <typename T>
DynObjBase* DynObjElementAt(void* memory, uint32_t slot) {
  return &static_cast<T*>(memory)[slot];
}

struct DynObjType {
  uint32_t slotsPerBlock;
  uint32_t maxBlocks;
  uint32_t elementSize;
  const char* name;
  DynObjTypeCreate create;
  DynObjTypeDestroy destroy;
  DynObjAt at;
};

// Indexed by type number, so the rows must stay in the order of DynObj's type constants. With at
// most 255 blocks the highest block number is 254, which fits the 8 bits between slot and type in
// a handle.
const DynObjType kDynObjTypes[DynObj::kTypeCount] = {
    {100, 255, sizeof(SkinOverlay), "Skin Overlay System", &CreateDynObjElements<SkinOverlay>, &DestroyDynObjElements<SkinOverlay>,
     &DynObjElementAt<SkinOverlay>},
    {1, 1, sizeof(SpeedTreeManager), "SpeedTree Manager", &CreateDynObjElements<SpeedTreeManager>,
     &DestroyDynObjElements<SpeedTreeManager>, &DynObjElementAt<SpeedTreeManager>},
};

struct DynObjState {
  DynObjPool* pools[DynObj::kTypeCount] = {};
  DynObjBase sentinels[DynObj::kTypeCount];
  uint32_t liveCounts[DynObj::kTypeCount] = {};
  std::vector<DynObjBase*> pendingReleases;
  std::vector<uint32_t> rebuilds;
  std::vector<uint32_t> releaseAll;
  float trimTimer = 0.0f;
  double clockMs = 0.0;
  uint64_t allocated = 0;
};

DynObjState& DynObjs() {
  static DynObjState state;  // main thread only
  return state;
}

// An empty ring points at itself, so linking and unlinking need no null checks.
void ResetDynObjSentinel(DynObjBase& sentinel) {
  sentinel.handle = DynObjBase::kSentinel;
  sentinel.next = sentinel.prev = &sentinel;
}

void UnlinkDynObj(DynObjBase& object) {
  object.prev->next = object.next;
  object.next->prev = object.prev;
}

// Step 1 of an update for one object: out of use, told, unlinked, its slot returned.
void ReleaseDynObjNow(DynObjBase& object) {
  DynObjState& state = DynObjs();
  const uint32_t type = object.Type();
  const uint32_t poolHandle = object.PoolHandle();
  // With the bit cleared first, a Release of this object from inside OnRelease is logged and
  // ignored. The type and slot bits stay in the handle.
  object.handle &= ~DynObjBase::kInUse;
  object.OnRelease();
  UnlinkDynObj(object);
  object.next = object.prev = nullptr;
  --state.liveCounts[type];
  if (state.pools[type] != nullptr) state.pools[type]->Free(poolHandle, DynObj::NowMs());
}

void ReleaseLiveDynObjs(uint32_t type) {
  DynObjBase& sentinel = DynObjs().sentinels[type];
  if (sentinel.next == nullptr) return;
  while (sentinel.next != &sentinel) ReleaseDynObjNow(*sentinel.next);
}

// Every live object of both types in list order; the step may not release objects.
template <typename Step>
void ForEachLiveDynObj(Step step) {
  for (DynObjBase& sentinel : DynObjs().sentinels) {
    if (sentinel.next == nullptr) continue;
    // `next` is read after the step, so the object must still be linked then. A step may call
    // DynObj::Release, which only queues; an object it allocates goes in at a list's head, behind
    // a walk already under way there.
    for (DynObjBase* object = sentinel.next; object != &sentinel; object = object->next) step(*object);
  }
}

}  // namespace

void DynObj::Init() {
  DynObjState& state = DynObjs();
  for (uint32_t type = 0; type < kTypeCount; ++type) CreatePool(type);
  state.pendingReleases.clear();
  state.rebuilds.clear();
  state.releaseAll.clear();
  state.trimTimer = 0.0f;
}

void DynObj::CreatePool(uint32_t type) {
  if (type >= kTypeCount) return;
  DynObjState& state = DynObjs();
  DynObjBase& sentinel = state.sentinels[type];
  if (sentinel.next == nullptr) ResetDynObjSentinel(sentinel);
  // Has to run before the old pool is deleted: the hooks, the unlinking and the filter on pending
  // releases all touch objects inside its blocks.
  ReleaseLiveDynObjs(type);
  // A release still pending names an object of the old blocks.
  std::erase_if(state.pendingReleases, [type](const DynObjBase* object) { return object->Type() == type; });
  delete state.pools[type];
  const DynObjType& row = kDynObjTypes[type];
  state.pools[type] =
      new DynObjPool(type, row.create, row.destroy, row.at, row.slotsPerBlock, row.elementSize, row.maxBlocks);
  DynObjBase* first = nullptr;
  // The pool is new, so this makes block 0 and takes slot 0. The single object of type 1 thus gets
  // the handle 0x80000000 | 1 << 20 | 0 = 0x80100000, and with its only slot taken a later
  // Allocate of that type returns null.
  const uint32_t handle = state.pools[type]->Alloc(&first, NowMs());
  if (first != nullptr && row.slotsPerBlock == 1 && row.maxBlocks == 1) {
    // The single object of its type lives from the start.
    first->handle = DynObjBase::kInUse | type << DynObjBase::kTypeShift | handle;
    first->next = sentinel.next;
    first->prev = &sentinel;
    sentinel.next->prev = first;
    sentinel.next = first;
    ++state.liveCounts[type];
    ++state.allocated;
  } else if (first != nullptr) {
    state.pools[type]->Free(handle, NowMs());  // the first block stays, all of it free
  }
}

DynObjBase* DynObj::Allocate(uint32_t type) {
  DynObjState& state = DynObjs();
  if (type >= kTypeCount) return nullptr;
  if (state.pools[type] == nullptr) Init();  // the registry is made on first use
  DynObjBase* object = nullptr;
  const uint32_t handle = state.pools[type]->Alloc(&object, NowMs());
  if (object == nullptr) return nullptr;
  DynObjBase& sentinel = state.sentinels[type];
  // Type 0, block 2, slot 5 gives 0x80000000 | 0x2005 = 0x80002005. A reused object is not
  // constructed again: its fields are as its last use and OnRelease left them.
  object->handle = DynObjBase::kInUse | type << DynObjBase::kTypeShift | handle;
  object->next = sentinel.next;
  object->prev = &sentinel;
  sentinel.next->prev = object;
  sentinel.next = object;
  ++state.liveCounts[type];
  ++state.allocated;
  return object;
}

// The object stays on the live list, and keeps receiving broadcasts, until Update gets to it.
void DynObj::Release(DynObjBase* object) {
  if (object == nullptr) return;
  DynObjState& state = DynObjs();
  if (!object->InUse()) {
    const uint32_t type = object->Type();
    Log("Tried to destroy a dyn obj not in use!!! -- %s  -- %x\n", type < kTypeCount ? kDynObjTypes[type].name : "?",
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(object)));
    return;
  }
  // Both requests of a frame see the object in use; it is released once.
  if (std::find(state.pendingReleases.begin(), state.pendingReleases.end(), object) != state.pendingReleases.end())
    return;
  state.pendingReleases.push_back(object);
}

void DynObj::RequestRebuild(uint32_t type) {
  if (type < kTypeCount) DynObjs().rebuilds.push_back(type);
}

void DynObj::RequestReleaseAll(uint32_t type) {
  // The range is checked here because ReleaseLiveDynObjs indexes the sentinels without a check.
  if (type < kTypeCount) DynObjs().releaseAll.push_back(type);
}

void DynObj::Update(float dt) {
  DynObjState& state = DynObjs();
  for (DynObjBase* object : state.pendingReleases)
    if (object->InUse()) ReleaseDynObjNow(*object);
  if (!state.rebuilds.empty()) {
    for (uint32_t type : state.rebuilds) CreatePool(type);
  } else {
    for (uint32_t type : state.releaseAll) ReleaseLiveDynObjs(type);
  }
  // Cleared before the objects are stepped, so requests made from their Update hooks survive for
  // the next frame.
  state.pendingReleases.clear();
  state.rebuilds.clear();
  state.releaseAll.clear();

  ForEachLiveDynObj([dt](DynObjBase& object) { object.Update(dt); });
  // The timer is tested before this frame's dt is added, and must exceed the limit: from 0 with
  // steps of 0.5 s it reads exactly 5.0 in the eleventh update, and the twelfth trims.
  if (state.trimTimer > kTrimSeconds) {
    for (DynObjPool* pool : state.pools)
      if (pool != nullptr) pool->Trim(NowMs());
    state.trimTimer = 0.0f;
  }
  state.trimTimer += dt;
  // Kept as a double so fractions add up: 60 frames of 16.67 ms make about 1000 ms, where whole
  // milliseconds would give 960. It moves last, so everything above ran on the time before this
  // frame.
  state.clockMs += static_cast<double>(dt) * kDynObjMsPerSecond;
}

void DynObj::OnCamera(const void* mover) {
  ForEachLiveDynObj([mover](DynObjBase& object) { object.OnCamera(mover); });
}

void DynObj::OnUnitMoved(StreamUnit* unit, const Vector3& offset) {
  ForEachLiveDynObj([unit, &offset](DynObjBase& object) { object.OnUnitMoved(unit, offset); });
}

void DynObj::OnUnitLoaded(StreamUnit* unit) {
  ForEachLiveDynObj([unit](DynObjBase& object) { object.OnUnitLoaded(unit); });
}

void DynObj::OnUnitUnloaded(StreamUnit* unit) {
  ForEachLiveDynObj([unit](DynObjBase& object) { object.OnUnitUnloaded(unit); });
}

void DynObj::Broadcast(int32_t code, float value, StreamUnit* unit, const Vector3& offset, const void* mover) {
  switch (code) {
    // Steps the objects only; queued requests, the trim timer and the clock move in DynObj::Update
    // alone.
    case kBroadcastUpdate: ForEachLiveDynObj([value](DynObjBase& object) { object.Update(value); }); break;
    case kBroadcastCamera: OnCamera(mover); break;
    case kBroadcastUnitMoved: OnUnitMoved(unit, offset); break;
    case kBroadcastUnitLoaded: OnUnitLoaded(unit); break;
    case kBroadcastUnitUnloaded: OnUnitUnloaded(unit); break;
    default: break;
  }
}

uint32_t DynObj::LiveCount(uint32_t type) { return type < kTypeCount ? DynObjs().liveCounts[type] : 0; }

uint64_t DynObj::AllocatedTotal() { return DynObjs().allocated; }

const DynObjPool* DynObj::Pool(uint32_t type) { return type < kTypeCount ? DynObjs().pools[type] : nullptr; }

// Going through 64 bits makes the value wrap after 2^32 ms, about 49.7 days; converting a too
// large double straight to 32 bits would be undefined.
uint32_t DynObj::NowMs() { return static_cast<uint32_t>(static_cast<uint64_t>(DynObjs().clockMs)); }

}  // namespace zyn
