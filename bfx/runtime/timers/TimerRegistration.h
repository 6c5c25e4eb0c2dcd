#pragma once
// A named call timer, registered at program start: its index is the number registered
// before it, and the timer manager keeps one record per registration at that index.
//
//   bfx::ScopedTimer timer(bfx::g_simulateTimer);   // times the enclosing call

#include <cstdint>

namespace bfx {

class TimerRegistration {
 public:
  explicit TimerRegistration(const char* name);
  ~TimerRegistration();
  TimerRegistration(const TimerRegistration&) = delete;
  TimerRegistration& operator=(const TimerRegistration&) = delete;

  const char* GetName() const { return name_; }
  int32_t GetIndex() const { return index_; }
  TimerRegistration* GetNext() const { return next_; }

  /// The newest registration, or null.
  static TimerRegistration* GetFirst();
  /// Timers registered so far.
  static int32_t GetCount();

 private:
  TimerRegistration* next_;
  TimerRegistration* previous_ = nullptr;
  const char* name_;
  int32_t index_;
};

// The middleware's timers, in index order.
extern TimerRegistration g_moverCreateTimer;
extern TimerRegistration g_moverGotoPosTimer;
extern TimerRegistration g_moverTeleportTimer;
extern TimerRegistration g_moverClosestPosTimer;
extern TimerRegistration g_closestAreaTimer;
extern TimerRegistration g_navProbeTimer;
extern TimerRegistration g_obstacleTimer;
extern TimerRegistration g_createLinkTimer;
extern TimerRegistration g_polylinePathTimer;
extern TimerRegistration g_addResourceTimer;
extern TimerRegistration g_drawTimer;
extern TimerRegistration g_simulateTimer;

}  // namespace bfx
