#pragma once
// What the notification display base needs from the layers above it, installed by them:
// the input system's action states (a waiting notification takes over one action type),
// the main loop's frame milliseconds and the sound layer's notification sounds. Until they
// install theirs, action states read 0 and are not kept, the frame time is 0 and nothing
// sounds.
//
//   zyn::NotificationHostSlot().Install(inputAndLoop);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class NotificationHost {
 public:
  virtual ~NotificationHost() = default;
  /// The present state of an input action type.
  virtual int32_t GetActionState(int32_t actionType) const = 0;
  /// Sets the state of an input action type.
  virtual void SetActionState(int32_t actionType, int32_t state) = 0;
  /// True when the input system's last change of an action state was made without
  /// taking the action over.
  virtual bool LastChangeWithoutTakeover() const = 0;
  /// The frame's whole milliseconds, as the main loop keeps them.
  virtual uint32_t FrameMilliseconds() const = 0;
  /// Starts (or starts again) the sound of the notification with that id.
  virtual void PlayNotificationSound(int32_t notificationId, int32_t soundId) = 0;
  /// Stops the sound of the notification with that id, when it still plays.
  virtual void StopNotificationSound(int32_t notificationId) = 0;
};

/// The host in force.
ServiceSlot<NotificationHost>& NotificationHostSlot();
/// NotificationHostSlot().Get().
NotificationHost& GetNotificationHost();

}  // namespace zyn
