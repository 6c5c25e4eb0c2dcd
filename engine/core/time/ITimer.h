#pragma once
// Expiry timers over a millisecond time source of the implementer's choosing.
//
//   class GameTimer : public ITimer<unsigned int> { unsigned int GetTime() const override; ... };
//   timer.SetTimeoutSeconds(2.5f);
//   if (timer.HasExpired()) ...
//
// T is the unsigned millisecond type of the source (32 or 64 bits).

#include <limits>

template <typename T>
class ITimer {
 public:
  virtual ~ITimer() = default;
  /// The source's current time in milliseconds.
  virtual T GetTime() const = 0;

  /// Expiry = now + seconds * 1000, truncated; a negative or NaN time-out expires now, and one
  /// beyond the type's range saturates.
  void SetTimeoutSeconds(float seconds) {
    const T now = GetTime();
    const float milliseconds = seconds * 1000.0f;
    const T room = std::numeric_limits<T>::max() - now;
    if (!(milliseconds > 0.0f)) {
      expiry_ = now;
    } else if (milliseconds >= static_cast<float>(room)) {
      expiry_ = std::numeric_limits<T>::max();
    } else {
      expiry_ = now + static_cast<T>(milliseconds);
    }
  }
  /// The source's time has reached the expiry.
  bool HasExpired() const { return GetTime() >= expiry_; }
  /// The expiry time in milliseconds.
  T GetExpiry() const { return expiry_; }

 private:
  T expiry_ = 0;
};
