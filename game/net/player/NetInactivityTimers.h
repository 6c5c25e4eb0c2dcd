#pragma once
// The two countdowns that remove an inactive player from a match, on the game clock (ms):
// the spawn countdown runs from when the player may spawn until she does; the input
// countdown measures the time since her last input. While less than the warning lead
// remains, each keeps a display deadline from which its on-screen countdown is drawn.
//
//   NetSpawnInactivity spawn(limits);   spawn.Start();  ...  spawn.Tick();
//   if (spawn.IsExpired()) -> the player's session ends

#include <cstdint>

#include "game/net/player/InactivityServices.h"

namespace zyn {

class NetPlayerInfo;

class NetInactivityTimer {
 public:
  /// A time field that holds no time.
  static constexpr uint32_t kUnset = 0xFFFFFFFFu;
  /// Bytes of a countdown text, without its terminator.
  static constexpr uint32_t kTextBytes = 511;

  NetInactivityTimer(uint32_t limit, uint32_t warningLead, const char* messageKey);
  virtual ~NetInactivityTimer();
  NetInactivityTimer(const NetInactivityTimer&) = delete;
  NetInactivityTimer& operator=(const NetInactivityTimer&) = delete;

  virtual bool IsExpired() const = 0;
  /// Milliseconds left.
  virtual uint32_t GetRemaining() const = 0;
  virtual void Start() = 0;
  /// Sets or clears the display deadline.
  virtual void Tick() = 0;
  virtual void Stop() = 0;
  virtual void SetPaused(bool paused) = 0;
  /// Shows the countdown's notification; its id or -1.
  virtual int32_t ShowNotification(const char* text) = 0;

  /// Hides the shown notification and forgets the shown seconds.
  void HideCountdown();
  /// Shows or rewrites the countdown while a display deadline is set, once per second.
  void UpdateCountdown();
  bool HasDisplayDeadline() const { return displayDeadline_ != kUnset; }
  int32_t GetNotificationId() const { return notificationId_; }
  uint32_t GetLimit() const { return limit_; }
  uint32_t GetWarningLead() const { return warningLead_; }

 protected:
  /// Hides the countdown and clears the display deadline.
  void ResetDisplay();
  /// Sets the display deadline when less than the warning lead remains (kUnset: none).
  void SetDisplayFor(uint32_t now, uint32_t remaining);

  uint32_t limit_;
  uint32_t warningLead_;

 private:
  int32_t notificationId_ = -1;
  uint32_t lastShownSeconds_ = 0;
  uint32_t displayDeadline_ = kUnset;
  const char* messageKey_;
};

class NetSpawnInactivity final : public NetInactivityTimer {
 public:
  explicit NetSpawnInactivity(const InactivityLimits& limits);
  bool IsExpired() const override;
  uint32_t GetRemaining() const override;
  void Start() override;
  void Tick() override;
  void Stop() override;
  void SetPaused(bool paused) override;
  int32_t ShowNotification(const char* text) override;
  bool IsRunning() const { return deadline_ != kUnset; }

 private:
  uint32_t deadline_ = kUnset;
};

class NetInputInactivity final : public NetInactivityTimer {
 public:
  explicit NetInputInactivity(const InactivityLimits& limits);
  /// The player whose input is watched.
  void SetOwner(const NetPlayerInfo* owner) { owner_ = owner; }
  bool IsExpired() const override;
  uint32_t GetRemaining() const override;
  void Start() override;
  void Tick() override;
  void Stop() override;
  void SetPaused(bool paused) override;
  int32_t ShowNotification(const char* text) override;
  uint32_t GetIdle() const { return idle_; }

 private:
  /// The player's idle time; false (out untouched) when she is not available.
  bool ReadIdle(uint32_t* idle) const;

  uint32_t idle_ = 0;
  uint32_t base_ = 0;
  const NetPlayerInfo* owner_ = nullptr;
};

}  // namespace zyn
