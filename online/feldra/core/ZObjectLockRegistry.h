#pragma once
// Locks lent to objects by address: an HTTP request registers its owner when it is made,
// so the service thread and the game's thread can take turns on the owner through it.
// A record lives while registrations last, and while a thread holds or waits for its lock.
//
//   Feldra::ZObjectLockRegistry* locks = Feldra::ZObjectLockRegistry::Get();
//   locks->Register(owner); locks->Lock(owner); ... locks->Unlock(owner); locks->Unregister(owner);

#include <cstdint>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/ZCriticalSection.h"

namespace Feldra {

class ZObjectLockRegistry : public ZObject {
 public:
  /// The one registry, made on first use and destroyed with the library's singletons;
  /// null when the memory cannot be had.
  static ZObjectLockRegistry* Get();
  /// The registry when it exists; null otherwise (nothing is made). Objects that may be
  /// destroyed after the library's singletons let go of their registrations through it.
  static ZObjectLockRegistry* Peek();
  ~ZObjectLockRegistry() override;

  /// Adds a record with one use, or one more use to the object's record.
  void Register(const void* object);
  /// One use fewer; at none the record goes, unless someone holds its lock.
  void Unregister(const void* object);
  /// Enters the object's lock; false when the object is not registered.
  bool Lock(const void* object);
  void Unlock(const void* object);
  /// The object's uses; 0 when it has no record.
  int32_t CountUses(const void* object);

 private:
  template <typename T, typename... Args>
  friend T* New(Args&&... args);
  ZObjectLockRegistry() = default;

  struct Record {
    ZCriticalSection section;
    int32_t uses = 0;
    int32_t waiters = 0;  // threads between finding the record and holding its lock
  };
  /// The object's record; the caller holds the registry's lock.
  Record* Find(const void* object);
  /// Destroys a record no one uses, waits for or holds; the caller holds the registry's lock.
  void DropIfUnused(const void* object, Record* record);

  static constexpr uint32_t kBuckets = 16;
  ZCriticalSection lock_;
  TMap<const void*, Record*> records_{kBuckets};
};

/// Holds an object's lock from the registry, when it has one, for a scope.
class ZObjectLockGuard {
 public:
  explicit ZObjectLockGuard(const void* object) : object_(object), locks_(ZObjectLockRegistry::Peek()) {
    held_ = locks_ != nullptr && locks_->Lock(object_);
  }
  ~ZObjectLockGuard() {
    if (held_) locks_->Unlock(object_);
  }
  ZObjectLockGuard(const ZObjectLockGuard&) = delete;
  ZObjectLockGuard& operator=(const ZObjectLockGuard&) = delete;

 private:
  const void* object_;
  ZObjectLockRegistry* locks_;
  bool held_;
};

}  // namespace Feldra
