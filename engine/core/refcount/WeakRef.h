#pragma once
// Weak references to RCObjects, through proxies in one global table of 8192.
//
//   zyn::WeakRefProxy* weak = zyn::WeakRef::Acquire(enemy);   // null for null
//   ...
//   if (zyn::RCObject* target = zyn::WeakRef::Resolve(weak)) { ... }  // null once it died
//   zyn::WeakRef::Release(weak);
//
// An object gets a proxy with its first weak reference. The proxy counts its holders:
// the object itself while it lives, and each weak reference. The object's destructor
// clears the proxy's target; the proxy returns to the free list when the last holder
// lets go. Entry 0 is never handed out, so proxy index 0 means "none". Handing out a
// proxy when all are in use is fatal. Main thread only.

#include <cstdint>

#include "engine/core/refcount/RCObject.h"

namespace zyn {

struct WeakRefProxy {
  union {
    RCObject* target;        // while in use: the object, null once it is gone
    WeakRefProxy* nextFree;  // while free: the next free proxy
  };
  int32_t count;  // holders: the living object and each weak reference
};

/// The global table of proxies.
class WeakRefTable {
 public:
  /// Proxies in the table made on first use.
  static constexpr uint32_t kDefaultCount = 8192;

  /// Makes the table of count proxies (at most 65536) unless it exists, and registers
  /// its release at exit.
  static void Create(uint32_t count);
  /// True while the table exists.
  static bool Exists();
  /// Hands out a free proxy pointing at target, held once by it, and returns its index;
  /// makes the table on first use; fatal when every proxy is in use.
  static uint16_t Allocate(RCObject* target);
  /// The proxy with that index (non-zero, below the table's count).
  static WeakRefProxy* GetProxy(uint16_t index);
  /// Releases the table (the exit-time routine); proxies held after it are ignored.
  static void Destroy();

 private:
  friend class WeakRef;
  friend class RCObject;
  // Drops one holder; at 0 the proxy goes to the front of the free list.
  static void DropHolder(WeakRefProxy* proxy);
};

/// Operations on weak references (pointers to proxies).
class WeakRef {
 public:
  /// A new weak reference to target (null for null), creating its proxy when needed.
  static WeakRefProxy* Acquire(RCObject* target);
  /// One more reference to the same proxy, whether its target still lives or not (null for
  /// null): a holder of a proxy's index word shares it this way.
  static WeakRefProxy* Hold(WeakRefProxy* reference);
  /// Lets go of the reference and sets it to null; nothing for null.
  static void Release(WeakRefProxy*& reference);
  /// The target while it lives; once it is gone, releases the reference, sets it to null
  /// and returns null. Null for null.
  static RCObject* Resolve(WeakRefProxy*& reference);
};

}  // namespace zyn
