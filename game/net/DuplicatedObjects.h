#pragma once
// The duplicated objects that mirror instances across the network, as gameplay scripts ask
// about them: whether this machine's copy is the master and has no operation pending. The
// duplication system installs its own; the least one (no network game) owns every object
// and has nothing pending.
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

class LeastDuplicatedObjects final : public DuplicatedObjects {
 public:
  bool IsSettledMaster(uint32_t) override { return true; }
};

ServiceSlot<DuplicatedObjects>& DuplicatedObjectsSlot();
inline DuplicatedObjects& GetDuplicatedObjects() { return DuplicatedObjectsSlot().Get(); }

}  // namespace zyn
