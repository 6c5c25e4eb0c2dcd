// Nodes that feed the players' senses, on a small world of players of two teams and a crate
// whose target component answers a fixed set of target points.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/sensible/TargetComponentReads.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/senses/PlayerSenses.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace player_sense_nodes {

using zyn::AGValue;

constexpr uint32_t kCrateId = 700;
// Team 0 stands for every player in the node's record, so both teams need a number other than 0.
constexpr uint32_t kWolfTeam = 4;
constexpr uint32_t kRavenTeam = 5;

// Three points: 3 and 9 carry the targeting bit, 5 does not.
class CratePoints final : public zyn::TargetComponentReads {
 public:
  // This and the next three reads give fixed negative answers; only TargetPoints supplies data to
  // these tests.
  bool FindEntry(zyn::Instance&, int32_t, zyn::TargetEntry*) override { return false; }
  float Priority(zyn::Instance&) override { return 0.0f; }
  bool AcceptsOwner(zyn::Instance&, zyn::Instance&) override { return false; }
  bool TestAlliance(zyn::Instance&, int32_t, uint32_t) override { return false; }
  uint32_t TargetPoints(zyn::Instance&, bool, zyn::TargetPointRecord* out, uint32_t capacity) override {
    // Each pair is flags, then key. The targeting bit is 0x01: it is set in 0x01 and 0x03 but not
    // in 0x02, so keys 3 and 9 are expected and 5 is filtered out.
    const zyn::TargetPointRecord points[] = {{0x01, 3}, {0x02, 5}, {0x03, 9}};
    uint32_t count = 0;
    for (const zyn::TargetPointRecord& point : points)
      if (count < capacity) out[count++] = point;
    // The count is of points written, so it never exceeds `capacity`; points that do not fit are
    // dropped.
    return count;
  }
};

// The constructor lists the wolf before the raven, which makes the wolf index 0 in the player
// list. The points service is declared before its ScopedService, so it is still alive when that
// scope ends.
class PlayerSenseNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  PlayerSenseNodesTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    wolf_ = AddPlayer(710, kWolfTeam);
    raven_ = AddPlayer(711, kRavenTeam);
    crate_ = &world.Add(kCrateId);
    crate_->objectData = &crateData_;
  }
  // Empties the shared list before the world and its instances are destroyed with the members.
  ~PlayerSenseNodesTest() override { zyn::GetPlayerList().Clear(); }

  zyn::Player* AddPlayer(uint32_t id, uint32_t team) {
    zyn::Player* player = test_player::MakeListedPlayer(world.Add(id), record_);
    player->alliance = static_cast<int32_t>(team);
    return player;
  }

  // The point keys of the crate's entries on a player's first sense, in list order.
  std::vector<int32_t> Keys(zyn::Player& player) const {
    // A sense list is split into bands, each a linked chain of nodes. All bands are walked, and
    // entries are matched by the crate's handle, so those of other instances are left out.
    std::vector<int32_t> keys;
    player.senses->List(0).ForEachList([&](zyn::SenseTargetBand& band) {
      for (const zyn::SenseTargetNode* node = band.first; node != nullptr; node = node->next)
        if (node->entry.handle == crate_->handle) keys.push_back(node->entry.key);
    });
    return keys;
  }

  // The selection is a single byte at 8, and the team starts at the next word, 12.
  static Record TargetRecord(uint32_t instance, bool add, uint8_t selection, uint32_t team) {
    return Record().U32(0, instance).U32(4, add ? 1 : 0).U8(8, selection).U32(12, team);
  }

  test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  zyn::ObjectData crateData_{};
  CratePoints points_;
  zyn::ScopedService<zyn::TargetComponentReads> usePoints_{zyn::TargetComponentReadsSlot(), points_};
  zyn::Player* wolf_ = nullptr;
  zyn::Player* raven_ = nullptr;
  zyn::Instance* crate_ = nullptr;
};

// Adding puts the targeting points of the crate on sense 0 of every player of the team
// (every player for team 0); removing takes the crate off again. Done fires either way.
TEST_F(PlayerSenseNodesTest, TargetNodeAddsTheTargetingPointsToTheTeamsPlayersAndRemovesThem) {
  using PointKeys = std::vector<int32_t>;
  struct Case {
    uint8_t selection;
    uint32_t team;
    PointKeys wolf;
    PointKeys raven;
  };
  // The expected keys are those after adding. The last two rows expect no keys, yet the node must
  // still fire its done output for them.
  const Case cases[] = {
      {1, 0, {3, 9}, {3, 9}},
      {1, kWolfTeam, {3, 9}, {}},
      {1, kRavenTeam, {}, {3, 9}},
      {1, 7, {}, {}},   // a team nobody plays
      {2, 0, {}, {}},   // target points not selected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selection " << int{c.selection} << " team " << c.team);
    Rebuild(173, TargetRecord(kCrateId, true, c.selection, c.team), 3, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(Keys(*wolf_), c.wolf);
    EXPECT_EQ(Keys(*raven_), c.raven);
    // The second sense is looked at only when the wolf received points; with no keys the first
    // half already holds.
    EXPECT_TRUE(Keys(*wolf_).empty() || wolf_->senses->List(1).Rest().first == nullptr) << "only sense 0";

    // Input 2 overrides the add flag of the record, so the same node that added the points now
    // removes them.
    Write(2, AGValue::Bool(false));
    Write(0, AGValue::Signal());
    Drain();
    // Nothing was cleared in between, so the done signal of the add is still listed before that of
    // the remove.
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
    EXPECT_TRUE(Keys(*wolf_).empty());
    EXPECT_TRUE(Keys(*raven_).empty());
  }
}

TEST_F(PlayerSenseNodesTest, TargetNodeNeedsItsInstanceAndAddsOnlyWithObjectData) {
  // No instance has the id 999, so the node stops before its done output.
  Build(173, TargetRecord(999, true, 1, 0), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "no instance: nothing fires";

  // Input 1 overrides the instance id of the record; the node is not rebuilt.
  Write(1, AGValue::Unsigned(kCrateId));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Keys(*wolf_), (std::vector<int32_t>{3, 9})) << "a written id drops the handle kept of the old one";

  crate_->objectData = nullptr;
  // The earlier firing left 3 and 9 on the wolf's sense. They are taken off by hand, so an empty
  // list afterwards shows that this firing added nothing.
  zyn::GetPlayerList().At(0).senses->RemoveInstanceFromSense(crate_, 0);
  // Drops the done signal of the earlier firing, so the single 0 expected below belongs to this
  // one.
  Clear();
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_TRUE(Keys(*wolf_).empty()) << "no object data: no points, done still fires";
}

}  // namespace player_sense_nodes
}  // namespace nodetest
