#pragma once
// The session's round timer as the game flow reads it: the seconds left in the running
// round. The network layers are not built yet: the least timer in force until a session
// installs its own has no limit, so no time ever runs short.
//
//   float left = zyn::NetGameTimer::GetInstance().GetRemainingSeconds();

#include "engine/core/statics/Service.h"

namespace zyn {

class NetGameTimer {
 public:
  virtual ~NetGameTimer() = default;
  /// Seconds left in the running round (infinity without a timed round).
  virtual float GetRemainingSeconds() const = 0;

  /// The timer in force (NetGameTimerSlot().Get()).
  static NetGameTimer& GetInstance();
};

/// The round timer in force.
ServiceSlot<NetGameTimer>& NetGameTimerSlot();

}  // namespace zyn
