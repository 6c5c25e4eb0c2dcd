#pragma once
// A manager of object pools with delayed release: an object released while it may still
// be read (a message during its dispatch, the payload of a queued message) stays valid
// until the manager's next processing, or a fixed number of processings later.
//
//   static const zyn::PoolDescriptor kPools[] = {
//       zyn::PoolRow<Thing>(0, "Thing"), zyn::kPoolTableEnd};
//   zyn::SystemObjMgr manager(kPools);
//   auto* thing = static_cast<Thing*>(manager.Allocate(0));   // live and reset
//   manager.Release(thing);                                   // queued
//   manager.ProcessAll();                                     // freed (delay 0)
//
// Each object is a separate game-heap block; the pool keeps the live list and the
// pending releases. Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/pools/ObjBase.h"

namespace zyn {

/// Creates an array of count objects of a pool's class; returns the first.
using PoolArrayConstructor = ObjBase* (*)(uint32_t count);
/// Destroys and frees such an array.
using PoolArrayDestroyer = void (*)(ObjBase* first);

/// One row of a manager's pool table; a row with index -1 ends the table.
struct PoolDescriptor {
  int32_t index;
  uint32_t counts[2];
  uint32_t objectSize;
  PoolArrayConstructor construct;
  PoolArrayDestroyer destroy;
  const char* name;
};

/// The row of a pool of class T.
template <class T>
constexpr PoolDescriptor PoolRow(int32_t index, const char* name) {
  return PoolDescriptor{index,
                        {0, 0},
                        static_cast<uint32_t>(sizeof(T)),
                        [](uint32_t count) -> ObjBase* { return new T[count]; },
                        [](ObjBase* first) { delete[] static_cast<T*>(first); },
                        name};
}

/// The row that ends a table.
inline constexpr PoolDescriptor kPoolTableEnd = {-1, {0, 0}, 0, nullptr, nullptr, nullptr};

/// Pending arrays keep at most this much capacity between processings.
constexpr uint32_t kPendingReleaseReserve = 2048;

/// The objects of one class: the live ones and the releases that wait.
struct ObjectPool {
  struct PendingRelease {
    uint32_t countdown;
    ObjBase* object;
  };

  explicit ObjectPool(const PoolDescriptor& row);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  /// Takes the pending releases one processing further.
  void Process();
  /// Number of live objects.
  uint32_t LiveCount() const;

  const char* name;
  ObjBase first;  // sentinels; live objects are linked between them
  ObjBase last;
  Array<PendingRelease> pending;
  PoolArrayConstructor construct;
  PoolArrayDestroyer destroy;
  uint32_t releaseDelay = 0;  // processings a released object waits (0: the next)

 private:
  void ReleaseNow(ObjBase* object);
};

class SystemObjMgr {
 public:
  /// Creates one pool per table row, in row order.
  explicit SystemObjMgr(const PoolDescriptor* table);
  virtual ~SystemObjMgr();
  SystemObjMgr(const SystemObjMgr&) = delete;
  SystemObjMgr& operator=(const SystemObjMgr&) = delete;

  /// Processes every pool's pending releases.
  virtual void ProcessAll();

  /// A new object of the pool, live and reset.
  ObjBase* Allocate(uint32_t poolIndex);
  /// Queues the object for release; a second release before it takes effect is ignored
  /// (and logged), as the object would otherwise be freed twice.
  void Release(ObjBase* object);

  /// The pool of an index.
  ObjectPool& Pool(uint32_t poolIndex) { return *pools_[poolIndex]; }
  /// Number of pools.
  uint32_t PoolCount() const { return poolCount_; }
  /// This manager's number, counting the managers created so far.
  uint32_t Serial() const { return serial_; }

 private:
  Array<ObjectPool*> pools_;
  uint32_t poolCount_ = 0;
  uint32_t serial_;
};

}  // namespace zyn
