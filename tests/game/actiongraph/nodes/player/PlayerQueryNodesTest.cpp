// Player query nodes: a session of five players (one local, four remote, one remote without
// her replicated player-info) counted and picked through the filter, the same players
// offline, teams under rules with and without their team flag, friendship, profile
// statistics, sense targets and animation-goal changes; in a match, the VIP flags, spawns on
// friends, finisher and revive partners, and what each player interacts with.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/Ptr32.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractPromptTable.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetManagerBase.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/render/vision/VisionMode.h"
#include "game/ui/MenuLayer.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/player/StationFields.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/QuietServices.h"
#include "tests/support/ResidentObject.h"

namespace nodetest {
namespace player_query_nodes {

using zyn::AGValue;
using zyn::Player;

// Rules that answer the team flag they are given.
class TeamRules final : public ::test::QuietGameRulesManager {
 public:
  explicit TeamRules(bool teams) : teams_(teams) {}
  // The nodes take this answer as "teams count", so the tests switch team comparison on and off
  // through it alone.
  bool IsOfflineOrModeFlagSet() const override { return teams_; }

 private:
  bool teams_;
};

// One row describes one player of the fixture: the team goes to her alliance, remote picks her
// control kind, and replicated decides whether JoinSession gives her a player-info.
struct Placed {
  uint32_t id;
  int32_t team;
  bool remote;
  bool replicated;  // she has a replicated player-info in a session
};

constexpr uint32_t kLocalId = 901;
// The order is the order of the player list and the index into players. The local player must stay
// first, because JoinSession treats index 0 as the local one and the rest as remote.
const Placed kPlayers[] = {
    {kLocalId, 4, false, true},
    {902, 5, true, true},
    {903, 4, true, true},
    {904, 2, true, true},   // a team the filter never takes
    {905, 4, true, false},  // not (yet) in the session
};
// An instance that is no player, for the cases in which a node must refuse or answer with nothing.
constexpr uint32_t kCrateId = 950;

// Players are listed at once, but they count as being in a session only after JoinSession, so a
// test chooses between offline and session by calling it or not.
class PlayerQueryNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  PlayerQueryNodesTest() {
    zyn::InitEventSystem();
    ResetPlayers();
    world.Add(kCrateId);
    for (const Placed& p : kPlayers) {
      Player* player = test_player::MakeListedPlayer(world.Add(p.id), record_);
      player->alliance = p.team;
      player->controlKind = p.remote ? Player::kControlRemote : Player::kControlLocal;
      players.push_back(player);
    }
    // Must follow ResetPlayers, which releases the player-infos, and precede JoinSession, which
    // writes through the record obtained here.
    zyn::GetPlayerInfoList().AcquireLocal(0, &local_);
  }
  ~PlayerQueryNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    ResetPlayers();
  }
  // Clears the three global stores these nodes read, profiles included, so that statistics written
  // by one test do not reach the next.
  static void ResetPlayers() {
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
    zyn::PlayerProfileManager::Destroy();
  }
  // Every replicated player gets her player-info: the local one through this machine's
  // record, the remote ones through records of their stations.
  void JoinSession() {
    // The local player already has a record from AcquireLocal, so she only needs the replicated
    // part attached.
    local_->netInfo = stations_.emplace_back(std::make_unique<::test::StationFields>(1)).get();
    for (size_t i = 1; i < players.size(); ++i) {
      if (!kPlayers[i].replicated) continue;
      zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();
      // A free record is taken out of the pool before it is put into the remote list, so it never
      // stands in both. It is reset before its fields are filled, since a reset afterwards would
      // undo them.
      zyn::PlayerInfo* record = infos.Pool()[0];
      infos.Pool().EraseAt(0);
      record->Reset();
      record->local = false;
      // The network id follows the index: 902 gets 11, 903 gets 12 and 904 gets 13. The station
      // made for her carries the same id.
      record->networkId = 10 + static_cast<uint32_t>(i);
      record->player = players[i];
      record->netInfo = stations_.emplace_back(std::make_unique<::test::StationFields>(record->networkId)).get();
      infos.Remote().PushBack(record);
    }
  }
  // Four bytes in a row: local, remote, team 4, team 5. The start is a parameter because the
  // counting node has them at offset 1 and the picking node at 8, behind its index.
  static Record Filter(uint32_t firstByte, uint8_t local, uint8_t remote, uint8_t team4, uint8_t team5) {
    return Record().U8(firstByte, local).U8(firstByte + 1, remote).U8(firstByte + 2, team4).U8(firstByte + 3, team5);
  }
  std::vector<uint32_t> Words(uint32_t output) const {
    std::vector<uint32_t> words;
    for (const AGValue& v : On(output)) words.push_back(v.words[0]);
    return words;
  }

