/*
 * Bridges the replicated player objects and the plain records team assignment works with. Reading
 * copies values out, so a later change to a player does not show in a collected record; writing
 * goes back by player number.
 */
#include "game/net/session/matching/PlayerInfoMembers.h"

#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/NetPlayerPreferences.h"
#include "net/objects/DOIterator.h"

namespace zyn {
namespace {

/// The team the preferences object of the player's information asks for; 0 when she has
/// none, or asks for a value that is no alliance.
uint8_t PreferredAllianceOf(const NetPlayerInfo& info) {
  const uint32_t infoHandle = info.PeekHandle().GetValue();
  const uint32_t classId = NetPlayerPreferences::StaticClassId();
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    // The class is checked first because the cast below is unchecked.
    if (it.GetCurrentHandle().GetClassId() != classId) continue;
    const auto& preferences = *static_cast<const NetPlayerPreferences*>(it.GetCurrent());
    // Preferences are tied to a player by the handle of her information, not by her number.
    if (preferences.m_netPlayerInfoHandle.m_Handle.GetValue() != infoHandle) continue;
    const int32_t team = preferences.m_dsTeam.m_iTeam;
    return team > 0 ? static_cast<uint8_t>(team) : 0;
  }
  return 0;
}

}  // namespace

TeamMember MemberOfPlayerInfo(const NetPlayerInfo& info) {
  TeamMember member;
  member.number = info.GetPlayerNumber();
  member.alliance = info.GetAlliance();
  member.matchScore = info.m_dsStats.m_matchScoreFromXP;
  member.gone = info.HasFlag(NetPlayerInfo::kFlagGone);
  member.teamLocked = info.HasFlag(NetPlayerInfo::kFlagRejoined);
  return member;
}

uint32_t CollectPlayerInfoMembers(TeamMember* out, uint32_t capacity) {
  uint32_t count = 0;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& info) {
    // The visitor cannot stop the walk, so players beyond the capacity are passed over one by one.
    if (count >= capacity) return;
    TeamMember member = MemberOfPlayerInfo(info);
    member.preferredAlliance = PreferredAllianceOf(info);
    out[count++] = member;
  });
  return count;
}

bool SetPlayerInfoAlliance(uint8_t number, uint8_t alliance) {
  bool stored = false;
  bool found = false;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& info) {
    if (found || info.GetPlayerNumber() != number) return;
    // Set even when storing fails, so only the first player with the number is tried.
    found = true;
    stored = info.SetAllianceLocal(alliance);
  });
  return stored;
}

}  // namespace zyn
