#pragma once
// The session's round timer as the game flow reads it: the seconds left in the running
// round. The network layers are not built yet: no timer exists until a session installs one.
//
//   if (const zyn::NetGameTimer* timer = zyn::NetGameTimer::GetInstance())
//     float left = timer->GetRemainingSeconds();

namespace zyn {

class NetGameTimer {
 public:
  virtual ~NetGameTimer() = default;
  /// Seconds left in the running round.
  virtual float GetRemainingSeconds() const = 0;

  /// The session's timer, or null without a timed session.
  static NetGameTimer* GetInstance();
  /// Installs a timer (null removes it); the caller keeps it alive.
  static void SetInstance(NetGameTimer* timer);
};

}  // namespace zyn
