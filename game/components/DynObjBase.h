#pragma once
// The base of the game's pooled dynamic objects: its handle (in use, type, pool slot), its
// links in its type's live list, and the hooks the pools call, all empty here.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct StreamUnit;

class DynObjBase {
 public:
  /// Bits of `handle`: in use; the type (bits 20..27); the pool handle (block << 12 | slot).
  static constexpr uint32_t kInUse = 0x80000000u;
  static constexpr uint32_t kTypeShift = 20;
  static constexpr uint32_t kTypeMask = 0xFFu;
  static constexpr uint32_t kPoolHandleMask = 0xFFFFFu;
  /// The handle of a live list's sentinel.
  static constexpr uint32_t kSentinel = 0xFFFFFFFFu;

  DynObjBase() = default;
  virtual ~DynObjBase() { Clear(); }
  DynObjBase(const DynObjBase&) = delete;
  DynObjBase& operator=(const DynObjBase&) = delete;

  /// The object is being released (at the update after its release request).
  virtual void OnRelease() {}
  /// The per-frame step; dt in seconds.
  virtual void Update(float /*dt*/) {}
  /// Each frame with the camera's mover record.
  virtual void OnCamera(const void* /*mover*/) {}
  /// A stream unit's origin moved by `offset`.
  virtual void OnUnitMoved(StreamUnit* /*unit*/, const Vector3& /*offset*/) {}
  virtual void OnUnitLoaded(StreamUnit* /*unit*/) {}
  virtual void OnUnitUnloaded(StreamUnit* /*unit*/) {}

  bool InUse() const { return (handle & kInUse) != 0 && handle != kSentinel; }
  uint32_t Type() const { return (handle >> kTypeShift) & kTypeMask; }
  uint32_t PoolHandle() const { return handle & kPoolHandleMask; }
  /// Back to a free object: no handle, no links.
  void Clear() {
    handle = 0;
    next = prev = nullptr;
  }

  uint32_t handle = 0;
  DynObjBase* next = nullptr;
  DynObjBase* prev = nullptr;
};

/// The vegetation manager: one object of type 1 that reacts to nothing.
class SpeedTreeManager final : public DynObjBase {};

}  // namespace zyn