  test::InstanceWorld world;
  std::vector<Player*> players;
  // Open to the tests, unlike in the other player fixtures, because the hair test changes a field
  // after the players have been made.
  test_player::PlayerRecordBytes record_;

 private:
  zyn::PlayerInfo* local_ = nullptr;
  // Held by pointer so that a station keeps its address when the vector grows; the player-infos
  // store that address.
  std::vector<std::unique_ptr<::test::StationFields>> stations_;
};

// The count and the pick must agree on the same filter. A player passes when both her kind and her
// team are let through, so 904 on team 2 is left out of every case, as is 905, who has no
// player-info although she is on team 4.
TEST_F(PlayerQueryNodesTest, PlayersAreCountedAndPickedThroughTheFilterInListOrder) {
  JoinSession();
  struct Case {
    uint8_t local, remote, team4, team5;
    std::vector<uint32_t> picked;  // in list order
  };
  const Case cases[] = {
      {1, 1, 1, 1, {kLocalId, 902, 903}},
      {1, 0, 1, 1, {kLocalId}},
      {0, 1, 1, 1, {902, 903}},
      {1, 1, 1, 0, {kLocalId, 903}},
      {1, 1, 0, 1, {902}},
      {1, 1, 0, 0, {}},
      {0, 0, 1, 1, {}},
  };
  for (const Case& c : cases) {
    // The bytes are widened to int because a stream would print them as characters.
    SCOPED_TRACE(testing::Message() << int{c.local} << int{c.remote} << int{c.team4} << int{c.team5});
    Rebuild(366, Filter(1, c.local, c.remote, c.team4, c.team5), 5, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Words(0), std::vector<uint32_t>{static_cast<uint32_t>(c.picked.size())});
    // Runs one step past the last pick on purpose. With three picks the indexes are 0 to 3 and the
    // last must send nothing; with none, index 0 is that step.
    for (uint32_t index = 0; index <= c.picked.size(); ++index) {
      Rebuild(367, Filter(8, c.local, c.remote, c.team4, c.team5).U32(4, index), 6, 1);
      Write(0, AGValue::Signal());
      Drain();
      const std::vector<uint32_t> expected =
          index < c.picked.size() ? std::vector<uint32_t>{c.picked[index]} : std::vector<uint32_t>{};
      EXPECT_EQ(Words(0), expected) << "index " << index << ": past the last one nothing is sent";
    }
  }
}

// The same players as in a session, but without JoinSession. The local player's alliance is 4, and
// still the count is 0 and her team reads 0.
TEST_F(PlayerQueryNodesTest, OfflineNoPlayerPassesAnyFilterAndNoneHasATeam) {
  Build(366, Filter(1, 1, 1, 1, 1), 5, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Words(0), std::vector<uint32_t>{0});

  Rebuild(370, Record().U32(4, kLocalId), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Words(0), std::vector<uint32_t>{0});
}

