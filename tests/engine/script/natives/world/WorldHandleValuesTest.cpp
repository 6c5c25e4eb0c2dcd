// World handle values: cells and portals resolve at attach or never, markups resolve at each
// use by their holder, object requests are made once and released, fade channels outside
// the twelve are ignored, and the prints say when a value is bad.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/instances/AnchorValues.h"
#include "engine/script/natives/world/ReferenceWorld.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "engine/script/natives/events/WatcherThreads.h"
#include "engine/script/natives/world/WorldHandleServices.h"
#include "engine/script/natives/world/WorldHandleValues.h"
#include "tests/engine/script/FakeWorldHandles.h"
#include "tests/engine/script/NativeRows.h"

namespace zyn::test {
namespace {

// Collects the printed lines in order, so a test can compare the whole output at once; the second
// argument of Show is not kept.
class Lines final : public ScriptDebugText {
 public:
  void Show(const char* line, int32_t) override { shown.emplace_back(line); }
  std::vector<std::string> shown;
};

class WorldHandleValuesTest : public ::testing::Test {
 protected:
  ~WorldHandleValuesTest() override {
    // Values are destroyed while their descriptors and the fake services still exist, since
    // members go after this body. The initialiser blocks are freed last because a value may still
    // refer to its block.
    for (const auto& [descriptor, value] : values_) {
      descriptor->Destroy(value);
      ScriptFree(value);
    }
    for (uint8_t* block : blocks_) ScriptFree(block);
  }
  // Each call makes a new descriptor and keeps the owning reference in descriptors_, so the raw
  // pointer returned is good for the whole test.
  NativeScriptType* Descriptor(const char* className) {
    descriptors_.emplace_back(NewTableNativeType(::test::NativeRowOf(className)));
    return descriptors_.back().Get();
  }
  // A value of the class built from an initialiser of the given words (none: no initialiser).
  uint8_t* Value(NativeScriptType* descriptor, std::vector<uint32_t> initial, ScriptObject* holder = nullptr) {
    uint8_t* record = nullptr;
    // An empty list leaves the record null, which is how a test builds a value without
    // initialiser. Otherwise each word takes 4 bytes.
    if (!initial.empty()) {
      record = static_cast<uint8_t*>(ScriptAlloc(4 * initial.size()));
      memcpy(record, initial.data(), 4 * initial.size());
      blocks_.push_back(record);
    }
    // Each value gets the same 20 bytes whatever its class, so a class with larger values would
    // need this raised.
    auto* value = static_cast<uint8_t*>(ScriptAlloc(20));
    descriptor->Construct(value, record);
    // Attach follows Construct at once, and it is here that cells resolve, so a test must set up
    // the fake handles before it calls Value.
    descriptor->Attach(value, holder, nullptr);
    values_.emplace_back(descriptor, value);
    return value;
  }

  FakeHandles handles;
  ScopedService<ScriptWorldHandles> useHandles{ScriptWorldHandlesSlot(), handles};
  Lines lines;
  ScopedService<ScriptDebugText> useLines{ScriptDebugTextSlot(), lines};

