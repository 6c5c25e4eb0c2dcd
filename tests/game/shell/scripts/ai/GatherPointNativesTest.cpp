// Gather points: a value names a squad marker of a loaded unit or a registered dynamic point;
// it answers whether the point is enabled and whether its claimer still holds it, switches and
// sizes it, and compares with another value (two that name nothing count as one point).
#include "game/shell/scripts/ai/GatherPointNatives.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "game/npc/markers/MarkerRegistry.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

constexpr int32_t kDynamicId = 7;

uint32_t GatherRow() {
  uint32_t row = 0;
  while (std::strcmp(zyn::NativeTypeRows()[row].className, "NtGatherPoint") != 0) ++row;
  return row;
}

// Goes by the position field, not by the place in the list. An unknown position fails the test and
// returns null, so callers must ask for a position that exists.
zyn::NativeThunk GatherNative(uint16_t position) {
  for (const zyn::BuiltNative& native : GatherPointNatives())
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

class GatherPointNativesTest : public ::testing::Test {
 protected:
  GatherPointNativesTest() {
    point.flags = 0;
    // The registry leads to this very member, so what the natives switch or size can be read back
    // from point.
    zyn::GetMarkerRegistry().Register(kDynamicId, point, nullptr);
    for (uint8_t*& value : values) {
      value = static_cast<uint8_t*>(zyn::ScriptAlloc(kGatherPointValueBytes));  // where script words may point
      descriptor.Construct(value, nullptr);
    }
  }
  ~GatherPointNativesTest() override {
    // Must happen while point still exists, since the registry would otherwise lead to a destroyed
    // member.
    zyn::GetMarkerRegistry().Unregister(kDynamicId);
    for (uint8_t* value : values) zyn::ScriptFree(value);
  }
  uint8_t Bool(uint8_t* self, uint16_t position, uint32_t argument = 0) {
    // One byte wide like the answer itself; 0xEE left in it means the native wrote nothing.
    uint8_t result = 0xEE;
    GatherNative(position)(self, 1, &argument, &result);
    return result;
  }
  // A value handed over as an argument travels as a 32-bit address word, which is why the values
  // are allocated in the script heap.
  uint32_t Word(uint8_t* value) { return zyn::Ptr32<uint8_t>(value).Word(); }

  GatherPointNativeType descriptor{GatherRow()};
  zyn::SquadMarker point{};
  uint8_t* values[2] = {};
};

TEST_F(GatherPointNativesTest, TwoValuesNamingNothingAreOnePointAndDoNothing) {
  EXPECT_EQ(Bool(values[0], 0), 0);
  EXPECT_EQ(Bool(values[0], 3, Word(values[1])), 1);
  GatherNative(5)(values[0], 0, nullptr, nullptr);
  // Claims one argument but passes a null pointer: with no point to size, the native has to return
  // without reading the radius.
  GatherNative(6)(values[0], 1, nullptr, nullptr);
  // A zero word is no value at all, unlike the value naming nothing above, which is compared and
  // answered with 1.
  EXPECT_EQ(Bool(values[0], 3, 0), 0xEE) << "no argument leaves the result";
}

TEST_F(GatherPointNativesTest, ADynamicPointSwitchesAndTakesItsRadius) {
  SquadHoldPoint dynamic;
  dynamic.dynamicId = kDynamicId;
  StoreGatherPointValue(values[0], dynamic);
  EXPECT_EQ(Bool(values[0], 0), 1);
  GatherNative(5)(values[0], 0, nullptr, nullptr);
  EXPECT_NE(point.flags & zyn::SquadMarker::kDisabled, 0u);
  EXPECT_EQ(Bool(values[0], 0), 0);
  GatherNative(4)(values[0], 0, nullptr, nullptr);
  EXPECT_EQ(Bool(values[0], 0), 1);
  const uint32_t radius = FloatWord(6.5f);
  GatherNative(6)(values[0], 1, &radius, nullptr);
  EXPECT_EQ(point.gatherRadius, 6.5f);
  EXPECT_EQ(Bool(values[0], 3, Word(values[1])), 0) << "a point and none";
  // Both values now hold dynamic id 7, so they compare equal although they are separate blocks.
  descriptor.Assign(values[1], values[0]);
  EXPECT_EQ(Bool(values[1], 3, Word(values[0])), 1);
}

TEST_F(GatherPointNativesTest, OnlyAClaimerStillInItsSlotOccupiesThePoint) {
  InstanceWorld world;
  zyn::Instance& claimer = world.Add(41);
  SquadHoldPoint dynamic;
  dynamic.dynamicId = kDynamicId;
  StoreGatherPointValue(values[0], dynamic);
  EXPECT_EQ(Bool(values[0], 1), 0) << "never claimed";
  // A claim is a pair: the pointer to the occupant and the unique id it had when it claimed. The
  // point counts as occupied only while the two agree.
  point.occupant = &claimer;
  point.inUse = claimer.uniqueId;
  EXPECT_EQ(Bool(values[0], 1), 1);
  uint32_t object = 0xDEADu;
  GatherNative(2)(values[0], 0, nullptr, &object);
  EXPECT_EQ(object, 0u) << "an occupant without a script object answers none";
  // The pointer still leads to a live instance, but the id is one off, as it would be after the
  // slot was reused, so the claim no longer counts.
  point.inUse = claimer.uniqueId + 1;  // its slot now holds another instance
  EXPECT_EQ(Bool(values[0], 1), 0);
  EXPECT_EQ(Bool(values[1], 1), 0) << "a value naming no point";
}

}  // namespace
}  // namespace test