TEST_F(PlayerQueryNodesTest, TheTeamIdIsTheListedPlayersTeamInASession) {
  JoinSession();
  struct Case {
    uint32_t id;
    uint32_t team;
  };
  // 905 has an alliance of 4 but no player-info, so she reads 0 like the crate and the id 0. In
  // these cases the node still sends a value instead of staying silent.
  for (const Case& c : {Case{kLocalId, 4}, Case{902, 5}, Case{905, 0}, Case{kCrateId, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.id);
    Rebuild(370, Record().U32(4, c.id), 2, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Words(0), std::vector<uint32_t>{c.team});
  }
}

// The node orders the first two listed players by network handle. With 3 and 9 the second comes
// first, with 9 and 3 the first does, and equal handles keep the list order.
TEST_F(PlayerQueryNodesTest, TheCoopPlayersComeGreaterNetworkHandleFirst) {
  struct Case {
    uint32_t firstHandle, secondHandle;
    std::vector<uint32_t> ids;
  };
  for (const Case& c : {Case{3, 9, {902, kLocalId}}, Case{9, 3, {kLocalId, 902}}, Case{5, 5, {kLocalId, 902}}}) {
    players[0]->instance->netHandle = c.firstHandle;
    players[1]->instance->netHandle = c.secondHandle;
    Rebuild(369, Record(), 1, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ((std::vector<uint32_t>{On(0)[0].words[0], On(1)[0].words[0]}), c.ids);
  }
  // With no players left both outputs still fire, each with the id 0.
  zyn::GetPlayerList().Clear();
  Rebuild(369, Record(), 1, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ((std::vector<uint32_t>{On(0)[0].words[0], On(1)[0].words[0]}), (std::vector<uint32_t>{0, 0}));
}

// Input 0 tests the player's team against the given one, input 2 replaces that team, and input 3
// asks for the team itself. Output 1 or 2 fires for yes or no, then 0 carries the same answer as a
// value, and 3 carries the team.
TEST_F(PlayerQueryNodesTest, ATeamTestAppliesOnlyWhereTheRulesLetTeamsCount) {
  // Offline (the least rules): team numbers are compared.
  Build(378, Record().U32(4, 903).U32(8, 4), 4, 4);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(On(0)[0].words[0], 1u);

  // Three inputs are written before one drain, so they belong to a single activation. The log
  // still holds the first answer, and the mismatch of 4 against 5 adds 2 and 0 to it.
  Write(2, AGValue::Unsigned(5));
  Write(0, AGValue::Signal());
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0, 2, 0})) << "the test ends the activation: no team read";

  TeamRules noTeams(false);
  zyn::ScopedService<zyn::GameRulesManager> rules(zyn::GameRulesManagerSlot(), noTeams);
  Rebuild(378, Record().U32(4, 903).U32(8, 4), 4, 4);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0})) << "the same team, but teams do not count";
  EXPECT_EQ(On(0)[0].words[0], 0u);

  // Asked in an activation of its own, the team is sent, and it is 4 even under rules that do not
  // let teams count.
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_EQ(Words(3), std::vector<uint32_t>{4});

  // The team compared is 0, so an instance wrongly treated as a player on team 0 would match and
  // send an answer.
  Rebuild(378, Record().U32(4, kCrateId).U32(8, 0), 4, 4);
  Write(0, AGValue::Signal());
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "not a player";
}

// The values go out before the verdict: the two teams on 3 and 4, the same-player flag on 5 and
// the friendly flag on 0; then 1 fires for friends or 2 for others. Local and 903 share team 4, so
// for them the rules alone turn the answer.
TEST_F(PlayerQueryNodesTest, FriendshipIsTheSamePlayerOrFriendlyTeamsWhereTeamsCount) {
  struct Case {
    uint32_t a, b;
    bool teams;
    bool friendly, same;
  };
  const Case cases[] = {
      {903, 903, true, true, true},
      {903, 903, false, true, true},    // the same player is a friend whatever the rules
      {kLocalId, 903, true, true, false},  // both team 4
      {kLocalId, 902, true, false, false},
      {kLocalId, 903, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.teams);
    TeamRules rules(c.teams);
    zyn::ScopedService<zyn::GameRulesManager> use(zyn::GameRulesManagerSlot(), rules);
    // Every output is connected, so the teams and the same flag go out as well.
    Rebuild(566, Record().U32(4, c.a).U32(8, c.b), 3, 6);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 4, 5, 0, c.friendly ? 1u : 2u}));
    EXPECT_EQ(On(5)[0].words[0], c.same ? 1u : 0u);
    EXPECT_EQ(On(0)[0].words[0], c.friendly ? 1u : 0u);
  }
}

// The node must not be rebuilt between the two signals, since the remembered team lives in the
// node itself. The first signal reads team 5 for 902; the crate then has no team, and the 5 is
// sent again.
TEST_F(PlayerQueryNodesTest, FriendshipKeepsTheLastTeamOfAPlayerThatIsGone) {
  Build(566, Record().U32(4, kLocalId).U32(8, 902), 3, 6);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Words(4), std::vector<uint32_t>{5});
  Clear();
  Write(2, AGValue::Unsigned(kCrateId));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Words(3), std::vector<uint32_t>{4});
  EXPECT_EQ(Words(4), std::vector<uint32_t>{5}) << "B is no player: her last team stays";
}

