#pragma once
// The game's global contact callback: every finished dynamic pair between two instances
// whose class handler accepted it tells both instances' scripts of the impact. The scripts'
// impact methods are the script layer's; this file asks them through ImpactNotifier, after
// the step (the callback runs inside it), with each instance's answer to query 256. Accepted
// or not, the pair then deals impact damage both ways (ImpactDamage).
//
//   world.globalContactCallback = &zyn::GameContactCallback;   // the client's OnInitialised

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct ContactPoint;

/// The query an instance answers with the value its script's impact method gets.
inline constexpr uint32_t kImpactQuery = 256;

class ImpactNotifier {
 public:
  virtual ~ImpactNotifier() = default;
  /// Calls the impact method of the instance's script object, when it has one, with the
  /// other instance's script object and the two answers to kImpactQuery.
  virtual void NotifyImpact(Instance& self, Instance& other, uintptr_t selfAnswer, uintptr_t otherAnswer) = 0;
};

/// The least notifier: no script objects, nothing called.
class NoImpactNotifier final : public ImpactNotifier {
 public:
  void NotifyImpact(Instance&, Instance&, uintptr_t, uintptr_t) override {}
};

ServiceSlot<ImpactNotifier>& ImpactNotifierSlot();
inline ImpactNotifier& GetImpactNotifier() { return ImpactNotifierSlot().Get(); }

/// The world's global contact callback (posts the impact calls of an accepted pair and the
/// impact damage of every pair).
void GameContactCallback(ContactPoint* contacts, uint32_t count, bool accepted);

}  // namespace zyn
