#pragma once
// The session as the rules read it: its manager, state, clock, parameters and team of an alliance,
// each answering "none" while no network manager or session manager exists.

#include <cstdint>

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"

namespace zyn {

/// Session states the rules follow.
inline constexpr uint16_t kRulesSessionInGame = 9;
inline constexpr uint16_t kRulesSessionEndOfRound = 12;
inline constexpr uint16_t kRulesSessionEndOfLevel = 13;

inline NetSessionManagerBase* RulesSessionManager() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  return manager != nullptr ? manager->GetSessionManager() : nullptr;
}

inline uint16_t RulesSessionState() {
  NetSessionManagerBase* sessions = RulesSessionManager();
  return sessions != nullptr ? sessions->GetCurrentStateId() : 0;
}

/// The session clock in milliseconds (0 without a session).
inline uint64_t RulesSessionTime() {
  NetSessionManagerBase* sessions = RulesSessionManager();
  return sessions != nullptr ? sessions->GetSessionTime() : 0;
}

inline const NetSessionParams* RulesSessionParams() {
  NetSessionManagerBase* sessions = RulesSessionManager();
  return sessions != nullptr ? &sessions->GetSessionParams() : nullptr;
}

/// The session's team index of an alliance; -1 without a session or for no team.
inline int32_t RulesTeamOf(uint32_t alliance) {
  const NetSessionParams* params = RulesSessionParams();
  return params != nullptr ? params->AllianceToTeam(static_cast<int32_t>(alliance)) : -1;
}

}  // namespace zyn