// The cases sit on the edges of each set: 70 is taken and 71 is not, 8 is taken and 9 is not, 21
// is taken and -1 is not. An index out of range still fires both outputs and leaves the data
// alone, while set 3 fires nothing.
TEST_F(PlayerQueryNodesTest, StatisticsAreAddedToTheChosenSetAndIndex) {
  zyn::PlayerProfile* profile = players[0]->GetProfile();
  ASSERT_NE(profile, nullptr);
  // The profile may come without data, so local data is supplied for the node to write to.
  if (profile->GetProfileData() == nullptr) profile->SetLocalData(std::make_unique<zyn::LocalPlayerProfileData>());
  zyn::PlayerProfileData& data = *profile->GetProfileData();
  struct Case {
    int32_t set;
    int32_t index;  // written at the set's offset
    bool fires;
  };
  const Case cases[] = {{0, 70, true}, {1, 8, true}, {2, 21, true}, {0, 71, true}, {1, 9, true}, {2, -1, true}, {3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set << " " << c.index);
    // The sets are shared by all cases, so the changed marks and values of the previous case must
    // go before the next one is judged.
    data.set0.Reset();
    data.set1.Reset();
    data.set2.Reset();
    // The index of each set has its own place in the record: 16 for set 0, 20 for set 1 and 12 for
    // set 2. Set 3 has none and falls to 12, which does not matter because it must do nothing.
    const uint32_t offset = c.set == 0 ? 16 : c.set == 1 ? 20 : 12;
    // The three index fields are first filled with -1 and the chosen one is written last, over its
    // -1. The amount to add is the 3 at offset 4.
    Rebuild(380, Record().U32(0, kLocalId).I32(4, 3).I32(8, c.set).I32(12, -1).I32(16, -1).I32(20, -1).I32(offset, c.index), 3, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.fires ? (std::vector<uint32_t>{0, 1}) : std::vector<uint32_t>{});
    const int32_t expected = 3;
    if (c.set == 0 && c.index == 70) {
      EXPECT_EQ(data.set0.values[70], expected);
      EXPECT_TRUE(data.set0.IsChanged());
    } else if (c.set == 1 && c.index == 8) {
      EXPECT_EQ(data.set1.values[8], expected);
    } else if (c.set == 2 && c.index == 21) {
      EXPECT_EQ(data.set2.values[21], expected);
    } else {
      EXPECT_FALSE(data.set0.IsChanged() || data.set1.IsChanged() || data.set2.IsChanged()) << "nothing changed";
    }
  }
}

