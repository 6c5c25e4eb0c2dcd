#pragma once
// The melee seize's alarm entry, which the player's seize animations call through their
// alarms: the seize code of the traversal and melee layer answers it once it keeps its seize
// records. The least entry does nothing.
//
//   zyn::GetMeleeSeizeAlarm().Run(*player.instance, kind, subKind, value);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class MeleeSeizeAlarm {
 public:
  virtual ~MeleeSeizeAlarm() = default;
  /// One seize alarm of the player: its kind, sub-kind and value.
  virtual void Run(Instance& player, int32_t kind, int32_t subKind, int32_t value) = 0;
};

class LeastMeleeSeizeAlarm final : public MeleeSeizeAlarm {
 public:
  void Run(Instance&, int32_t, int32_t, int32_t) override {}
};

ServiceSlot<MeleeSeizeAlarm>& MeleeSeizeAlarmSlot();
/// The seize alarm entry in force; never null.
inline MeleeSeizeAlarm& GetMeleeSeizeAlarm() { return MeleeSeizeAlarmSlot().Get(); }

}  // namespace zyn
