#pragma once
// What the rules' tests run in: a host (or client) in game whose session clock the test
// moves, the replicated rules as a published master, a rules manager of the test's own in
// force, the game flow's steps recorded, a scripted roster of players, and one rules object
// whose settings (kept in static storage, as loaded data is) each test fills.
//
//   class MyTest : public ::testing::Test, public rules_test::RulesTestWorld {};
//   settings.enablePointTracker = 1;  Apply();  RunFor(3000);

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/rules/GameRulesComponent.h"
#include "game/net/rules/MatchRoster.h"
#include "game/net/rules/NetGameRules.h"
#include "game/net/rules/NetGameRulesManager.h"
#include "game/net/rules/RulesGameFlow.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/support/QuietServices.h"

namespace rules_test {

inline constexpr uint32_t kRulesRootId = 39;
inline constexpr uint32_t kRulesId = 49;
inline constexpr uint32_t kPlayerInfoId = 38;
inline constexpr uint16_t kInGame = 9;
/// The alliances of the session's two teams (team indexes 0 and 1).
inline constexpr uint8_t kTeamA = 3;
inline constexpr uint8_t kTeamB = 5;

/// The host's session in game on a clock the test moves.
class MatchNet final : public test::RoleNetManager {
 public:
  uint16_t GetCurrentStateId() const override { return state; }
  uint64_t GetSessionTime() const override { return now; }
  uint16_t state = kInGame;
  uint64_t now = 1000;
};

/// The game flow's steps in order; the mode's rules objects.
class RecordingFlow final : public zyn::RulesGameFlow {
 public:
  uint32_t GetRulesObjectCount() override { return static_cast<uint32_t>(objects.size()); }
  const zyn::ObjectData* FindResidentRulesObject(uint32_t index) override {
    return index < objects.size() ? objects[index] : nullptr;
  }
  bool HasLastRoundTeamVote() override { return teamVote; }
  void LockGameplayInput(bool lock) override { calls.push_back(lock ? "lock" : "unlock"); }
  void ResetIntros() override { calls.push_back("reset intros"); }
  void EndRound(bool endOfLevel) override { calls.push_back(endOfLevel ? "end level" : "end round"); }
  void RequestTeamVote(int32_t team) override { calls.push_back("vote " + std::to_string(team)); }

  std::vector<const zyn::ObjectData*> objects;
  bool teamVote = false;
  std::vector<std::string> calls;
};

/// The players the test lists; the rewards credited to them.
class ScriptedRoster final : public zyn::MatchRoster {
 public:
  struct Reward {
    uint32_t networkId;
    int32_t experience;
    int32_t salvage;
    bool operator==(const Reward&) const = default;
  };
  std::vector<zyn::MatchPlayer> List() override { return players; }
  void Credit(const zyn::MatchPlayer& player, int32_t experience, int32_t salvage) override {
    credits.push_back({player.networkId, experience, salvage});
  }
  /// A player of the alliance with her points and deaths; her handle follows her number.
  void Add(uint8_t alliance, int32_t points, int32_t deaths = 0) {
    const auto number = static_cast<uint32_t>(players.size() + 1);
    players.push_back({Corvane::DOHandle(0x2000u + number), number, alliance, points, deaths, nullptr});
  }

  std::vector<zyn::MatchPlayer> players;
  std::vector<Reward> credits;
};

/// The rules object's data: its component entry and records, in static storage.
struct RulesData {
  zyn::GameRulesComponent settings;
  zyn::RulesSubRecord sub;
  zyn::RulesTeamEntry teams[2];
  zyn::RulesOptionDescriptor options[2];
  uint32_t mutators[2];
  zyn::ComponentDefinitionEntry entry;
};
inline RulesData g_rulesData;
inline zyn::ObjectData g_rulesObject;

class RulesTestWorld : public test::GeneratedClassWorld {
 public:
  RulesTestWorld() : settings(g_rulesData.settings), sub(g_rulesData.sub) {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kRulesRootId);
    InitFileAt(Corvane::GetNetGameRules_DDLDeclarations(), kRulesId - 1);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
    net.SetHost();
    net.Params().teamCount = 2;
    g_rulesData = {};
    g_rulesData.entry = {zyn::ComponentKey(zyn::kGameRulesComponentName), 0, &g_rulesData.settings};
    g_rulesObject = {};
    g_rulesObject.componentEntryCount = 1;
    g_rulesObject.componentEntries = &g_rulesData.entry;
    flow.objects = {&g_rulesObject};
    rules = Master<zyn::NetGameRules>(kRulesId, 1);
    manager.BindRulesObject(rules->GetHandle());
  }

  /// Two teams, A (alliance 3) and B (alliance 5), each with the target of option 1 and
  /// ending the round on it; the point tracker in force, scoring teams.
  void UseTwoTeams(int32_t target) {
    g_rulesData.teams[0] = {kTeamA, zyn::RulesTeamEntry::kTargetOption, 1, 1};
    g_rulesData.teams[1] = {kTeamB, zyn::RulesTeamEntry::kTargetOption, 1, 1};
    sub.teamCount = 2;
    sub.teams = g_rulesData.teams;
    settings.subRecord = &g_rulesData.sub;
    settings.enablePointTracker = 1;
    UseOptions({0, target});
  }
  /// Option descriptors with the defaults, and the replicated values set from them.
  void UseOptions(std::vector<int32_t> defaults) {
    for (size_t i = 0; i < defaults.size(); ++i) {
      g_rulesData.options[i].kind = zyn::RulesOptionDescriptor::kPlainValue;
      g_rulesData.options[i].defaultValue = defaults[i];
    }
    settings.optionCount = static_cast<uint32_t>(defaults.size());
    settings.options = g_rulesData.options;
    rules->SetOverrideableValues(settings);
  }
  void Apply() { manager.ApplyCurrentRules(); }
  /// The host's information of the player with the number, on the alliance.
  zyn::NetPlayerInfo* Info(uint8_t number, uint8_t alliance) {
    auto* info = Master<zyn::NetPlayerInfo>(kPlayerInfoId, number);
    info->m_dsOwner.m_netPlayerInfoID = static_cast<int8_t>(number);
    info->m_dsData.m_netTeamID = static_cast<int8_t>(alliance);
    return info;
  }
  /// Moves the clock in frames of 100 ms for `ms`, updating the manager every frame.
  void RunFor(uint64_t ms) {
    for (uint64_t t = 0; t < ms; t += kFrameMs) {
      net.now += kFrameMs;
      manager.Update();
    }
  }
  /// Runs frames until the round state is reached (at most a minute); false when it is not.
  bool RunUntil(uint32_t state) {
    for (int frame = 0; frame < kMostFrames && manager.GetRoundState() != state; ++frame) RunFor(kFrameMs);
    return manager.GetRoundState() == state;
  }

  static constexpr uint64_t kFrameMs = 100;
  static constexpr int kMostFrames = 600;

  MatchNet net;
  test::ScopedNetManager useNet{net};
  zyn::NetGameRulesManager manager;
  zyn::ScopedService<zyn::GameRulesManager> useManager{zyn::GameRulesManagerSlot(), manager};
  RecordingFlow flow;
  zyn::ScopedService<zyn::RulesGameFlow> useFlow{zyn::RulesGameFlowSlot(), flow};
  ScriptedRoster roster;
  zyn::ScopedService<zyn::MatchRoster> useRoster{zyn::MatchRosterSlot(), roster};
  zyn::GameRulesComponent& settings;
  zyn::RulesSubRecord& sub;
  zyn::NetGameRules* rules = nullptr;
};

}  // namespace rules_test
