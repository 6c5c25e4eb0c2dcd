/*
 * Calls the callback at once for an instance the intro-id lookup finds, and forgets the request
 * when it finds none.
 */
#include "engine/instance/lifecycle/BirthWaits.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

void LeastBirthWaits::RunWhenInstanceExists(Instance* owner, uint32_t introId, BirthWaitCallback fn, uintptr_t user) {
  if (Instance* instance = FindInstanceByIntroID(introId)) fn(owner, instance, user);
}

ServiceSlot<BirthWaits>& BirthWaitsSlot() {
  static LeastBirthWaits least;
  static ServiceSlot<BirthWaits> slot(least);
  return slot;
}

}  // namespace zyn
