// The markup attach node on a packed unit's ledge: the player's attach record takes the point
// of the ledge nearest to her and her place along it, she hears the attach (and the saving
// grab when asked); an owner's own lookup that does not hold the markup, and a lookup value
// with no meaning, attach nothing.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LightUnits.h"

namespace nodetest {
namespace player_markup_attach_nodes {

using zyn::AGValue;

// The tests look the ledge up by this id, and one case uses the id after it, which must stay free
// in the unit.
constexpr int16_t kLedge = 7;
constexpr uint32_t kHeroId = 421;
constexpr uint32_t kWallId = 422;

// The path has two segments: from (0,0) to (2,0) along x, 2 long, and from there to (2,4) along y,
// 4 long, both at height 1. The expected point and path position below follow from this shape.
packer::UnitSource LedgeUnit() {
  packer::UnitSource source;
  source.unitId = 10;
  source.markups = {{.markupId = kLedge, .type = 1, .points = {{0, 0, 1}, {2, 0, 1}, {2, 4, 1}}}};
  return source;
}

// Counts the events of a name on the hero.
class EventCounter final : public zyn::EventListener {
 public:
  explicit EventCounter(const char* event)
      : EventListener(event, kHeroId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count; }
  int count = 0;
};

class PlayerMarkupAttachTest : public ::testing::Test, public NodeHarness {
 protected:
  // The manager is installed before the unit's markups are created in it, and both are in place
  // before a test builds its node.
  PlayerMarkupAttachTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    zyn::SetMarkupManager(&markups);
    markups.CreateUnitMarkups(unit.Unit(), 0);
    zyn::Instance& instance = world.Add(kHeroId);
    hero = test_player::MakeListedPlayer(instance, record_);
    // She stands half a unit beside the second segment and about 3 from the nearest point of the
    // first, so the choice of segment is clear.
    instance.position = {2.5f, 3.0f, 1.0f, 0.0f};
    world.Add(kWallId);
  }
  // Taken down in the reverse sense: the graph and the players go before the markups they may
  // point to, and the global manager pointer is cleared before the manager itself is destroyed as
  // a member.
  ~PlayerMarkupAttachTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::GetPlayerList().Clear();
    markups.DestroyUnitMarkups(unit.Unit(), 0, true);
    zyn::SetMarkupManager(nullptr);
  }
  // A lookup of 0 searches the world's markups and 1 those the owner holds; the tests use 2 as a
  // value with no meaning.
  static Record Attach(int32_t lookup, int32_t markupId, uint8_t savingGrab) {
    return Record().U32(0, kHeroId).U32(4, kWallId).U8(8, savingGrab).I32(12, lookup).I32(16, markupId);
  }
  void Fire() {
    Write(0, AGValue::Signal());
    Drain();
  }

  // Declared first so that it is destroyed last: the markups are created from this unit.
  test::LoadedLightUnit unit{0, LedgeUnit()};
  zyn::MarkupTestManager markups;
  test::InstanceWorld world;
  zyn::Player* hero = nullptr;

 private:
  test_player::PlayerRecordBytes record_;
};

// Seen from (2.5, 3) the nearest point is (2, 3) on segment 1. It lies 3 of that segment's 4 units
// along, so the path position is 1 + 3/4 = 1.75. The record's owner is still the wall, although
// the ledge was found as a world markup with no owner of its own.
TEST_F(PlayerMarkupAttachTest, TheRecordTakesTheNearestPointAndHerPlaceAlongThePath) {
  EventCounter engaged("evEngageMarkupAttach");
  EventCounter savingGrab("evPlayerForceSavingGrab");
  Build(349, Attach(0, kLedge, 1), 4, 1);
  Fire();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  const zyn::PlayerMarkupAttach& attach = hero->graphRecords.markupAttach;
  EXPECT_EQ(attach.markup, markups.FindMarkup(kLedge, 0));
  EXPECT_FLOAT_EQ(attach.point.x, 2.0f) << "on the second segment, level with her";
  EXPECT_FLOAT_EQ(attach.point.y, 3.0f);
  EXPECT_FLOAT_EQ(attach.pathPosition, 1.75f) << "segment 1, three quarters along";
  EXPECT_EQ(attach.owner, zyn::FindInstanceByIntroID(kWallId)->handle);
  EXPECT_FALSE(attach.markupOwner.IsSet()) << "a world markup";
  EXPECT_EQ(attach.flags, zyn::PlayerMarkupAttach::kScriptedAttach);
  EXPECT_EQ(engaged.count, 1);
  EXPECT_EQ(savingGrab.count, 1);

  Rebuild(349, Attach(0, kLedge, 0), 4, 1);
  Fire();
  // The counters run on through the whole test, so the second attach brings this one to 2 while
  // the other stays at 1.
  EXPECT_EQ(engaged.count, 2);
  EXPECT_EQ(savingGrab.count, 1) << "no saving grab asked";
}

// Each case asks for the saving grab too and names a valid player and owner, so the lookup alone
// is what stops the attach. The final checks cover the four cases together: no event was heard and
// the hero's record was never written.
TEST_F(PlayerMarkupAttachTest, NoMarkupFoundAttachesNothing) {
  EventCounter engaged("evEngageMarkupAttach");
  struct Case {
    const char* what;
    int32_t lookup;
    int32_t markupId;
  };
  for (const Case& c : {Case{"the owner does not hold it", 1, kLedge}, Case{"a lookup with no meaning", 2, kLedge},
                        Case{"no id", 0, 0}, Case{"an id no markup has", 0, kLedge + 1}}) {
    SCOPED_TRACE(c.what);
    Rebuild(349, Attach(c.lookup, c.markupId, 1), 4, 1);
    Fire();
    EXPECT_TRUE(sent.empty());
  }
  EXPECT_EQ(engaged.count, 0);
  EXPECT_EQ(hero->graphRecords.markupAttach.markup, nullptr);
}

}  // namespace player_markup_attach_nodes
}  // namespace nodetest