// A player without a target is an answer, on output 1; an instance that is no player gets no
// answer at all.
TEST_F(PlayerQueryNodesTest, ASenseTargetIsNoneForAPlayerWithoutOneAndNothingForOthers) {
  Build(358, Record().U32(4, kLocalId).U32(8, 0), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{1});

  Rebuild(358, Record().U32(4, kCrateId).U32(8, 0), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
}

TEST_F(PlayerQueryNodesTest, SnappingWithoutASenseTargetSaysSoAndOthersThanPlayersSnapNothing) {
  // The two snapping nodes are held to the same answers for a player and for the crate.
  for (const int32_t type : {356, 357}) {
    SCOPED_TRACE(type);
    Rebuild(type, Record().U32(0, kLocalId), 2, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{1}) << "nothing to snap to";
    Rebuild(type, Record().U32(0, kCrateId), 2, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_TRUE(sent.empty());
  }
}

// A vision mode that runs when told and keeps the darkness flag.
class KeptVision final : public zyn::VisionMode {
 public:
  void Update() override {}
  void Create() override {}
  void Enter(zyn::Instance*, int32_t) override {}
  void Exit(zyn::Instance*) override {}
  void ExitImmediately() override {}
  void Tick(float) override {}
  void Reset() override {}
  bool IsRunning() const override { return running; }
  void SetDarkness(bool on) override { darkness = on; }
  bool GetHighlightWeight(const zyn::Vector3&, float*) const override { return false; }
  // The test sets this one to stand for a vision mode under way; the other is what the node writes
  // and the test reads.
  bool running = false;
  bool darkness = false;
};

// Input 0 turns darkness on and input 1 turns it off, each confirmed on the output of the same
// number. Output 1 fires even when the change is refused, so the flag itself must be checked, not
// the signal.
TEST_F(PlayerQueryNodesTest, DarknessIsSwitchedOnlyWhileNoVisionModeRuns) {
  KeptVision vision;
  zyn::ScopedService<zyn::VisionMode> use(zyn::VisionModeSlot(), vision);
  Build(484, Record(), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_TRUE(vision.darkness);

  vision.running = true;
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_TRUE(vision.darkness) << "refused while the mode runs";

  vision.running = false;
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_FALSE(vision.darkness);
}

// Gives three instances animated components: the local player, a remote one and the crate. Goals
// can then be set on each and the node watched for which of them it reports.
class AnimGoalWatchTest : public PlayerQueryNodesTest {
 protected:
  AnimGoalWatchTest() {
    zyn::AnimatedComponents().Construct("AnimatedComponentArray");
    size_t n = 0;
    for (uint32_t id : kWatched) {
      zyn::Instance& instance = *zyn::FindInstanceByIntroID(id);
      // Listeners of any instance hear only instances whose object data lets them.
      open_[n] = instance.objectData != nullptr ? *instance.objectData : zyn::ObjectData{};
      open_[n].flags |= zyn::ObjectData::kAnyInstanceListeners;
      // The instance is pointed at a copy owned by the fixture, so setting the listener flag does
      // not alter object data that other instances may share.
      instance.objectData = &open_[n++];
      animated.push_back(zyn::CreateAnimatedComponent(instance, zyn::Skeleton(nullptr, 0)));
    }
  }
  // The graph goes first, while the components it watches still exist, and the components go
  // before the base destroys the world their instances live in.
  ~AnimGoalWatchTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    for (uint32_t id : kWatched) zyn::DestroyAnimatedComponent(*zyn::FindInstanceByIntroID(id));
  }
  // The event system is updated with no time passing so that events raised by the change are
  // delivered, and the drain then lets the graph act on them.
  void SetGoal(size_t which, uint32_t slot, uint32_t value) {
    animated[which]->SetAnimGoal(static_cast<int32_t>(slot), value);
    zyn::UpdateEventSystem(0.0f, 0.0f);
    Drain();
  }
  static constexpr uint32_t kWatched[] = {kLocalId, 902, kCrateId};
  std::vector<zyn::AnimatedComponent*> animated;

 private:
  // One copy for each id in kWatched; a longer list needs a longer array.
  zyn::ObjectData open_[3];
};

// Filter 0 takes all three instances, 1 the local player and 2 the remote one; the crate is
// neither, so it passes only under 0.
TEST_F(AnimGoalWatchTest, AGoalChangeFiresForTheInstancesTheFilterTakes) {
  constexpr uint32_t kSlot = 3;
  constexpr uint32_t kValue = 0xCAFE;
  struct Case {
    uint8_t filter;
    std::vector<uint32_t> fired;  // of the local player, the remote one and the crate
  };
  for (const Case& c : {Case{0, {kLocalId, 902, kCrateId}}, Case{1, {kLocalId}}, Case{2, {902}}}) {
    SCOPED_TRACE(int{c.filter});
    Rebuild(363, Record().U32(0, kSlot).U32(8, kValue).U8(12, c.filter), 0, 2);
    for (size_t i = 0; i < animated.size(); ++i) {
      // Setting 1 first makes the next call a real change. The components outlive the rebuilt
      // node, so from the second case on the slot still holds kValue from the case before.
      SetGoal(i, kSlot, 1);
      SetGoal(i, kSlot, kValue);
    }
    EXPECT_EQ(Words(1), c.fired);
  }
}

// For slot 8 the value in the record is ignored: 77 equals it and still fires nothing, while
// setting all ones clears the goal and fires.
TEST_F(AnimGoalWatchTest, TheUnnamedSlotFiresWhenItsGoalIsCleared) {
  constexpr uint32_t kUnnamed = 8;
  Build(363, Record().U32(0, kUnnamed).U32(8, 77).U8(12, 0), 0, 2);
  SetGoal(2, kUnnamed, 77);
  EXPECT_TRUE(sent.empty()) << "the record's value does not count for this slot";
  SetGoal(2, kUnnamed, 0xFFFFFFFFu);
  EXPECT_EQ(Words(1), std::vector<uint32_t>{kCrateId});
}

// A match under way: every replicated player-info answers what the test sets; the HUD logs
// the marker fills it is asked for; the prompt table offers kind 3 for "lever".
class InMatch final : public ::test::QuietNetManager {
 public:
  // Lets a test leave the match without taking the session's records away.
  bool offline = false;

 protected:
  bool IsComLayerActive() const override { return !offline; }
};
class MarkerHud final : public ::test::QuietMenuManager {
 public:
  void SetPlayerMarkerFill(uint32_t player, float value) override { fills.push_back({player, value}); }
  std::vector<std::pair<uint32_t, float>> fills;
};
class LeverPrompts final : public zyn::InteractPromptTable {
 public:
  int32_t GetKind(const zyn::Instance&, const char* name) override {
    return name != nullptr && std::string(name) == "lever" ? 3 : kNoKind;
  }
};

// Everyone replicated has a player-info from the start, and the net manager reports a running
// match until a test sets it offline.
class PlayerMatchTest : public PlayerQueryNodesTest {
 protected:
  PlayerMatchTest() { JoinSession(); }
  ::test::StationFields& Info(size_t player) {
    // The cast holds because JoinSession stores StationFields in every player-info. The index must
    // be 0 to 3, since 905 at index 4 has no player-info to look through.
    return *static_cast<::test::StationFields*>(players[player]->GetPlayerInfo()->netInfo);
  }
  // The player is given through an input instead of the record, and must be written before the
  // signal. The node is rebuilt on each call, so the log holds this call's outputs only, and later
  // writes go to this same node.
  std::vector<uint32_t> Fire(int16_t type, uint32_t playerInput, uint32_t signalInput, uint32_t id, uint32_t inputs,
                             uint32_t outputs) {
    Rebuild(type, Record().Size(12), inputs, outputs);
    Write(playerInput, AGValue::Unsigned(id));
    Write(signalInput, AGValue::Signal());
    Drain();
    return Outputs();
  }
  // Declared before the scope that installs it, so it is destroyed after the scope has ended.
  InMatch match;
  ::test::ScopedNetManager useMatch{match};
};

// Bit 8 is the flag tested on 903, and input 5 looks for the player who has it: asked about the
// local player, it answers 903. Input 3 sets flag 9, and input 4 passes a fill value to the HUD's
// marker.
TEST_F(PlayerMatchTest, TheVipFlagsAreTestedAndSetTheMarkerFilledAndTheVipFound) {
  MarkerHud hud;
  zyn::ScopedService<zyn::MenuManager> useHud(zyn::MenuManagerSlot(), hud);
  Info(2).flags = 1u << 8;
  EXPECT_EQ(Fire(379, 0, 1, 903, 6, 7), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(On(0)[0].words[0] & 0xFF, 1u);
  EXPECT_EQ(Fire(379, 0, 2, 903, 6, 7), (std::vector<uint32_t>{5, 3}));
  EXPECT_EQ(Fire(379, 0, 5, kLocalId, 6, 7), std::vector<uint32_t>{6});
  EXPECT_EQ(Words(6), std::vector<uint32_t>{903}) << "the first listed player with the VIP flag";

  // No rebuild since the last call, so the node still refers to the local player and the fill goes
  // to her marker.
  Write(4, AGValue::Float(0.5f));
  Drain();
  ASSERT_EQ(hud.fills.size(), 1u);
  EXPECT_EQ(hud.fills[0].first, kLocalId);
  EXPECT_FLOAT_EQ(hud.fills[0].second, 0.5f);
  // Signalled twice to count requests: the first sets flag 9, and the second finds it set and asks
  // for nothing more.
  Write(3, AGValue::Signal());
  Drain();
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Info(0).HasFlag(9));
  EXPECT_EQ(Info(0).flagRequests, 1u) << "asked only while the flag differs";
  Write(4, AGValue::Float(0.25f));
  Drain();
  EXPECT_EQ(hud.fills.size(), 1u) << "no fill while the second flag is set";

  EXPECT_TRUE(Fire(379, 0, 1, 905, 6, 7).empty()) << "no player-info";
}

// Output 0 means she spawned on a friend and 1 that she did not. For 905 neither fires, because
// without a player-info the question has no answer.
TEST_F(PlayerMatchTest, ASpawnOnAFriendIsToldByThePlayerInfo) {
  Info(1).spawnedOnFriend = true;
  struct Case {
    uint32_t id;
    std::vector<uint32_t> fired;
  };
  for (const Case& c : {Case{902, {0}}, Case{903, {1}}, Case{905, {}}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Fire(381, 1, 0, c.id, 2, 2), c.fired);
  }
}

// Each relation is stored on one side only, so the node has to search for the other. 902 has just
// the victim mark, and her partner is found as the player whose finisher target is 902; 903 in the
// revive is found through the handle that 904 holds.
TEST_F(PlayerMatchTest, TheOtherPartyOfAFinisherAndOfARevive) {
  // 903 finishes 902; 904 is revived by 903.
  Info(2).finisherTarget = players[1]->instance->handle;
  Info(1).finisherVictim = true;
  Info(3).revivePartner = players[2]->instance->handle;
  struct Case {
    int16_t type;
    uint32_t id;
    std::vector<uint32_t> other;
  };
  const Case cases[] = {
      {382, 902, {903}},  // the victim: the player whose finisher targets her
      {382, 903, {902}},  // her own finisher target
      {382, 904, {}},     // none
      {383, 904, {903}},  // her revive partner
      {383, 903, {904}},  // the player whose partner she is
      {383, 902, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " on " << c.id);
    Fire(c.type, 0, 1, c.id, 2, 1);
    EXPECT_EQ(Words(0), c.other);
  }
  match.offline = true;
  // The finisher handles are untouched and this same question gave 902 above, so the silence comes
  // from being offline.
  Fire(382, 0, 1, 903, 2, 1);
  EXPECT_TRUE(sent.empty()) << "offline nothing is asked";
}

// Output 0 carries the instance and 1 the kind. The local player's kind is looked up by the name
// "lever" and gives 3, while 902's comes ready from her player-info as 5, so the numbers tell
// which path was taken.
TEST_F(PlayerMatchTest, WhatEachPlayerInteractsWithAndHow) {
  LeverPrompts prompts;
  zyn::ScopedService<zyn::InteractPromptTable> usePrompts(zyn::InteractPromptTableSlot(), prompts);
  static const char kLever[] = "lever";
  static zyn::InteractProfile lever{};
  lever.name = kLever;
  zyn::PlayerInteraction& own = players[0]->interaction;
  own.found = true;
  own.instance = zyn::FindInstanceByIntroID(kCrateId)->handle;
  own.data = &lever;
  Info(1).interacting = true;
  Info(1).interaction = own.instance;
  Info(1).interactionKind = 5;
  struct Case {
    uint32_t id;
    uint32_t instance;
    int32_t kind;
  };
  // The local player by her own pick and the prompt table, the remote ones by their
  // player-infos (903 interacts with nothing).
  for (const Case& c : {Case{kLocalId, kCrateId, 3}, Case{902, kCrateId, 5}, Case{903, 0, 0}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Fire(368, 1, 0, c.id, 2, 2), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(Words(0), std::vector<uint32_t>{c.instance});
    EXPECT_EQ(static_cast<int32_t>(Words(1)[0]), c.kind);
  }
  // Only the handle is emptied; the pick is still marked as found and its data still names the
  // lever. Both outputs must nevertheless read 0.
  own.instance = {0, 0};
  Fire(368, 1, 0, kLocalId, 2, 2);
  EXPECT_EQ(Words(0), std::vector<uint32_t>{0}) << "her pick is gone";
  EXPECT_EQ(Words(1), std::vector<uint32_t>{0});
}

// Input 0 puts on the hair from the node's record and input 1 the default from the player record.
// Both hair objects are kept resident for the whole test so that either can be created.
TEST_F(PlayerQueryNodesTest, TheFirstPlayerWearsTheNodesHairObjectOrHerOwnDefault) {
  constexpr uint16_t kGivenHair = 77, kDefaultHair = 78;
  const ::test::ResidentObject given(::test::ObjectOf(kGivenHair));
  const ::test::ResidentObject standard(::test::ObjectOf(kDefaultHair));
  // Written after the players were made, so the expected 78 below depends on the default being
  // read when the node fires.
  record_.Set<uint16_t>(zyn::PlayerRecordField::kHairObjectId, kDefaultHair);
  Build(486, Record().U16(0, kGivenHair), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  zyn::Instance* first = players[0]->hairObject;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->objectData->objectId, kGivenHair);
  EXPECT_EQ(players[1]->hairObject, nullptr) << "only the first player of the list";

  Write(1, AGValue::Signal());
  Drain();
  zyn::Instance* second = players[0]->hairObject;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->objectData->objectId, kDefaultHair);
  // The old hair is marked for removal and not destroyed on the spot, which is why its flags can
  // still be read here.
  EXPECT_NE(first->flags & zyn::Instance::kQueuedForRemoval, 0) << "the replaced hair goes";
  EXPECT_TRUE(sent.empty()) << "the node's output is never sent";
}

}  // namespace player_query_nodes
}  // namespace nodetest
