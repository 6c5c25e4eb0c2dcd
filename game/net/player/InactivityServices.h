#pragma once
// What a player's inactivity countdowns ask of the game around them: the game clock, the
// player's input idle time, the on-screen notifications that show a countdown, the
// localized texts and the limits of the game-flow data. The game's answer is the default:
// the game timer, the notification manager and the shell's texts and limits; the player's
// input idle time is not known to it yet (the input countdown then counts nothing).
//
//   zyn::InactivityServices& services = zyn::GetInactivityServices();
//   int32_t id = services.ShowMessage("Leaving in 9");

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class NetPlayerInfo;

/// The three limits of the game flow, in milliseconds; kNoLimit for one it does not give.
struct InactivityLimits {
  static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
  uint32_t input = kNoLimit;
  uint32_t spawn = kNoLimit;
  uint32_t warningLead = 0;
};

class InactivityServices {
 public:
  virtual ~InactivityServices() = default;
  /// The game clock (1) in milliseconds.
  virtual uint32_t Now() = 0;
  /// The least time (ms) since the player used an input action that counts for inactivity;
  /// false (out untouched) when the player is not available.
  virtual bool ReadIdleTime(const NetPlayerInfo& player, uint32_t* milliseconds) = 0;
  /// Shows a notification message, or one of the inactivity kind with its sound, for the
  /// active user; its id, or -1 when none could be shown.
  virtual int32_t ShowMessage(const char* text) = 0;
  virtual int32_t ShowNotification(const char* text) = 0;
  /// Replaces the text of a shown notification; nothing when it is gone.
  virtual void ReplaceText(int32_t id, const char* text) = 0;
  virtual void Remove(int32_t id) = 0;
  /// The localized text of the key; never null.
  virtual const char* Localize(const char* key) = 0;
  virtual InactivityLimits GetLimits() = 0;
};

ServiceSlot<InactivityServices>& InactivityServicesSlot();
inline InactivityServices& GetInactivityServices() { return InactivityServicesSlot().Get(); }

}  // namespace zyn
