/*
 * Rebuilds the match's player list on each call by walking the session's distributed objects, and
 * pays rewards through the object pointer that each listed entry carries.
 */
#include "game/net/rules/MatchRoster.h"

#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/stats/NetPlayerInfoStats.h"
#include "net/objects/DOIterator.h"

namespace zyn {
namespace {

// The session's player information objects that are not gone.
class StoreMatchRoster final : public MatchRoster {
 public:
  std::vector<MatchPlayer> List() override {
    std::vector<MatchPlayer> players;
    const uint32_t classId = NetPlayerInfo::StaticClassId();
    for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
      // The cast below is unchecked, so the class id has to match first.
      if (it.GetCurrentHandle().GetClassId() != classId) continue;
      auto& info = *static_cast<NetPlayerInfo*>(it.GetCurrent());
      if (info.HasFlag(NetPlayerInfo::kFlagGone)) continue;
      players.push_back({info.GetHandle(), info.GetPlayerNumber(), info.GetAlliance(), info.m_dsStats.m_teamScore,
                         info.m_dsStats.m_deaths, &info});
    }
    return players;
  }
  void Credit(const MatchPlayer& player, int32_t experience, int32_t salvage) override {
    // An entry without an object, such as one a fake roster builds, earns nothing.
    if (player.object == nullptr) return;
    NetPlayerInfoStats& stats = player.object->m_dsStats;
    stats.AddExperience(experience, 0);
    stats.AddSalvage(salvage);
    // Experience and salvage are both added before this point, so one commit covers the two.
    stats.CommitActions(0);
  }
};

}  // namespace

ServiceSlot<MatchRoster>& MatchRosterSlot() {
  static StoreMatchRoster store;
  static ServiceSlot<MatchRoster> slot(store, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
