#pragma once
// The base of every pooled object: messages, payload blocks, deferred unregistration
// records and list nodes. A manager (SystemObjMgr.h) hands objects out and takes them
// back; Reset runs when an object leaves its pool for use, Clear when it is released.

#include <cstdint>

namespace zyn {

class ObjBase {
 public:
  virtual ~ObjBase() = default;
  /// Called when the object leaves its pool for use.
  virtual void Reset() {}
  /// Called when the release of the object takes effect.
  virtual void Clear() {}

  uint8_t inUse = 0;           // 1 while live in its pool
  uint8_t releasePending = 0;  // 1 from Release until the release takes effect
  uint16_t poolIndex = 0;      // the pool that owns it
  ObjBase* next = nullptr;     // links of the pool's live list
  ObjBase* prev = nullptr;
};

}  // namespace zyn
