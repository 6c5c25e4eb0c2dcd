#pragma once
// A session for the team strategies' tests: two teams of eight slots (or what a test sets),
// players kept in a list whose alliances the strategy stores, the lobby's phase as the test
// sets it, and the mode's team rules through a scoped matchmaking service. The shared random
// stream is put back as it was after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/core/statics/Service.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/matching/MatchmakingServices.h"
#include "game/net/session/matching/NetTeamAssignmentStrategy.h"
#include "game/net/session/matching/TeamAssignmentSession.h"

namespace matching_test {

constexpr uint8_t kRed = zyn::NetSessionParams::kAllianceTeam0;   // team 0
constexpr uint8_t kBlue = zyn::NetSessionParams::kAllianceTeam1;  // team 1

/// Team rules of every mode, as the test sets them.
class RulesOfModes final : public zyn::MatchmakingServices {
 public:
  bool FindTeamRules(uint32_t /*mode*/, zyn::TeamRules& out) override {
    out = rules;
    return true;
  }
  float QuickMatchSeconds() override { return 0.0f; }
  float QuickMatchRetrySeconds() override { return 0.0f; }
  uint32_t QuickMatchSearchCount() override { return 0; }
  uint32_t CollectGameModeWeights(zyn::GameModeWeight* /*out*/, uint32_t /*capacity*/) override { return 0; }
  uint32_t GetMapCount(uint32_t /*mode*/) override { return 0; }
  uint16_t GetMapId(uint32_t /*mode*/, uint32_t /*index*/) override { return 0; }
  uint8_t CurrentUserIndex() override { return 0; }
  void SendQuickMatchTelemetry(const zyn::QuickMatchTelemetry& /*record*/) override {}
  bool MigratesAtLevelLoad() override { return false; }
  zyn::TeamRules rules;
};

class FakeTeamSession final : public zyn::TeamAssignmentSession {
 public:
  FakeTeamSession() {
    params.Init(true);
    params.teamCount = 2;
    params.maximumPlayers = 16;
    params.teams[0].max = 8;
    params.teams[1].max = 8;
  }
  zyn::NetSessionParams& GetSessionParams() override { return params; }
  bool IsInLobby() override { return inLobby; }
  bool IsLobbyCountdownRunning() override { return countdown; }
  bool IsPastLobby() override { return pastLobby; }
  uint32_t CollectMembers(zyn::TeamMember* out, uint32_t capacity) override {
    uint32_t n = 0;
    for (const zyn::TeamMember& m : members) {
      if (n < capacity) out[n++] = m;
    }
    return n;
  }
  void SetMemberAlliance(uint8_t number, uint8_t alliance) override {
    for (zyn::TeamMember& m : members) {
      if (m.number == number) m.alliance = alliance;
    }
  }
  void PublishSessionData() override { ++published; }

  /// A player who arrived with the number, on the alliance (its team's slot taken).
  zyn::TeamMember& Add(uint8_t number, uint8_t alliance) {
    zyn::TeamMember m;
    m.number = number;
    m.alliance = alliance;
    members.push_back(m);
    const int32_t team = params.AllianceToTeam(alliance);
    if (team >= 0) params.TakeSlot(team);
    return members.back();
  }
  /// Players 1 .. red on red, then red + 1 .. red + blue on blue.
  void Fill(uint32_t red, uint32_t blue) {
    for (uint32_t i = 0; i < red + blue; ++i) Add(static_cast<uint8_t>(i + 1), i < red ? kRed : kBlue);
  }
  uint8_t AllianceOf(uint8_t number) const {
    for (const zyn::TeamMember& m : members) {
      if (m.number == number) return m.alliance;
    }
    return 0;
  }
  uint32_t Filled(int32_t team) const { return params.GetSlots(team, zyn::NetSessionParams::kSlotsFilled); }
  /// The numbers of the players on the alliance, in arrival order.
  std::vector<uint8_t> On(uint8_t alliance) const {
    std::vector<uint8_t> numbers;
    for (const zyn::TeamMember& m : members) {
      if (m.alliance == alliance) numbers.push_back(m.number);
    }
    return numbers;
  }

  zyn::NetSessionParams params;
  std::vector<zyn::TeamMember> members;
  bool inLobby = true;
  bool countdown = false;
  bool pastLobby = false;
  uint32_t published = 0;
};

class TeamAssignmentTest : public ::testing::Test {
 protected:
  ~TeamAssignmentTest() override { zyn::GlobalRandom() = savedRandom_; }
  /// The mode entries enable balancing (or not).
  void Balanced(bool on = true) { modes.rules.balancing = on; }

  FakeTeamSession session;
  RulesOfModes modes;
  zyn::ScopedService<zyn::MatchmakingServices> useModes{zyn::MatchmakingServicesSlot(), modes};

 private:
  zyn::Random savedRandom_ = zyn::GlobalRandom();
};

}  // namespace matching_test
