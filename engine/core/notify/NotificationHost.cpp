#include "engine/core/notify/NotificationHost.h"

namespace zyn {
namespace {

// No input system, main loop or sound yet: nothing is kept, no time passes, nothing sounds.
class NoNotificationHost final : public NotificationHost {
 public:
  int32_t GetActionState(int32_t /*actionType*/) const override { return 0; }
  void SetActionState(int32_t /*actionType*/, int32_t /*state*/) override {}
  bool LastChangeWithoutTakeover() const override { return false; }
  uint32_t FrameMilliseconds() const override { return 0; }
  void PlayNotificationSound(int32_t /*notificationId*/, int32_t /*soundId*/) override {}
  void StopNotificationSound(int32_t /*notificationId*/) override {}
};

}  // namespace

ServiceSlot<NotificationHost>& NotificationHostSlot() {
  static NoNotificationHost none;
  static ServiceSlot<NotificationHost> slot(none);
  return slot;
}

NotificationHost& GetNotificationHost() { return NotificationHostSlot().Get(); }

}  // namespace zyn
