#pragma once
// The handles of the well-known duplicated objects: one static entry per such class,
// given its handle when the class is declared, so every station names these objects
// alike without exchanging anything.
//
//   static Corvane::WellKnownDOHandle gRootHandle;
//   gRootHandle.Register(kRootClassId);       // object ids count from 1
//   if (Corvane::WellKnownDOHandle::IsWellKnown(handle)) ...
//   Corvane::WellKnownDOHandle::ResetAll();   // when the kit shuts down

#include <cstdint>

#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class WellKnownDOHandle {
 public:
  constexpr WellKnownDOHandle() = default;
  WellKnownDOHandle(const WellKnownDOHandle&) = delete;
  WellKnownDOHandle& operator=(const WellKnownDOHandle&) = delete;

  /// Puts the entry at the head of the list with the class id and the next object id.
  void Register(uint32_t classId);
  DOHandle GetHandle() const { return handle_; }
  bool IsRegistered() const { return registered_; }
  uint8_t GetFlag() const { return flag_; }
  void SetFlag(uint8_t flag) { flag_ = flag; }

  /// Clears every entry's flags, empties the list and counts object ids from 1 again.
  static void ResetAll();
  /// True when the whole handle equals a listed entry's.
  static bool IsWellKnown(DOHandle handle);
  /// The entry registered last (null when none).
  static WellKnownDOHandle* GetFirst();
  WellKnownDOHandle* GetNext() const { return next_; }

 private:
  DOHandle handle_;
  bool registered_ = false;
  uint8_t flag_ = 0;
  WellKnownDOHandle* next_ = nullptr;
};

}  // namespace Corvane
