/*
 * Answers the inactivity countdowns from the running game: a timer gives the time, the
 * notification manager shows and changes messages, and the shell supplies texts and limits. The
 * display manager is looked up on each call, so with none present showing yields -1 and replacing
 * or removing does nothing.
 */
#include "game/net/player/InactivityServices.h"

#include "engine/camera/CameraInputOptions.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/net/services/NetShellServices.h"

namespace zyn {
namespace {

/// The active user's pad: one user on this platform.
constexpr int32_t kActiveUser = 0;
/// Notification styles: a plain message, and the inactivity countdown.
constexpr int32_t kMessageStyle = 1;
constexpr int32_t kInactivityStyle = 9;
constexpr float kMillisecondsPerSecondF = 1000.0f;

/// Seconds from the data in milliseconds, truncated; a negative or NaN one is 0, a huge one
/// no limit.
uint32_t ToMilliseconds(float seconds) {
  const float milliseconds = seconds * kMillisecondsPerSecondF;
  // Written as a negated test so that NaN, which fails every comparison, also gives 0.
  if (!(milliseconds > 0.0f)) return 0;
  // As a float the limit rounds up to 4294967296, so whatever passes this test fits the cast
  // below: 1.5 seconds gives 1500, 5000000 seconds gives no limit.
  if (milliseconds >= static_cast<float>(InactivityLimits::kNoLimit)) return InactivityLimits::kNoLimit;
  return static_cast<uint32_t>(milliseconds);
}

class GameInactivityServices final : public InactivityServices {
 public:
  uint32_t Now() override { return clock_.GetTime(); }
  bool ReadIdleTime(const NetPlayerInfo& /*player*/, uint32_t* /*milliseconds*/) override { return false; }
  int32_t ShowMessage(const char* text) override { return Show(kMessageStyle, text); }
  int32_t ShowNotification(const char* text) override { return Show(kInactivityStyle, text); }
  void ReplaceText(int32_t id, const char* text) override {
    if (NotificationDisplayManagerBase* display = GetNotificationDisplayManager()) display->ReplaceText(id, text);
  }
  void Remove(int32_t id) override {
    if (NotificationDisplayManagerBase* display = GetNotificationDisplayManager()) display->Remove(id, kActiveUser);
  }
  const char* Localize(const char* key) override {
    const char* text = GetNetShellServices().LocalizeString(key);
    return text != nullptr ? text : key;
  }
  InactivityLimits GetLimits() override {
    InactivityLimits limits;
    float seconds[3] = {};
    // Without data the defaults stand: neither countdown has a limit and the warning lead is 0.
    if (!GetNetShellServices().FindInactivitySeconds(seconds)) return limits;
    limits.input = ToMilliseconds(seconds[0]);
    limits.spawn = ToMilliseconds(seconds[1]);
    limits.warningLead = ToMilliseconds(seconds[2]);
    return limits;
  }

 private:
  static int32_t Show(int32_t style, const char* text) {
    NotificationDisplayManagerBase* display = GetNotificationDisplayManager();
    // The timers read -1 as nothing shown and try again when the displayed second changes.
    return display != nullptr ? display->AddMessage(kActiveUser, nullptr, style, text) : -1;
  }
  GameTimer clock_;
};

}  // namespace

ServiceSlot<InactivityServices>& InactivityServicesSlot() {
  // Built before the slot that is given it, both on the first call.
  static GameInactivityServices game;
  static ServiceSlot<InactivityServices> slot(game, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
