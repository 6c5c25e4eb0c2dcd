#pragma once
// The duplicated objects that mirror instances across the network, as gameplay scripts ask
// about them: whether this machine's copy is the master and has no operation pending. The
// game's answer resolves the handle to its replicated object; a handle that names no object
// (no network game, or an object gone) leaves the decision to this machine.
//
//   if (zyn::GetDuplicatedObjects().IsSettledMaster(instance->netHandle)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class DuplicatedObjects {
 public:
  virtual ~DuplicatedObjects() = default;
  /// The object of the handle is the duplication master and has no pending operation.
  virtual bool IsSettledMaster(uint32_t netHandle) = 0;
};

/// The replicated object of the handle is a settled master; true when none resolves.
class ReplicatedObjectAuthority final : public DuplicatedObjects {
 public:
  bool IsSettledMaster(uint32_t netHandle) override;
};

ServiceSlot<DuplicatedObjects>& DuplicatedObjectsSlot();
inline DuplicatedObjects& GetDuplicatedObjects() { return DuplicatedObjectsSlot().Get(); }

}  // namespace zyn
