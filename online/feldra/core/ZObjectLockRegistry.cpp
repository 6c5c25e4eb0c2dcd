#include "online/feldra/core/ZObjectLockRegistry.h"

#include <mutex>

#include "online/feldra/core/SingletonRegistry.h"

namespace Feldra {
namespace {

std::mutex lockRegistryLock;
ZObjectLockRegistry* theRegistry = nullptr;

}  // namespace

ZObjectLockRegistry* ZObjectLockRegistry::Get() {
  std::lock_guard<std::mutex> guard(lockRegistryLock);
  if (!theRegistry) {
    theRegistry = New<ZObjectLockRegistry>();
    RegisterSingleton(theRegistry);
  }
  return theRegistry;
}

ZObjectLockRegistry* ZObjectLockRegistry::Peek() {
  std::lock_guard<std::mutex> guard(lockRegistryLock);
  return theRegistry;
}

ZObjectLockRegistry::~ZObjectLockRegistry() {
  records_.ForEach([](const auto&, Record* const& record) { Delete(record); });
  std::lock_guard<std::mutex> guard(lockRegistryLock);
  if (theRegistry == this) theRegistry = nullptr;
}

ZObjectLockRegistry::Record* ZObjectLockRegistry::Find(const void* object) {
  Record** record = records_.Find(object);
  return record ? *record : nullptr;
}

void ZObjectLockRegistry::Register(const void* object) {
  ZLockGuard guard(lock_);
  if (Record** record = records_.Find(object)) {
    ++(*record)->uses;
    return;
  }
  Record* record = New<Record>();
  if (!record) return;
  record->uses = 1;
  records_.Set(object, record);
}

void ZObjectLockRegistry::Unregister(const void* object) {
  ZLockGuard guard(lock_);
  Record** found = records_.Find(object);
  if (!found) return;
  Record* record = *found;
  if (record->uses > 0) --record->uses;
  DropIfUnused(object, record);
}

void ZObjectLockRegistry::DropIfUnused(const void* object, Record* record) {
  if (record->uses > 0 || record->waiters > 0 || record->section.IsLocked()) return;
  records_.Remove(object);
  Delete(record);
}

bool ZObjectLockRegistry::Lock(const void* object) {
  Record* record = nullptr;
  {
    // Counted as waiting, the record cannot go while this thread waits for its lock
    // outside the registry's (which the holder may need).
    ZLockGuard guard(lock_);
    record = Find(object);
    if (!record) return false;
    ++record->waiters;
  }
  record->section.Lock();
  ZLockGuard guard(lock_);
  --record->waiters;
  return true;
}

void ZObjectLockRegistry::Unlock(const void* object) {
  // Left under the registry's lock, so the record cannot go while it is being left.
  ZLockGuard guard(lock_);
  Record* record = Find(object);
  if (!record) return;
  record->section.Unlock();
  DropIfUnused(object, record);
}

int32_t ZObjectLockRegistry::CountUses(const void* object) {
  ZLockGuard guard(lock_);
  Record* record = Find(object);
  return record ? record->uses : 0;
}

}  // namespace Feldra
