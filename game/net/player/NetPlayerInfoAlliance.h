#pragma once
// A player's alliance with another player: whom with, until when (session ms), whether the
// buddy revives, and the experience collected as its bonus. The host starts and ends it.
//
//   info->m_dsAlliance.Start(buddyHandle, 30.0f, false);   // 30 s from now
//   float left = info->m_dsAlliance.GetRemainingSeconds();

#include <cstdint>

#include "game/net/generated/NetPlayerInfoAlliance_DDL.h"

namespace zyn {

class NetPlayerInfoAlliance : public Corvane::_DS_NetPlayerInfoAlliance {
 public:
  /// The local end time while no alliance runs.
  static constexpr uint64_t kNoEnd = 4294967295u;

  NetPlayerInfoAlliance() {
    m_BuddyPlayer = 0;
    m_EndTime = 0;
    m_Reviver = false;
    m_xpBonus = 0;
  }
  /// With the buddy's player-info handle, for `seconds` of session time; requests the update.
  void Start(uint32_t buddy, float seconds, bool reviver);
  /// No buddy, no end, no bonus; requests the update.
  void End();
  /// Only while a buddy is set.
  void AddXpBonus(uint16_t xp);
  uint16_t GetXpBonus() const { return m_BuddyPlayer != 0 ? m_xpBonus : 0; }
  /// Seconds of session time left; 0 without an alliance or once its end has passed.
  float GetRemainingSeconds() const;
  /// The session time at which this station ends it (kNoEnd: none).
  uint64_t GetLocalEnd() const { return localEnd_; }

 private:
  uint64_t localEnd_ = kNoEnd;
};

}  // namespace zyn