 private:
  std::vector<RCObjectRef<NativeScriptType>> descriptors_;
  std::vector<std::pair<NativeScriptType*, uint8_t*>> values_;
  std::vector<uint8_t*> blocks_;
};

TEST_F(WorldHandleValuesTest, ACellResolvesAtAttachOrStaysBad) {
  NativeScriptType* cell = Descriptor("NtCell");
  uint8_t* early = Value(cell, {3, 1});  // unit 3 not loaded yet
  // Loading the unit between two otherwise equal values separates the cases: the first was
  // attached too early, the second finds its cell, and the third asks for an index past the table.
  handles.unitLoaded = true;
  uint8_t* late = Value(cell, {3, 1});
  uint8_t* pastTable = Value(cell, {3, 2});
  // Starting at 9 shows that the native writes its answer even when the cell is unresolved.
  uint8_t truth = 9;
  ::test::NativeAt(CellNatives(), 2)(early, 0, nullptr, &truth);
  EXPECT_EQ(truth, 0) << "unresolved even now that the unit is loaded";
  const uint32_t on = 1;
  ::test::NativeAt(CellNatives(), 1)(early, 1, &on, nullptr);
  ::test::NativeAt(CellNatives(), 1)(pastTable, 1, &on, nullptr);
  EXPECT_TRUE(handles.enabledCells.empty());
  ::test::NativeAt(CellNatives(), 1)(late, 1, &on, nullptr);
  ASSERT_EQ(handles.enabledCells.size(), 1u);
  EXPECT_EQ(handles.enabledCells[0].first, 71);
  ::test::NativeAt(CellNatives(), 2)(late, 0, nullptr, &truth);
  EXPECT_EQ(truth, 1);
  const uint32_t print[2] = {0, 1};
  ::test::NativeAt(CellNatives(), 4)(early, 2, print, nullptr);
  ::test::NativeAt(CellNatives(), 4)(late, 2, print, nullptr);
  EXPECT_EQ(lines.shown, (std::vector<std::string>{"Bad Cell Init", "Cell ID[3/1]"}));
  // Both cells were built from the same words, 3 and 1, yet the comparison fails because one of
  // them has no resolved cell.
  const uint32_t same = Ptr32<uint8_t>(late).Word();
  ::test::NativeAt(CellNatives(), 0)(early, 1, &same, &truth);
  EXPECT_EQ(truth, 0) << "an unresolved cell is the same as none";
}

TEST_F(WorldHandleValuesTest, MarkupsResolveByTheirHolderAtEachUse) {
  NativeScriptType* markup = Descriptor("NtMarkup");
  // A first word of 1 makes the markup global: it is looked up under 0, with no holder needed. The
  // second word is the markup's id, as the print below shows.
  uint8_t* global = Value(markup, {1, 9});
  const uint32_t on = 1;
  ::test::NativeAt(MarkupNatives(), 0)(global, 1, &on, nullptr);
  EXPECT_TRUE(handles.markupEnabled);
  ASSERT_EQ(handles.lookups.size(), 1u);
  EXPECT_EQ(handles.lookups[0].second, 0u);
  // With a first word of 0 the markup belongs to its holder, and none is given here. The lookup
  // count staying at 1 proves that the world is not even asked.
  uint8_t* heldByNoInstance = Value(markup, {0, 9});
  uint8_t active = 9;
  ::test::NativeAt(MarkupNatives(), 1)(heldByNoInstance, 0, nullptr, &active);
  EXPECT_EQ(active, 0) << "a holder that is not a live instance's object resolves nothing";
  EXPECT_EQ(handles.lookups.size(), 1u);
  uint8_t* bad = Value(markup, {});
  const uint32_t print[2] = {0, 1};
  ::test::NativeAt(MarkupNatives(), 4)(bad, 2, print, nullptr);
  ::test::NativeAt(MarkupNatives(), 4)(global, 2, print, nullptr);
  EXPECT_EQ(lines.shown, (std::vector<std::string>{"Bad Markup Init", "Markup ID[9]"}));
}

TEST_F(WorldHandleValuesTest, ObjectsAreRequestedOnceAndReleasedByTheirRequester) {
  NativeScriptType* object = Descriptor("NtObjectRef");
  uint8_t* first = Value(object, {0x0000BEEF});
  ::test::NativeAt(ObjectRefNatives(), 1)(first, 0, nullptr, nullptr);
  ::test::NativeAt(ObjectRefNatives(), 1)(first, 0, nullptr, nullptr);
  EXPECT_EQ(handles.loads, (std::vector<uint32_t>{0xBEEF}));
  uint8_t* copy = Value(object, {7});
  // The copy takes over the object's id but not the mark that it was requested. Otherwise first
  // and copy would both release a single load.
  object->Assign(copy, first);
  EXPECT_EQ(reinterpret_cast<ObjectHandleValue*>(copy)->requested, 0u) << "a copy has not requested it";
  ::test::NativeAt(ObjectRefNatives(), 3)(copy, 0, nullptr, nullptr);
  EXPECT_TRUE(handles.releases.empty());
  // Destroying the requester releases its load. The fixture destroys this value once more at
  // teardown, so a destroyed value must stand a second Destroy.
  object->Destroy(first);
  EXPECT_EQ(handles.releases, (std::vector<uint32_t>{0xBEEF}));
  // The native hands back a new sequence, and the reference keeps it alive while its type is
  // checked.
  GCObjectRef wait(FindBuiltLatentNative(NativeTypeRows()[::test::NativeRowOf("NtObjectRef")], 5)(copy, 0, nullptr));
  EXPECT_NE(dynamic_cast<ScriptObjectRefIsNotLoadedSequence*>(static_cast<ScriptSequence*>(wait.Get())), nullptr)
      << "native 5 waits for the object";
}

TEST_F(WorldHandleValuesTest, FadesTakeTheTwelveChannelsOnly) {
  struct Case {
    int32_t channel, frames;
    bool made;
    float percent;
    int32_t madeFrames;
  };
  // Zero frames means 100 percent at once, 8 means down to 0 percent over 8 frames, and -8 means
  // up to 100 percent over 8. Channels run from 0 to 11, so 12 and -1 are the nearest values
  // outside.
  const Case cases[] = {{3, 0, true, 100.0f, 0}, {3, 8, true, 0.0f, 8}, {3, -8, true, 100.0f, 8},
                        {12, 5, false, 0, 0},     {-1, 5, false, 0, 0}};
  for (const Case& test : cases) {
    handles.fades.clear();
    // Negative channels and frames pass through unsigned words unchanged in their bits, so -8
    // reaches the native as 0xFFFFFFF8.
    const uint32_t arguments[2] = {static_cast<uint32_t>(test.channel), static_cast<uint32_t>(test.frames)};
    ::test::NativeAt(GlobalEffectNatives(), 0)(nullptr, 2, arguments, nullptr);
    ASSERT_EQ(handles.fades.size(), test.made ? 1u : 0u) << test.channel;
    if (!test.made) continue;
    EXPECT_EQ(handles.fades[0].percent, test.percent);
    EXPECT_EQ(handles.fades[0].frames, test.madeFrames);
  }
  handles.fades.clear();
  // An argument of 0 to native 2 makes one fade on the fixed channel 10 that lasts a single frame.
  const uint32_t none = 0;
  ::test::NativeAt(GlobalEffectNatives(), 2)(nullptr, 1, &none, nullptr);
  ASSERT_EQ(handles.fades.size(), 1u);
  EXPECT_EQ(handles.fades[0].channel, 10);
  EXPECT_EQ(handles.fades[0].frames, 1);
}

TEST_F(WorldHandleValuesTest, MarkersAnchorCinematicEventsAndModelMarkers) {
  uint8_t* marker = Value(Descriptor("NtMarker"), {4100});
  NativeScriptType* anchorType = Descriptor("NtAnchor");
  // The anchor starts without initialiser and is handed to the marker's native as its result, so
  // the native fills an existing value in place.
  uint8_t* anchor = Value(anchorType, {});
  ::test::NativeAt(MarkerNatives(), 1)(marker, 0, nullptr, anchor);
  auto* made = dynamic_cast<MarkerAnchor*>(AnchorOfValue(anchor));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->introId, 4100u);
  uint8_t* none = Value(Descriptor("NtCinematicEvent"), {});
  uint8_t answer = 9;
  // The argument equals the -1 stored in the empty value, so a plain comparison would say yes; the
  // native has to rule out -1 first.
  const uint32_t minusOne = 0xFFFFFFFFu;
  ::test::NativeAt(CinematicEventNatives(), 0)(none, 1, &minusOne, &answer);
  EXPECT_EQ(answer, 0) << "a value without initialiser is -1 and matches nothing";
  NativeScriptType* modelMarker = Descriptor("NtModelMarker");
  uint8_t* a = Value(modelMarker, {1, 2, 3});
  // The two differ in the third word alone, so a comparison that stopped after the first two would
  // wrongly call them equal.
  uint8_t* b = Value(modelMarker, {1, 2, 4});
  const uint32_t other = Ptr32<uint8_t>(b).Word();
  ::test::NativeAt(ModelMarkerNatives(), 0)(a, 1, &other, &answer);
  EXPECT_EQ(answer, 0);
}

}  // namespace
}  // namespace zyn::test
