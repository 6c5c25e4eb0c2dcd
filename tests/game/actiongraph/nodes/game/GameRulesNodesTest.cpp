// The match nodes against a fake match: a rules manager that logs what it is told and
// answers the standings, scores and round times it is given, on a station that is host,
// client or offline as each case sets it.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetManagerBase.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/progression/PlayerInfoList.h"
#include "net/objects/builtin/Session.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/StationFields.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace nodetest {
namespace game_rules_nodes {

using zyn::AGValue;

enum class Role { kOffline, kHost, kClient };

// Turns one role into the two answers the nodes ask for: whether the network layer is active, and
// whether this station is master, duplica or neither.
class FakeStation final : public ::test::QuietNetManager {
 public:
  Role role = Role::kHost;

 protected:
  bool IsComLayerActive() const override { return role != Role::kOffline; }
  uint32_t GetLocalRole() const override {
    if (role == Role::kHost) return Corvane::Session::kRoleMaster;
    return role == Role::kClient ? Corvane::Session::kRoleDuplica : Corvane::Session::kRoleNone;
  }
};

// A match in progress: logs the steering calls in order, answers what the case sets.
class FakeMatch final : public ::test::QuietGameRulesManager {
 public:
  bool HasMatch() const override { return match; }
  bool HasRulesObject() const override { return rulesObject; }
  void SetCountdownByLevelLogic() override { calls.push_back("suppress"); }
  void SetDefaultTeam(uint32_t team) override { calls.push_back("team " + std::to_string(team)); }
  void EndRoundByLevelLogic(uint32_t team) override { calls.push_back("end " + std::to_string(team)); }
  void RequestState(uint32_t phase) override { calls.push_back("phase " + std::to_string(phase)); }
  void ArmRoundTimer(uint64_t ms) override { calls.push_back("deadline " + std::to_string(ms)); }
  void SetTimedGameplayEnd(uint64_t ms) override { calls.push_back("round end " + std::to_string(ms)); }
  // Copies only as many rows as fit and returns the number copied: three teams into room for two
  // give two, and an empty list gives 0.
  uint32_t GetTeamStandings(zyn::TeamStanding* out, uint32_t capacity) override {
    uint32_t n = 0;
    for (; n < teams.size() && n < capacity; ++n) out[n] = teams[n];
    return n;
  }
  uint32_t GetPlayerScores(zyn::PlayerScore* out, uint32_t capacity) override {
    uint32_t n = 0;
    for (; n < scores.size() && n < capacity; ++n) out[n] = scores[n];
    return n;
  }
  // This and the seconds left differ, so their two outputs cannot be confused. The 15.5 seconds
  // arrive as 15, cut off and not rounded.
  uint32_t GetRoundSeconds() override { return 75; }
  float GetSecondsLeft() override { return 15.5f; }
  bool IsMutatorActive(uint32_t key) const override { return key == kHeldMutator; }

  static constexpr uint32_t kHeldMutator = 0xC0FFEE;
  // Both start as true, so a test has to switch off the match or the rules object it wants to be
  // absent.
  bool match = true;
  bool rulesObject = true;
  std::vector<std::string> calls;
  std::vector<zyn::TeamStanding> teams;
  std::vector<zyn::PlayerScore> scores;
};

class GameRulesNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The nodes listen for events, so the event system is set up before a test builds one.
  GameRulesNodesTest() { zyn::InitEventSystem(); }
  // Both lists are global and outlive the fixture; whatever a test puts into them would otherwise
  // still be there for the next one.
  ~GameRulesNodesTest() override {
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
  }

  // Sends an event to no instance, as the manager does, and lets the recorders take it.
  void Broadcast(const char* event, std::vector<uint32_t> payload = {}) {
    // The size is given in bytes, so two words make 8. An empty payload is sent as size 0 with a
    // null pointer.
    zyn::GetEventManager()->SendByName(event, nullptr, static_cast<int32_t>(payload.size() * 4),
                                       payload.empty() ? nullptr : payload.data(), 0);
    Drain();
  }
  // The first raw word of each value sent on one output. A bool counts only in its low byte, so
  // callers mask such words before comparing them.
  std::vector<uint32_t> Words(uint32_t output) const {
    std::vector<uint32_t> words;
    for (const AGValue& v : On(output)) words.push_back(v.words[0]);
    return words;
  }

