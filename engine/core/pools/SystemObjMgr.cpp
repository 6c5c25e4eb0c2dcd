/*
 * Keeps each allocated object linked in its pool's live list until its release takes effect.
 * Allocate links it, Release only queues it in pending, and a later ProcessAll clears, unlinks and
 * frees it. Until then a released object sits in both the live list and pending.
 */
#include "engine/core/pools/SystemObjMgr.h"

#include <utility>

#include "engine/core/log/Log.h"

namespace zyn {
namespace {
uint32_t gManagerSerial = 0;
}  // namespace

ObjectPool::ObjectPool(const PoolDescriptor& row)
    : name(row.name), construct(row.construct), destroy(row.destroy) {
  first.next = &last;
  last.prev = &first;
}

ObjectPool::~ObjectPool() {
  // Pending entries need no walk of their own: their objects are still in the live list, and
  // freeing from both would free them twice.
  while (first.next != &last) {
    ObjBase* object = first.next;
    object->Clear();
    first.next = object->next;
    destroy(object);
  }
}

uint32_t ObjectPool::LiveCount() const {
  uint32_t count = 0;
  for (const ObjBase* object = first.next; object != &last; object = object->next) ++count;
  return count;
}

void ObjectPool::ReleaseNow(ObjBase* object) {
  object->Clear();
  object->inUse = 0;
  object->releasePending = 0;
  object->prev->next = object->next;
  object->next->prev = object->prev;
  destroy(object);
}

void ObjectPool::Process() {
  if (releaseDelay == 0) {
    for (const PendingRelease& entry : pending) ReleaseNow(entry.object);
    pending.Clear();
  } else {
    for (uint32_t at = 0; at < pending.Count();) {
      PendingRelease& entry = pending[at];
      // Counts down before testing, so an object released with a delay of 3 goes at the third
      // processing (3 to 2, 1, then 0).
      if (--entry.countdown != 0) {
        ++at;
        continue;
      }
      ReleaseNow(entry.object);
      entry = pending.Back();  // the walk goes on at the same position
      pending.SetCount(pending.Count() - 1);
    }
  }
  if (pending.Capacity() > kPendingReleaseReserve) {
    Array<PendingRelease> fitted(pending);  // a copy has exactly the room it needs
    pending = std::move(fitted);
    pending.Reserve(kPendingReleaseReserve);
  }
}

SystemObjMgr::SystemObjMgr(const PoolDescriptor* table) : serial_(gManagerSerial++) {
  for (const PoolDescriptor* row = table; row->index != -1; ++row) {
    // Held by pointer because the sentinels point at each other inside the pool, so a pool must
    // keep its address.
    pools_.PushBack(new ObjectPool(*row));
    ++poolCount_;
  }
}

SystemObjMgr::~SystemObjMgr() {
  for (ObjectPool* pool : pools_) delete pool;
}

void SystemObjMgr::ProcessAll() {
  for (ObjectPool* pool : pools_) pool->Process();
}

ObjBase* SystemObjMgr::Allocate(uint32_t poolIndex) {
  ObjectPool& pool = *pools_[poolIndex];
  // An array of one, since the destroyer that PoolRow supplies uses delete[].
  ObjBase* object = pool.construct(1);
  object->inUse = 1;
  object->next = &pool.last;
  object->prev = pool.last.prev;
  pool.last.prev->next = object;
  pool.last.prev = object;
  object->Reset();
  // Release finds the owning pool through this. It is set after Reset, so a Reset override can't
  // rely on it.
  object->poolIndex = static_cast<uint16_t>(poolIndex);
  return object;
}

void SystemObjMgr::Release(ObjBase* object) {
  ObjectPool& pool = *pools_[object->poolIndex];
  if (object->releasePending != 0 || object->inUse == 0) {
    Log("ObjectManager: %s object released twice", pool.name);
    return;
  }
  object->releasePending = 1;
  pool.pending.PushBack(ObjectPool::PendingRelease{pool.releaseDelay, object});
}

}  // namespace zyn
