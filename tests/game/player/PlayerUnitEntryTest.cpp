// The players' entry into units: a changed unit is made current, its entry behaviour runs
// (unless her entry is done), she hears "evPlayerEnteredNewUnit" and the unit's appearance
// values are applied; unchanged players do nothing; an empty list runs the focus's unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/PlayerUnitEntryShell.h"
#include "game/player/services/objects/PortableOwners.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace player_unit_entry_test {

using zyn::Instance;
using zyn::Player;

/// Writes down every call, in order.
class RecordingShell final : public zyn::PlayerUnitEntryShell {
 public:
  // The unit is the one being left. A player fresh from Born has kNoUnit there, which is written
  // as 65535.
  void AddVisitedUnit(int32_t unit) override { calls.push_back("visited " + std::to_string(unit)); }
  void OnCurrentUnitChanged(int32_t unit, bool first) override {
    calls.push_back("current " + std::to_string(unit) + (first ? " first" : ""));
  }
  // A null instance is accepted and written as "none", which is how an entry run without a player
  // shows up in the list.
  void RunUnitEntryBehaviour(Instance* instance, uint32_t index, int32_t unit) override {
    calls.push_back("entry " + std::string(instance != nullptr ? std::to_string(instance->uniqueId) : "none") + " #" +
                    std::to_string(index) + " unit " + std::to_string(unit));
  }
  // Only unit 7 has appearance sets. Every other unit gets a default-constructed value, whose
  // numbers the tests expect to be -1.
  zyn::UnitAppearanceValues GetUnitAppearance(int32_t unit) override { return unit == 7 ? withSets : zyn::UnitAppearanceValues{}; }
  void SetUnitAppearance(const zyn::UnitAppearanceValues& values) override { applied.push_back(values); }
  // Three cases: unit 7 names checkpoint 900, unit 8 names 901, and any other unit has none.
  // Whether the named instance exists is up to each test's world.
  int32_t FindCheckpointIntroId(int32_t unit) override { return unit == 7 ? 900 : unit == 8 ? 901 : kNoCheckpoint; }
  void RegisterCheckpointUser(Instance& checkpoint, Instance& player) override {
    calls.push_back("user " + std::to_string(checkpoint.uniqueId) + " " + std::to_string(player.uniqueId));
  }

  // All six numbers differ, so a swapped or shifted element shows up: values[3] must arrive as 4
  // and extraValues[1] as 6.
  zyn::UnitAppearanceValues withSets{{1, 2, 3, 4}, {5, 6}};
  std::vector<std::string> calls;
  // Kept apart from calls, so the expected call lists don't mention appearance; the tests check
  // its count and contents separately.
  std::vector<zyn::UnitAppearanceValues> applied;
};

/// Writes the portable calls into the shell's list, so both read in one order.
class RecordingOwners final : public zyn::PortableOwners {
 public:
  // Holds a reference, not a copy, so the vector passed in must outlive this object.
  explicit RecordingOwners(std::vector<std::string>& out) : calls(out) {}
  bool IsAvailable(Instance&) override { return available; }
  void SendOwnerMessage(Instance& portable, Instance& player, uint8_t value, uint32_t flag) override {
    calls.push_back("owner " + std::to_string(portable.uniqueId) + " " + std::to_string(player.uniqueId) + " " +
                    std::to_string(value) + " " + std::to_string(flag));
  }
  void Reset(Instance& portable, uint8_t value, uint32_t mode) override {
    calls.push_back("reset " + std::to_string(portable.uniqueId) + " " + std::to_string(value) + " " + std::to_string(mode));
  }
  void NotifyScriptOfOwner(Instance& portable, Instance& player, uint8_t value) override {
    calls.push_back("script " + std::to_string(portable.uniqueId) + " " + std::to_string(player.uniqueId) + " " +
                    std::to_string(value));
  }
  // Tests switch this off to act out a portable that can't be taken.
  bool available = true;
  std::vector<std::string>& calls;
};

/// Counts "evPlayerEnteredNewUnit" on one instance.
class EnteredCount final : public zyn::EventListener {
 public:
  // Listens to the given instance alone, so another player's entry is not counted. The tests read
  // the count straight after the update, with no event pump in between, hence kImmediate.
  explicit EnteredCount(const Instance& instance)
      : zyn::EventListener("evPlayerEnteredNewUnit", &instance, &Count, 0, 0, kRegistered | kImmediate) {}
  int count = 0;

