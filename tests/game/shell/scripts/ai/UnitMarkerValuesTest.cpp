// Spawn points, waypoint sets and planner obstacles of a loaded unit: each value names its
// record by {unit id, index}, resolves it on every use and does nothing once the unit is gone;
// a value naming nothing answers false and ignores what it is told.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/shell/scripts/ai/PlannerObstacleNatives.h"
#include "game/shell/scripts/ai/SpawnPointNatives.h"
#include "game/shell/scripts/ai/WaypointSetNatives.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tools/packer/units/UnitNavigationWriter.h"

namespace test {
namespace unit_marker_values_test {

constexpr int32_t kUnit = 23;
constexpr int kSlot = 4;
constexpr uint32_t kOwnerType = 7841;
// Fills the low byte, so a native that leaves the result alone still reads 0xEE after the & 0xFF
// mask, which is neither 0 nor 1.
constexpr uint32_t kUntouched = 0xEEu;

// The class name must be in the type table: the loop ends only on a match.
uint32_t RowOf(const char* className) {
  uint32_t row = 0;
  while (std::strcmp(zyn::NativeTypeRows()[row].className, className) != 0) ++row;
  return row;
}

// Matches on the position field, so the order of the list does not matter. The null returned after
// a failure would be called by Call, so positions must exist.
zyn::NativeThunk NativeOf(std::span<const zyn::BuiltNative> natives, uint16_t position) {
  for (const zyn::BuiltNative& native : natives)
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

packer::UnitSource MarkerUnit() {
  // Two use records and two waypoint sets, so indexes 0 and 1 are valid for both kinds; the tests
  // use 9 and 5 as indexes past the end.
  packer::UnitSource source = AiUnitSource(kUnit,
                                           "use-record 0 0 0 1 2\n"
                                           "use-record 100 0 0 1 2\n"
                                           "waypoints 0 0 0 0 500 0 0\n"
                                           "waypoints 0 0 200 0 500 200 0\n");
  // Become obstacle entries 0 and 1, the whole range the planner obstacle test accepts.
  for (const char* line : {"navobstacle -1 0 0 0 50 50 50 on", "navobstacle -1 300 0 0 20 20 20"}) {
    std::istringstream tokens(line);
    std::string key, problem;
    bool handled = false;
    tokens >> key;
    // The reader expects the key already taken off the stream, and a line it cannot read fails the
    // test with its own message.
    EXPECT_TRUE(packer::ReadUnitNavigationLine(key, tokens, &source.navigation, &handled, &problem)) << problem;
  }
  return source;
}

class UnitMarkerValuesTest : public ScriptTypeTest {
 protected:
  UnitMarkerValuesTest() {
    types.emplace(Assemble("type markerowner " + std::to_string(kOwnerType) +
                           "\n  package gpk \"test/markers\"\n  membersize 4\nend\n"));
    // Puts unit 23 into stream slot 4, the slot the tests later free, reload or give a script
    // object.
    unit.Load(kSlot);
  }
  // The references in held go before the types, because their objects were created from those
  // types. The unit is a member, so it outlives this body.
  ~UnitMarkerValuesTest() override {
    for (void* block : blocks) zyn::ScriptFree(block);
    held.clear();
    types.reset();
  }
  /// Words where script values lie; their address word.
  uint32_t Block(std::vector<uint32_t> words) {
    auto* block = static_cast<uint32_t*>(zyn::ScriptAlloc(words.size() * sizeof(uint32_t)));
    std::memcpy(block, words.data(), words.size() * sizeof(uint32_t));
    blocks.push_back(block);
    return zyn::Ptr32<uint32_t>(block).Word();
  }
  static uint32_t UnitAndIndex(int32_t unitId, int32_t index) {
    // The unit id takes the low 16 bits and the index the high 16: unit 23 with index 1 packs to
    // 0x00010017. The cast through uint16_t keeps a negative id from spilling into the index.
    return static_cast<uint32_t>(static_cast<uint16_t>(unitId)) | static_cast<uint32_t>(index) << 16;
  }
  // Turns an address word back into a pointer; the cast drops const because Construct, Attach and
  // the natives write through it.
  uint8_t* Value(uint32_t address) { return const_cast<uint8_t*>(zyn::ScriptAddress(address)); }
  /// The unit's own script object.
  zyn::ScriptObject* UnitOwner() {
    auto* object = new zyn::NsInstance(types->Find(kOwnerType));
    held.emplace_back(object);
    // An attached obstacle finds its unit through this link from the slot to the object, so the
    // owner must be set here before Attach.
    zyn::GetStreamUnits()[kSlot].scriptObject = object;
    return object;
  }
  // Natives with a Bool answer write only the low byte of the result, so their callers mask with
  // 0xFF; word answers are compared whole.
  uint32_t Call(std::span<const zyn::BuiltNative> natives, uint8_t* self, uint16_t position,
                std::vector<uint32_t> arguments = {}) {
    uint32_t result = kUntouched;
    NativeOf(natives, position)(self, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }

  AiUnit unit{MarkerUnit()};
  std::optional<LoadedScriptTypes> types;
  std::vector<zyn::GCObjectRef> held;
  std::vector<void*> blocks;
};

TEST_F(UnitMarkerValuesTest, ASpawnPointSwitchesItsSpawnerWhileItsUnitIsLoaded) {
  SpawnPointNativeType descriptor{RowOf("NtSpawnPoint")};
  const uint32_t value = Block({0, 0});
  // The value itself is two words, while the initial value is the single packed word of unit id
  // and index.
  descriptor.Construct(Value(value), Value(Block({UnitAndIndex(kUnit, 1)})));
  zyn::UseRecord* spawner = zyn::GetUnitUseRecord(1, kUnit);
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(SpawnPointArgument(value), spawner);
  EXPECT_EQ(Call(SpawnPointNatives(), Value(value), 0) & 0xFF, 1u);
  EXPECT_EQ(Call(SpawnPointNatives(), Value(value), 2) & 0xFF, 1u) << "enabled and out of its reuse time";
  // Native 3 takes the wanted enabled state, so 0 sets kDisabled and 1 clears it. Natives 0 and 2
  // both turn false with it.
  Call(SpawnPointNatives(), Value(value), 3, {0});
  EXPECT_NE(spawner->flags & zyn::UseRecord::kDisabled, 0);
  EXPECT_EQ(Call(SpawnPointNatives(), Value(value), 0) & 0xFF, 0u);
  EXPECT_EQ(Call(SpawnPointNatives(), Value(value), 2) & 0xFF, 0u) << "a disabled point spawns nothing";
  // Native 4 switches the second flag, kEnabledMirror, and native 1 reads it back, even while the
  // point is disabled.
  Call(SpawnPointNatives(), Value(value), 4, {1});
  EXPECT_EQ(Call(SpawnPointNatives(), Value(value), 1) & 0xFF, 1u);
  Call(SpawnPointNatives(), Value(value), 3, {1});
  Call(SpawnPointNatives(), Value(value), 4, {0});
  EXPECT_EQ(spawner->flags & (zyn::UseRecord::kDisabled | zyn::UseRecord::kEnabledMirror), 0);
  EXPECT_EQ(zyn::GetUnitUseRecord(0, kUnit)->flags & zyn::UseRecord::kDisabled, 0) << "the other spawner is left";

  // Only the slot's state changes: the value keeps its ids and the record keeps its memory, so the
  // false answer comes from the lookup done at the time of the call. The state is put back for the
  // teardown.
  zyn::GetStreamUnits()[kSlot].state = zyn::StreamUnit::kFree;
  EXPECT_EQ(Call(SpawnPointNatives(), Value(value), 0) & 0xFF, 0u) << "its unit is gone";
  zyn::GetStreamUnits()[kSlot].state = zyn::StreamUnit::kLoaded;
}

TEST_F(UnitMarkerValuesTest, ASpawnPointNamingNoSpawnerAnswersFalseAndIgnoresSwitches) {
  SpawnPointNativeType descriptor{RowOf("NtSpawnPoint")};
  const uint32_t unloaded = Block({0, 0});
  // Unit 24 is in no slot, so this value has a name that cannot be resolved, while the next one is
  // constructed from null and has none.
  descriptor.Construct(Value(unloaded), Value(Block({UnitAndIndex(kUnit + 1, 0)})));
  const uint32_t fresh = Block({0, 0});
  descriptor.Construct(Value(fresh), nullptr);
  for (const uint32_t value : {unloaded, fresh}) {
    // Byte 4 is where the second word starts; 0xFF there is part of the -1 that marks a value
    // without a record.
    EXPECT_EQ(zyn::ScriptAddress(value)[4], 0xFF) << "ids -1";
    for (uint16_t position : {0, 1, 2}) EXPECT_EQ(Call(SpawnPointNatives(), Value(value), position) & 0xFF, 0u);
    Call(SpawnPointNatives(), Value(value), 3, {0});
    Call(SpawnPointNatives(), Value(value), 4, {1});
  }
  // Record 0 is the one a stray id of 0 would hit, so its flags show that the ignored switches did
  // not land there.
  EXPECT_EQ(zyn::GetUnitUseRecord(0, kUnit)->flags & (zyn::UseRecord::kDisabled | zyn::UseRecord::kEnabledMirror), 0);
  const uint32_t outside = Block({0, 0});
  descriptor.Construct(Value(outside), Value(Block({UnitAndIndex(kUnit, 9)})));
  EXPECT_EQ(Call(SpawnPointNatives(), Value(outside), 0) & 0xFF, 0u) << "an index past the unit's spawners";
}

TEST_F(UnitMarkerValuesTest, AWaypointSetIsTakenOnAttachAndKeepsTheScriptsValues) {
  WaypointSetNativeType descriptor{RowOf("NtWaypointSet")};
  const uint32_t second = Block({0, 0});
  const uint32_t initial = Block({UnitAndIndex(kUnit, 1)});
  descriptor.Construct(Value(second), Value(initial));
  EXPECT_EQ(Call(WaypointSetNatives(), Value(second), 2), 0u) << "not attached: no set";
  // Construct only notes the name; the set is looked up here, which is why native 2 answered 0 one
  // step earlier.
  descriptor.Attach(Value(second), nullptr, nullptr);
  zyn::WaypointSet* set = zyn::GetUnitWaypointSet(1, kUnit);
  ASSERT_NE(set, nullptr);
  // Native 0 writes scriptValues[1] and native 2 reads scriptValues[0]: two separate slots, so a
  // value told by the script does not come back through native 2.
  Call(WaypointSetNatives(), Value(second), 0, {static_cast<uint32_t>(-12)});
  EXPECT_EQ(set->scriptValues[1], -12);
  set->scriptValues[0] = 31;
  EXPECT_EQ(Call(WaypointSetNatives(), Value(second), 2), 31u);

  const uint32_t copy = Block({0, 0});
  descriptor.Construct(Value(copy), nullptr);
  // The copy is never attached itself; Assign alone is enough for it to compare equal to the
  // attached source.
  descriptor.Assign(Value(copy), Value(second));
  EXPECT_EQ(Call(WaypointSetNatives(), Value(second), 1, {copy}) & 0xFF, 1u);
  const uint32_t first = Block({0, 0});
  descriptor.Construct(Value(first), Value(Block({UnitAndIndex(kUnit, 0)})));
  descriptor.Attach(Value(first), nullptr, nullptr);
  EXPECT_EQ(Call(WaypointSetNatives(), Value(second), 1, {first}) & 0xFF, 0u);
  // Address 0 stands for no argument, and the whole marker word must survive, not just its low
  // byte.
  EXPECT_EQ(Call(WaypointSetNatives(), Value(second), 1, {0}), kUntouched) << "no argument leaves the result";

  const uint32_t outside = Block({0, 0});
  descriptor.Construct(Value(outside), Value(Block({UnitAndIndex(kUnit, 5)})));
  descriptor.Attach(Value(outside), nullptr, nullptr);
  Call(WaypointSetNatives(), Value(outside), 0, {7});
  EXPECT_EQ(Call(WaypointSetNatives(), Value(outside), 2), 0u) << "a set the unit does not hold";
}

TEST_F(UnitMarkerValuesTest, APlannerObstacleNamesAnEntryOfItsHoldersUnitOnly) {
  PlannerObstacleNativeType descriptor{RowOf("NtPlannerObstacle")};
  zyn::ScriptObject* owner = UnitOwner();
  // Builds an obstacle value from its index alone; the unit id is filled in by Attach from the
  // owner, which is what ties the value to its holder's unit.
  const auto attached = [&](int32_t index) {
    const uint32_t value = Block({0, 0, 0});
    descriptor.Construct(Value(value), Value(Block({static_cast<uint32_t>(index)})));
    descriptor.Attach(Value(value), owner, nullptr);
    PlannerObstacleValue fields;
    // Copied out so that the fields can be checked after the lambda returns; the block itself
    // stays until the fixture frees it.
    std::memcpy(&fields, zyn::ScriptAddress(value), sizeof fields);
    return fields;
  };
  const PlannerObstacleValue second = attached(1);
  EXPECT_EQ(second.unitId, kUnit);
  EXPECT_EQ(second.entry, 1);
  // With entries 0 and 1 in the unit, 2 is the first index past the end and -1 the first before
  // the start; both are stored as entry -1.
  for (const int32_t outside : {2, -1}) EXPECT_EQ(attached(outside).entry, -1) << outside;

  const uint32_t value = Block({1, static_cast<uint32_t>(kUnit), 1});
  Call(PlannerObstacleNatives(), Value(value), 0, {1});  // the planner lists none: ignored
  const uint32_t unattached = Block({0, 0, 0});
  descriptor.Construct(Value(unattached), nullptr);
  // Byte 8 begins the third word, which holds -1 until the value is attached.
  EXPECT_EQ(zyn::ScriptAddress(unattached)[8], 0xFF);
  Call(PlannerObstacleNatives(), Value(unattached), 0, {1});
  // The fixture drops its reference to the owner before the unit goes, so the slot must not keep
  // pointing at the object.
  zyn::GetStreamUnits()[kSlot].scriptObject = nullptr;
}

}  // namespace unit_marker_values_test
}  // namespace test
