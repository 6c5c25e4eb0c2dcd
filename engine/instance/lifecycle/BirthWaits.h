#pragma once
// Waiting for an instance by its intro id: a callback runs now when the instance exists,
// else once it is born (a carried object restored before its carrier). The game's saved-state
// keeper installs the waits that last until the birth; the least ones run the callback only
// for an instance that exists already.
//
//   zyn::GetBirthWaits().RunWhenInstanceExists(crate, carrierId, &Grab, bone);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// Called with the waiting owner (null when it has gone), the instance and the user word.
using BirthWaitCallback = void (*)(Instance* owner, Instance* born, uintptr_t user);

class BirthWaits {
 public:
  virtual ~BirthWaits() = default;
  /// Calls fn(owner, instance, user) now when the instance with the intro id exists, else
  /// once it is born.
  virtual void RunWhenInstanceExists(Instance* owner, uint32_t introId, BirthWaitCallback fn, uintptr_t user) = 0;
};

/// Runs the callback at once for a live instance; a wait for one not yet born is dropped.
class LeastBirthWaits final : public BirthWaits {
 public:
  void RunWhenInstanceExists(Instance* owner, uint32_t introId, BirthWaitCallback fn, uintptr_t user) override;
};

ServiceSlot<BirthWaits>& BirthWaitsSlot();
/// The waits in force; never null.
inline BirthWaits& GetBirthWaits() { return BirthWaitsSlot().Get(); }

}  // namespace zyn