 private:
  // The callback is static and gets the base pointer; the cast holds because only EnteredCount's
  // own constructor registers it.
  static void Count(zyn::EventListener* listener, zyn::EventId, zyn::Msg*) { ++static_cast<EnteredCount*>(listener)->count; }
};

// Each test starts with an empty player list and both services replaced by recorders. The list,
// its entry tally and the current unit outlive a test, so the fixture resets them.
class PlayerUnitEntryTest : public testing::Test {
 protected:
  PlayerUnitEntryTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
  }
  // This body runs before the members are destroyed, so the list is emptied while the instances in
  // world still exist. The tally goes back to 0 because the first test expects exactly 1.
  ~PlayerUnitEntryTest() override {
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerList().unitEntries = 0;
    zyn::SetCurrentStreamUnitId(-1);
  }

  // Makes a player who has not yet entered her unit. The record is attached before PlayerCreation
  // runs, and the unit ids are written after it so that they stand. With previousUnitId at
  // kNoUnit, the next update sees a change. Pass own to give her a record other than the shared
  // one.
  Player& Born(uint32_t id, uint16_t unit, const test_player::PlayerRecordBytes* own = nullptr) {
    Instance& instance = world.Add(id, &zyn::PlayerMessage, &zyn::PlayerQuery);
    (own != nullptr ? *own : record).Attach(instance);
    zyn::PlayerCreation(&instance);
    zyn::StreamComponent* stream = zyn::GetStreamComponent(&instance);
    // Creation may already have given her a stream component; one is added only if it is missing.
    if (stream == nullptr) stream = zyn::CreateStreamComponent(instance);
    stream->currentUnitId = unit;
    stream->previousUnitId = zyn::StreamComponent::kNoUnit;
    return *Player::Of(&instance);
  }
  static zyn::StreamComponent& Stream(const Player& player) { return *zyn::GetStreamComponent(player.instance); }

  // Member order matters: owners takes shell.calls, so shell must be built first. Destruction runs
  // in reverse, so each scoped service ends before the recorder it refers to.
  RecordingShell shell;
  zyn::ScopedService<zyn::PlayerUnitEntryShell> useShell{zyn::PlayerUnitEntryShellSlot(), shell};
  RecordingOwners owners{shell.calls};
  zyn::ScopedService<zyn::PortableOwners> useOwners{zyn::PortableOwnersSlot(), owners};
  test_player::PlayerRecordBytes record;
  ::test::InstanceWorld world;
};

TEST_F(PlayerUnitEntryTest, TheFirstUnitIsEnteredOnceAndAppliesItsAppearanceSets) {
  Player& hero = Born(50, 7);
  EnteredCount entered(*hero.instance);
  // The result counts the players in the list, not the entries: the second update below also
  // returns 1 although nobody enters.
  EXPECT_EQ(zyn::GetPlayerList().UpdateUnitEntry(), 1);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"visited 65535", "current 7 first", "entry 50 #0 unit 7"}));
  EXPECT_EQ(entered.count, 1);
  EXPECT_EQ(zyn::GetCurrentStreamUnitId(), 7);
  // The update copies the current unit into the previous one, and that equality is what keeps the
  // second update quiet.
  EXPECT_EQ(Stream(hero).previousUnitId, 7);
  ASSERT_EQ(shell.applied.size(), 1u);
  EXPECT_EQ(shell.applied[0].values[3], 4.0f);
  EXPECT_EQ(shell.applied[0].extraValues[1], 6.0f);
  // The same unit again: nothing.
  EXPECT_EQ(zyn::GetPlayerList().UpdateUnitEntry(), 1);
  EXPECT_EQ(shell.calls.size(), 3u);
  EXPECT_EQ(entered.count, 1);
  EXPECT_EQ(zyn::GetPlayerList().unitEntries, 1u);
}

TEST_F(PlayerUnitEntryTest, ADoneEntrySkipsOnlyTheBehaviourAndAUnitWithoutSetsIsUnset) {
  Player& hero = Born(51, 3);
  hero.unitEntryDone = 1;
  // Going from 2 to 3 is a real change but not a first unit, so "current 3" carries no "first".
  Stream(hero).previousUnitId = 2;
  EnteredCount entered(*hero.instance);
  zyn::GetPlayerList().UpdateUnitEntry();
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"visited 2", "current 3"}));
  EXPECT_EQ(entered.count, 1);
  ASSERT_EQ(shell.applied.size(), 1u);
  for (const float value : shell.applied[0].values) EXPECT_EQ(value, -1.0f);
  for (const float value : shell.applied[0].extraValues) EXPECT_EQ(value, -1.0f);
}

