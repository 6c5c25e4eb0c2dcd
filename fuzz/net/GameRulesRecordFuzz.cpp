// A game mode's rules settings of any bytes: the record (with its lists and sub-record)
// checked against its section, then, when it fits, put in force and a host's round run over
// it with three scripted players: the round cycle, score-limit ends for teams and players,
// the rewards, and the queries the game asks of the rules. Nothing may read outside the
// section, hang or crash.
//
// Input: the section (at least the record's 464 bytes; words with the top bit set become
// addresses inside it, as relocations would), then three bytes of player points.
//   build/fuzz/fuzz/fuzz_game_rules_record -max_total_time=120 -detect_leaks=0 /tmp/corpus-rules

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "fuzz/LowBlock.h"
#include "game/net/rules/GameRulesComponent.h"
#include "game/net/rules/MatchRoster.h"
#include "game/net/rules/NetGameRulesManager.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "net/objects/builtin/Session.h"

namespace {

constexpr uint16_t kInGame = 9;
constexpr uint64_t kFrameMs = 100;
constexpr int kFrames = 200;
constexpr size_t kPlayerBytes = 3;
constexpr uint8_t kAlliances[kPlayerBytes] = {3, 5, 7};

/// A session in game on a clock the run moves.
class InGameSessions final : public zyn::NetSessionManagerBase {
 public:
  uint16_t GetCurrentStateId() const override { return kInGame; }
  uint64_t GetSessionTime() override { return now; }
  uint64_t now = 0;
};

/// This process hosts the session.
class HostRole final : public zyn::NetManagerBase {
 public:
  HostRole() {
    SetSessionManager(sessions);
    sessions->GetSessionParams().teamCount = 2;
    SetInstance(this);
  }
  void OnConnectionLost(uint32_t /*kind*/) override {}
  InGameSessions* sessions = new InGameSessions;

 protected:
  bool IsComLayerActive() const override { return true; }
  uint32_t GetLocalRole() const override { return Corvane::Session::kRoleMaster; }
};

/// Three players whose points the input gives; the rewards go nowhere.
class ScriptedRoster final : public zyn::MatchRoster {
 public:
  std::vector<zyn::MatchPlayer> List() override { return players; }
  void Credit(const zyn::MatchPlayer&, int32_t, int32_t) override {}
  std::vector<zyn::MatchPlayer> players;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HostRole* host = [] {
    zyn::InitEventSystem();
    return new HostRole;  // lives as long as the process
  }();
  const size_t points = size >= kPlayerBytes ? kPlayerBytes : size;
  const size_t sectionSize = size - points;
  if (sectionSize < sizeof(zyn::GameRulesComponent)) return 0;
  fuzz::LowBlock section(data, sectionSize);
  section.RelocateMarkedWords(sectionSize);
  const auto& record = *reinterpret_cast<const zyn::GameRulesComponent*>(section.get());
  if (!zyn::GameRulesComponentFits(record, section.get(), sectionSize, nullptr)) return 0;

  static ScriptedRoster roster;
  roster.players.clear();
  for (size_t i = 0; i < points; ++i)
    roster.players.push_back({Corvane::DOHandle(0x2000u + static_cast<uint32_t>(i)), static_cast<uint32_t>(i + 1),
                              kAlliances[i], data[sectionSize + i], static_cast<int32_t>(i), nullptr});
  zyn::ScopedService<zyn::MatchRoster> useRoster(zyn::MatchRosterSlot(), roster);
  static zyn::ComponentDefinitionEntry entry;
  static zyn::ObjectData object;
  entry = {zyn::ComponentKey(zyn::kGameRulesComponentName), 0, &record};
  object = {};
  object.componentEntryCount = 1;
  object.componentEntries = &entry;

  zyn::NetGameRulesManager manager;
  zyn::ScopedService<zyn::GameRulesManager> useManager(zyn::GameRulesManagerSlot(), manager);
  manager.SetRules(&object);
  host->sessions->now = 1000;
  for (int frame = 0; frame < kFrames; ++frame) {
    host->sessions->now += kFrameMs;
    manager.Update();
    if (frame == kFrames / 2) manager.EndRoundForTeam(zyn::RoundEndReason::kScoreLimit, 0);
    if (frame == kFrames / 2 + 1) manager.EndRoundForPlayer(zyn::RoundEndReason::kScoreLimit, Corvane::DOHandle());
  }
  zyn::TeamStanding teams[zyn::GameRulesManager::kMostTeams];
  zyn::PlayerScore scores[zyn::GameRulesManager::kMostPlayers];
  manager.GetTeamStandings(teams, zyn::GameRulesManager::kMostTeams);
  manager.GetPlayerScores(scores, zyn::GameRulesManager::kMostPlayers);
  for (uint32_t id = 0; id < 16; ++id) manager.IsMutatorActive(id);
  manager.GetSelfReviveLimit();
  manager.PointTracker().GetLeadingTeam();
  manager.PointTracker().GetLeadingPlayer();
  int32_t winner = 0;
  manager.IsMatchOver(winner);
  return 0;
}
