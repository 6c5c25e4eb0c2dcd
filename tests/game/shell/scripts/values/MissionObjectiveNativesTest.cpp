// An objective from scripts: the value's key is looked up in the objective manager, so the
// state it sets reaches the objective (and its auto-start sub-objectives), its parent, texts,
// integers and sub-objectives read the manager's objective, a sub-objective index outside
// them is refused, and a value of no key or of a key the manager does not hold reads as none.
#include "game/shell/scripts/values/MissionObjectiveNatives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/file/LocalizedText.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "game/ui/map/MissionObjective.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/game/ui/map/ObjectiveRecords.h"

namespace zyn::test {
namespace mission_objective_natives_test {

constexpr uint32_t kPrimary = 100, kFirstSub = 101, kSecondSub = 102, kRelics = 200, kStranger = 999;
constexpr uint32_t kRelicTotal = 6;
constexpr uint16_t kRelicTitle = 40, kRelicDescription = 41;
// Stays in the result when a native writes nothing, which sets that case apart from an answer of
// 0.
constexpr int32_t kUntouched = 0x5A5A5A5A;

::test::ObjectiveRecord Primary() {
  ::test::ObjectiveRecord primary(kPrimaryObjective, kPrimary);
  // One sub-objective starts by itself and the other does not, so starting the primary shows
  // whether that flag is respected.
  primary.AddSubObjective(::test::ObjectiveRecord(kSubObjective, kFirstSub).AutoStart());
  primary.AddSubObjective(::test::ObjectiveRecord(kSubObjective, kSecondSub));
  return primary;
}

class MissionObjectiveNativesTest : public ::testing::Test {
 protected:
  // Two top objectives are added. The sub-objectives come in with the primary's record and can
  // then be found by their own keys.
  MissionObjectiveNativesTest() {
    manager.AddObjective(primary.Data());
    manager.AddObjective(relics.Data());
  }
  // The objective value is just its key, so the address of the key parameter serves as self. The
  // native looks the objective up in the manager on each call.
  int32_t Int(uint32_t key, uint16_t position, std::vector<uint32_t> arguments = {}) {
    int32_t result = kUntouched;
    ::test::NativeAt(MissionObjectiveNatives(), position)(&key, static_cast<uint32_t>(arguments.size()),
                                                          arguments.data(), &result);
    return result;
  }
  // The native returns a script string block, which is copied and then freed here; this holds for
  // the empty text of an unknown key as well.
  static std::string Text(uint32_t key, uint16_t position) {
    uint32_t result = 0;
    ::test::NativeAt(MissionObjectiveNatives(), position)(&key, 0, nullptr, &result);
    std::string text = reinterpret_cast<const char*>(ScriptAddress(result));
    ScriptFree(ScriptAddress(result));
    return text;
  }

  ::test::ObjectiveRecord primary = Primary();
  ::test::ObjectiveRecord relics = ::test::ObjectiveRecord(kCountedObjective, kRelics)
                                       .Total(kRelicTotal)
                                       .Title(kRelicTitle)
                                       .Description(kRelicDescription);
  MissionObjectiveManagerImpl manager;
  // Puts the fixture's manager in the slot the natives use. Declared after it, so it is undone
  // before the manager is destroyed.
  ScopedService<MissionObjectiveManager> useManager{MissionObjectiveManagerSlot(), manager};
};

TEST_F(MissionObjectiveNativesTest, AnObjectiveReadsItsRecordAndItsState) {
  // Compared with the lookup of the same text number, so the test does not depend on what the text
  // says.
  EXPECT_EQ(Text(kRelics, 2), GetLocalizedString(kRelicTitle));
  EXPECT_EQ(Text(kRelics, 3), GetLocalizedString(kRelicDescription));
  EXPECT_EQ(Int(kRelics, 7), static_cast<int32_t>(kCountedObjective));
  EXPECT_EQ(Int(kRelics, 9), static_cast<int32_t>(kRelicTotal));
  EXPECT_EQ(Int(kRelics, 4), MissionObjective::kInactive);
  // Written straight into the manager's objective: the native must read the current count, 4, and
  // not something from the record.
  manager.Find(kRelics)->count = 4;
  EXPECT_EQ(Int(kRelics, 8), 4);
  EXPECT_EQ(Int(kRelics, 10), static_cast<int32_t>(kRelics)) << "its key identifies it";

  // Position 0 sets the state. The check on the manager's count below shows that the change went
  // through the objective and reached the manager, not just a stored field.
  Int(kRelics, 0, {static_cast<uint32_t>(MissionObjective::kActive)});
  EXPECT_EQ(Int(kRelics, 4), MissionObjective::kActive);
  EXPECT_EQ(manager.ActiveSecondaryCount(), 1u) << "the manager hears the counted objective start";
}

TEST_F(MissionObjectiveNativesTest, StartingAPrimaryStartsItsAutoStartSubObjectives) {
  Int(kPrimary, 0, {static_cast<uint32_t>(MissionObjective::kActive)});
  // The state was set on the primary alone. The first sub-objective follows because it is marked
  // to start by itself, and the second stays inactive.
  EXPECT_EQ(Int(kFirstSub, 4), MissionObjective::kActive);
  EXPECT_EQ(Int(kSecondSub, 4), MissionObjective::kInactive);
}

TEST_F(MissionObjectiveNativesTest, SubObjectivesAreWalkedAndAnIndexOutsideThemRefused) {
  EXPECT_EQ(Int(kPrimary, 5), 2);
  // Sub-objectives keep the order in which they were added to the record, and the answer is the
  // key of the one at that index.
  EXPECT_EQ(Int(kPrimary, 6, {0}), static_cast<int32_t>(kFirstSub));
  EXPECT_EQ(Int(kPrimary, 6, {1}), static_cast<int32_t>(kSecondSub));
  // With two sub-objectives the valid indices are 0 and 1. 2 is one past them, and 0xFFFFFFFF
  // would be -1 if read as signed.
  for (const uint32_t outside : {2u, 0xFFFFFFFFu}) EXPECT_EQ(Int(kPrimary, 6, {outside}), 0) << outside;
  EXPECT_EQ(Int(kRelics, 6, {0}), 0) << "an objective without sub-objectives";
  // The link works in both directions: 100 lists 102, and 102 names 100 as its parent.
  EXPECT_EQ(Int(kSecondSub, 1), static_cast<int32_t>(kPrimary));
  EXPECT_EQ(Int(kPrimary, 1), 0) << "a top objective has no parent";
}

TEST_F(MissionObjectiveNativesTest, AValueOfNoObjectiveReadsAsNone) {
  // Key 0 is a value that names no objective, and kStranger is a proper key that the manager does
  // not hold; both must read alike.
  for (const uint32_t key : {0u, kStranger}) {
    SCOPED_TRACE(key);
    // The argument 0 is there for position 6, which needs an index; the others are given it too.
    // These positions must write a 0, as an untouched result would show the filler.
    for (const uint16_t position : {1, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(Int(key, position, {0}), 0) << position;
    EXPECT_EQ(Text(key, 2), "");
    EXPECT_EQ(Text(key, 3), "");
    EXPECT_EQ(Int(key, 0, {1}), kUntouched) << "a state told to nothing";
  }
  // The relics' total read 6 while they were filed. The key has not changed, so the 0 now comes
  // from the lookup finding nothing after the release.
  manager.Release();
  EXPECT_EQ(Int(kRelics, 9), 0) << "a released objective";
}

}  // namespace mission_objective_natives_test
}  // namespace zyn::test
