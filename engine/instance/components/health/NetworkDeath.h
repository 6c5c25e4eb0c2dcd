#pragma once
// How an online player's death reaches the other stations: through her replicated player,
// which lies above the instances. The least answer is offline: nobody hears of it.
//
//   zyn::GetNetworkDeath().ReportDeath(*owner);   // a player character of a network game

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class NetworkDeath {
 public:
  virtual ~NetworkDeath() = default;
  /// Her replicated player reports her dead; nothing without one.
  virtual void ReportDeath(Instance& player) = 0;
};

class LeastNetworkDeath final : public NetworkDeath {
 public:
  void ReportDeath(Instance&) override {}
};

ServiceSlot<NetworkDeath>& NetworkDeathSlot();
/// The death report in force; never null.
inline NetworkDeath& GetNetworkDeath() { return NetworkDeathSlot().Get(); }

}  // namespace zyn
