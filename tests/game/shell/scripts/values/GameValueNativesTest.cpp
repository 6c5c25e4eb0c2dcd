// Game values, slots and the co-lighting list as scripts see them: a value reads, prints and
// writes its entry of the game-value table (the callback told before the store); an id
// outside the table reads 0 and writes nothing; slots compare and answer their number; the
// co-lighting list takes live objects up to its capacity.
#include "game/shell/scripts/values/GameValueNatives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/variables/GameValues.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/IdentifierNativeType.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "game/render/lights/CoLightingObjects.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace test {
namespace {

// Has to lie inside the game-value table, since the tests read their writes back through it.
constexpr uint32_t kTestValueId = 200;

float g_seen = 0.0f;
float g_storedWhenSeen = 0.0f;
// Records the value it is told and also what the table holds at that moment, which is how the test
// learns whether the store has happened yet. The results go into globals because the callback is a
// plain function.
void Seen(float value) {
  g_seen = value;
  g_storedWhenSeen = zyn::GetGameValue(kTestValueId);
}

// Searches by the stored position, so the rows may stand in any order; a missing position fails
// the test and gives null.
zyn::NativeThunk ValueNative(std::span<const zyn::BuiltNative> natives, uint16_t position) {
  for (const zyn::BuiltNative& native : natives)
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

class GameValueNativesTest : public ::testing::Test {
 protected:
  // The table outlives the fixture. The callback is removed before the value goes back to 0, so
  // that this write cannot reach Seen.
  ~GameValueNativesTest() override {
    zyn::SetGameValueCallback(kTestValueId, nullptr);
    zyn::SetGameValue(kTestValueId, 0.0f, false);
  }
  // Prints the value through the native at 2. A negative count of decimals keeps its bits in the
  // unsigned word, so the native sees -5 as -5. The returned block is copied before it is freed.
  std::string Text(uint16_t id, int32_t decimals) {
    uint32_t self = id;
    uint32_t result = 0;
    const uint32_t argument = static_cast<uint32_t>(decimals);
    ValueNative(GameValueNatives(), 2)(&self, 1, &argument, &result);
    std::string text = reinterpret_cast<const char*>(zyn::ScriptAddress(result));
    zyn::ScriptFree(zyn::ScriptAddress(result));
    return text;
  }
};

TEST_F(GameValueNativesTest, ReadPrintAndWriteWithTheCallbackFirst) {
  zyn::SetGameValue(kTestValueId, 3.14159f, false);
  struct Case {
    float value;
    int32_t decimals;
    const char* text;
  };
  // With no decimals the fraction is cut off, not rounded: -2.7 prints as -2, not -3. A negative
  // count acts like 0, and 3.0e38, far beyond 32 bits, stops at the largest int.
  for (const Case& c : {Case{3.14159f, 2, "3.14"}, Case{-2.7f, 0, "-2"}, Case{-2.7f, -5, "-2"}, Case{7.5f, 1, "7.5"},
                        Case{3.0e38f, 0, "2147483647"}}) {
    zyn::SetGameValue(kTestValueId, c.value, false);
    EXPECT_EQ(Text(kTestValueId, c.decimals), c.text) << c.value << " with " << c.decimals;
  }
  zyn::SetGameValue(kTestValueId, 1.0f, false);
  // The 2 stands for the characters "1." in front of the capped decimals.
  EXPECT_EQ(Text(kTestValueId, 1000).size(), 2u + kMostGameValueDecimals) << "decimals are capped";

  // The starting value is set before the callback is installed, so Seen first runs for the
  // native's own write. It is then told 4.5 while the table still holds 1.0.
  zyn::SetGameValue(kTestValueId, 1.0f, false);
  zyn::SetGameValueCallback(kTestValueId, &Seen);
  uint32_t self = kTestValueId;
  const uint32_t word = FloatWord(4.5f);
  ValueNative(GameValueNatives(), 3)(&self, 1, &word, nullptr);
  EXPECT_EQ(g_seen, 4.5f);
  EXPECT_EQ(g_storedWhenSeen, 1.0f) << "told before the store";
  float read = 0.0f;
  // Reading 4.5 afterwards shows that the store did follow the callback.
  ValueNative(GameValueNatives(), 1)(&self, 0, nullptr, &read);
  EXPECT_EQ(read, 4.5f);
}

TEST_F(GameValueNativesTest, AnIdOutsideTheTableReadsZeroAndWritesNothing) {
  uint32_t self = zyn::kGameValueCount + 4;
  const uint32_t word = FloatWord(9.0f);
  ValueNative(GameValueNatives(), 3)(&self, 1, &word, nullptr);
  // Starts at -1 so that the 0 below must have been written by the native.
  float read = -1.0f;
  ValueNative(GameValueNatives(), 1)(&self, 0, nullptr, &read);
  EXPECT_EQ(read, 0.0f);
}

TEST_F(GameValueNativesTest, EqualityAndSlotsLeaveTheResultWithoutAnArgument) {
  uint32_t a = 5;
  // Argument values where script words may point.
  auto* low = static_cast<uint32_t*>(zyn::ScriptAlloc(2 * sizeof(uint32_t)));
  low[0] = 5;
  low[1] = 6;
  uint32_t* b = &low[0];
  uint32_t* c = &low[1];
  // Equality natives take the address of the other value, not the value, so the arguments are
  // turned into script words pointing into the block.
  auto address = [](uint32_t* value) { return zyn::Ptr32<uint32_t>(value).Word(); };
  // Both tables keep equality at position 0 with the same rules: no argument leaves the result as
  // it was, 5 against 5 gives 1 and 5 against 6 gives 0.
  for (auto natives : {GameValueNatives(), SlotNatives()}) {
    uint8_t result = 0xEE;
    ValueNative(natives, 0)(&a, 0, nullptr, &result);
    EXPECT_EQ(result, 0xEE);
    const uint32_t same = address(b), other = address(c);
    ValueNative(natives, 0)(&a, 1, &same, &result);
    EXPECT_EQ(result, 1);
    ValueNative(natives, 0)(&a, 1, &other, &result);
    EXPECT_EQ(result, 0);
  }
  // The first byte has its top bit set, so the answer must be 131 and not -125, and the three
  // bytes after it must not leak into the number.
  uint8_t slot[4] = {0x83, 0x11, 0x22, 0x33};
  int32_t number = -1;
  ValueNative(SlotNatives(), 1)(slot, 0, nullptr, &number);
  EXPECT_EQ(number, 0x83) << "one byte";
  zyn::ScriptFree(low);
}

TEST_F(GameValueNativesTest, ValuesTakeTheirIdentifiersFromTheirInitialValues) {
  struct Case {
    const char* className;
    uint32_t initial;
    uint32_t constructed;
  };
  // Each type writes a different width. The first keeps the low 16 bits and clears the rest, the
  // second writes one byte and leaves the filler above it, and the third takes the whole word.
  for (const Case& c : {Case{"NtGameValue", 0xABCD1234u, 0x1234u}, Case{"NtInvSlot", 0x000000F1u, 0xCDCDCDF1u},
                        Case{"NtVO", 77u, 77u}}) {
    const zyn::IdentifierRules* rules = zyn::IdentifierRulesOf(c.className);
    ASSERT_NE(rules, nullptr) << c.className;
    uint32_t row = 0;
    while (std::strcmp(zyn::NativeTypeRows()[row].className, c.className) != 0) ++row;
    zyn::IdentifierNativeType descriptor(row, *rules);
    // The filler makes unwritten bytes visible: 0xCDCDCDF1 in the second case means that just the
    // lowest byte was stored.
    uint32_t value = 0xCDCDCDCDu;
    descriptor.Construct(reinterpret_cast<uint8_t*>(&value), &c.initial);
    EXPECT_EQ(value, c.constructed) << c.className;
  }
}

class GameRenderNativesTest : public ScriptTypeTest {
 protected:
  // The co-lighting list is shared state, so it is emptied before the objects it names lose their
  // references, and the types go last because the objects were created from them.
  ~GameRenderNativesTest() override {
    zyn::ClearCoLightingObjects();
    objects.clear();
    types.reset();
  }
  // The reference kept in objects holds the new object until the destructor, so the returned
  // script word stays good for the whole test.
  uint32_t NewObject() {
    objects.emplace_back(types->Find(7950)->CreateObject());
    return zyn::Ptr32<void>(objects.back().Get()).Word();
  }
  // These natives work on the shared list and not on a value, hence the null self.
  void Call(uint16_t position, uint32_t word, void* result = nullptr) {
    ValueNative(GameRenderNatives(), position)(nullptr, 1, &word, result);
  }
  // Optional so that the destructor can drop the types at a chosen point, after the objects.
  std::optional<LoadedScriptTypes> types{std::in_place, Assemble("type lit 7950\n  package game \"t\"\nend\n")};
  std::vector<zyn::GCObjectRef> objects;
};

TEST_F(GameRenderNativesTest, TheListTakesLiveObjectsUpToItsCapacity) {
  uint8_t present = 0xEE;
  ValueNative(GameRenderNatives(), 0)(nullptr, 0, nullptr, &present);
  EXPECT_EQ(present, 0xEE) << "no argument leaves the result";
  std::vector<uint32_t> words;
  // Runs one past the capacity on purpose: words[kCoLightingObjectCapacity] is the object that
  // found no room, and it is used below as one that is not listed.
  for (uint32_t i = 0; i <= zyn::kCoLightingObjectCapacity; ++i) {
    words.push_back(NewObject());
    Call(1, words.back());
  }
  EXPECT_EQ(zyn::CoLightingObjects().size(), zyn::kCoLightingObjectCapacity) << "the 129th is not added";
  // Read before the removal, which moves this entry to another index.
  const void* last = zyn::CoLightingObjects().back();
  Call(2, words[zyn::kCoLightingObjectCapacity]);  // not listed
  EXPECT_EQ(zyn::CoLightingObjects().size(), zyn::kCoLightingObjectCapacity);
  // Removal fills the gap with the last entry instead of shifting the rest, so the order of the
  // list is not kept. Index 3 now holds what stood at the end.
  Call(2, words[3]);
  ASSERT_EQ(zyn::CoLightingObjects().size(), zyn::kCoLightingObjectCapacity - 1);
  EXPECT_EQ(zyn::CoLightingObjects()[3], last) << "the last entry takes its place";
  Call(1, 12345);  // no object there
  EXPECT_EQ(zyn::CoLightingObjects().size(), zyn::kCoLightingObjectCapacity - 1);
  // The first object is untouched by the removal at index 3, so it is still reported as present.
  Call(0, words[0], &present);
  EXPECT_EQ(present, 1);
}

}  // namespace
}  // namespace test