  // The two fakes are declared before their guards, so they are still alive when the guards are
  // destroyed.
  FakeStation station;
  FakeMatch match;
  ::test::ScopedNetManager useStation_{station};
  zyn::ScopedService<zyn::GameRulesManager> useMatch_{zyn::GameRulesManagerSlot(), match};
};

// The payload is the killer and then the victim. Output 0 signals the kill, output 1 carries the
// first word and output 2 the second.
TEST_F(GameRulesNodesTest, KillsAreReportedWithKillerAndVictimAndARestartDoesNotDoubleThem) {
  Build(559, Record(), 0, 3);
  Broadcast("OnPlayerKilledPlayer", {31, 42});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(Words(1), (std::vector<uint32_t>{31}));
  EXPECT_EQ(Words(2), (std::vector<uint32_t>{42}));

  Clear();
  // A second start without a stop. If the node added another listener and kept the first, the next
  // kill would come out twice, as six values instead of three.
  Node().Activate(zyn::kActivateStart, 0);
  Broadcast("OnPlayerKilledPlayer", {5, 6});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2})) << "the old listener is gone";
  Clear();
  Broadcast("OnPlayerKilledPlayer");
  EXPECT_TRUE(sent.empty()) << "an event without its payload says nothing";
}

TEST_F(GameRulesNodesTest, RoundEventsBecomeSignalsOncePerEventAcrossRestarts) {
  Build(558, Record().F32(0, 2.5f).U32(4, 5).U8(8, 1), 7, 4);
  // The call is made when the node starts, before any input, because byte 8 of the record is 1.
  EXPECT_EQ(match.calls, (std::vector<std::string>{"suppress"})) << "the graph sets the timer";
  Broadcast("OnRoundStart");
  Node().Activate(zyn::kActivateStart, 0);
  Broadcast("OnRoundStart");
  Broadcast("OnRoundLateJoin");
  Broadcast("OnRoundEnd");
  Broadcast("OnEverybodySynced");
  // The first round start is from before the restart and the second from after it, and each gives
  // one signal. Late join gives output 2, round end output 3 and everybody synced output 0.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 1, 2, 3, 0}));
}