TEST_F(PlayerUnitEntryTest, TwoPlayersEnterInListOrderEachWithItsIndex) {
  // "first" depends on each player's own previous unit, so both calls carry it. The players are
  // handled in turn, which leaves the current unit at 5, the last one's.
  Born(60, 4);
  Born(61, 5);
  EXPECT_EQ(zyn::GetPlayerList().UpdateUnitEntry(), 2);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"visited 65535", "current 4 first", "entry 60 #0 unit 4", "visited 65535",
                                                   "current 5 first", "entry 61 #1 unit 5"}));
  EXPECT_EQ(zyn::GetCurrentStreamUnitId(), 5);
}

TEST_F(PlayerUnitEntryTest, AnEmptyListRunsTheFocusUnitsBehaviourWithoutAPlayer) {
  // The focus is shared state that the fixture does not reset, so the test puts it back to -1
  // itself. With no players there is no "visited" or "current" call, just the entry with index 0.
  zyn::GetStreamingFocusPoints().currentUnitId = 9;
  EXPECT_EQ(zyn::GetPlayerList().UpdateUnitEntry(), 0);
  zyn::GetStreamingFocusPoints().currentUnitId = -1;
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"entry none #0 unit 9"}));
  EXPECT_EQ(zyn::GetFirstLocalPlayerUnit(), -1);
}

// The participant record outlives its player: once she is gone it names no player.
TEST_F(PlayerUnitEntryTest, TheFirstLocalPlayersUnitIsGoneWithHer) {
  Born(70, 8);
  // Read without an update beforehand: the unit she stands in is enough, she need not have entered
  // it.
  EXPECT_EQ(zyn::GetFirstLocalPlayerUnit(), 8);
  zyn::GetPlayerList().Clear();
  EXPECT_EQ(zyn::GetFirstLocalPlayerUnit(), -1);
}

// Each player's unit's live checkpoint is bound to the players her character word names and
// counts her among its users; a unit without a checkpoint, or with one not yet made, is left.
TEST_F(PlayerUnitEntryTest, EachPlayersCheckpointIsBoundToHerCharactersAndCountsHer) {
  world.Add(900);  // unit 7's checkpoint; unit 8's (901) is not made
  // Must be set before the first Born, which attaches this shared record. Players 50, 51 and 52
  // thus carry 4, and 53 gets 5 from her own record.
  record.Set<int32_t>(zyn::PlayerRecordField::kAlliance, 4);
  Born(50, 7);
  Born(51, 3);
  Born(52, 8);
  test_player::PlayerRecordBytes other;
  other.Set<int32_t>(zyn::PlayerRecordField::kAlliance, 5);
  Born(53, 3, &other);
  // Of the four players only 50 leads to a binding: 51 and 53 stand in unit 3, which has no
  // checkpoint, and 52's checkpoint 901 does not exist. Checkpoint 900 still goes to 51 and 52,
  // because the character word decides and not the unit.
  zyn::GetPlayerList().BindUnitCheckpoints();
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"owner 900 50 1 1", "owner 900 51 1 1", "owner 900 52 1 1", "reset 900 1 0",
                                                   "script 900 50 1", "script 900 51 1", "script 900 52 1", "user 900 50"}))
      << "players of character word 4 only, messages before the reset, notices after";
  shell.calls.clear();
  // Unavailability drops the owner messages, the reset and the script notices together; the user
  // call does not depend on it.
  owners.available = false;
  zyn::GetPlayerList().BindUnitCheckpoints();
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"user 900 50"})) << "a locked checkpoint still counts her";
  shell.calls.clear();
  owners.available = true;
  // Index 3 is player 53, used here merely as some instance to bind. Filter 0 lets both character
  // words through, so all four players are told: 4 + 1 + 4 = 9 calls.
  zyn::GetPlayerList().BindPortableToPlayers(*zyn::GetPlayerList().At(3).instance, 2, 0);
  EXPECT_EQ(shell.calls.size(), 9u) << "filter 0: four owner messages, one reset, four notices";
}

}  // namespace player_unit_entry_test

