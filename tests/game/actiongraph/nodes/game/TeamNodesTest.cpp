// Counting the players around a well: a small world of players of both teams placed in and
// around the counting cylinder, some remote, one hidden and one dead (her instance's health at
// nothing); one has no health at all, which is no death.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace team_nodes {

using zyn::AGValue;

constexpr uint32_t kWellId = 800;
// The cylinder of the counts below: radius 10, band from 2 above the well up 5 more; the
// players are 3 tall, so feet between -1 and 4 count.
constexpr float kRadius = 10.0f;
constexpr float kBandHeight = 5.0f;
constexpr float kBandFloor = 2.0f;
constexpr float kPlayerHeight = 3.0f;

struct Placed {
  uint32_t id;
  float x, y, z;
  int32_t team;
  bool remote;
  bool hidden;
  bool dead;
};

// The health of the living; 806 has none.
constexpr int32_t kLivingHealth = 100;
constexpr uint32_t kWithoutHealth = 806;

// In: 801-806; out: 807 (too far across), 808 (too low), 809 (too high).
const Placed kPlayers[] = {
    {801, 3, 4, 0, 4, false, false, false},   // 5 away
    {802, -9.9f, 0, -1, 4, true, false, false},  // top exactly at the floor
    {803, 0, 0, 4, 5, true, false, false},    // top exactly at the ceiling
    {804, 6, 8, 0, 5, false, true, false},    // 10 away: on the edge, hidden
    {805, 1, 1, 1, 2, true, false, true},     // another team, dead
    {806, 0, -2, 0, 5, false, false, false},
    {807, 8, 7, 0, 4, false, false, false},
    {808, 0, 1, -1.5f, 4, false, false, false},
    {809, 0, 1, 4.5f, 5, false, false, false},
};

class TeamNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  TeamNodesTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    zyn::DrawableTable().Construct("DrawableArray");
    world.Add(kWellId);
    for (const Placed& p : kPlayers) {
      zyn::Instance& instance = world.Add(p.id);
      instance.position = {p.x, p.y, p.z, 0.0f};
      instance.objectTuning = kPlayerHeight;
      zyn::Player* player = test_player::MakeListedPlayer(instance, record_);
      player->alliance = p.team;
      player->controlKind = p.remote ? zyn::Player::kControlRemote : zyn::Player::kControlLocal;
      if (p.id != kWithoutHealth)
        zyn::CreateHealthComponent(instance, nullptr)->currentHealth = p.dead ? 0 : kLivingHealth;
      if (p.hidden) zyn::InstanceDrawable::Create(instance)->flags |= zyn::InstanceDrawable::kHidden;
    }
  }
  ~TeamNodesTest() override {
    zyn::HealthComponentArray().RemoveAll();
    zyn::GetPlayerList().Clear();
    zyn::DrawableTable().Construct("DrawableArray");
  }

  static Record Nearby(uint8_t filter) {
    return Record().U32(4, kWellId).F32(8, kRadius).F32(12, kBandHeight).F32(20, kBandFloor).U8(24, filter);
  }
  // Outputs 1, 2 and 3 as sent by one count.
  std::vector<uint32_t> Counts() const {
    std::vector<uint32_t> counts;
    for (const Sent& s : sent)
      if (s.output != 0) counts.push_back(s.value.words[0]);
    return counts;
  }

  test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
};

TEST_F(TeamNodesTest, CountsThePlayersInTheCylinderByTeamAsTheFiltersLetThem) {
  struct Case {
    uint8_t filter;
    std::vector<uint32_t> counts;  // players, team 4, team 5
  };
  const Case cases[] = {
      {0, {6, 2, 3}},
      {1, {3, 1, 1}},      // only remote players: 802, 803, 805
      {2, {3, 1, 2}},      // only this machine's: 801, 804, 806
      {4, {5, 2, 3}},      // not the dead 805
      {8, {5, 2, 2}},      // not the hidden 804
      {1 | 4, {2, 1, 1}},
      {2 | 8, {2, 1, 1}},
      {1 | 2, {0, 0, 0}},  // both: nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.filter});
    Rebuild(132, Nearby(c.filter), 6, 4);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 3, 0})) << "the counts, then done";
    EXPECT_EQ(Counts(), c.counts);
  }
}

TEST_F(TeamNodesTest, OnlyChangedCountsAreSentWithTheChangesFilter) {
  zyn::GetPlayerList().Clear();
  Build(132, Nearby(16), 6, 4);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "nobody near: every count is the 0 it starts at";

  Clear();
  zyn::Instance* wolf = zyn::FindInstanceByIntroID(801);
  ASSERT_NE(wolf, nullptr);
  zyn::GetPlayerList().CreatePlayer(*wolf)->alliance = 4;
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 0}));
  EXPECT_EQ(Counts(), (std::vector<uint32_t>{1, 1}));

  Clear();
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "nothing changed";

  Clear();
  Write(1, AGValue::Unsigned(999));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "no centre: nothing fires";
}

}  // namespace team_nodes
}  // namespace nodetest