// All inputs of a case are written before one drain, and the node then acts in its own order:
// default team, end, phase, round timer, round end. Writing 6, 0, 4, 2 still ends the round first.
// The record's 2.5 seconds become 2500 milliseconds.
TEST_F(GameRulesNodesTest, TheRulesNodeSteersTheMatchInItsOrderAndTheTimersOnlyOnTheHost) {
  struct Case {
    const char* name;
    Role role;
    uint8_t graphSetsTimer;
    std::vector<uint32_t> inputs;
    std::vector<std::string> calls;
  };
  // Input 5 only carries a number, whose meaning depends on the signal beside it: 9 is a default
  // team together with input 2 and nine seconds, 9000 ms, together with input 6. Without it the
  // round end is set to 0. The round end needs the host but not the record's timer byte.
  const Case cases[] = {
      {"end with a default team", Role::kClient, 1, {2, 5}, {"team 9", "end 5"}},
      {"end alone keeps the default", Role::kClient, 1, {2}, {"end 5"}},
      {"phase", Role::kClient, 1, {4}, {"phase 6"}},
      {"timer on the host", Role::kHost, 1, {0}, {"deadline 2500"}},
      {"timer on a client", Role::kClient, 1, {0}, {}},
      {"timer the rules keep", Role::kHost, 0, {0}, {}},
      {"round end on the host", Role::kHost, 0, {6, 5}, {"round end 9000"}},
      {"round end on a client", Role::kClient, 0, {6}, {}},
      {"all at once", Role::kHost, 1, {6, 0, 4, 2}, {"end 5", "phase 6", "deadline 2500", "round end 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    station.role = c.role;
    Rebuild(558, Record().F32(0, 2.5f).U32(4, 5).U8(8, c.graphSetsTimer), 7, 4);
    // Building with the timer byte set already logs "suppress", which is not part of what the case
    // expects.
    match.calls.clear();
    for (uint32_t input : c.inputs) Write(input, input == 5 ? AGValue::Unsigned(9) : AGValue::Signal());
    Drain();
    EXPECT_EQ(match.calls, c.calls);
  }
}

// The log is not cleared after the build, so this also proves that the call made at the start is
// left out when there is no match.
TEST_F(GameRulesNodesTest, WithoutAMatchTheRulesNodeDoesNothing) {
  match.match = false;
  Build(558, Record().F32(0, 2.5f).U8(8, 1), 7, 4);
  for (uint32_t input : {0u, 2u, 4u, 6u}) Write(input, AGValue::Signal());
  Drain();
  EXPECT_TRUE(match.calls.empty());
}

TEST_F(GameRulesNodesTest, AdaptationEventsOfItsIdAndKnownKindsAreReportedWithTheirInstance) {
  // Declared before world, so it outlives the instance that points at it.
  zyn::ObjectData heard;
  heard.flags = zyn::ObjectData::kAnyInstanceListeners;
  ::test::InstanceWorld world;
  world.Add(70).objectData = &heard;
  // The record holds only the adaptation id 12 and no instance. The node learns the instance from
  // the event, hence the flag for listeners to any instance.
  Build(65, Record().U32(4, 12), 0, 3);
  auto send = [this](uint32_t kind, uint32_t id) {
    const uint32_t payload[2] = {kind, id};
    zyn::GetEventManager()->SendByName("Multiplayer_Adaptation_Event", zyn::FindInstanceByIntroID(70), 8, payload, 0);
    Drain();
  };
  send(0, 12);
  send(1, 12);
  send(2, 12);  // an unknown kind
  send(0, 13);  // another adaptation
  // Each accepted event sends its instance first and then the signal for its kind, 0 or 1. The two
  // refused events do not even send the instance.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0, 2, 1}));
  EXPECT_EQ(Words(2), (std::vector<uint32_t>{70, 70}));
}

// Each team takes five outputs: score, points still missing, whether it is ahead, score again and
// target. For 40 of 100 that is 40, 60, 0, 40, 100. Being ahead goes by the ratio and not the
// score: 30 of 50 beats 40 of 100. With both at zero neither is ahead.
TEST_F(GameRulesNodesTest, TeamProgressionComparesTheTwoTeamsOfASession) {
  struct Case {
    const char* name;
    std::vector<zyn::TeamStanding> teams;
    std::vector<uint32_t> words;  // outputs 1 to 10 in order
  };
  const Case cases[] = {
      {"A behind on ratio", {{5, 0, 40, 100, 0.4f}, {4, 0, 30, 50, 0.6f}}, {40, 60, 0, 40, 100, 30, 20, 1, 30, 50}},
      {"both at zero", {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a team listed twice: the later wins, others ignored",
       {{5, 0, 1, 2, 0.5f}, {7, 0, 9, 9, 1.0f}, {5, 0, 3, 4, 0.75f}},
       {3, 1, 1, 3, 4, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    match.teams = c.teams;
    Rebuild(557, Record(), 1, 11);
    Write(0, AGValue::Signal());
    Drain();
    // Output 0 comes last, so a graph that acts on it finds all ten values already sent.
    ASSERT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
    std::vector<uint32_t> words;
    for (const Sent& s : sent)
      if (s.output != 0) words.push_back(s.value.words[0] & (s.value.kind == AGValue::kBool ? 0xFF : ~0u));
    EXPECT_EQ(words, c.words);
  }
}

// Each variant takes away one condition and keeps the other: first no session but a rules object,
// then a host without a rules object. Either one alone has to silence both nodes.
TEST_F(GameRulesNodesTest, ScoreAndProgressSayNothingOutsideASessionOrWithoutTheRulesObject) {
  match.teams = {{5, 0, 1, 2, 0.5f}};
  for (int variant = 0; variant < 2; ++variant) {
    station.role = variant == 0 ? Role::kOffline : Role::kHost;
    match.rulesObject = variant != 0 ? false : true;
    for (int16_t type : {557, 554}) {
      Rebuild(type, Record(), 1, type == 557 ? 11 : 16);
      Write(0, AGValue::Signal());
      Drain();
      EXPECT_TRUE(sent.empty()) << type;
    }
  }
}

// The player's alliance 4 picks her team's row, and her network id 21 picks her row among the
// scores. Output 10 is her score, and outputs 11 to 13 say whether she leads, is tied or is
// behind.
TEST_F(GameRulesNodesTest, CurrentScoreGivesTheTeamsThePlayersTeamAndHerStandingAmongThePlayers) {
  ::test::InstanceWorld world;
  zyn::Player* player = zyn::GetPlayerList().CreatePlayer(world.Add(300));
  player->alliance = 4;
  zyn::PlayerInfo* info = nullptr;
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
  ::test::StationFields net(1);
  info->netInfo = &net;
  info->networkId = 21;
  match.teams = {{5, 0, 10, 20, 0.5f}, {4, 0, 7, 20, 0.35f}};

  struct Case {
    const char* name;
    std::vector<zyn::PlayerScore> scores;
    std::vector<uint32_t> standing;  // outputs 10 to 13 (empty: not sent)
  };
  // She leads only when nobody shares her score. When her id is not on the list, outputs 10 to 13
  // stay silent while the team values are still sent.
  const Case cases[] = {
      {"second with the first's score: tied", {{3, 0, 8}, {21, 0, 8}}, {8, 0, 1, 0}},
      {"first alone: leading", {{21, 0, 8}}, {8, 1, 0, 0}},
      {"first with the second level: tied", {{21, 0, 8}, {3, 0, 8}}, {8, 0, 1, 0}},
      {"behind", {{3, 0, 9}, {21, 0, 8}}, {8, 0, 0, 1}},
      {"not on the list", {{3, 0, 9}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    match.scores = c.scores;
    Rebuild(554, Record(), 1, 16);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Words(1), (std::vector<uint32_t>{2}));
    EXPECT_EQ(Words(2), (std::vector<uint32_t>{5}));
    EXPECT_EQ(Words(5), (std::vector<uint32_t>{7}));
    EXPECT_EQ(Words(8), (std::vector<uint32_t>{4})) << "the player's team";
    EXPECT_EQ(Words(9), (std::vector<uint32_t>{7}));
    EXPECT_TRUE(On(6).empty()) << "no third team";
    // The score is compared as a whole word, the three flags only by their low byte.
    std::vector<uint32_t> standing;
    for (uint32_t output = 10; output <= 13; ++output)
      for (const AGValue& v : On(output)) standing.push_back(v.words[0] & (output == 10 ? ~0u : 0xFF));
    EXPECT_EQ(standing, c.standing);
    EXPECT_EQ(Words(14), (std::vector<uint32_t>{75}));
    EXPECT_EQ(Words(15), (std::vector<uint32_t>{15}));
    EXPECT_EQ(Outputs().back(), 0u);
  }
}

TEST_F(GameRulesNodesTest, MutatorsAndStationKindsAnswerYesOrNo) {
  // The record's word points at the key (written as the bits of a float).
  Build(556, Record().Floats(0, {std::bit_cast<float>(FakeMatch::kHeldMutator)}), 1, 3);
  Write(0, AGValue::Signal());
  Drain();
  // A branch signal comes first, output 1 for yes and output 2 for no; output 0 then carries the
  // same answer as a bool.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(On(0)[0].words[0] & 0xFF, 1u);
  Rebuild(556, Record().Size(4), 1, 3);  // a null pointer: the null key, not held
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0}));

  struct Case {
    Role role;
    std::vector<uint32_t> host, client, offline;
  };
  // Here output 0 means yes and output 1 means no. Each role gets exactly one yes from the three
  // node types.
  const Case cases[] = {
      {Role::kOffline, {1}, {1}, {0}},
      {Role::kHost, {0}, {1}, {1}},
      {Role::kClient, {1}, {0}, {1}},
  };
  for (const Case& c : cases) {
    station.role = c.role;
    const std::pair<int16_t, std::vector<uint32_t>> kinds[] = {{561, c.host}, {562, c.client}, {563, c.offline}};
    for (const auto& [type, expected] : kinds) {
      SCOPED_TRACE(type);
      Rebuild(type, Record(), 1, 2);
      Write(0, AGValue::Signal());
      Drain();
      EXPECT_EQ(Outputs(), expected);
    }
  }
}

}  // namespace game_rules_nodes
}  // namespace nodetest
