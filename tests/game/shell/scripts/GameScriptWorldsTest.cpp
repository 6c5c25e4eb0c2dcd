// The game's script worlds: instance references find placed instances (the player's among
// them) by their placement's unique id, with their units and the loaded units' placements;
// the trigger world sees the player list's players and the instances of player objects.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/scripts/GameScriptReferenceWorld.h"
#include "game/shell/scripts/GameScriptTriggerWorld.h"
#include "tests/support/IndexedUnit.h"
#include "tests/support/InstanceFixtures.h"

namespace test::script_worlds {

// Loads one unit with a single crate placement into a stream slot, adds live instances beside it,
// and puts the game's two script worlds to the test against them. The reference world answers from
// live instances, from loaded units' placements and from slot state; the trigger world answers
// from the player list and from object data. Slots, player list and current unit id are shared
// beyond a single test, so what a test changes there is put back.
constexpr int32_t kUnit = 41;
constexpr uint32_t kHerPlacement = 1;
constexpr uint32_t kCratePlacement = 7;

class GameScriptWorldsTest : public ::testing::Test {
 protected:
  GameScriptWorldsTest() {
    packer::UnitSource source;
    source.unitId = kUnit;
    packer::IntroSource crate;
    crate.objectId = 5;
    crate.uniqueId = kCratePlacement;
    // Bit 0 of these flags is what IsClientBirthBlocked reports for placement 7.
    crate.introFlags = 1;
    source.intros = {crate};
    unit_ = std::make_unique<::test::IndexedUnit>(source);
    unit_->LoadInto(slot_, kUnit);
    std::snprintf(slot_.name, sizeof slot_.name, "%s", "quay");
    zyn::GetPlayerList().Clear();
  }
  ~GameScriptWorldsTest() override {
    zyn::GetPlayerList().Clear();
    // slot_ is a reference into the shared table, so this assignment empties entry 11 itself, and
    // does so before unit_ is destroyed.
    slot_ = zyn::StreamUnit{};
  }

  ::test::InstanceWorld world_;
  zyn::StreamUnit& slot_ = zyn::GetStreamUnits()[11];
  std::unique_ptr<::test::IndexedUnit> unit_;
  zyn::GameScriptReferenceWorld references_;
  zyn::GameScriptTriggerWorld triggers_;
};

TEST_F(GameScriptWorldsTest, ReferencesFindLiveInstancesAndThePlacementsOfLoadedUnits) {
  zyn::Instance& her = world_.Add(kHerPlacement);
  // The current unit comes from the stream component, so without this line the instance would have
  // no unit to report.
  zyn::CreateStreamComponent(her)->currentUnitId = kUnit;
  EXPECT_TRUE(references_.IsInstanceLive(kHerPlacement));
  EXPECT_FALSE(references_.IsInstanceLive(2));
  EXPECT_FALSE(references_.IsInstanceLive(0));
  EXPECT_EQ(references_.InstanceScriptObject(kHerPlacement), nullptr) << "no script component";
  int32_t unit = 0;
  EXPECT_TRUE(references_.InstanceCurrentUnit(kHerPlacement, &unit));
  EXPECT_EQ(unit, kUnit);
  EXPECT_FALSE(references_.InstanceCurrentUnit(2, &unit));

  EXPECT_EQ(references_.FindIntroUnit(kCratePlacement), kUnit);
  // She is currently in unit 41, yet the answer is 0: the search goes through the placements of
  // loaded units, and unit 41 places only 7.
  EXPECT_EQ(references_.FindIntroUnit(kHerPlacement), 0) << "not placed by a loaded unit";
  EXPECT_TRUE(references_.IsClientBirthBlocked(kCratePlacement)) << "its placement's flag bit 0";
  EXPECT_EQ(references_.ResidentObjectState(kHerPlacement), -1);
  EXPECT_TRUE(references_.IsUnitLoaded(kUnit));
  EXPECT_FALSE(references_.IsUnitLoaded(kUnit + 1));
  EXPECT_STREQ(references_.UnitName(kUnit), "quay");
  EXPECT_EQ(references_.UnitName(kUnit + 1), nullptr);
  EXPECT_EQ(references_.Role(), zyn::ScriptReferenceWorld::NetworkRole::kOffline);
  EXPECT_FALSE(references_.IntroSaveBit(kCratePlacement));
  EXPECT_TRUE(references_.IsUnitFullyRead(kUnit));
  // A loaded unit counts as fully read only once this bit is gone, so the bit is added to the
  // state and not put in its place.
  slot_.state |= zyn::StreamUnit::kAwaitingBirthPass;
  EXPECT_FALSE(references_.IsUnitFullyRead(kUnit)) << "its births still to come";
  slot_.state = zyn::StreamUnit::kLoaded;
  // The current unit id outlives the test, so it is saved here and restored at the end.
  const int32_t current = zyn::GetCurrentStreamUnitId();
  references_.MakeCurrentUnit(kUnit + 1);
  EXPECT_EQ(zyn::GetCurrentStreamUnitId(), current) << "not loaded: nothing changes";
  references_.MakeCurrentUnit(kUnit);
  EXPECT_EQ(zyn::GetCurrentStreamUnitId(), kUnit);
  zyn::SetCurrentStreamUnitId(current);
}

TEST_F(GameScriptWorldsTest, TheTriggerWorldSeesThePlayersAndPlayerObjects) {
  EXPECT_EQ(triggers_.PlayerCount(), 0u);
  EXPECT_EQ(triggers_.PlayerInstance(0), nullptr);
  zyn::Instance& her = world_.Add(kHerPlacement);
  zyn::Instance& deer = world_.Add(20);
  zyn::ObjectData playerObject;
  playerObject.flagWord = zyn::ObjectData::kPlayerObject;
  // The instance keeps a bare pointer to a local, so it must be set back to null before the test
  // returns, as world_ lives longer than playerObject.
  her.objectData = &playerObject;
  // Being listed and being of the player class are separate facts: the count and PlayerInstance
  // follow this list, while IsPlayerClass follows the flag in the object data.
  zyn::GetPlayerList().Append(new zyn::Player(nullptr))->instance = &her;
  EXPECT_EQ(triggers_.PlayerCount(), 1u);
  EXPECT_EQ(triggers_.PlayerInstance(0), &her);
  EXPECT_EQ(triggers_.PlayerInstance(1), nullptr);
  EXPECT_TRUE(triggers_.IsPlayerClass(her));
  EXPECT_FALSE(triggers_.IsPlayerClass(deer));
  zyn::GetPlayerList().Clear();
  her.objectData = nullptr;
}

}  // namespace test::script_worlds
