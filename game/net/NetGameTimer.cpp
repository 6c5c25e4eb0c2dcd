#include "game/net/NetGameTimer.h"

#include <limits>

namespace zyn {
namespace {

// No timed session: the round never runs out.
class UntimedRound final : public NetGameTimer {
 public:
  float GetRemainingSeconds() const override { return std::numeric_limits<float>::infinity(); }
};

}  // namespace

ServiceSlot<NetGameTimer>& NetGameTimerSlot() {
  static UntimedRound least;
  static ServiceSlot<NetGameTimer> slot(least);
  return slot;
}

NetGameTimer& NetGameTimer::GetInstance() { return NetGameTimerSlot().Get(); }

}  // namespace zyn
