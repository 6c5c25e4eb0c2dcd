/*
 * Stores an alliance's end as an absolute session time, so the time left is computed on reading
 * and nothing counts down.
 */
#include "game/net/player/NetPlayerInfoAlliance.h"

#include "game/net/session/NetSessionQueries.h"

namespace zyn {
namespace {

constexpr float kMillisecondsPerSecondAlliance = 1000.0f;
constexpr double kSecondsPerMillisecond = 0.001;

}  // namespace

void NetPlayerInfoAlliance::Start(uint32_t buddy, float seconds, bool reviver) {
  m_xpBonus = 0;
  m_BuddyPlayer = buddy;
  m_Reviver = reviver;
  const float milliseconds = seconds * kMillisecondsPerSecondAlliance;
  // 30 s at session time 5000 ends at 35000; negative seconds count as 0, since casting them to
  // unsigned is undefined.
  m_EndTime = GetSessionTime() + (milliseconds > 0.0f ? static_cast<uint64_t>(milliseconds) : 0);
  localEnd_ = m_EndTime;
  RequestUpdate();
}

void NetPlayerInfoAlliance::End() {
  m_xpBonus = 0;
  m_EndTime = 0;
  m_BuddyPlayer = 0;
  localEnd_ = kNoEnd;
  RequestUpdate();
}

void NetPlayerInfoAlliance::AddXpBonus(uint16_t xp) {
  if (m_BuddyPlayer == 0) return;
  m_xpBonus = static_cast<uint16_t>(m_xpBonus + xp);
  RequestUpdate();
}

float NetPlayerInfoAlliance::GetRemainingSeconds() const {
  const uint64_t now = GetSessionTime();
  // An end already passed must return here, or the unsigned subtraction below would wrap.
  if (m_EndTime == 0 || m_EndTime <= now) return 0.0f;
  return static_cast<float>(static_cast<double>(m_EndTime - now) * kSecondsPerMillisecond);
}

}  // namespace zyn
